// ctest-labels: unit
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/ui/framework/controllers/QXViewControllerUtils.h"
#include "tests/app/ui/framework/HeadlessScreenTestSupport.h"
#include "ui/Application.h"
#include "ui/Controls.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

class QXViewControllerUtils : public lunvex::test::HeadlessTest {
protected:
    std::shared_ptr<pf::ui::Window> show(const pf::ui::ViewControllerPtr& root) {
        auto window = pf::ui::Window::create();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        pf::ui::test::finishTransitions();
        return window;
    }
};

TEST_F(QXViewControllerUtils, DefaultExitDismissesPresentedScreensPopsStacksAndLeavesRootsAlone) {
    auto root = std::make_shared<pf::ui::ViewController>();
    auto nav = std::make_shared<pf::ui::NavigationController>(root);
    auto window = show(nav);
    // The root of a navigation controller nobody presented: nothing to leave.
    EXPECT_FALSE(lunvex::ui::defaultExitVc(*root));
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    auto second = std::make_shared<pf::ui::ViewController>();
    nav->push(second, false);
    pf::ui::test::finishTransitions();
    EXPECT_TRUE(lunvex::ui::defaultExitVc(*second));
    pf::ui::test::finishTransitions();
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    auto sheetRoot = std::make_shared<pf::ui::ViewController>();
    auto sheetNav = std::make_shared<pf::ui::NavigationController>(sheetRoot);
    nav->present(sheetNav, false);
    pf::ui::test::finishTransitions();
    EXPECT_TRUE(lunvex::ui::defaultExitVc(*sheetRoot));
    pf::ui::test::finishTransitions();
    EXPECT_EQ(nav->presentedViewController(), nullptr);

    auto plain = std::make_shared<pf::ui::ViewController>();
    nav->present(plain, false);
    pf::ui::test::finishTransitions();
    EXPECT_TRUE(lunvex::ui::defaultExitVc(*plain));
    pf::ui::test::finishTransitions();
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_FALSE(lunvex::ui::defaultExitVc(*std::make_shared<pf::ui::ViewController>()));
}

TEST_F(QXViewControllerUtils, TheVisibleTopIsTheTopOfItsContainerAndPresentsNothing) {
    auto list = std::make_shared<pf::ui::ViewController>();
    auto nav = std::make_shared<pf::ui::NavigationController>(list);
    auto other = std::make_shared<pf::ui::ViewController>();
    auto tabs = std::make_shared<pf::ui::TabBarController>();
    tabs->setViewControllers({nav, other});
    auto lone = std::make_shared<pf::ui::ViewController>();
    EXPECT_FALSE(lunvex::ui::qx_isTopVisiable(*lone));  // its view is in no window
    auto window = show(tabs);
    EXPECT_TRUE(lunvex::ui::qx_isTopVisiable(*list));
    EXPECT_TRUE(lunvex::ui::qx_isTopVisiable(*nav));  // the selected tab

    auto pushed = std::make_shared<pf::ui::ViewController>();
    nav->push(pushed, false);
    pf::ui::test::finishTransitions();
    EXPECT_FALSE(lunvex::ui::qx_isTopVisiable(*list)) << "no longer the top of its stack";
    EXPECT_TRUE(lunvex::ui::qx_isTopVisiable(*pushed));

    // A child inside a stack answers for the stack's top, not for itself.
    auto child = std::make_shared<pf::ui::ViewController>();
    pushed->addChild(child);
    pushed->view()->addSubview(child->view());
    EXPECT_FALSE(lunvex::ui::qx_isTopVisiable(*child));
    // Children of a plain container: only the last one counts.
    auto container = std::make_shared<pf::ui::ViewController>();
    auto containerWindow = show(container);
    auto first = std::make_shared<pf::ui::ViewController>(), last = std::make_shared<pf::ui::ViewController>();
    for (const auto& c : {first, last}) {
        container->addChild(c);
        container->view()->addSubview(c->view());
    }
    EXPECT_FALSE(lunvex::ui::qx_isTopVisiable(*first));
    EXPECT_TRUE(lunvex::ui::qx_isTopVisiable(*last));
    EXPECT_TRUE(lunvex::ui::qx_isTopVisiable(*container));

    pushed->present(std::make_shared<pf::ui::ViewController>(), false);
    pf::ui::test::finishTransitions();
    EXPECT_FALSE(lunvex::ui::qx_isTopVisiable(*pushed)) << "it presents a sheet";
    pushed->dismiss(false);
    ASSERT_TRUE(lunvex::test::waitFor([&] { pf::ui::test::finishTransitions(); return !pushed->presentedViewController(); }));
}

