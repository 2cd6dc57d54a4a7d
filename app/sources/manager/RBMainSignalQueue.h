#pragma once
// RBMainSignalQueue: carries the live sources' change signals and the source
// manager's notifications to the main queue, where screens read them (GTK is
// not thread-safe). A signal raised on the main thread is delivered at once;
// one raised elsewhere waits for the main loop, and a later signal of the same
// owner and key replaces one still waiting, so a batch of changes reaches a
// screen as one delivery with the last value. Thread-safe; the shared queue
// is never destroyed.
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace lunvex {

class RBMainSignalQueue {
public:
    static RBMainSignalQueue& shared();

    // owner only identifies the signal (never dereferenced); fn must hold
    // what it reaches weakly or by value.
    void deliver(const void* owner, const std::string& key, std::function<void()> fn);
    // Signals waiting for the main loop.
    std::size_t pendingCount() const;
    // Deliveries made so far (at once or from the main loop).
    std::size_t deliveredCount() const;

private:
    void drain();

    mutable std::mutex mutex_;
    std::map<std::pair<const void*, std::string>, std::size_t> index_;
    std::vector<std::function<void()>> waiting_;  // in raising order; replaced in place
    std::size_t live_ = 0;
    std::size_t delivered_ = 0;
    bool scheduled_ = false;
};

}  // namespace lunvex
