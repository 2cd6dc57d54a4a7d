// ctest-labels: unit asan
// The GLib owners give every reference back exactly once.
#include <gtest/gtest.h>

#include <gio/gio.h>

#include "foundation/glib/GLibHolders.h"

namespace {
namespace glib_holders_detail {

struct Watch {
    bool gone = false;
    static void notify(gpointer data, GObject*) { static_cast<Watch*>(data)->gone = true; }
};

}  // namespace glib_holders_detail
}  // namespace

TEST(GLibHolders, RefsGiveTheirReferenceBackOnce) {
    namespace d = glib_holders_detail;
    d::Watch w;
    GCancellable* raw = g_cancellable_new();
    g_object_weak_ref(G_OBJECT(raw), d::Watch::notify, &w);
    {
        auto a = pf::glib::adopt(raw);
        auto b = a;                       // a copy holds its own reference
        auto c = pf::glib::retain(raw);   // and so does a retain
        pf::glib::Ref<GCancellable> moved = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(moved.get(), raw);
        c = nullptr;
        a.reset();
        EXPECT_FALSE(w.gone);  // `moved` still holds one
    }
    EXPECT_TRUE(w.gone);

    // release hands the reference to the caller.
    GCancellable* kept = pf::glib::adopt(g_cancellable_new()).release();
    ASSERT_TRUE(kept);
    g_object_unref(kept);
}

TEST(GLibHolders, SourcesAreTakenOffTheirContext) {
    GMainContext* ctx = g_main_context_new();
    int fired = 0;
    {
        pf::glib::Source s(g_timeout_source_new(0));
        g_source_set_callback(s.get(), [](gpointer p) -> gboolean { ++*static_cast<int*>(p); return G_SOURCE_CONTINUE; }, &fired, nullptr);
        g_source_attach(s.get(), ctx);
        EXPECT_FALSE(g_source_is_destroyed(s.get()));
    }
    while (g_main_context_iteration(ctx, FALSE)) {
    }
    EXPECT_EQ(fired, 0);  // destroyed with its holder, before it could run
    g_main_context_unref(ctx);
}
