#include "foundation/dispatch/RunLoop.h"

#include <glib.h>

#include <chrono>

namespace pf {

namespace {
gboolean wakeTick(gpointer) { return G_SOURCE_CONTINUE; }
}

GMainContext* RunLoop::mainContext() {
    static GMainContext* const ctx = g_main_context_default();
    return ctx;
}

bool RunLoop::runUntil(const std::function<bool()>& predicate, double timeoutSeconds) {
    GMainContext* ctx = mainContext();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    // A short repeating tick keeps the blocking iteration from sleeping past the deadline.
    GSource* tick = g_timeout_source_new(5);
    g_source_set_callback(tick, wakeTick, nullptr, nullptr);
    g_source_attach(tick, ctx);
    bool done = predicate && predicate();
    while (!done && std::chrono::steady_clock::now() < deadline) {
        g_main_context_iteration(ctx, TRUE);
        done = predicate && predicate();
    }
    g_source_destroy(tick);
    g_source_unref(tick);
    return done;
}

void RunLoop::runFor(double seconds) { runUntil([] { return false; }, seconds); }

void RunLoop::drainPending() {
    GMainContext* ctx = mainContext();
    while (g_main_context_iteration(ctx, FALSE)) {
    }
}

}  // namespace pf
