// ctest-labels: unit
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/ui/framework/controllers/QXBaseNavViewController.h"
#include "app/ui/framework/controllers/QXTNBaseViewController.h"
#include "app/ui/framework/controllers/RBBaseNVC.h"
#include "tests/app/ui/framework/HeadlessScreenTestSupport.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace transition_nav_test_detail {

class Outside : public pf::ui::NavigationControllerDelegate {
public:
    void willShow(pf::ui::NavigationController&, pf::ui::ViewController&, bool) override { ++will; }
    void didShow(pf::ui::NavigationController&, pf::ui::ViewController&, bool) override { ++did; }
    int will = 0, did = 0;
};

class Main : public lunvex::ui::QXMainControllerEvents {
public:
    bool openEvent(long) override { return true; }
};

}  // namespace transition_nav_test_detail
}  // namespace

class QXTransitionNavigation : public lunvex::test::HeadlessTest {
protected:
    std::shared_ptr<pf::ui::Window> show(const pf::ui::ViewControllerPtr& root) {
        auto w = pf::ui::Window::create();
        w->setRootViewController(root);
        w->makeKeyAndVisible();
        pf::ui::test::finishTransitions();
        return w;
    }
};

TEST_F(QXTransitionNavigation, AnOutsideDelegateHearsShowsAndTheFirstPushBecomesTheRoot) {
    namespace d = transition_nav_test_detail;
    auto nav = std::make_shared<lunvex::ui::QXBaseNavViewController>();
    auto outside = std::make_shared<d::Outside>();
    nav->setPNavDelegate(outside);
    auto main = std::make_shared<d::Main>();
    nav->setMainController(main);
    auto window = show(nav);
    auto first = std::make_shared<lunvex::ui::QXTNBaseViewController>();
    auto second = std::make_shared<lunvex::ui::QXTNBaseViewController>();
    nav->pushViewController(first, false);
    nav->pushViewController(second, false);
    pf::ui::test::finishTransitions();
    EXPECT_EQ(nav->rootViewController(), first);
    EXPECT_EQ(first->mainController(), main);
    EXPECT_EQ(second->mainController(), main);
    EXPECT_GE(outside->did, 1);
    EXPECT_GE(outside->will, 1);
    EXPECT_TRUE(nav->popToViewController(nullptr, false).empty());
}

TEST_F(QXTransitionNavigation, ThePopGestureIsOnlyManagedWithInnerPanAndOnForTwoOrMore) {
    auto root = std::make_shared<lunvex::ui::QXTNBaseViewController>();
    auto plain = std::make_shared<lunvex::ui::QXBaseNavViewController>(root);
    auto w1 = show(plain);
    plain->pushViewController(std::make_shared<lunvex::ui::QXTNBaseViewController>(), false);
    pf::ui::test::finishTransitions();
    EXPECT_TRUE(plain->interactivePopGestureRecognizer().isEnabled());  // untouched

    auto inner = std::make_shared<lunvex::ui::RBBaseNVC>(std::make_shared<lunvex::ui::QXTNBaseViewController>());
    auto w2 = show(inner);
    EXPECT_FALSE(inner->interactivePopGestureRecognizer().isEnabled());  // a stack of one
    inner->pushViewController(std::make_shared<lunvex::ui::QXTNBaseViewController>(), true);
    EXPECT_FALSE(inner->interactivePopGestureRecognizer().isEnabled());  // during the transition
    pf::ui::test::finishTransitions();
    EXPECT_TRUE(inner->interactivePopGestureRecognizer().isEnabled());
    inner->popToRootViewControllerAnimated(false);
    pf::ui::test::finishTransitions();
    EXPECT_FALSE(inner->interactivePopGestureRecognizer().isEnabled());
}

TEST_F(QXTransitionNavigation, PresentationsGoToTheTopMostPresentedController) {
    auto nav = std::make_shared<lunvex::ui::QXBaseNavViewController>(std::make_shared<pf::ui::ViewController>());
    auto window = show(nav);
    auto a = std::make_shared<pf::ui::ViewController>();
    auto b = std::make_shared<pf::ui::ViewController>();
    auto c = std::make_shared<pf::ui::ViewController>();
    nav->presentViewController(a, false);
    pf::ui::test::finishTransitions();
    nav->presentViewController(b, false);
    pf::ui::test::finishTransitions();
    nav->presentViewController(c, false);
    pf::ui::test::finishTransitions();
    EXPECT_EQ(a->presentedViewController(), b);
    EXPECT_EQ(b->presentedViewController(), c);
}
