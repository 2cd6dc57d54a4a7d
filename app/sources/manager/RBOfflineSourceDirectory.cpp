#include "app/sources/manager/RBOfflineSourceDirectory.h"

#include "app/settings/Settings.h"
#include "app/sources/manager/RBSourceManager.h"

namespace lunvex {

QXEOfflineSourcePtr RBOfflineSourceDirectory::offlineSourceOf(const RBSourceItemPtr& source) {
    auto record = source ? source->item() : nullptr;
    if (!record || !record->rid) return nullptr;
    auto out = std::make_shared<QXEOfflineSource>();
    out->rid = *record->rid;
    out->cateid = record->cateid;
    out->gid = record->gid;
    out->subscribed = source->isSubscribed();
    out->cellularAllowed = record->allowsCellularAccess();
    if (auto style = record->olStyles()) {
        out->style = *style;
        auto agent = Settings::set()->agentStringAtIndex(style->uAgentSelectedIndex);
        if (!agent.empty()) out->userAgent = agent;
    }
    return out;
}

std::int64_t RBOfflineSourceDirectory::_sourceItemListCount() {
    auto mg = manager_.lock();
    return mg ? static_cast<std::int64_t>(mg->_sourceItemListCount()) : 0;
}

QXEOfflineSourcePtr RBOfflineSourceDirectory::_sourceItemListAt(std::int64_t index) {
    auto mg = manager_.lock();
    if (!mg || index < 0) return nullptr;
    return offlineSourceOf(mg->_sourceItemListAt(static_cast<std::size_t>(index)));
}

QXEOfflineSourcePtr RBOfflineSourceDirectory::getSourceItemFromRSSRId(std::int64_t rid) {
    auto mg = manager_.lock();
    return mg ? offlineSourceOf(mg->getSourceItemFromRSSRId(rid)) : nullptr;
}

}  // namespace lunvex
