// ctest-labels: unit
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "app/ui/framework/controllers/BaseViewController.h"
#include "app/ui/framework/controllers/QXBaseNavViewController.h"
#include "app/ui/framework/controllers/QXScreenTransition.h"
#include "ui/Application.h"
#include "ui/View.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace screen_transition_test_detail {

struct Call {
    long orientation;
    pf::Size size;
    double x, y, duration;
};

class Screen : public lunvex::ui::QXScreenTransitionProtocol {
public:
    void screenTransition(long o, pf::Size s, double x, double y, double d) override { calls.push_back({o, s, x, y, d}); }
    void vs_screenTransition(long o, pf::Size s, double x, double y, double d) override { vs.push_back({o, s, x, y, d}); }
    std::vector<Call> calls, vs;
};

}  // namespace screen_transition_test_detail
}  // namespace

TEST(QXScreenTransition, OrientationCodesAndScalesReachBothHooks) {
    pf::ui::test::startHeadless();
    using O = lunvex::ui::QXDeviceOrientation;
    const struct {
        O device;
        long code;
    } cases[] = {{O::Unknown, 1},       {O::Portrait, 1}, {O::PortraitUpsideDown, 2}, {O::LandscapeLeft, 4},
                 {O::LandscapeRight, 3}, {O::FaceUp, 0},   {O::FaceDown, 0}};
    for (const auto& c : cases) EXPECT_EQ(lunvex::ui::qx_interfaceOrientationCode(c.device), c.code) << int(c.device);

    pf::ui::ViewController controller;
    controller.view()->setFrame(pf::makeRect(0, 0, 400, 300));
    screen_transition_test_detail::Screen screen;
    lunvex::ui::private_stp_viewWillTransitionToSize(controller, screen, {800, 150}, 0.3, O::FaceUp);
    ASSERT_EQ(screen.calls.size(), 1u);
    ASSERT_EQ(screen.vs.size(), 1u);
    EXPECT_EQ(screen.calls[0].orientation, 0) << "a device lying face up";
    EXPECT_DOUBLE_EQ(screen.calls[0].x, 2.0);
    EXPECT_DOUBLE_EQ(screen.calls[0].y, 0.5);
    EXPECT_DOUBLE_EQ(screen.vs[0].duration, 0.3);
    // A view of no size scales by 1.
    controller.view()->setFrame({});
    lunvex::ui::private_stp_viewWillTransitionToSize(controller, screen, {800, 150}, 0.3);
    EXPECT_DOUBLE_EQ(screen.calls[1].x, 1.0);
    EXPECT_EQ(screen.calls[1].orientation, 1);
    pf::ui::Application::shared().resetForTesting();
}

namespace {
namespace screen_transition_test_detail {

class ScreenController : public lunvex::ui::BaseViewController {
public:
    void screenTransition(long o, pf::Size s, double x, double y, double d) override { calls.push_back({o, s, x, y, d}); }
    std::vector<Call> calls;
};

class NavController : public lunvex::ui::QXBaseNavViewController {
public:
    using QXBaseNavViewController::QXBaseNavViewController;
    void vs_screenTransition(long o, pf::Size s, double x, double y, double d) override { vs.push_back({o, s, x, y, d}); }
    std::vector<Call> vs;
};

}  // namespace screen_transition_test_detail
}  // namespace

TEST(QXScreenTransition, AWindowResizeReachesTheNavigationControllerAndItsScreenOnce) {
    namespace d = screen_transition_test_detail;
    pf::ui::test::startHeadless();
    {
        auto screen = std::make_shared<d::ScreenController>();
        auto nav = std::make_shared<d::NavController>(screen);
        auto window = pf::ui::Window::create({{0, 0}, {800, 600}});
        window->setRootViewController(nav);
        // Before the window shows, a new frame is no transition.
        window->setFrame({{0, 0}, {900, 600}});
        EXPECT_TRUE(nav->vs.empty());
        window->makeKeyAndVisible();
        window->setFrame({{0, 0}, {450, 300}});
        ASSERT_EQ(nav->vs.size(), 1u);
        EXPECT_DOUBLE_EQ(nav->vs[0].x, 0.5);
        EXPECT_DOUBLE_EQ(nav->vs[0].y, 0.5);
        ASSERT_EQ(screen->calls.size(), 1u);
        EXPECT_EQ(screen->calls[0].size, (pf::Size{450, 300}));
        EXPECT_EQ(screen->calls[0].orientation, 1);
        // The same size again is no change.
        window->setFrame({{0, 0}, {450, 300}});
        EXPECT_EQ(screen->calls.size(), 1u);
        window->close();
    }
    pf::ui::Application::shared().resetForTesting();
}
