#pragma once
// pf::Timer: the platform's run-loop timer. A thread's run loop is its GLib
// main context (the main thread's is the default context); a timer fires on
// the thread that runs the context it was added to. While scheduled, the
// run loop keeps the timer alive; invalidate() removes it.
#include <glib.h>

#include <functional>
#include <memory>
#include <mutex>

#include "foundation/value/Value.h"

namespace pf {

class Timer;
using TimerPtr = std::shared_ptr<Timer>;

class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Callback = std::function<void(Timer& timer)>;

    // An unscheduled timer (interval in seconds).
    static TimerPtr create(double interval, bool repeats, Callback callback);
    // A timer added to the calling thread's run loop.
    static TimerPtr scheduled(double interval, bool repeats, Callback callback);

    // The run loop of the calling thread: its thread-default context, the
    // default context on the main thread, nullptr on a thread that has none.
    static GMainContext* currentRunLoop();
    static GMainContext* mainRunLoop() { return g_main_context_default(); }

    // Adds the timer to a run loop; a timer runs on one loop only (later calls do nothing).
    void scheduleIn(GMainContext* context);
    void scheduleInCurrentRunLoop() { scheduleIn(currentRunLoop()); }
    void scheduleInMainRunLoop() { scheduleIn(mainRunLoop()); }

    // Calls the callback now; a one-shot timer is then invalidated.
    void fire();
    void invalidate();
    bool isValid() const;
    bool isScheduled() const;
    double timeInterval() const { return interval_; }
    bool repeats() const { return repeats_; }

    // The platform's user info: any value the owner wants to keep with it.
    Value userInfo;

    Timer(double interval, bool repeats, Callback callback);
    ~Timer();

private:
    static gboolean onTick(gpointer data);

    double interval_;
    bool repeats_;
    Callback callback_;
    mutable std::mutex mutex_;
    GSource* source_ = nullptr;
    bool valid_ = true;
};

}  // namespace pf
