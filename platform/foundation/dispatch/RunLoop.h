#pragma once
// pf::RunLoop: drives the main thread's GLib main context, so main-queue
// blocks and GLib sources run. Call it on the main thread.
#include <functional>

typedef struct _GMainContext GMainContext;

namespace pf {

class RunLoop {
public:
    // Iterates the loop until the predicate answers true or the timeout (in
    // seconds) passes. Answers the predicate's last answer.
    static bool runUntil(const std::function<bool()>& predicate, double timeoutSeconds);
    // Iterates the loop for the given time.
    static void runFor(double seconds);
    // Runs whatever is ready now, without waiting.
    static void drainPending();
    // The main thread's GLib context. Every hand-over to it goes through here:
    // it is made once under the C++ runtime's guard, which ThreadSanitizer
    // sees, while GLib's own first-use lock is invisible to it.
    static GMainContext* mainContext();
};

}  // namespace pf
