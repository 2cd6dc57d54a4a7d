#pragma once
// RBCoalescingQueue: collects calls (a target and a selector name) and
// performs each distinct one once, shortly after the calls stop arriving, so
// a burst of changes becomes one write of an account file. Calls are added,
// and the GLib timer fires, on the main thread.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lunvex::accounts {

class RBCoalescingQueue {
public:
    RBCoalescingQueue(std::string name, double interval, double maxInterval = 2.0);
    ~RBCoalescingQueue();
    RBCoalescingQueue(const RBCoalescingQueue&) = delete;
    RBCoalescingQueue& operator=(const RBCoalescingQueue&) = delete;

    // The process's "Standard" queue (0.05 s, at most 0.1 s).
    static RBCoalescingQueue& standard();

    // The target is held weakly; a call whose target is gone is skipped.
    // Code -1 performs on the firing thread; 3 on the main queue; others on
    // a global queue.
    void addTarget(std::weak_ptr<void> target, const std::string& selector, std::function<void()> call, int code = -1);
    void performCallsImmediately();
    void setPaused(bool paused);
    bool isPaused() const;
    std::size_t pendingCount() const;
    const std::string& name() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

// Consecutive slices of size elements (the whole list as one chunk when
// size is 0 or not smaller than the list).
template <class T>
std::vector<std::vector<T>> chunkedIntoSize(const std::vector<T>& items, std::size_t size) {
    std::vector<std::vector<T>> chunks;
    if (items.empty()) return chunks;
    if (size == 0 || items.size() <= size) {
        chunks.push_back(items);
        return chunks;
    }
    for (std::size_t at = 0; at < items.size(); at += size)
        chunks.emplace_back(items.begin() + static_cast<std::ptrdiff_t>(at),
                            items.begin() + static_cast<std::ptrdiff_t>(std::min(at + size, items.size())));
    return chunks;
}

}  // namespace lunvex::accounts
