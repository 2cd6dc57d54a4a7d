// Bulk subscription, the in-app news switch, account feeds following the
// accounts, and moving sources into, out of and within the home lists.
#include <algorithm>

#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/sources/manager/RBWebAddress.h"
#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"

namespace lunvex {

bool RBSourceManager::appRssSetting() { return env_.subscribeAppRss(); }

bool RBSourceManager::inSessionIds(const std::string& sid) {
    bool found = false;
    sesstionLocker_.lock([&] {
        auto& top = groupIds(top_, kRSMSessionTopKey);
        auto& normal = groupIds(normal_, kRSMSessionNormalKey);
        found = std::find(top.begin(), top.end(), sid) != top.end() ||
                std::find(normal.begin(), normal.end(), sid) != normal.end();
    });
    return found;
}

void RBSourceManager::subscribeAddOptionList(const std::vector<RBAddOptionPtr>& options,
                                             const BulkCompletion<RBAddOptionPtr>& completion) {
    std::int64_t added = 0, existed = 0, invalid = 0, failed = 0;
    std::vector<RBSourceItemPtr> addedSources;
    for (const auto& option : options) {
        if (!option || !yw::URLWithCommonString(option->siteUrl)) {
            ++invalid;
            continue;
        }
        RBSourceItemPtr source;
        bool wasThere = false;
        option->getExistSourceItem(*this, [&](const RBAddOptionPtr&, const RBSourceItemPtr& s, bool e) {
            source = s;
            wasThere = e;
        });
        if (!source || !isWebAddress(option->siteUrl)) {
            ++invalid;
            continue;
        }
        if (wasThere) {
            option->setIsSubscribed(true);
            ++existed;
            continue;
        }
        if (private_addItem(source->item(), source, true, option->from, true)) {
            ++added;
            addedSources.push_back(source);
            option->setIsSubscribed(true);
        } else {
            ++failed;
        }
    }
    if (completion) completion(options, added, existed, invalid, failed);
    downloadAfterBulkSubscribe(addedSources);
}

void RBSourceManager::subscribeRSSWebPluginSourceItems(const std::vector<RBSourceItemPtr>& sources,
                                                       const BulkCompletion<RBSourceItemPtr>& completion) {
    std::int64_t added = 0, existed = 0, invalid = 0, failed = 0;
    std::vector<RBSourceItemPtr> addedSources;
    for (const auto& source : sources) {
        auto record = source ? source->item() : nullptr;
        auto url = record ? record->url.value_or("") : std::string();
        if (!record || !isWebAddress(url)) {
            ++invalid;
            continue;
        }
        if (getExistSourceItemFromURL(url)) {
            ++existed;
            continue;
        }
        record->disable = 0;
        record->del = 0;
        record->fromId = 7;
        if (private_addItem(record, source, true, 7, true)) {
            ++added;
            addedSources.push_back(source);
        } else {
            record->disable = 1;
            ++failed;
        }
    }
    if (completion) completion(sources, added, existed, invalid, failed);
    downloadAfterBulkSubscribe(addedSources);
}

void RBSourceManager::downloadAfterBulkSubscribe(const std::vector<RBSourceItemPtr>& added) {
    if (added.empty() || !env_.batchSubscribeAfterUpdate()) return;
    for (const auto& source : added) downloadRss(source, false, true, nullptr, nullptr);
}

void RBSourceManager::subscribeAppRss() {
    auto appNews = appNewsAggregateItem();
    if (!appNews) return;
    if (auto record = appNews->item(); record && !record->isSubscribed()) {
        record->setSubscribe(true);
        env_.news->synAggregateToDB(record);
    }
    if (!appNews->bsubscribe()) appNews->setBsubscribe(true);
    auto sid = appNews->dbIdString();
    if (!sid.empty() && !inSessionIds(sid)) _safe_insertObjectToSessionNormalIds(appNews, 0);
    if (!appRssSetting()) {
        env_.setSubscribeAppRss(true);
        post(kRSMUserSourceAddNotification, appNews);
    }
}

void RBSourceManager::unSubscribeAppRss() {
    auto appNews = appNewsAggregateItem();
    if (!appNews) return;
    _safe_removeSessionAggregateItemFromSession(appNews);
    if (auto record = appNews->item(); record && record->isSubscribed()) {
        record->setSubscribe(false);
        env_.news->synAggregateToDB(record);
    }
    if (appNews->bsubscribe()) appNews->setBsubscribe(false);
    if (appNews->bsession()) appNews->setBsession(false);
    if (appRssSetting()) env_.setSubscribeAppRss(false);
}

void RBSourceManager::sourceCommonChangedNotificationAccount(const RBAccountPtr& account, std::int64_t state) {
    if (!account || account->accountID().empty() || (state != 0 && state != 1)) return;
    const auto key = "ac_" + account->accountID() + "_ac";
    auto existing = _safe_getCommonItemForKey(key);
    if (state == 1) {
        if (existing) _deletedSubscribeValidCommonSourceItem(existing);
        return;
    }
    _createSubscribeValidCommonSourceItem(existing ? existing : RBSourceCommonItem::make(account));
}

void RBSourceManager::setSubscribSourceItemToSession(const RBRssPtr& source) {
    switch (sourceLeafKind(source)) {
        case RBSourceLeaf::Source:
            subscribeValidSourceItem(std::static_pointer_cast<RBSourceItem>(source));
            break;
        case RBSourceLeaf::Aggregate:
            subscribeValidSourceAggregateItem(std::static_pointer_cast<RBSourceAggregateItem>(source));
            break;
        case RBSourceLeaf::Account:
            activeSubscribedCommonSourceItem(true, false, source);
            break;
        case RBSourceLeaf::None:
            break;
    }
}

void RBSourceManager::removeSourceItemFromSession(const RBRssPtr& source) {
    if (sourceLeafKind(source) == RBSourceLeaf::None) return;
    if (source->bsession()) source->setBsession(false);
    _safe_removeSessionObjectFromSession(source);
}

void RBSourceManager::setSessionSubscribe(const RBRssPtr& source, bool toTop) {
    auto kind = sourceLeafKind(source);
    if (kind == RBSourceLeaf::None) return;
    if (!_safe_setSessionChangeToSessionTopOrNormal(source, toTop)) return;
    if (kind == RBSourceLeaf::Source) {
        if (auto record = std::static_pointer_cast<RBSourceItem>(source)->item())
            env_.news->setItemObjectTop(*record, toTop);
    } else if (kind == RBSourceLeaf::Aggregate) {
        if (auto record = std::static_pointer_cast<RBSourceAggregateItem>(source)->item())
            env_.news->setAggregateToDBTop(record, toTop);
    }
    post(kRSMUserSourceSessionChangedNotification, source);
}

bool RBSourceManager::isSubscribeForUrl(const std::string& url) { return getExistSourceItemFromURL(url) != nullptr; }

}  // namespace lunvex
