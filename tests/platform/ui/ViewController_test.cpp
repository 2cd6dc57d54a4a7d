// ctest-labels: unit concurrency
#include "ui/ViewController.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/SplitViewController.h"
#include "ui/TabBarController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace view_controller_test_detail {

using Log = std::vector<std::string>;

class LoggingController : public pf::ui::ViewController {
public:
    LoggingController(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    void viewDidLoad() override { log_.push_back(name_ + ".viewDidLoad"); }
    void viewWillAppear(bool) override { log_.push_back(name_ + ".willAppear"); }
    void viewDidAppear(bool) override { log_.push_back(name_ + ".didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(name_ + ".willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + ".didDisappear"); }
    void traitCollectionDidChange(const pf::ui::TraitCollection*) override {
        log_.push_back(name_ + ".traitCollectionDidChange");
    }

private:
    std::string name_;
    Log& log_;
};

// Every controller's appearance hooks must cycle will-appear, did-appear,
// will-disappear, did-disappear: no hook twice in a row, none skipped.
void expectHooksAlternate(const Log& log) {
    static const std::vector<std::string> kCycle = {"willAppear", "didAppear", "willDisappear", "didDisappear"};
    std::map<std::string, std::string> last;
    for (const auto& entry : log) {
        auto dot = entry.find('.');
        std::string who = entry.substr(0, dot), hook = entry.substr(dot + 1);
        auto at = std::find(kCycle.begin(), kCycle.end(), hook);
        if (at == kCycle.end()) continue;
        std::string expectedBefore = at == kCycle.begin() ? kCycle.back() : *(at - 1);
        auto it = last.find(who);
        if (it != last.end()) {
            EXPECT_EQ(it->second, expectedBefore) << who << "." << hook << " follows " << it->second;
        }
        last[who] = hook;
    }
}

}  // namespace view_controller_test_detail
}  // namespace

class HeadlessLifeCycle : public ::testing::Test {
protected:
    using Controller = view_controller_test_detail::LoggingController;
    void SetUp() override {
        pf::ui::test::startHeadless();
        root = std::make_shared<Controller>("R", log);
        other = std::make_shared<Controller>("T", log);
        nav = std::make_shared<pf::ui::NavigationController>(root);
        tabs = std::make_shared<pf::ui::TabBarController>();
        tabs->setViewControllers({nav, other});
        window = pf::ui::Window::create();
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
    }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }

    view_controller_test_detail::Log log;
    std::shared_ptr<Controller> root, other;
    std::shared_ptr<pf::ui::NavigationController> nav;
    std::shared_ptr<pf::ui::TabBarController> tabs;
    std::shared_ptr<pf::ui::Window> window;
};

TEST_F(HeadlessLifeCycle, ShowingTheWindowLoadsAndShowsOnlyTheSelectedTab) {
    EXPECT_EQ(log, (view_controller_test_detail::Log{"R.viewDidLoad", "R.willAppear", "R.didAppear"}));
    EXPECT_FALSE(other->isViewLoaded());
}

