#include "app/shell/bgtask/BgTaskPlatform.h"

#include <glib.h>

#include <algorithm>
#include <map>

#include "foundation/value/Date.h"

namespace lunvex::shell {

namespace bg_task_platform_detail {

class GLibClock : public BgTaskClock {
public:
    double now() override { return pf::Date::now().secondsSince1970; }

    std::uint64_t schedule(double seconds, std::function<void()> block) override {
        auto* entry = new Entry{this, 0, std::move(block)};
        std::lock_guard g(mutex_);
        const guint ms = guint(std::clamp(seconds, 0.0, 4.0e6) * 1000.0);
        entry->source = g_timeout_add_full(G_PRIORITY_DEFAULT, ms, &GLibClock::fire, entry, nullptr);
        live_[entry->source] = entry;
        return entry->source;
    }

    void cancel(std::uint64_t token) override {
        Entry* entry = nullptr;
        {
            std::lock_guard g(mutex_);
            auto it = live_.find(guint(token));
            if (it == live_.end()) return;
            entry = it->second;
            live_.erase(it);
            g_source_remove(guint(token));
        }
        delete entry;
    }

private:
    struct Entry {
        GLibClock* clock;
        guint source;
        std::function<void()> block;
    };
    static gboolean fire(gpointer data) {
        auto* entry = static_cast<Entry*>(data);
        {
            std::lock_guard g(entry->clock->mutex_);
            entry->clock->live_.erase(entry->source);
        }
        auto block = std::move(entry->block);
        delete entry;
        if (block) block();
        return G_SOURCE_REMOVE;
    }
    std::mutex mutex_;
    std::map<guint, Entry*> live_;
};

}  // namespace bg_task_platform_detail

BgTaskClockPtr glibBgTaskClock() {
    // Timers may still be pending at exit: never destroyed.
    static auto* clock = new BgTaskClockPtr(std::make_shared<bg_task_platform_detail::GLibClock>());
    return *clock;
}

double ManualBgTaskClock::now() {
    std::lock_guard g(mutex_);
    return now_;
}

std::uint64_t ManualBgTaskClock::schedule(double seconds, std::function<void()> block) {
    std::lock_guard g(mutex_);
    const std::uint64_t token = next_++;
    timers_.push_back(Timer{now_ + std::max(0.0, seconds), token, std::move(block)});
    return token;
}

void ManualBgTaskClock::cancel(std::uint64_t token) {
    std::lock_guard g(mutex_);
    std::erase_if(timers_, [&](const Timer& t) { return t.token == token; });
}

void ManualBgTaskClock::advance(double seconds) {
    double target;
    {
        std::lock_guard g(mutex_);
        target = now_ + seconds;
    }
    for (;;) {
        std::function<void()> block;
        {
            std::lock_guard g(mutex_);
            auto it = std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
                return a.due < b.due || (a.due == b.due && a.token < b.token);
            });
            if (it == timers_.end() || it->due > target) {
                now_ = target;
                return;
            }
            now_ = std::max(now_, it->due);
            block = std::move(it->block);
            timers_.erase(it);
        }
        if (block) block();
    }
}

std::size_t ManualBgTaskClock::pendingTimers() const {
    std::lock_guard g(mutex_);
    return timers_.size();
}

}  // namespace lunvex::shell
