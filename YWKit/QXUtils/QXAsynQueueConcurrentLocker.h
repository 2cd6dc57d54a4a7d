#pragma once
// QXAsynQueueConcurrentLocker: a private concurrent queue; lock() queues the block and
// returns (no barrier: blocks given to one locker may run at the same time).
#include <memory>
#include <optional>
#include <string>

#include "YWKit/QXUtils/QXQueueLockerBase.h"

namespace yw {

class QXAsynQueueConcurrentLocker : public QXQueueLockerBase {
public:
    // initWithName: — the queue is labelled "com.dravon.cr_queue_asyn_locker_<name>", a new UUID string
    // standing in for a missing name.
    explicit QXAsynQueueConcurrentLocker(const std::optional<std::string>& name = std::nullopt);
    void lock(const pf::Block& block) override;
};

using QXAsynQueueConcurrentLockerPtr = std::shared_ptr<QXAsynQueueConcurrentLocker>;

}  // namespace yw
