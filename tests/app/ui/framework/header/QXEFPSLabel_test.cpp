// ctest-labels: unit
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/ui/framework/header/QXEFPSLabel.h"
#include "foundation/attributed/TextAttributes.h"
#include "tests/app/ui/framework/HeadlessScreenTestSupport.h"
#include "ui/Application.h"
#include "ui/FrameClock.h"
#include "ui/test/UITest.h"

class QXEFPSLabelTest : public lunvex::test::HeadlessTest {};

TEST_F(QXEFPSLabelTest, TheRateIsFramesOverElapsedTimeOnceASecondHasPassed) {
    lunvex::ui::QXEFPSCounter counter;
    EXPECT_FALSE(counter.tick(100.0)) << "the first tick only records its time";
    std::optional<float> fps;
    int ticks = 0;
    // 59.6 frames a second: ticks 1/59.6 s apart until a second has passed.
    for (double t = 100.0; !fps && ticks < 200;) {
        t += 1.0 / 59.6;
        ++ticks;
        fps = counter.tick(t);
    }
    ASSERT_TRUE(fps);
    EXPECT_EQ(ticks, 60);
    EXPECT_NEAR(*fps, 59.6, 0.05);
    // The count starts again: the next second measures its own frames.
    EXPECT_FALSE(counter.tick(100.0 + 60 / 59.6 + 0.5));
    auto slow = counter.tick(100.0 + 60 / 59.6 + 1.01);
    ASSERT_TRUE(slow);
    EXPECT_NEAR(*slow, 2 / 1.01, 1e-3);

    auto text = lunvex::ui::qxeFPSLabelText(*fps, pf::graphics::Font("Courier", 14), pf::graphics::Font("Courier", 4));
    EXPECT_EQ(text.string(), "60 FPS");
    auto fontAt = [&](std::int64_t i) {
        auto font = text.attributeAtIndex(pf::kFontAttributeName, i).asObjectOf<pf::Font>();
        return font ? font->pointSize() : 0.0;
    };
    EXPECT_EQ(fontAt(0), 14);
    EXPECT_EQ(fontAt(2), 4) << "the gap before the unit";
    EXPECT_EQ(fontAt(3), 14);
}

#ifndef NDEBUG
TEST_F(QXEFPSLabelTest, ALabelOfNoSizeTakesTheDefaultAndTicksOnTheFrameClock) {
    auto label = std::make_shared<lunvex::ui::QXEFPSLabel>(pf::makeRect(5, 6, 0, 0));
    EXPECT_EQ(label->frame(), pf::makeRect(5, 6, 55, 20));
    EXPECT_EQ(lunvex::ui::QXEFPSLabel(pf::makeRect(0, 0, 80, 30)).frame().size, (pf::Size{80, 30}));
    EXPECT_EQ(label->sizeThatFits({200, 200}), (pf::Size{55, 20}));
    EXPECT_DOUBLE_EQ(label->layer().cornerRadius, 5);
    EXPECT_FALSE(label->isUserInteractionEnabled());
    label->tick(10.0);
    for (int i = 1; i <= 30; ++i) label->tick(10.0 + i / 30.0);
    ASSERT_TRUE(label->attributedText());
    EXPECT_EQ(label->attributedText()->string(), "30 FPS");
}
#endif
