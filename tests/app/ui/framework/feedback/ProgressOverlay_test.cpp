// ctest-labels: unit
#include "app/ui/framework/feedback/ProgressOverlay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

class ProgressOverlayHeadless : public ::testing::Test {
protected:
    void SetUp() override {
        pf::ui::test::startHeadless();
        screen = std::make_shared<pf::ui::ViewController>();
        nav = std::make_shared<pf::ui::NavigationController>(screen);
        window = pf::ui::Window::create();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }
    int overlays() {
        int n = 0;
        for (auto& v : screen->view()->subviews()) n += std::dynamic_pointer_cast<lunvex::ui::QXProgressHUD>(v) != nullptr;
        return n;
    }
    std::shared_ptr<pf::ui::ViewController> screen;
    std::shared_ptr<pf::ui::NavigationController> nav;
    std::shared_ptr<pf::ui::Window> window;
};

TEST_F(ProgressOverlayHeadless, ASecondOverlayReplacesTheFirstWhichRunsItsCompletion) {
    std::vector<std::string> done;
    lunvex::ui::showProgressView(*screen, "one", -1, {}, [&](lunvex::ui::QXProgressHUD& h) { done.push_back(h.labelText()); });
    auto first = lunvex::ui::getProgressHUD(*screen);
    ASSERT_TRUE(first);
    lunvex::ui::showProgressView(*screen, "two", -1, {}, [&](lunvex::ui::QXProgressHUD& h) { done.push_back(h.labelText()); });
    EXPECT_EQ(done, (std::vector<std::string>{"one"}));
    EXPECT_EQ(overlays(), 1);
    auto second = lunvex::ui::getProgressHUD(*screen);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->labelText(), "two");
    // On the controller's view under a shown bar: lifted by 0.8 x its height.
    EXPECT_DOUBLE_EQ(second->offset.y, -0.8 * nav->navigationBarHeight());
    lunvex::ui::hideProgressView(*screen, false);
    EXPECT_FALSE(lunvex::ui::isProgressViewShow(*screen));
    EXPECT_EQ(done, (std::vector<std::string>{"one", "two"}));
}

TEST_F(ProgressOverlayHeadless, UpdatesNeedAnOverlayAndTextOnlyHidesByItself) {
    lunvex::ui::showProgressViewNext(*screen, "nothing");
    EXPECT_FALSE(lunvex::ui::isProgressViewShow(*screen));
    lunvex::ui::showProgressViewOnlyText(*screen, "short");
    auto hud = lunvex::ui::getProgressHUD(*screen);
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->mode(), lunvex::ui::QXProgressHUDMode::Text);
    ASSERT_TRUE(lunvex::test::waitFor([&] { pf::ui::test::finishTransitions(); return !lunvex::ui::isProgressViewShow(*screen); }, 6));
}

TEST_F(ProgressOverlayHeadless, AutoSquareFollowsTheTextLength) {
    const pf::Size host{400, 300};  // limit 180
    EXPECT_TRUE(lunvex::ui::qx_autoSquare(false, 5, {}, host));
    EXPECT_FALSE(lunvex::ui::qx_autoSquare(false, 20, {}, host));
    EXPECT_TRUE(lunvex::ui::qx_autoSquare(true, 20, {}, host));
    EXPECT_FALSE(lunvex::ui::qx_autoSquare(true, 30, {200, 17}, host));
    EXPECT_TRUE(lunvex::ui::qx_autoSquare(true, 30, {150, 17}, host));
}

TEST_F(ProgressOverlayHeadless, TaskOverlayCallsFirstThenLastAndAReplacedOneGetsNoLastCall) {
    std::vector<std::pair<long, bool>> calls;
    lunvex::ui::asynProgressTask(*screen, [] { return 7L; }, nullptr, {},
                                 [&](lunvex::ui::QXProgressHUD&, long r, bool last) { calls.emplace_back(r, last); });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls, (std::vector<std::pair<long, bool>>{{7, false}, {7, true}}));

    calls.clear();
    std::atomic<bool> release{false};
    lunvex::ui::asynProgressTask(*screen, [&] { while (!release) std::this_thread::yield(); return 1L; }, nullptr, {},
                                 [&](lunvex::ui::QXProgressHUD&, long r, bool last) { calls.emplace_back(r, last); });
    lunvex::ui::showProgressView(*screen, "other");
    release = true;
    ASSERT_TRUE(lunvex::test::waitFor([&] { return calls.size() == 1; }));
    EXPECT_FALSE(lunvex::test::waitFor([&] { return calls.size() == 2; }, 0.3));
    EXPECT_EQ(lunvex::ui::getProgressHUD(*screen)->labelText(), "other");

    std::vector<bool> done;
    lunvex::ui::asynProgressTask(*screen, std::function<bool()>([] { return false; }), nullptr, "failed",
                                 [&](bool ok) { done.push_back(ok); });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return done.size() == 1; }));
    EXPECT_EQ(done, std::vector<bool>{false});
    EXPECT_EQ(lunvex::ui::getProgressHUD(*screen)->labelText(), "failed");
}

TEST_F(ProgressOverlayHeadless, MarkOverlaysAreSquareAndOnlyTheCheckmarkMaySayDone) {
    const struct {
        const char* name;
        std::function<void(pf::ui::ViewController&)> show;
        const char* mark;
        std::string text;
    } cases[] = {
        {"check", [](pf::ui::ViewController& c) { lunvex::ui::showProgressViewCheckmarkImage(c); }, "Checkmark", ""},
        {"check with text", [](pf::ui::ViewController& c) { lunvex::ui::showProgressViewCheckmarkImage(c, true); },
         "Checkmark", yw::localized("Done")},
        {"error", [](pf::ui::ViewController& c) { lunvex::ui::showProgressViewErrorImage(c); }, "Errormark", ""},
    };
    for (const auto& c : cases) {
        c.show(*screen);
        auto hud = lunvex::ui::progressHUDFromView(lunvex::ui::progressHUDAddedToView(*screen).get());
        ASSERT_TRUE(hud) << c.name;
        EXPECT_EQ(hud->mode(), lunvex::ui::QXProgressHUDMode::CustomView) << c.name;
        EXPECT_TRUE(hud->square) << c.name;
        ASSERT_TRUE(hud->customView()) << c.name;
        EXPECT_TRUE(hud->customView()->hasStyleClass(c.mark)) << c.name;
        EXPECT_EQ(hud->labelText(), c.text) << c.name;
        lunvex::ui::hideProgressViewNoAnimated(*screen);
        EXPECT_FALSE(lunvex::ui::isProgressViewShow(*screen)) << c.name;
    }
    EXPECT_EQ(lunvex::ui::progressHUDFromView(nullptr), nullptr);
}