TEST_F(HeadlessLifeCycle, PushPopPresentDismissAndTabSwitchRunHooksInOrder) {
    log.clear();
    auto a = std::make_shared<Controller>("A", log);
    auto b = std::make_shared<Controller>("B", log);
    auto c = std::make_shared<Controller>("C", log);

    nav->push(a, false);
    // Animated: the did-hooks wait for the frame clock.
    nav->push(b, true);
    EXPECT_EQ(log.back(), "A.willDisappear");
    EXPECT_TRUE(nav->isInTransition());
    pf::ui::test::advanceFrames(1.0);
    nav->pop(false);
    a->present(c, false, [&] { log.push_back("present.completion"); });
    EXPECT_EQ(a->presentedViewController(), c);
    EXPECT_EQ(c->presentingViewController(), a.get());
    c->dismiss(false, [&] { log.push_back("dismiss.completion"); });
    tabs->setSelectedIndex(1);

    const view_controller_test_detail::Log expected = {
        "A.viewDidLoad",   "A.willAppear",    "R.willDisappear", "R.didDisappear",    "A.didAppear",
        "B.viewDidLoad",   "B.willAppear",    "A.willDisappear", "A.didDisappear",    "B.didAppear",
        "A.willAppear",    "B.willDisappear", "B.didDisappear",  "A.didAppear",       "C.viewDidLoad",
        "C.willAppear",    "C.didAppear",     "present.completion", "C.willDisappear", "C.didDisappear",
        "dismiss.completion", "T.viewDidLoad", "T.willAppear",    "A.willDisappear",   "A.didDisappear",
        "T.didAppear",
    };
    EXPECT_EQ(log, expected);
    view_controller_test_detail::expectHooksAlternate(log);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(HeadlessLifeCycle, FullScreenPresentationHidesThePresenterUntilDismissed) {
    log.clear();
    auto c = std::make_shared<Controller>("C", log);
    c->modalPresentationStyle = pf::ui::ModalPresentationStyle::FullScreen;
    bool presented = false;
    root->present(c, true, [&] { presented = true; });
    EXPECT_FALSE(presented);
    pf::ui::test::advanceFrames(1.0);
    EXPECT_TRUE(presented);
    root->dismiss(false);
    EXPECT_EQ(log, (view_controller_test_detail::Log{"C.viewDidLoad", "C.willAppear", "R.willDisappear",
                                                     "R.didDisappear", "C.didAppear", "C.willDisappear",
                                                     "R.willAppear", "C.didDisappear", "R.didAppear"}));
    view_controller_test_detail::expectHooksAlternate(log);
}

TEST_F(HeadlessLifeCycle, RepeatedOrInterruptedTransitionsNeverRepeatAHook) {
    log.clear();
    auto a = std::make_shared<Controller>("A", log);
    auto b = std::make_shared<Controller>("B", log);
    // A second push while the first still runs finishes the first.
    nav->push(a, true);
    nav->push(b, true);
    nav->push(b, true);  // already on the stack: ignored
    pf::ui::test::advanceFrames(1.0);
    window->makeKeyAndVisible();  // already shown: nothing
    nav->popToRoot(false);
    window->close();
    window->close();
    view_controller_test_detail::expectHooksAlternate(log);
    EXPECT_EQ(log.back(), "R.didDisappear");
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(HeadlessLifeCycle, SwitchingToDarkTellsEachShownControllerOnce) {
    auto a = std::make_shared<Controller>("A", log);
    nav->push(a, false);
    log.clear();
    pf::ui::Application::shared().setUserInterfaceStyle(pf::ui::UserInterfaceStyle::Dark);
    pf::ui::Application::shared().setUserInterfaceStyle(pf::ui::UserInterfaceStyle::Dark);
    EXPECT_EQ(log, (view_controller_test_detail::Log{"A.traitCollectionDidChange"}));
    EXPECT_EQ(a->traitCollection().userInterfaceStyle, pf::ui::UserInterfaceStyle::Dark);
}

TEST_F(HeadlessLifeCycle, SplitHidingThePrimaryMakesItDisappear) {
    auto primary = std::make_shared<Controller>("P", log);
    auto secondary = std::make_shared<Controller>("S", log);
    auto split = std::make_shared<pf::ui::SplitViewController>();
    split->setViewControllers({primary, secondary});
    tabs->setViewControllers({split});
    log.clear();
    split->hidePrimary();
    split->hidePrimary();
    split->showPrimary();
    EXPECT_EQ(log, (view_controller_test_detail::Log{"P.willDisappear", "P.didDisappear", "P.willAppear",
                                                     "P.didAppear"}));
    EXPECT_EQ(primary->splitViewController(), split.get());
}

TEST_F(HeadlessLifeCycle, CallsFromAnotherThreadArePostedAndNotWaitedFor) {
    auto a = std::make_shared<Controller>("A", log);
    std::thread worker([&] { nav->push(a, false); });
    worker.join();  // would hang if the worker waited for the main thread
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_TRUE(lunvex::test::waitFor([&] { return nav->viewControllers().size() == 2; }));
    EXPECT_EQ(a->appearanceState(), pf::ui::AppearanceState::Appeared);
}

TEST_F(HeadlessLifeCycle, DesktopLacksStatusBarSwipeBackAndRotationButKeepsTheirState) {
    root->setNeedsStatusBarAppearanceUpdate();
    EXPECT_EQ(root->statusBarAppearanceUpdates(), 1);
    EXPECT_EQ(root->supportedInterfaceOrientations(), pf::ui::kOrientationAll);
    auto& swipe = nav->interactivePopGestureRecognizer();
    swipe.setEnabled(false);
    EXPECT_FALSE(swipe.isEnabled());
    EXPECT_EQ(swipe.state(), pf::ui::GestureState::Possible);
}
