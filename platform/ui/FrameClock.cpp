#include "ui/FrameClock.h"

#include <glib.h>

#include <chrono>
#include <vector>

namespace pf::ui {

namespace frame_clock_detail {
double monotonicSeconds() { return double(g_get_monotonic_time()) / 1e6; }
}  // namespace frame_clock_detail

FrameClock& FrameClock::shared() {
    static FrameClock clock;
    return clock;
}

double FrameClock::now() const {
    return manual_ || inFrame_ ? now_ : frame_clock_detail::monotonicSeconds();
}

void FrameClock::setManual(bool manual) {
    manual_ = manual;
    if (!manual_) {
        now_ = frame_clock_detail::monotonicSeconds();
        ensureRunning();
    }
}

void FrameClock::advance(double seconds) {
    const double step = 1.0 / 60.0;
    double end = now_ + seconds;
    while (now_ + step <= end + 1e-9) frame(now_ + step);
    if (end - now_ > 1e-6) frame(end);
    now_ = end;
}

void FrameClock::frame(double now) {
    now_ = now;
    inFrame_ = true;
    std::vector<Tick> ticks;
    for (auto& [id, t] : ticks_) ticks.push_back(t);
    for (auto& t : ticks) t(now);
    while (!timers_.empty() && timers_.begin()->first <= now_ + 1e-9) {
        auto f = std::move(timers_.begin()->second.second);
        timers_.erase(timers_.begin());
        f();
    }
    inFrame_ = false;
}

void FrameClock::flush() {
    while (!timers_.empty()) {
        auto f = std::move(timers_.begin()->second.second);
        if (timers_.begin()->first > now_) now_ = timers_.begin()->first;
        timers_.erase(timers_.begin());
        f();
    }
}

std::uint64_t FrameClock::after(double delay, std::function<void()> f) {
    std::uint64_t id = nextId_++;
    if (!manual_) now_ = frame_clock_detail::monotonicSeconds();
    timers_.emplace(now_ + delay, std::make_pair(id, std::move(f)));
    ensureRunning();
    return id;
}

std::uint64_t FrameClock::addTick(Tick tick) {
    std::uint64_t id = nextId_++;
    ticks_[id] = std::move(tick);
    ensureRunning();
    return id;
}

void FrameClock::remove(std::uint64_t id) {
    ticks_.erase(id);
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->second.first == id) {
            timers_.erase(it);
            break;
        }
    }
}

void FrameClock::ensureRunning() {
    if (manual_ || source_ || !hasPending()) return;
    source_ = g_timeout_add(16, [](gpointer) -> gboolean {
        auto& clock = FrameClock::shared();
        if (clock.manual_) {
            clock.source_ = 0;
            return G_SOURCE_REMOVE;
        }
        clock.frame(frame_clock_detail::monotonicSeconds());
        if (!clock.hasPending()) {
            clock.source_ = 0;
            return G_SOURCE_REMOVE;
        }
        return G_SOURCE_CONTINUE;
    }, nullptr);
}

void runTransition(bool animated, double duration, std::function<void()> finish) {
    if (!animated || duration <= 0) {
        finish();
        return;
    }
    FrameClock::shared().after(duration, std::move(finish));
}

}  // namespace pf::ui
