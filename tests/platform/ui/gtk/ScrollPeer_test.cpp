// ctest-labels: gui
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "ui/Application.h"
#include "ui/ScrollView.h"
#include "ui/ViewController.h"
#include "ui/ViewPeer.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace scroll_peer_test_detail {
class Log : public pf::ui::ScrollViewDelegate {
public:
    std::vector<std::string> events;
    int scrolls = 0;
    void scrollViewDidScroll(pf::ui::ScrollView&) override { ++scrolls; }
    void scrollViewWillBeginDragging(pf::ui::ScrollView&) override { events.push_back("begin"); }
    void scrollViewDidEndDragging(pf::ui::ScrollView&, bool decelerate) override {
        events.push_back(decelerate ? "end-decelerate" : "end");
    }
    void scrollViewDidEndDecelerating(pf::ui::ScrollView&) override { events.push_back("stopped"); }
    void scrollViewDidEndScrollingAnimation(pf::ui::ScrollView&) override { events.push_back("animated"); }
};

GtkEventController* scrollController(GtkWidget* w) {
    GListModel* list = gtk_widget_observe_controllers(w);
    GtkEventController* found = nullptr;
    for (guint i = 0; i < g_list_model_get_n_items(list) && !found; ++i) {
        auto* c = static_cast<GtkEventController*>(g_list_model_get_item(list, i));
        if (g_strcmp0(gtk_event_controller_get_name(c), "pf-scroll-drags") == 0) found = c;
        g_object_unref(c);
    }
    g_object_unref(list);
    return found;
}
}  // namespace scroll_peer_test_detail
}  // namespace

class GtkScrollPeer : public ::testing::Test {
protected:
    void SetUp() override {
        pf::ui::test::startGtk();
        auto root = std::make_shared<pf::ui::ViewController>();
        root->view()->setBackgroundColor(pf::graphics::Color::white());
        scroll = std::make_shared<pf::ui::ScrollView>(pf::makeRect(0, 0, 300, 200));
        scroll->setContentSize({300, 1000});
        scroll->setBackgroundColor(pf::graphics::Color::white());
        auto red = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 300, 40));
        red->setBackgroundColor(pf::graphics::Color::rgb(0.9, 0, 0));
        auto blue = std::make_shared<pf::ui::View>(pf::makeRect(0, 600, 300, 40));
        blue->setBackgroundColor(pf::graphics::Color::rgb(0, 0, 0.9));
        scroll->addSubview(red);
        scroll->addSubview(blue);
        log = std::make_shared<scroll_peer_test_detail::Log>();
        scroll->setDelegate(log);
        root->view()->addSubview(scroll);
        window = pf::ui::Window::create(pf::makeRect(0, 0, 400, 300));
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
        scroller = static_cast<GtkWidget*>(scroll->peer()->widget());
        ASSERT_TRUE(GTK_IS_SCROLLED_WINDOW(scroller));
    }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }

    double vvalue() { return gtk_adjustment_get_value(gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller))); }
    // The colour near the top of the scroll view on screen.
    pf::graphics::Color topColor(int dy = 10) {
        graphene_rect_t r;
        EXPECT_TRUE(gtk_widget_compute_bounds(scroller, static_cast<GtkWidget*>(window->nativeWindow()), &r));
        auto pixels = pf::ui::test::snapshot(*window);
        return pixels.colorAt(int(r.origin.x + 100), int(r.origin.y) + dy);
    }

    std::shared_ptr<pf::ui::ScrollView> scroll;
    std::shared_ptr<scroll_peer_test_detail::Log> log;
    pf::ui::WindowPtr window;
    GtkWidget* scroller = nullptr;
};

TEST_F(GtkScrollPeer, OffsetsAndInsetsMoveTheShownContentBothWays) {
    EXPECT_GT(topColor().red(), 0.8);
    scroll->setContentOffset({0, 600});
    ASSERT_TRUE(lunvex::test::waitFor([&] { return std::abs(vvalue() - 600) < 0.5; }));
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    auto c = topColor();
    EXPECT_GT(c.blue(), 0.8);
    EXPECT_LT(c.red(), 0.2);

    // Animated: the adjustment follows every frame, the end is reported once.
    int before = log->scrolls;
    scroll->setContentOffset({0, 100}, true);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !log->events.empty(); }));
    EXPECT_EQ(log->events, std::vector<std::string>{"animated"});
    EXPECT_GT(log->scrolls - before, 1);  // at least one frame between
    EXPECT_NEAR(vvalue(), 100, 0.5);

    // A top inset of 60: offset -60 shows white above the red band.
    scroll->setContentInset({60, 0, 0, 0});
    scroll->setContentOffset({0, -60});
    ASSERT_TRUE(lunvex::test::waitFor([&] { return std::abs(vvalue()) < 0.5; }));
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    EXPECT_GT(topColor(10).green(), 0.9);
    EXPECT_GT(topColor(80).red(), 0.8);

    // The scroll bar's adjustment moved by GTK reaches the model.
    gtk_adjustment_set_value(gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller)), 360);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 300);
}

TEST_F(GtkScrollPeer, WheelAndTouchpadScrollsBecomeDragsOfTheModel) {
    graphene_rect_t r;
    ASSERT_TRUE(gtk_widget_compute_bounds(scroller, static_cast<GtkWidget*>(window->nativeWindow()), &r));
    // A real wheel click down.
    ASSERT_TRUE(pf::ui::test::clickPointer(*window, {r.origin.x + 100, r.origin.y + 100}, 5));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return scroll->contentOffset().y > 10; }));
    EXPECT_NEAR(vvalue(), scroll->contentOffset().y, 0.5);
    EXPECT_TRUE(log->events.empty());

    // A fling, as GTK's scroll controller reports it (in wheel units here:
    // signals emitted without an event).
    GtkEventController* c = scroll_peer_test_detail::scrollController(scroller);
    ASSERT_TRUE(c);
    const double unit = std::pow(200.0, 2.0 / 3.0);
    double start = scroll->contentOffset().y;
    gboolean handled = FALSE;
    g_signal_emit_by_name(c, "scroll-begin");
    g_signal_emit_by_name(c, "scroll", 0.0, 1.0, &handled);
    EXPECT_TRUE(handled);
    EXPECT_NEAR(scroll->contentOffset().y, start + unit, 0.01);
    start = scroll->contentOffset().y;
    g_signal_emit_by_name(c, "decelerate", 0.0, 10.0);
    g_signal_emit_by_name(c, "scroll-end");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return log->events.size() >= 3; }));
    EXPECT_EQ(log->events, (std::vector<std::string>{"begin", "end-decelerate", "stopped"}));
    EXPECT_GT(scroll->contentOffset().y, start + 30);
    EXPECT_LT(scroll->contentOffset().y, 800);
    EXPECT_NEAR(vvalue(), scroll->contentOffset().y, 0.5);

    // A scroll that just stops ends the drag without deceleration.
    log->events.clear();
    g_signal_emit_by_name(c, "scroll-begin");
    g_signal_emit_by_name(c, "scroll", 0.0, -1.0, &handled);
    g_signal_emit_by_name(c, "scroll-end");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return log->events.size() >= 2; }));
    EXPECT_EQ(log->events, (std::vector<std::string>{"begin", "end"}));
}
