#pragma once
// QXLocker: a semaphore of one that runs a block while held.
// Not re-entrant: a block run by lock() must not lock the same locker again.
#include <memory>

#include "foundation/dispatch/Block.h"
#include "foundation/dispatch/DispatchSemaphore.h"

namespace yw {

class QXLocker {
public:
    QXLocker() = default;
    // lock: — a null block does nothing.
    void lock(const pf::Block& block);
    void lock();
    void unlock();

private:
    pf::DispatchSemaphore inLock_{1};
};

using QXLockerPtr = std::shared_ptr<QXLocker>;

}  // namespace yw
