#pragma once
// QXASynQueueLocker: a private serial queue; lock() queues the block and returns,
// blocks run one at a time in the order given.
#include <memory>
#include <optional>
#include <string>

#include "YWKit/QXUtils/QXQueueLockerBase.h"

namespace yw {

class QXASynQueueLocker : public QXQueueLockerBase {
public:
    // initWithName: — the queue is labelled "com.dravon.sl_queue_asyn_locker_<name>", a new UUID string
    // standing in for a missing name.
    explicit QXASynQueueLocker(const std::optional<std::string>& name = std::nullopt);
    void lock(const pf::Block& block) override;
};

using QXASynQueueLockerPtr = std::shared_ptr<QXASynQueueLocker>;

}  // namespace yw
