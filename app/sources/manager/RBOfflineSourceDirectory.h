#pragma once
// RBOfflineSourceDirectory: the source manager's feed list as the offline
// scheduler reads it. Each answer is a plain value made from the live feed's
// record at the time of the call. Holds the manager weakly; thread-safe.
#include <memory>

#include "app/offline/scheduler/RBSourceManagerOffline.h"
#include "app/sources/manager/RBSourceItem.h"

namespace lunvex {

class RBSourceManager;

class RBOfflineSourceDirectory : public QXEOfflineSourceDirectory {
public:
    explicit RBOfflineSourceDirectory(std::weak_ptr<RBSourceManager> manager) : manager_(std::move(manager)) {}
    std::int64_t _sourceItemListCount() override;
    QXEOfflineSourcePtr _sourceItemListAt(std::int64_t index) override;
    QXEOfflineSourcePtr getSourceItemFromRSSRId(std::int64_t rid) override;

    // What offline reading needs of one feed; none without a record id.
    static QXEOfflineSourcePtr offlineSourceOf(const RBSourceItemPtr& source);

private:
    std::weak_ptr<RBSourceManager> manager_;
};

}  // namespace lunvex
