// Deleting feed and site plug-in sources, and folders with their members.
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/update/QXAppSiteMg.h"
#include "app/update/QXEItem.h"

namespace lunvex {

bool RBSourceManager::deleteSourceItem(const RBRssPtr& source) {
    switch (sourceLeafKind(source)) {
        case RBSourceLeaf::Source: return _deleteSourceItem(source);
        case RBSourceLeaf::Aggregate: return _deleteSourceAggregateItem(source);
        case RBSourceLeaf::Account: return removeSubscribedCommonSourceItem(source) == 0;
        case RBSourceLeaf::None: return false;
    }
    return false;
}

bool RBSourceManager::_deleteSourceItem(const RBRssPtr& source) {
    auto feed = std::dynamic_pointer_cast<RBSourceItem>(source);
    auto record = feed ? feed->item() : nullptr;
    if (!record || !record->rid || !feed->bsubscribe()) return false;
    if (auto item = std::dynamic_pointer_cast<QXEItem>(record))
        if (auto eng = engine()) eng->cancelDownloadForItem(item);
    // A feed keeps its row and articles so it can come back; other kinds go.
    const bool isFeed = record->conftype && *record->conftype == 10;
    const bool stored = isFeed ? env_.news->setItemObjectDeleteFlag(*record, true, false)
                               : env_.news->removeAndCleanItemObject(*record);
    if (!stored) return false;
    const auto rid = *record->rid;
    env_.news->updateModelsSubscribe(false, {rid});
    _safe_removeSourceItem(feed);
    _safe_removeSessionObjectFromSession(feed);
    if (auto category = env_.news->userCategory()) category->tryRemoveItem(record);
    feed->setBsession(false);
    feed->setBsubscribe(false);
    if (!isFeed) {
        record->rid.reset();
        record->rsid_.reset();
    }
    feed->sourceItemDidRemove();
    postOnMain(kRSMUserSourceDelNotification, feed);
    return true;
}

bool RBSourceManager::deleteSourceAggregateItem(const RBRssPtr& source, bool,
                                                const std::function<void(const RBRssPtr&)>& delItemBlock) {
    auto aggregate = std::dynamic_pointer_cast<RBSourceAggregateItem>(source);
    if (!aggregate) return false;
    std::vector<RBSourceItemPtr> members;
    if (aggregate->sourceCount() > 0) members = aggregate->sourceItems();
    // A folder the database kept keeps its members too.
    if (!_deleteSourceAggregateItem(aggregate)) return false;
    if (delItemBlock) delItemBlock(aggregate);
    for (const auto& member : members)
        if (_deleteSourceItem(member) && delItemBlock) delItemBlock(member);
    return true;
}

bool RBSourceManager::removeAndCleanSourceItem(const RBSourceItemPtr& source) {
    auto record = source ? source->item() : nullptr;
    return record && env_.news->removeAndCleanItemObject(*record);
}

}  // namespace lunvex
