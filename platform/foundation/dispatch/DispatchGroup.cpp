#include "foundation/dispatch/DispatchGroup.h"

#include <chrono>

namespace pf {

void DispatchGroup::enter() {
    std::lock_guard lk(mutex_);
    ++count_;
}

void DispatchGroup::leave() {
    std::vector<std::pair<DispatchQueuePtr, Block>> fire;
    {
        std::lock_guard lk(mutex_);
        if (count_ == 0) return;
        if (--count_ > 0) return;
        fire.swap(notifications_);
        empty_.notify_all();
    }
    for (auto& [q, b] : fire) q->async(std::move(b));
}

void DispatchGroup::notify(const DispatchQueuePtr& queue, Block block) {
    if (!queue || !block) return;
    {
        std::lock_guard lk(mutex_);
        if (count_ > 0) {
            notifications_.emplace_back(queue, std::move(block));
            return;
        }
    }
    queue->async(std::move(block));
}

bool DispatchGroup::wait(double timeoutSeconds) {
    std::unique_lock lk(mutex_);
    if (timeoutSeconds < 0) {
        empty_.wait(lk, [this] { return count_ == 0; });
        return true;
    }
    return empty_.wait_for(lk, std::chrono::duration<double>(timeoutSeconds), [this] { return count_ == 0; });
}

void DispatchGroup::async(const DispatchQueuePtr& queue, Block block) {
    if (!queue || !block) return;
    enter();
    auto self = shared_from_this();
    queue->async([self, b = std::move(block)] {
        b();
        self->leave();
    });
}

long DispatchGroup::count() const {
    std::lock_guard lk(mutex_);
    return count_;
}

}  // namespace pf
