// ctest-labels: gui
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/settings/Settings.h"
#include "app/ui/framework/controllers/QXAutoTopNavProtocol.h"
#include "app/ui/framework/controllers/QXTNBaseViewController.h"
#include "app/ui/framework/controllers/RBBaseNVC.h"
#include "app/ui/framework/theme/ThemeIcons.h"
#include "corvik/QXDispatch.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace rb_base_nvc_test_detail {

// A screen with a title and, when asked, three icon items in its bottom toolbar.
class Screen : public lunvex::ui::QXTNBaseViewController, public lunvex::ui::QXAutoTopNavProtocol {
public:
    Screen(std::string title, bool items) : title_(std::move(title)), items_(items) {}
    void viewDidLoad() override {
        setTitle(title_);
        QXTNBaseViewController::viewDidLoad();
    }
    bool haveBottomToolBar() const override { return items_; }
    std::vector<pf::ui::BarButtonItemPtr> bottomToolBarItems() override {
        std::vector<pf::ui::BarButtonItemPtr> v;
        long tag = lunvex::ui::kQXTagPrev;
        for (const char* asset : {"web-prev", "web-next", "web-home"}) {
            v.push_back(std::make_shared<pf::ui::BarButtonItem>(asset));
            v.back()->setImageName(lunvex::ui::ThemeIcons::iconName(asset));
            v.back()->tag = tag++;
        }
        return v;
    }

private:
    std::string title_;
    bool items_;
};

class Picker : public pf::ui::ViewController {
public:
    std::string className() const override { return "RBBrowserPicker"; }
};

// Pixels of a region close to a colour (anti-aliased edges included).
int near(const pf::ui::test::Pixels& px, pf::Rect r, pf::graphics::Color c, double tolerance = 0.12) {
    int n = 0;
    for (int y = int(r.origin.y); y < int(r.origin.y + r.size.height) && y < px.height(); ++y) {
        for (int x = int(r.origin.x); x < int(r.origin.x + r.size.width) && x < px.width(); ++x) {
            auto p = px.colorAt(x, y);
            if (std::fabs(p.red() - c.red()) < tolerance && std::fabs(p.green() - c.green()) < tolerance &&
                std::fabs(p.blue() - c.blue()) < tolerance)
                ++n;
        }
    }
    return n;
}

}  // namespace rb_base_nvc_test_detail
}  // namespace

class RBBaseNVCWindow : public ::testing::Test {
protected:
    void SetUp() override {
        pf::ui::test::startGtk();
        lunvex::Settings::set()->updateTheme(0);
        root = std::make_shared<rb_base_nvc_test_detail::Screen>("Feeds", true);
        nav = std::make_shared<lunvex::ui::RBBaseNVC>(root);
        window = pf::ui::Window::create(pf::makeRect(0, 0, 480, 360));
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
        waitGuard(*root);
    }
    void TearDown() override {
        lunvex::Settings::set()->updateTheme(0);
        window.reset();
        pf::ui::Application::shared().resetForTesting();
    }
    void waitGuard(lunvex::ui::QXTNSubViewController& c) {
        ASSERT_TRUE(lunvex::test::waitFor([&] { return !c.isReloadBottomToolBarItems(); }));
    }
    // A few frames, so style and visibility changes are drawn.
    pf::ui::test::Pixels settle(const char* name) {
        lunvex::test::waitFor([] { return false; }, 0.3);
        pf::ui::test::waitForFrame(*window);
        return pf::ui::test::snapshot(*window, ::testing::TempDir() + name);
    }
    pf::Rect header() const { return pf::makeRect(0, 0, 480, 46); }
    pf::Rect bottom() const { return pf::makeRect(0, 360 - 44, 480, 44); }
    std::shared_ptr<rb_base_nvc_test_detail::Screen> root;
    std::shared_ptr<lunvex::ui::RBBaseNVC> nav;
    std::shared_ptr<pf::ui::Window> window;
};

TEST_F(RBBaseNVCWindow, ItemsShowTheBarAScreenWithoutHidesItAndPopShowsItAgain) {
    using rb_base_nvc_test_detail::near;
    const auto tint = pf::graphics::Color::hex(0x2F6FDE);
    EXPECT_FALSE(nav->isToolbarHidden());
    EXPECT_GT(near(settle("rbnvc-items.png"), bottom(), tint), 20);

    auto bare = std::make_shared<rb_base_nvc_test_detail::Screen>("Bare", false);
    nav->pushViewController(bare, false);
    pf::ui::test::finishTransitions();
    EXPECT_TRUE(nav->isToolbarHidden());
    EXPECT_EQ(near(settle("rbnvc-bare.png"), bottom(), tint), 0);

    waitGuard(*root);
    nav->popViewControllerAnimated(false);
    pf::ui::test::finishTransitions();
    EXPECT_FALSE(nav->isToolbarHidden());
    EXPECT_GT(near(settle("rbnvc-popped.png"), bottom(), tint), 20);
}

