#include "foundation/dispatch/TimerScheduler.h"

#include <thread>

namespace pf::detail {

TimerScheduler& TimerScheduler::shared() {
    static TimerScheduler* s = new TimerScheduler();
    return *s;
}

TimerScheduler::TimerScheduler() {
    std::thread([this] { loop(); }).detach();
}

TimerScheduler::Id TimerScheduler::schedule(Clock::time_point when, Block fire) {
    std::lock_guard lk(mutex_);
    Id id = next_++;
    auto it = jobs_.emplace(when, std::make_pair(id, std::move(fire)));
    if (it == jobs_.begin()) wake_.notify_one();
    return id;
}

bool TimerScheduler::cancel(Id id) {
    std::lock_guard lk(mutex_);
    for (auto it = jobs_.begin(); it != jobs_.end(); ++it) {
        if (it->second.first == id) {
            jobs_.erase(it);
            return true;
        }
    }
    return false;
}

void TimerScheduler::loop() {
    std::unique_lock lk(mutex_);
    for (;;) {
        if (jobs_.empty()) {
            wake_.wait(lk);
            continue;
        }
        auto first = jobs_.begin();
        if (first->first > Clock::now()) {
            // A copy: cancel() may free the job's node while this waits, and
            // the wait reads its deadline again on waking.
            const Clock::time_point deadline = first->first;
            wake_.wait_until(lk, deadline);
            continue;
        }
        Block fire = std::move(first->second.second);
        jobs_.erase(first);
        lk.unlock();
        fire();
        fire = nullptr;
        lk.lock();
    }
}

}  // namespace pf::detail
