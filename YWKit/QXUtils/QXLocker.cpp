#include "YWKit/QXUtils/QXLocker.h"

namespace yw {

void QXLocker::lock(const pf::Block& block) {
    if (!block) return;
    inLock_.wait();
    // Released even when the block throws.
    struct Release {
        pf::DispatchSemaphore& s;
        ~Release() { s.signal(); }
    } release{inLock_};
    block();
}

void QXLocker::lock() { inLock_.wait(); }

void QXLocker::unlock() { inLock_.signal(); }

}  // namespace yw
