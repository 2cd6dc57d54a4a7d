// ctest-labels: unit
#include "YWKit/UI/Views/WaveProgressView.h"

#include <gtest/gtest.h>

#include "ui/test/UITest.h"

TEST(KitWaveProgress, TheLevelAndTheWavesFollowThePercent) {
    pf::ui::test::startHeadless();
    yw::WaveProgressView view(pf::makeRect(0, 0, 100, 100));
    EXPECT_TRUE(view.isAnimating());
    view.setPercent(-0.1f);
    EXPECT_FLOAT_EQ(view.percent(), 0.f);
    view.setPercent(0.5f);
    EXPECT_DOUBLE_EQ(view.level(), 50);  // 97 - 94 × 0.5
    pf::ui::test::advanceFrames(1.0 / 60);
    const auto& wave = view.firstWavePath();
    ASSERT_GT(wave.size(), 100u);
    EXPECT_EQ(wave.front().y, 50);
    double lowest = 1e9, highest = -1e9;
    for (std::size_t i = 1; i + 2 < wave.size(); ++i) {
        lowest = std::min(lowest, wave[i].y);
        highest = std::max(highest, wave[i].y);
    }
    EXPECT_NEAR(lowest, 46, 0.1);
    EXPECT_NEAR(highest, 54, 0.1);
    EXPECT_EQ(wave.back().y, 97);  // closed along the bottom inset

    view.setPercent(1.5f);
    pf::ui::test::advanceFrames(1.0 / 60);
    EXPECT_EQ(view.firstWavePath().size(), 4u);  // flat at the level
    view.endWaveAnimation();
    EXPECT_FALSE(view.isAnimating());
    view.startWaveAnimation();
    view.startWaveAnimation();
    EXPECT_TRUE(view.isAnimating());
}
