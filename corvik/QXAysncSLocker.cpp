#include "corvik/QXAysncSLocker.h"

namespace corvik {

void QXAysncSLocker::lock(const pf::Block& block) {
    if (!block) return;
    inLock_.wait();
    // Released also when the block throws, or the locker would stay shut.
    struct Release {
        pf::DispatchSemaphore& s;
        ~Release() { s.signal(); }
    } release{inLock_};
    block();
}

void QXAysncSLocker::lock() { inLock_.wait(); }

void QXAysncSLocker::unlock() { inLock_.signal(); }

}  // namespace corvik
