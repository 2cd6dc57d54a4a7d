// ctest-labels: unit
#include "ui/Animator.h"

#include <gtest/gtest.h>

#include "ui/Application.h"
#include "ui/test/UITest.h"

TEST(FrameClockAnimations, AnimatorReportsProgressThenCompletesOnTheManualClock) {
    pf::ui::test::startHeadless();
    bool applied = false;
    std::vector<double> progress;
    std::vector<pf::ui::AnimatingPosition> done;
    auto animator = pf::ui::Animator::create(0.5, pf::ui::AnimationCurve::Linear);
    animator->addAnimations([&] { applied = true; });
    animator->addProgress([&](double v) { progress.push_back(v); });
    animator->addCompletion([&](pf::ui::AnimatingPosition p) { done.push_back(p); });
    animator->startAnimation();
    EXPECT_TRUE(applied);  // the model takes its final values at once
    pf::ui::test::advanceFrames(0.25);
    EXPECT_TRUE(animator->isRunning());
    EXPECT_NEAR(animator->fractionComplete(), 0.5, 0.04);
    EXPECT_TRUE(done.empty());
    pf::ui::test::advanceFrames(0.5);
    EXPECT_EQ(done, std::vector<pf::ui::AnimatingPosition>{pf::ui::AnimatingPosition::End});
    ASSERT_GE(progress.size(), 25u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
}

TEST(FrameClockAnimations, DisplayLinkTicksEveryFrameUntilInvalidated) {
    pf::ui::test::startHeadless();
    int frames = 0;
    pf::ui::DisplayLink link([&](double) { ++frames; });
    link.start();
    pf::ui::test::advanceFrames(0.5);
    EXPECT_EQ(frames, 30);
    link.setPaused(true);
    pf::ui::test::advanceFrames(0.1);
    link.setPaused(false);
    link.invalidate();
    pf::ui::test::advanceFrames(0.5);
    EXPECT_EQ(frames, 30);
}

TEST(FrameClockAnimations, EaseCurvesStartAndEndFlat) {
    for (auto curve : {pf::ui::AnimationCurve::EaseIn, pf::ui::AnimationCurve::EaseOut, pf::ui::AnimationCurve::EaseInOut}) {
        EXPECT_DOUBLE_EQ(pf::ui::Animator::curved(curve, 0), 0);
        EXPECT_DOUBLE_EQ(pf::ui::Animator::curved(curve, 1), 1);
        EXPECT_DOUBLE_EQ(pf::ui::Animator::curved(curve, 2), 1);
    }
    EXPECT_DOUBLE_EQ(pf::ui::Animator::curved(pf::ui::AnimationCurve::EaseInOut, 0.5), 0.5);
}