TEST_F(RBBaseNVCWindow, TwoShowOrHideCallsATenthApartOnlyTheFirstActs) {
    root->setToolbarHiddenGuarded(true, false);
    EXPECT_TRUE(nav->isToolbarHidden());
    bool fired = false;
    corvik::QXDispatch::ASYN_After(0.1, [&] {
        root->setToolbarHiddenGuarded(false, false);
        fired = true;
    });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return fired; }));
    EXPECT_TRUE(nav->isToolbarHidden());
    waitGuard(*root);
    root->setToolbarHiddenGuarded(false, false);
    EXPECT_FALSE(nav->isToolbarHidden());
}

TEST_F(RBBaseNVCWindow, TitleAndIconsTakeTheToolbarTintAndTheNightHeaderItsTopBarTint) {
    using rb_base_nvc_test_detail::near;
    const auto day = pf::graphics::Color::hex(0x2F6FDE);
    const auto night = pf::graphics::Color::hex(0x5A8FF0);
    auto px = settle("rbnvc-day.png");
    ASSERT_FALSE(px.isEmpty());
    EXPECT_GT(near(px, header(), day), 15) << "title";
    EXPECT_GT(near(px, bottom(), day), 20) << "icons";
    EXPECT_LT(near(px, header(), night, 0.05), 3);

    lunvex::Settings::set()->updateTheme(lunvex::Settings::nightTheme());
    px = settle("rbnvc-night.png");
    EXPECT_GT(near(px, header(), night, 0.05), 15) << "night title";
    EXPECT_EQ(near(px, header(), day, 0.05), 0);
}

TEST_F(RBBaseNVCWindow, PushDecidesTheAutomaticNavigationViewOnce) {
    auto next = std::make_shared<rb_base_nvc_test_detail::Screen>("Next", true);
    nav->pushViewController(next, false);
    pf::ui::test::finishTransitions();
    EXPECT_TRUE(next->disableNavigationView);  // the bar shows

    nav->setNavigationBarHidden(true);
    auto hidden = std::make_shared<rb_base_nvc_test_detail::Screen>("Hidden", true);
    nav->pushViewController(hidden, false);
    pf::ui::test::finishTransitions();
    EXPECT_FALSE(hidden->disableNavigationView);  // no bar and no search
    nav->setNavigationBarHidden(false);
    EXPECT_FALSE(hidden->disableNavigationView);
}

TEST_F(RBBaseNVCWindow, PopToTheTopAStrangerOrNothingAnswersNothing) {
    auto a = std::make_shared<rb_base_nvc_test_detail::Screen>("A", true);
    auto b = std::make_shared<rb_base_nvc_test_detail::Screen>("B", true);
    nav->pushViewController(a, false);
    nav->pushViewController(b, false);
    pf::ui::test::finishTransitions();
    EXPECT_TRUE(nav->popToViewController(nullptr, false).empty());
    EXPECT_TRUE(nav->popToViewController(b, false).empty());
    EXPECT_TRUE(nav->popToViewController(std::make_shared<rb_base_nvc_test_detail::Screen>("X", true), false).empty());
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    auto removed = nav->popToViewController(root, false);
    pf::ui::test::finishTransitions();
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(RBBaseNVCWindow, ThePickerFirstDismissesWhatIsPresentedAndItsDismissalClearsTheDrawer) {
    auto other = std::make_shared<pf::ui::ViewController>();
    nav->presentViewController(other, false);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return nav->presentedViewController() == other; }));
    auto picker = std::make_shared<rb_base_nvc_test_detail::Picker>();
    nav->presentViewController(picker, false);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return nav->presentedViewController() == picker; }));
    ASSERT_TRUE(nav->animator);
    EXPECT_EQ(nav->animator->presentedController(), picker);
    EXPECT_EQ(nav->animator->direction, 2);
    nav->dismissViewController(false);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !nav->presentedViewController(); }));
    EXPECT_TRUE(lunvex::test::waitFor([&] { return nav->animator == nullptr; }));
}