TEST_F(QXViewControllerUtils, OnlyTheTwoLandscapeOrientationsAreLandscape) {
    using O = lunvex::ui::QXDeviceOrientation;
    const struct {
        O orientation;
        bool landscape;
    } cases[] = {{O::Unknown, false},       {O::Portrait, false}, {O::PortraitUpsideDown, false},
                 {O::LandscapeLeft, true},  {O::LandscapeRight, true}, {O::FaceUp, false},
                 {O::FaceDown, false}};
    for (const auto& c : cases) EXPECT_EQ(lunvex::ui::deviceIsLandscape(c.orientation), c.landscape) << int(c.orientation);
    EXPECT_FALSE(lunvex::ui::deviceIsLandscape()) << "the desktop does not rotate";
}

TEST_F(QXViewControllerUtils, TapBlocksInsetsEditingAndTheEdgePan) {
    EXPECT_FALSE(lunvex::ui::utils_addGestureRecognizerFor(nullptr, [](pf::ui::GestureRecognizer&) {}));
    auto view = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 100, 100));
    int firstTaps = 0, secondTaps = 0;
    ASSERT_TRUE(lunvex::ui::utils_addGestureRecognizerFor(view.get(), [&](pf::ui::GestureRecognizer&) { ++firstTaps; }));
    ASSERT_TRUE(lunvex::ui::utils_addGestureRecognizerFor(view.get(), [&](pf::ui::GestureRecognizer&) { ++secondTaps; }));
    ASSERT_EQ(view->gestureRecognizers().size(), 2u);
    for (const auto& r : view->gestureRecognizers()) {
        r->handleTouch(pf::ui::TouchPhase::Began, {10, 10});
        r->handleTouch(pf::ui::TouchPhase::Ended, {10, 10});
    }
    // A second recogniser on the same controller keeps the first one's block alive.
    EXPECT_EQ(firstTaps, 1);
    EXPECT_EQ(secondTaps, 1);

    pf::ui::ScrollView scroll(pf::makeRect(0, 0, 100, 100));
    lunvex::ui::utils_fixContentInsetAdjustment(&scroll);
    EXPECT_EQ(scroll.contentInsetAdjustmentBehavior, pf::ui::ContentInsetAdjustmentBehavior::Never);
    lunvex::ui::utils_fixContentInsetAdjustment(nullptr);

    auto screen = std::make_shared<pf::ui::ViewController>();
    auto nav = std::make_shared<pf::ui::NavigationController>(screen);
    auto tabs = std::make_shared<pf::ui::TabBarController>();
    auto tabScreen = std::make_shared<pf::ui::ViewController>();
    tabs->setViewControllers({tabScreen});
    auto outer = std::make_shared<pf::ui::NavigationController>(tabs);
    auto window = show(nav);
    EXPECT_EQ(lunvex::ui::mainNavigationEdgePanGestureRecognizer(*screen), &nav->interactivePopGestureRecognizer());
    EXPECT_EQ(lunvex::ui::mainNavigationEdgePanGestureRecognizer(*nav), &nav->interactivePopGestureRecognizer());
    // A tab screen: the navigation controller that holds its tab bar controller.
    EXPECT_EQ(lunvex::ui::mainNavigationEdgePanGestureRecognizer(*tabScreen), &outer->interactivePopGestureRecognizer());
    EXPECT_EQ(lunvex::ui::mainNavigationEdgePanGestureRecognizer(*std::make_shared<pf::ui::ViewController>()), nullptr);

    auto field = std::make_shared<pf::ui::TextField>(pf::makeRect(0, 0, 80, 24));
    screen->view()->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    lunvex::ui::utils_viewEndEditing(*screen);
    EXPECT_FALSE(field->isFirstResponder());
}
