#include "foundation/dispatch/DispatchSemaphore.h"

#include <chrono>

namespace pf {

bool DispatchSemaphore::wait(double timeoutSeconds) {
    std::unique_lock lk(mutex_);
    ++waiters_;
    bool ok = true;
    if (timeoutSeconds < 0)
        cv_.wait(lk, [this] { return value_ > 0; });
    else
        ok = cv_.wait_for(lk, std::chrono::duration<double>(timeoutSeconds), [this] { return value_ > 0; });
    --waiters_;
    if (ok) --value_;
    return ok;
}

bool DispatchSemaphore::signal() {
    std::lock_guard lk(mutex_);
    ++value_;
    bool woke = waiters_ > 0;
    cv_.notify_one();
    return woke;
}

}  // namespace pf
