// ctest-labels: gui
#include <gtest/gtest.h>

#include <thread>

#include "TestSupport.h"
#include "app/ui/framework/feedback/FloatPanView.h"
#include "app/ui/framework/feedback/MPHorizontalTipsView.h"
#include "app/ui/framework/feedback/QXStatusHUD.h"
#include "app/ui/framework/feedback/ZToastView.h"
#include "YWKit/UI/Category/UIApplication+QXLaunch.h"
#include "ui/Application.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

// The feedback views drawn in a real window: the HUD, the toast, a tips bar
// and the floating panel each leave ink where they sit.
class FeedbackWindow : public ::testing::Test {
protected:
    void SetUp() override {
        pf::ui::test::startGtk();
        screen = std::make_shared<pf::ui::ViewController>();
        screen->view()->setBackgroundColor(pf::graphics::Color::white());
        window = pf::ui::Window::create(pf::makeRect(0, 0, 600, 400));
        window->setTag(yw::kMainWindowTag);  // popups go to a main window
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    }
    void TearDown() override {
        lunvex::ui::hudDismiss();
        lunvex::ui::QXMessagePopup::mg().cleanToast();
        window.reset();
        pf::ui::Application::shared().resetForTesting();
    }
    pf::ui::test::Pixels shot(const char* name) {
        lunvex::test::waitFor([] { return false; }, 0.6);
        pf::ui::test::waitForFrame(*window);
        return pf::ui::test::snapshot(*window, ::testing::TempDir() + name);
    }
    std::shared_ptr<pf::ui::ViewController> screen;
    std::shared_ptr<pf::ui::Window> window;
};

TEST_F(FeedbackWindow, HudAndToastFromAWorkerAreDrawnInTheWindow) {
    auto blank = shot("feedback-blank.png");
    ASSERT_FALSE(blank.isEmpty());
    const auto centre = pf::makeRect(200, 150, 200, 100), top = pf::makeRect(40, 0, 520, 90);
    EXPECT_EQ(blank.inkCount(centre), 0);
    std::thread worker([] {
        lunvex::ui::hudWait("Loading feeds");
        lunvex::ui::QXMessagePopup::gText("3 new articles");
    });
    worker.join();
    ASSERT_TRUE(lunvex::test::waitFor([] { return lunvex::ui::QXStatusHUD::shared().isShown(); }));
    auto px = shot("feedback-hud-toast.png");
    EXPECT_GT(px.inkCount(centre), 100) << "HUD";
    EXPECT_GT(px.inkCount(top), 100) << "toast";
}

TEST_F(FeedbackWindow, ATipsBarOnTheUpperThirdAndThePanelAtTheTopRight) {
    const auto upper = pf::makeRect(100, 110, 400, 50), topRight = pf::makeRect(420, 60, 180, 60);
    auto blank = shot("feedback-blank2.png");
    EXPECT_EQ(blank.inkCount(upper), 0);
    EXPECT_EQ(blank.inkCount(topRight), 0);
    lunvex::ui::MPHorizontalTipsView::MPPTopDelayMessage("Copied to the clipboard", 600, 5);
    auto pan = lunvex::ui::autoAddFPView(*screen, std::string("2 feeds found"), std::nullopt, false, std::nullopt);
    ASSERT_TRUE(pan);
    auto px = shot("feedback-tips-panel.png");
    EXPECT_GT(px.inkCount(upper), 100) << "tips bar";
    EXPECT_GT(px.inkCount(topRight), 50) << "panel";
}
