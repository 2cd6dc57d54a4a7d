#pragma once
// QXAysncSLocker: a semaphore of one that runs a block while held; the
// asynchronous operation queue guards its counters with it.
// Not re-entrant: a block run by lock() must not lock the same locker again.
#include <memory>

#include "foundation/dispatch/Block.h"
#include "foundation/dispatch/DispatchSemaphore.h"

namespace corvik {

class QXAysncSLocker {
public:
    QXAysncSLocker() = default;
    QXAysncSLocker(const QXAysncSLocker&) = delete;
    QXAysncSLocker& operator=(const QXAysncSLocker&) = delete;

    // lock: — a null block does nothing.
    void lock(const pf::Block& block);
    void lock();
    void unlock();

private:
    pf::DispatchSemaphore inLock_{1};
};

using QXAysncSLockerPtr = std::shared_ptr<QXAysncSLocker>;

}  // namespace corvik
