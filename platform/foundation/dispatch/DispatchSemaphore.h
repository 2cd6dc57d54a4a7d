#pragma once
// pf::DispatchSemaphore: a counting semaphore.
#include <condition_variable>
#include <memory>
#include <mutex>

namespace pf {

class DispatchSemaphore {
public:
    explicit DispatchSemaphore(long value = 0) : value_(value) {}
    static std::shared_ptr<DispatchSemaphore> create(long value) { return std::make_shared<DispatchSemaphore>(value); }

    // Takes one unit; a negative timeout waits forever. Answers false on time-out.
    bool wait(double timeoutSeconds = -1);
    // Gives one unit back; answers whether a waiter was woken.
    bool signal();

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    long value_;
    long waiters_ = 0;
};

}  // namespace pf
