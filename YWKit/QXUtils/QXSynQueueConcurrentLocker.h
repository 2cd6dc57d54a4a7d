#pragma once
// QXSynQueueConcurrentLocker: a private concurrent queue. Despite the name,
// lock() queues the block and returns, exactly as QXAsynQueueConcurrentLocker
// does (no barrier: blocks given to one locker may run at the same time).
#include <memory>
#include <optional>
#include <string>

#include "YWKit/QXUtils/QXQueueLockerBase.h"

namespace yw {

class QXSynQueueConcurrentLocker : public QXQueueLockerBase {
public:
    // initWithName: — the queue is labelled "com.dravon.cr_queue_syn_locker_<name>", a new UUID string
    // standing in for a missing name.
    explicit QXSynQueueConcurrentLocker(const std::optional<std::string>& name = std::nullopt);
    void lock(const pf::Block& block) override;
};

using QXSynQueueConcurrentLockerPtr = std::shared_ptr<QXSynQueueConcurrentLocker>;

}  // namespace yw
