#include "YWKit/QXUtils/QXLocker.h"

namespace yw {

void QXLocker::lock(const pf::Block& block) {
    if (!block) return;
    inLock_.wait();
    block();
    inLock_.signal();
}

void QXLocker::lock() { inLock_.wait(); }

void QXLocker::unlock() { inLock_.signal(); }

}  // namespace yw
