#include "app/sources/manager/RBMainSignalQueue.h"

#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex {

RBMainSignalQueue& RBMainSignalQueue::shared() {
    // Never destroyed: workers may still raise signals during exit.
    static auto* queue = new RBMainSignalQueue();
    return *queue;
}

void RBMainSignalQueue::deliver(const void* owner, const std::string& key, std::function<void()> fn) {
    if (!fn) return;
    auto id = std::make_pair(owner, key);
    if (pf::DispatchQueue::isMainThread()) {
        {
            // A waiting signal of the same key is older than this one.
            std::lock_guard lock(mutex_);
            if (auto it = index_.find(id); it != index_.end()) {
                waiting_[it->second] = nullptr;
                index_.erase(it);
                --live_;
            }
            ++delivered_;
        }
        fn();
        return;
    }
    bool schedule = false;
    {
        std::lock_guard lock(mutex_);
        if (auto it = index_.find(id); it != index_.end()) {
            waiting_[it->second] = std::move(fn);
        } else {
            index_.emplace(std::move(id), waiting_.size());
            waiting_.push_back(std::move(fn));
            ++live_;
        }
        if (!scheduled_) schedule = scheduled_ = true;
    }
    if (schedule) pf::DispatchQueue::main()->async([this] { drain(); });
}

void RBMainSignalQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(waiting_);
        index_.clear();
        delivered_ += live_;
        live_ = 0;
        scheduled_ = false;
    }
    for (auto& fn : batch)
        if (fn) fn();
}

std::size_t RBMainSignalQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return live_;
}

std::size_t RBMainSignalQueue::deliveredCount() const {
    std::lock_guard lock(mutex_);
    return delivered_;
}

}  // namespace lunvex
