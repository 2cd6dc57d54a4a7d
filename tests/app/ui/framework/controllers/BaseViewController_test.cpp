// ctest-labels: unit
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "app/ui/framework/controllers/BaseViewController.h"
#include "app/ui/framework/controllers/QXBaseNavViewController.h"
#include "corvik/QXDispatch.h"
#include "foundation/notification/NotificationCenter.h"
#include "tests/app/ui/framework/HeadlessScreenTestSupport.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace base_view_controller_test_detail {

class NetScreen : public lunvex::ui::BaseViewController {
public:
    bool enableNetworkChangedNotification() const override { return listens; }
    void netStateChangedTo(long status) override { heard.push_back(status); }
    bool listens = true;
    std::vector<long> heard;
};

}  // namespace base_view_controller_test_detail
}  // namespace

class BaseViewControllerTest : public lunvex::test::HeadlessTest {
protected:
    // Posts from another thread's point of view: delivery hops to the main queue.
    static void post(const pf::Dictionary& info) {
        pf::NotificationCenter::defaultCenter().post(lunvex::ui::kQXNetworkStatusChangedNotification, nullptr, info);
        bool flushed = false;
        corvik::QXDispatch::ASYN_MainForce([&] { flushed = true; });
        lunvex::test::waitFor([&] { return flushed; });
    }
};

TEST_F(BaseViewControllerTest, ANetworkChangeReachesOnlyListeningScreensAndOnlyWhenItChanges) {
    namespace d = base_view_controller_test_detail;
    auto screen = std::make_shared<d::NetScreen>();
    auto deaf = std::make_shared<d::NetScreen>();
    deaf->listens = false;
    screen->loadViewIfNeeded();
    deaf->loadViewIfNeeded();
    screen->setNetStatus(2);
    post({{"status", pf::Value(std::int64_t(2))}});
    EXPECT_TRUE(screen->heard.empty()) << "the status already stored";
    post({{"other", pf::Value(std::int64_t(1))}});
    EXPECT_TRUE(screen->heard.empty()) << "no status number";
    post({{"status", pf::Value(std::int64_t(1))}});
    ASSERT_EQ(screen->heard, std::vector<long>{1});
    EXPECT_TRUE(screen->canUseWWAN());
    EXPECT_TRUE(screen->canUseNet());
    EXPECT_FALSE(screen->canUseWifi());
    EXPECT_TRUE(deaf->heard.empty());
    // Keyboard state stays at its defaults: no on-screen keyboard here.
    EXPECT_FALSE(screen->keyboardShow);
    EXPECT_EQ(screen->mKeyboardBounds, pf::Rect{});
}

TEST_F(BaseViewControllerTest, SafePresentationGoesOnTopOfTheChainAndCarriesTheIdentifier) {
    auto host = std::make_shared<lunvex::ui::BaseViewController>();
    auto window = pf::ui::Window::create();
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    host->setVcIdentifier("window-1");
    auto child = std::make_shared<lunvex::ui::BaseViewController>();
    host->addChild(child);
    host->setVcIdentifier("window-2");
    EXPECT_EQ(child->vcIdentifier(), "window-2") << "children follow";

    auto first = std::make_shared<lunvex::ui::BaseViewController>();
    auto second = std::make_shared<lunvex::ui::BaseViewController>();
    host->present(first, false);
    pf::ui::test::finishTransitions();
    first->present(second, false);
    pf::ui::test::finishTransitions();
    auto third = std::make_shared<lunvex::ui::BaseViewController>();
    host->safe_present(true, third, false);
    pf::ui::test::finishTransitions();
    EXPECT_EQ(second->presentedViewController(), third);
    EXPECT_EQ(third->vcIdentifier(), "window-2");
    EXPECT_EQ(second->vcIdentifier(), "window-2");
    // Not safe: from this controller itself.
    auto fourth = std::make_shared<lunvex::ui::BaseViewController>();
    third->safe_present(false, fourth, false);
    pf::ui::test::finishTransitions();
    EXPECT_EQ(third->presentedViewController(), fourth);

    host->setHideAndCache(true);
    EXPECT_TRUE(host->hideAndCache());
    auto shot = host->saveScreenShot();
    EXPECT_EQ(shot.size(), host->view()->bounds().size);
    EXPECT_EQ(host->screenShot.size(), shot.size());
    EXPECT_EQ(host->traitCollectionUserInterfaceStyle(), host->traitCollection().userInterfaceStyle);
}

namespace {
namespace base_view_controller_test_detail {

class Main : public lunvex::ui::QXMainControllerEvents {
public:
    bool openEvent(long) override { return false; }
};

class ContextNav : public lunvex::ui::QXBaseNavViewController {
public:
    using QXBaseNavViewController::QXBaseNavViewController;
    void contextChanged() override { ++changes; }
    int changes = 0;
};

}  // namespace base_view_controller_test_detail
}  // namespace

TEST_F(BaseViewControllerTest, TheMainControllerFallsBackToTheNavigationControllersAndTravelsWithAPresentation) {
    namespace d = base_view_controller_test_detail;
    auto screen = std::make_shared<lunvex::ui::BaseViewController>();
    auto nav = std::make_shared<d::ContextNav>(screen);
    auto window = pf::ui::Window::create();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    auto main = std::make_shared<d::Main>();
    auto own = std::make_shared<d::Main>();
    EXPECT_EQ(screen->mainController(), nullptr);
    nav->setMainController(main);
    screen->setMainController(std::weak_ptr<lunvex::ui::QXMainControllerEvents>());
    EXPECT_EQ(screen->mainController(), main);
    screen->setMainController(own);
    EXPECT_EQ(screen->mainController(), own);
    own.reset();
    EXPECT_EQ(screen->mainController(), main);

    // A presented screen gets the presenter's main controller.
    auto presented = std::make_shared<lunvex::ui::BaseViewController>();
    screen->safe_present(true, presented, false);
    pf::ui::test::finishTransitions();
    EXPECT_EQ(presented->mainController(), main);
    presented->dismiss(false);
    pf::ui::test::finishTransitions();

    // The context change goes up to the navigation controller.
    screen->contextChanged();
    EXPECT_EQ(nav->changes, 1);
}
