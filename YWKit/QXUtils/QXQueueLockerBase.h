#pragma once
// The common part of the four queue lockers: a private dispatch queue whose
// label is the locker's prefix followed by the given name, or by a new UUID
// string when there is none (so two lockers made with one name share a label).
#include <optional>
#include <string>

#include "foundation/dispatch/Block.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace yw {

class QXQueueLockerBase {
public:
    QXQueueLockerBase(const QXQueueLockerBase&) = delete;
    QXQueueLockerBase& operator=(const QXQueueLockerBase&) = delete;
    virtual ~QXQueueLockerBase() = default;

    const pf::DispatchQueuePtr& Queue() const { return queue_; }
    // Submits a block that runs the given one when it is set.
    virtual void lock(const pf::Block& block) = 0;

protected:
    QXQueueLockerBase(const char* labelPrefix, const std::optional<std::string>& name, pf::DispatchQueue::Attr attr);

private:
    pf::DispatchQueuePtr queue_;
};

}  // namespace yw
