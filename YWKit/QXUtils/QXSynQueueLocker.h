#pragma once
// QXSynQueueLocker: a private serial queue; lock() returns after the block has run.
// A block must not lock the same locker again.
#include <memory>
#include <optional>
#include <string>

#include "YWKit/QXUtils/QXQueueLockerBase.h"

namespace yw {

class QXSynQueueLocker : public QXQueueLockerBase {
public:
    // initWithName: — the queue is labelled "com.dravon.sl_queue_syn_locker_<name>", a new UUID string
    // standing in for a missing name.
    explicit QXSynQueueLocker(const std::optional<std::string>& name = std::nullopt);
    void lock(const pf::Block& block) override;
};

using QXSynQueueLockerPtr = std::shared_ptr<QXSynQueueLocker>;

}  // namespace yw
