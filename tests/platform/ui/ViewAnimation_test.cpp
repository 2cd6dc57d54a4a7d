// ctest-labels: unit
#include "ui/ViewAnimation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/Animator.h"
#include "ui/View.h"
#include "ui/test/UITest.h"

class HeadlessViewAnimation : public ::testing::Test {
protected:
    void SetUp() override {
        pf::ui::test::startHeadless();
        view = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 100, 100));
    }
    std::shared_ptr<pf::ui::View> view;
};

TEST_F(HeadlessViewAnimation, ModelTakesFinalValuesWhileThePresentationMovesAlongTheCurve) {
    bool done = false;
    pf::ui::View::animate(1.0, [&] {
        view->setFrame(pf::makeRect(200, 0, 100, 100));
        view->setAlpha(0);
    }, [&](bool finished) { done = finished; });
    EXPECT_DOUBLE_EQ(view->frame().origin.x, 200);
    EXPECT_DOUBLE_EQ(view->alpha(), 0);
    EXPECT_TRUE(view->isAnimating());
    EXPECT_DOUBLE_EQ(view->presentationFrame().origin.x, 0);
    pf::ui::test::advanceFrames(0.25);
    double quarter = view->presentationFrame().origin.x;
    pf::ui::test::advanceFrames(0.25);
    // Ease in-out: slow start, the middle at half way.
    EXPECT_GT(quarter, 0);
    EXPECT_LT(quarter, 50);
    EXPECT_NEAR(view->presentationFrame().origin.x, 100, 1);
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 0.01);
    pf::ui::test::advanceFrames(0.6);
    EXPECT_TRUE(done);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_DOUBLE_EQ(view->presentationFrame().origin.x, 200);
}

TEST_F(HeadlessViewAnimation, RotationsTurnThroughTheAngleAndScalesGrowApart) {
    pf::ui::View::animate(1.0, [&] {
        view->setTransform(pf::ui::AffineTransform::rotation(M_PI / 2).concat(pf::ui::AffineTransform::scale(3, 3)));
    });
    pf::ui::test::advanceFrames(0.5);
    auto t = pf::ui::AffineTransform::of(view->presentationLayer());
    // Half way: 45 degrees at scale 2, not a squashed average of the matrices.
    EXPECT_NEAR(std::atan2(t.b, t.a), M_PI / 4, 1e-3);
    EXPECT_NEAR(std::hypot(t.a, t.b), 2, 1e-3);
    EXPECT_NEAR(t.a * t.d - t.b * t.c, 4, 1e-2);
    pf::ui::test::finishTransitions();
    EXPECT_FALSE(view->isAnimating());
}

TEST_F(HeadlessViewAnimation, AnimatorStoppedMidwayLeavesTheShownValuesInTheModel) {
    auto animator = pf::ui::Animator::create(1.0, pf::ui::AnimationCurve::Linear);
    animator->addAnimations([&] { view->setAlpha(0); });
    animator->startAnimation();
    pf::ui::test::advanceFrames(0.25);
    EXPECT_NEAR(view->presentationAlpha(), 0.75, 0.02);
    animator->stopAnimation(false);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_NEAR(view->alpha(), 0.75, 0.02);

    // A second animation of the same view starts from what the first shows.
    pf::ui::View::animate(1.0, [&] { view->setFrame(pf::makeRect(100, 0, 100, 100)); });
    pf::ui::test::advanceFrames(0.5);
    pf::ui::View::animate(1.0, [&] { view->setFrame(pf::makeRect(0, 0, 100, 100)); });
    EXPECT_NEAR(view->presentationFrame().origin.x, 50, 1);
    pf::ui::test::advanceFrames(0.6);  // the first one's end does not reset the second
    EXPECT_TRUE(view->isAnimating());
    EXPECT_LT(view->presentationFrame().origin.x, 50);
    pf::ui::test::advanceFrames(0.5);
    EXPECT_FALSE(view->isAnimating());
}
