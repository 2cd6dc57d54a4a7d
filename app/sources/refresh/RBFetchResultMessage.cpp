#include "app/sources/refresh/RBFetchResultMessage.h"

#include <mutex>
#include <vector>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "corvik/QXDispatch.h"

namespace lunvex {

namespace fetch_result_message_detail {

// Fills the "%@" places of a localised text in order.
std::string fill(std::string text, const std::vector<std::string>& values) {
    std::size_t from = 0;
    for (const auto& v : values) {
        auto at = text.find("%@", from);
        if (at == std::string::npos) break;
        text.replace(at, 2, v);
        from = at + v.size();
    }
    return text;
}

struct OutletSlot {
    std::mutex mutex;
    std::shared_ptr<RBFetchResultOutlet> outlet;
};

// Never destroyed: refresh completions may still ask for it at exit.
OutletSlot& slot() {
    static auto* s = new OutletSlot;
    return *s;
}

}  // namespace fetch_result_message_detail

RBFetchResultTexts fetchResultTexts(const std::optional<std::string>& reportedTitle, std::int64_t type,
                                    std::int64_t updateItems, std::uint64_t added) {
    namespace d = fetch_result_message_detail;
    RBFetchResultTexts t;
    if (type == 0) {
        t.title = yw::localized("Feeds updates");
        t.action = yw::localized("backgroundFetch");
    } else if (type == 1) {
        t.title = yw::localized("Automatic Update");
        t.action = "autoupdate";
    } else {
        t.title = yw::localized("Update");
        t.action = "loadupdate";
    }
    const bool hasTitle = reportedTitle && !reportedTitle->empty();
    const std::string title = hasTitle ? *reportedTitle : std::string();
    const std::string u = std::to_string(updateItems), n = std::to_string(added);
    const bool manyFeeds = updateItems >= 2, manyArticles = added >= 2;
    if (manyFeeds && manyArticles) {
        t.body = hasTitle ? d::fill(yw::localized("A total of %@ feed [%@...] updates, add %@ articles"), {u, title, n})
                          : d::fill(yw::localized("A total of %@ feed updates, add %@ articles"), {u, n});
    } else if (manyFeeds) {
        t.body = hasTitle ? d::fill(yw::localized("A total of %@ feed [%@...] updates, add an article"), {u, title})
                          : d::fill(yw::localized("A total of %@ feed updates, add an article"), {u});
    } else if (manyArticles) {
        t.body = hasTitle ? d::fill(yw::localized("Feed [%@] update, add %@ articles"), {title, n})
                          : d::fill(yw::localized("One feed update, add %@ articles"), {n});
    } else {
        t.body = hasTitle ? d::fill(yw::localized("Feed [%@] update, add an articles"), {title})
                          : yw::localized("A feed update, add an article");
    }
    return t;
}

pf::Dictionary fetchResultNotification(const RBFetchResultTexts& texts, std::int64_t badgeNumber,
                                       std::uint64_t added) {
    pf::Dictionary info;
    info.set("applicationIconBadgeNumber", pf::Value(badgeNumber + static_cast<std::int64_t>(added)));
    info.set("title", pf::Value(texts.title));
    info.set("body", pf::Value(texts.body));
    info.set("userInfo", pf::Value(pf::Dictionary{{"action", pf::Value(texts.action)}}));
    return info;
}

void setFetchResultOutlet(std::shared_ptr<RBFetchResultOutlet> outlet) {
    auto& s = fetch_result_message_detail::slot();
    std::lock_guard lock(s.mutex);
    s.outlet = std::move(outlet);
}

std::shared_ptr<RBFetchResultOutlet> fetchResultOutlet() {
    auto& s = fetch_result_message_detail::slot();
    std::lock_guard lock(s.mutex);
    return s.outlet;
}

void popFetchResultMessageNotes(const std::optional<std::string>& reportedTitle, std::int64_t type, std::int64_t,
                                std::int64_t updateItems, std::uint64_t added) {
    auto texts = fetchResultTexts(reportedTitle, type, updateItems, added);
    corvik::QXDispatch::ASYN_Main([texts = std::move(texts), type, added] {
        auto outlet = fetchResultOutlet();
        if (!outlet) return;
        if (type != 0 && outlet->applicationIsActive()) {
            outlet->showToast(texts.body, "aboutIcon", texts.title);
            return;
        }
        // The badge is read now, on the main queue, so two messages add up.
        outlet->appNotiArticleInfo(fetchResultNotification(texts, outlet->applicationIconBadgeNumber(), added));
    });
}

}  // namespace lunvex
