#include "foundation/runloop/Timer.h"

#include <cmath>

#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/dispatch/RunLoop.h"

namespace pf {

Timer::Timer(double interval, bool repeats, Callback callback)
    : interval_(interval < 0.0001 ? 0.0001 : interval), repeats_(repeats), callback_(std::move(callback)) {}

Timer::~Timer() {
    std::lock_guard lk(mutex_);
    if (source_) {
        g_source_destroy(source_);
        g_source_unref(source_);
    }
}

TimerPtr Timer::create(double interval, bool repeats, Callback callback) {
    return std::make_shared<Timer>(interval, repeats, std::move(callback));
}

TimerPtr Timer::scheduled(double interval, bool repeats, Callback callback) {
    auto t = create(interval, repeats, std::move(callback));
    t->scheduleInCurrentRunLoop();
    return t;
}

GMainContext* Timer::currentRunLoop() {
    if (GMainContext* c = g_main_context_get_thread_default()) return c;
    return DispatchQueue::isMainThread() ? RunLoop::mainContext() : nullptr;
}

namespace {
struct TickData {
    std::weak_ptr<Timer> weak;
    TimerPtr keep;  // the run loop's reference
};
// Hands tick data from the scheduling thread to the loop's thread in a way
// the thread sanitizer can see (GLib's own locks are invisible to it).
std::mutex g_handoff;
}  // namespace

void Timer::scheduleIn(GMainContext* context) {
    if (!context) return;
    std::lock_guard lk(mutex_);
    if (!valid_ || source_) return;
    auto ms = static_cast<guint>(std::llround(interval_ * 1000.0));
    source_ = g_timeout_source_new(ms);
    TickData* data;
    {
        std::lock_guard handoff(g_handoff);
        data = new TickData{weak_from_this(), shared_from_this()};
    }
    g_source_set_callback(source_, &Timer::onTick, data, [](gpointer p) {
        TickData taken;
        {
            std::lock_guard handoff(g_handoff);
            taken = std::move(*static_cast<TickData*>(p));
            delete static_cast<TickData*>(p);
        }
        // The last reference to the timer may go here, outside the lock.
    });
    g_source_attach(source_, context);
}

gboolean Timer::onTick(gpointer data) {
    TimerPtr self;
    {
        std::lock_guard handoff(g_handoff);
        self = static_cast<TickData*>(data)->weak.lock();
    }
    if (!self || !self->isValid()) return G_SOURCE_REMOVE;
    self->fire();
    return self->isValid() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

void Timer::fire() {
    if (!isValid()) return;
    if (callback_) callback_(*this);
    if (!repeats_) invalidate();
}

void Timer::invalidate() {
    GSource* source = nullptr;
    {
        std::lock_guard lk(mutex_);
        valid_ = false;
        source = source_;
        source_ = nullptr;
    }
    // Destroying the source drops the run loop's reference, possibly the last.
    if (source) {
        g_source_destroy(source);
        g_source_unref(source);
    }
}

bool Timer::isValid() const {
    std::lock_guard lk(mutex_);
    return valid_;
}

bool Timer::isScheduled() const {
    std::lock_guard lk(mutex_);
    return source_ != nullptr;
}

}  // namespace pf
