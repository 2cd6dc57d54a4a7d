// The site of a URL registered with the plug-in centre.
#include "app/site/center/DUZCenter.h"
#include "app/site/plugins/SiteItem.h"
#include "app/site/sitedb/QXEgConfigure.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex {

std::shared_ptr<SiteItem> QXEgConfigure::siteItemFromDBItem(const SiteDBItemPtr& row) {
    if (!row) return nullptr;
    auto item = std::make_shared<SiteItem>();
    item->name = row->name;
    item->setUrl(row->url);
    if (!row->iconUrl.empty()) item->iconUrl = row->iconUrl;
    if (!row->pname.empty()) item->pname = row->pname;
    if (!row->sid.empty()) item->sid = row->sid;
    item->stype = static_cast<std::int64_t>(row->stype);
    return item;
}

void QXEgConfigure::asynRegisterSite(const pf::URL& url, RegisterSiteBlock completion) {
    // The lookup reads the database: never on the calling (possibly main) thread.
    pf::DispatchQueue::global(pf::QoS::Default)->async([this, url, completion = std::move(completion)] {
        auto item = siteItemFromDBItem(getSiteItemFromURL(url));
        DUZCenter::shared().asynRegisterSiteItem(
            item, nullptr,
            [item, completion](const DUZCenter::RegistrantPtr&, bool, bool, const DUZCenter::RegistrantPtr& site, bool siteDone,
                               bool) {
                if (completion) completion(item, site, siteDone);
            });
    });
}

}  // namespace lunvex
