// ctest-labels: unit
#include "app/ui/views/UIView+QXSpin.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/test/UITest.h"

namespace lunvex::test {

namespace {
namespace view_rotation_test_detail {
// The turn the view's picture shows.
double shownAngle(const pf::ui::View& view) {
    const auto t = pf::ui::AffineTransform::of(view.presentationLayer());
    return std::atan2(t.b, t.a);
}
}  // namespace view_rotation_test_detail
}  // namespace

TEST(ViewRotation, TheEndlessTurnRunsOverThePictureUntilStopped) {
    pf::ui::test::startHeadless();
    auto view = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 20, 20));
    auto turn = ui::rotationAnimation(view);
    EXPECT_EQ(ui::rotationAnimationForKey(*view, "rotationAnimation"), turn);
    EXPECT_TRUE(turn->cumulative);
    EXPECT_EQ(turn->duration, 2.0);
    pf::ui::test::advanceFrames(0.5);
    EXPECT_NEAR(view_rotation_test_detail::shownAngle(*view), M_PI / 2, 0.06);
    EXPECT_TRUE(view->transform().isIdentity()) << "the view's own transform stays";
    pf::ui::test::advanceFrames(30);
    EXPECT_EQ(ui::rotationAnimationForKey(*view, "rotationAnimation"), turn) << "still turning";
    ui::stopRotationAnimation(view);
    EXPECT_FALSE(ui::rotationAnimationForKey(*view, "rotationAnimation"));
    EXPECT_NEAR(view_rotation_test_detail::shownAngle(*view), 0, 1e-9);
    // Stopping what does not run changes nothing.
    ui::stopRotationAnimation(view);
}

TEST(ViewRotation, AFullTurnReachesItsKeyAnglesEasesAndEnds) {
    // The pure pacing first.
    ui::QXRotationAnimation eased;
    eased.values = {0, 3.13, 6.26};
    eased.duration = 1.0;
    eased.timingFunctions = {ui::QXRotationAnimation::Pacing::EaseIn, ui::QXRotationAnimation::Pacing::EaseOut};
    EXPECT_NEAR(eased.angleAt(0.5), 3.13, 1e-9);
    EXPECT_LT(eased.angleAt(0.25), 3.13 / 2) << "eases in";
    EXPECT_GT(eased.angleAt(0.75), 3.13 + 3.13 / 2) << "eases out";
    EXPECT_NEAR(eased.angleAt(1.0), 6.26, 1e-9);
    EXPECT_NEAR(eased.angleAt(5.0), 6.26, 1e-9) << "held at the end";
    eased.cumulative = true;
    eased.repeatCount = 3;
    EXPECT_NEAR(eased.angleAt(1.5), 6.26 + 3.13, 1e-9) << "a cumulative repeat goes on from there";
    EXPECT_FALSE(eased.isFinishedAt(2.9));
    EXPECT_TRUE(eased.isFinishedAt(3.0));
    ui::QXRotationAnimation linear = eased;
    linear.timingFunctions.clear();
    EXPECT_NEAR(linear.angleAt(0.25), 3.13 / 2, 1e-9);

    pf::ui::test::startHeadless();
    auto view = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 20, 20));
    auto turn = ui::rotate360WithDuration(view, 1.0);
    ASSERT_EQ(ui::rotationAnimationForKey(*view, "transform"), turn);
    EXPECT_EQ(turn->values, (std::vector<double>{0, 3.13, 6.26}));
    EXPECT_EQ(turn->repeatCount, 1);
    EXPECT_EQ(turn->timingFunctions.size(), 2u);
    pf::ui::test::advanceFrames(0.5);
    EXPECT_NEAR(std::fabs(view_rotation_test_detail::shownAngle(*view)), 3.13, 0.05);
    pf::ui::test::advanceFrames(0.6);
    EXPECT_FALSE(ui::rotationAnimationForKey(*view, "transform")) << "removed when done";
    EXPECT_NEAR(view_rotation_test_detail::shownAngle(*view), 0, 1e-9);

    // The other direction turns back, and no timing mode paces evenly.
    auto back = ui::rotate360WithDuration(view, 2.0, 2, 1, 1);
    EXPECT_EQ(back->values, (std::vector<double>{0, -3.13, -6.26}));
    EXPECT_TRUE(back->timingFunctions.empty());
    EXPECT_EQ(back->repeatCount, 2);
    pf::ui::test::advanceFrames(0.5);
    EXPECT_LT(view_rotation_test_detail::shownAngle(*view), -0.5);
    // A second turn under the same key replaces the first.
    auto again = ui::rotate360WithDuration(view, 1.0);
    EXPECT_EQ(ui::rotationAnimationForKey(*view, "transform"), again);
    ui::removeRotationAnimation(view, "transform");
}

}  // namespace lunvex::test
