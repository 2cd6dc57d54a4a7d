// ctest-labels: unit
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/ui/framework/controllers/BaseViewController.h"
#include "app/ui/framework/controllers/QXBaseNavViewController.h"
#include "app/ui/framework/controllers/QXModalPresentation.h"
#include "tests/app/ui/framework/HeadlessScreenTestSupport.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace modal_presentation_test_detail {
class Settings : public lunvex::ui::BaseViewController {
public:
    bool autoPrefersLargeTitle() const override { return opts; }
    bool opts = false;
};
}  // namespace modal_presentation_test_detail
}  // namespace

class QXModalPresentation : public lunvex::test::HeadlessTest {};

TEST_F(QXModalPresentation, ThePanWaitsWhileThePresentedStackIsDeep) {
    auto plain = std::make_shared<pf::ui::ViewController>();
    lunvex::ui::QXModalAnimator a(plain);
    EXPECT_FALSE(a.disableTP());
    auto nav = std::make_shared<pf::ui::NavigationController>(std::make_shared<pf::ui::ViewController>());
    lunvex::ui::QXModalAnimator b(nav);
    EXPECT_FALSE(b.disableTP());
    nav->push(std::make_shared<pf::ui::ViewController>(), false);
    pf::ui::test::finishTransitions();
    EXPECT_TRUE(b.disableTP());
    EXPECT_FALSE(b.shouldReceiveTouch());
    b.direction = 2;
    EXPECT_FALSE(b.shouldRecognizeSimultaneously());
    b.direction = 0;
    EXPECT_TRUE(b.shouldRecognizeSimultaneously());

    // Without the presenting class's own step nothing is shown, but the animator is set up.
    bool shown = false;
    auto animator = lunvex::ui::presentViewControllerDirection(plain, 2, true, {}, {});
    ASSERT_TRUE(animator);
    EXPECT_EQ(animator->direction, 2);
    EXPECT_EQ(animator->transitionDuration, 0.7);
    EXPECT_EQ(plain->modalPresentationStyle, pf::ui::ModalPresentationStyle::FullScreen);
    lunvex::ui::presentViewControllerDirection(plain, 0, true, {},
                                               [&](const pf::ui::ViewControllerPtr&, bool, std::function<void()>) {
                                                   shown = true;
                                               });
    EXPECT_TRUE(shown);
}

TEST_F(QXModalPresentation, LargeTitlesFollowTheModeAndTheOptIn) {
    namespace d = modal_presentation_test_detail;
    auto screen = std::make_shared<d::Settings>();
    auto nav = std::make_shared<lunvex::ui::QXBaseNavViewController>(screen);
    nav->prefersLargeTitles = true;
    auto window = pf::ui::Window::create();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    pf::ui::test::finishTransitions();
    // Not opted in, automatic item on a large-title bar: switched to never.
    EXPECT_EQ(screen->largeTitle.largeTitleDisplayMode, 2);
    // Opted in with mode 0: still never; mode 2: always; mode 1: automatic.
    lunvex::ui::QXLargeTitleState s;
    EXPECT_TRUE(lunvex::ui::qx_largeTitleWillAppear(s, true, true, true));
    EXPECT_EQ(s.largeTitleDisplayMode, 2);
    s.navLargeTitleMode = 2;
    lunvex::ui::qx_largeTitleWillAppear(s, true, true, true);
    EXPECT_EQ(s.largeTitleDisplayMode, 1);
    s.navLargeTitleMode = 1;
    lunvex::ui::qx_largeTitleWillAppear(s, true, true, true);
    EXPECT_EQ(s.largeTitleDisplayMode, 0);
    EXPECT_FALSE(lunvex::ui::qx_largeTitleWillAppear(s, true, true, false));  // later
    lunvex::ui::qx_setPrefersLargeTitle(s, false, false);  // the bar prefers none: nothing
    EXPECT_EQ(s.largeTitleDisplayMode, 0);
}

TEST_F(QXModalPresentation, ThePrimaryColumnToggle) {
    pf::ui::SplitViewController split;
    split.setViewControllers({std::make_shared<pf::ui::ViewController>(), std::make_shared<pf::ui::ViewController>()});
    split.setPreferredDisplayMode(pf::ui::SplitDisplayMode::OneOverSecondary);
    ASSERT_TRUE(lunvex::ui::primaryOverlay(split));
    lunvex::ui::setPrimaryShow(split, true);
    EXPECT_EQ(split.preferredDisplayMode(), pf::ui::SplitDisplayMode::OneOverSecondary);
    EXPECT_EQ(lunvex::ui::preferredDisplayModeImage(split), "rbarbutton_split_over");
    lunvex::ui::setPrimaryShow(split, false);
    EXPECT_EQ(split.preferredDisplayMode(), pf::ui::SplitDisplayMode::SecondaryOnly);
    lunvex::ui::setPrimaryShow(split, true);
    EXPECT_EQ(split.preferredDisplayMode(), pf::ui::SplitDisplayMode::OneBesideSecondary);
    EXPECT_EQ(lunvex::ui::preferredDisplayModeImage(split), "rbarbutton_split_vs");
}
