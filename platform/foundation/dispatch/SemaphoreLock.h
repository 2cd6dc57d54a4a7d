#pragma once
// pf::SemaphoreLock: a semaphore of one that runs a block while held.
// Not re-entrant: a block run by lock() must not lock the same object again.
#include "foundation/dispatch/Block.h"
#include "foundation/dispatch/DispatchSemaphore.h"

namespace pf {

class SemaphoreLock {
public:
    SemaphoreLock() = default;
    SemaphoreLock(const SemaphoreLock&) = delete;
    SemaphoreLock& operator=(const SemaphoreLock&) = delete;

    // A null block does nothing; the lock is released also when the block throws.
    void lock(const Block& block) {
        if (!block) return;
        sem_.wait();
        struct Release {
            DispatchSemaphore& s;
            ~Release() { s.signal(); }
        } release{sem_};
        block();
    }
    void lock() { sem_.wait(); }
    void unlock() { sem_.signal(); }

private:
    DispatchSemaphore sem_{1};
};

}  // namespace pf
