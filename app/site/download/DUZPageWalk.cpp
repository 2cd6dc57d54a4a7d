#include "app/site/download/DUZPageWalk.h"

#include <set>

#include "app/site/download/DUZBase.h"
#include "app/site/rules/DUZRequest.h"
#include "foundation/defaults/UserDefaults.h"

namespace lunvex {

std::int64_t DUZPageWalk::maxPages() {
    pf::Value v = pf::UserDefaults::standard()->objectForKey(kDUZPageWalkMaxPagesDefaultsKey);
    return v.isNumber() && v.integerValue() > 0 ? v.integerValue() : kDUZPageWalkDefaultMaxPages;
}

DUZPageWalk::Result DUZPageWalk::walk(const std::shared_ptr<QXSite>& site, const std::shared_ptr<DUZRequest>& first,
                                      const PageStep& step, const std::function<bool()>& cancelled) {
    Result result;
    const std::int64_t limit = maxPages();
    std::set<std::string> identifiers, urls;
    std::shared_ptr<DUZRequest> request = first;
    while (request) {
        if (cancelled && cancelled()) {
            result.end = End::Cancelled;
            return result;
        }
        if (result.pages >= limit) {
            result.end = End::PageLimit;
            return result;
        }
        std::string id = request->identifier();
        std::string wanted = request->url().value_or("");
        if (!identifiers.insert(id).second || (!wanted.empty() && urls.count(wanted))) {
            result.end = End::Repeat;
            return result;
        }
        auto base = DUZBase::create();
        base->setSite(site);
        base->request = request;
        bool ok = false;
        std::optional<pf::Data> data;
        yw::QXWebURLProtocolPtr page;
        base->downloadSync([&](const DUZBase::Ptr&, const std::optional<pf::Data>& d, const yw::QXWebURLProtocolPtr& w, bool r,
                               const std::optional<std::string>& message) {
            ok = r;
            data = d;
            page = w;
            result.message = message;
            return pf::Value();
        }, false);
        if (!ok) {
            result.end = End::Failed;
            return result;
        }
        std::string finalURL = request->finalURL().value_or(wanted);
        // A redirect to a page already walked is a repeat as well.
        if (finalURL != wanted && !urls.insert(finalURL).second) {
            result.end = End::Repeat;
            return result;
        }
        urls.insert(wanted);
        result.urls.push_back(finalURL);
        ++result.pages;
        request = step ? step(result.pages - 1, data, page) : nullptr;
    }
    result.end = End::NoNextPage;
    return result;
}

}  // namespace lunvex
