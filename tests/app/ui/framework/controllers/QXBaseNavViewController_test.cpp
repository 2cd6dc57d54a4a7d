// ctest-labels: unit
#include "app/ui/framework/controllers/QXBaseNavViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/ui/framework/controllers/BaseViewController.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace qx_base_nav_test_detail {

using Log = std::vector<std::string>;

class Screen : public lunvex::ui::BaseViewController {
public:
    Screen(std::string name, Log& log) : name_(std::move(name)), log_(log) {
        nav_willPopAnimated = [this](lunvex::ui::BaseViewController&, bool) { log_.push_back("willPop " + name_); };
        nav_didPopAnimated = [this](lunvex::ui::BaseViewController&, bool) { log_.push_back("didPop " + name_); };
    }
    void dismissVCSuccess(pf::ui::ViewController*) override { log_.push_back("success " + name_); }

private:
    std::string name_;
    Log& log_;
};

class Nav : public lunvex::ui::QXBaseNavViewController {
public:
    Nav(const pf::ui::ViewControllerPtr& root, Log& log) : QXBaseNavViewController(root), log_(log) {}
    void dismissVCSuccess(pf::ui::ViewController*) override { log_.push_back("success nav"); }

private:
    Log& log_;
};

}  // namespace qx_base_nav_test_detail
}  // namespace

class QXBaseNavHooks : public ::testing::Test {
protected:
    using Screen = qx_base_nav_test_detail::Screen;
    void SetUp() override {
        pf::ui::test::startHeadless();
        root = std::make_shared<Screen>("R", log);
        nav = std::make_shared<qx_base_nav_test_detail::Nav>(root, log);
        window = pf::ui::Window::create();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }
    std::shared_ptr<Screen> screen(const char* name) { return std::make_shared<Screen>(name, log); }

    qx_base_nav_test_detail::Log log;
    std::shared_ptr<Screen> root;
    std::shared_ptr<qx_base_nav_test_detail::Nav> nav;
    std::shared_ptr<pf::ui::Window> window;
};

TEST_F(QXBaseNavHooks, PopToRootSendsWillPopsTopFirstThenDidPopsAndNoSecondDidPop) {
    auto a = screen("A"), b = screen("B"), c = screen("C");
    nav->pushViewController(a, false);
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);
    pf::ui::test::finishTransitions();
    log.clear();
    nav->popToRootViewControllerAnimated(true);
    pf::ui::test::advanceFrames(1.0);
    pf::ui::test::finishTransitions();
    EXPECT_EQ(log, (qx_base_nav_test_detail::Log{"willPop C", "willPop B", "willPop A", "didPop C", "didPop B", "didPop A"}));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(QXBaseNavHooks, PopSendsWillPopAtOnceAndDidPopWhenTheTransitionEnds) {
    auto a = screen("A");
    std::vector<pf::ui::ViewController*> blocks;
    nav->willPopViewController = [&](pf::ui::ViewController* c) { blocks.push_back(c); };
    nav->didPopViewController = [&](pf::ui::ViewController* c) { blocks.push_back(c); };
    nav->pushViewController(a, false);
    pf::ui::test::finishTransitions();
    log.clear();
    nav->popViewControllerAnimated(true);
    EXPECT_EQ(log, (qx_base_nav_test_detail::Log{"willPop A"}));
    pf::ui::test::advanceFrames(1.0);
    EXPECT_EQ(log, (qx_base_nav_test_detail::Log{"willPop A", "didPop A"}));
    EXPECT_EQ(blocks, (std::vector<pf::ui::ViewController*>{a.get(), a.get()}));

    // Only the root left: nothing is sent, no block runs.
    log.clear();
    blocks.clear();
    EXPECT_EQ(nav->popViewControllerAnimated(false), nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(blocks.empty());
}

TEST_F(QXBaseNavHooks, PopToAControllerReportsEachRemovedOnceInOrder) {
    auto a = screen("A"), b = screen("B"), c = screen("C");
    for (auto& s : {a, b, c}) nav->pushViewController(s, false);
    pf::ui::test::finishTransitions();
    log.clear();
    auto removed = nav->popToViewController(a, true);
    pf::ui::test::advanceFrames(1.0);
    EXPECT_EQ(removed.size(), 2u);
    EXPECT_EQ(log, (qx_base_nav_test_detail::Log{"willPop B", "didPop B", "willPop C", "didPop C"}));
}

TEST_F(QXBaseNavHooks, SuccessHookRunsBeforeTheCompletionInScreensAndAfterItInNavigation) {
    auto presented = screen("P");
    root->presentViewController(presented, false);
    root->dismissViewController(false, [&] { log.push_back("completion"); });
    EXPECT_EQ(log, (qx_base_nav_test_detail::Log{"success R", "completion"}));

    log.clear();
    auto modal = screen("M");
    nav->present(modal, false);
    nav->dismissViewController(false, [&] { log.push_back("completion"); });
    EXPECT_EQ(log, (qx_base_nav_test_detail::Log{"completion", "success nav"}));

    // Nothing presented: no hook, no success.
    log.clear();
    root->dismissViewController(false, [&] { log.push_back("completion"); });
    EXPECT_EQ(log, (qx_base_nav_test_detail::Log{"completion"}));
    EXPECT_EQ(root->cdismissVc, nullptr);
}

TEST_F(QXBaseNavHooks, AutoClosePopsTheTopDismissesAPresentedStackAndNeverClosesTheWindowRoot) {
    // Top of a stack of two: popped.
    auto a = screen("A");
    nav->pushViewController(a, false);
    pf::ui::test::finishTransitions();
    a->setQx_acp_closeVc(true);
    a->setQx_acp_closeVc(true);
    pf::ui::test::finishTransitions();
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    // The root of the window's navigation controller: left alone.
    root->setQx_acp_closeVc(true);
    pf::ui::test::finishTransitions();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_TRUE(nav->isShown());

    // The root of a presented navigation controller: the controller is dismissed.
    auto inner = screen("I");
    auto presentedNav = std::make_shared<qx_base_nav_test_detail::Nav>(inner, log);
    nav->present(presentedNav, false);
    ASSERT_EQ(nav->presentedViewController(), presentedNav);
    inner->setQx_acp_closeVc(true);
    pf::ui::test::finishTransitions();
    EXPECT_EQ(nav->presentedViewController(), nullptr);

    // Outside a stack: a presented screen closes itself.
    auto lone = screen("L");
    root->presentViewController(lone, false);
    lone->setQx_acp_closeVc(true);
    pf::ui::test::finishTransitions();
    EXPECT_EQ(root->presentedViewController(), nullptr);
}
