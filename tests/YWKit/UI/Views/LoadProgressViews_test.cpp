// ctest-labels: unit
#include "YWKit/UI/Views/LoadProgressViews.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "ui/test/UITest.h"

TEST(KitLoadingViews, StrokeCyclesTurnsAndColourChanges) {
    pf::ui::test::startHeadless();
    auto load = std::make_shared<yw::LoadProgressView>(pf::makeRect(0, 0, 40, 40));
    load->animationDuration = 2.0;  // a 4 s stroke cycle; the turn stays 3 s, the start 1 s in
    const auto early = load->frameAt(0.5), mid = load->frameAt(1.5), late = load->frameAt(3.9);
    EXPECT_EQ(early.strokeStart, 0);
    EXPECT_GT(mid.strokeStart, 0);
    EXPECT_NEAR(load->frameAt(3.0).rotation, 0, 1e-9);
    EXPECT_GT(late.strokeStart, mid.strokeStart);
    EXPECT_NEAR(load->frameAt(4.25).strokeEnd, load->frameAt(0.25).strokeEnd, 1e-9);

    load->layoutSubviews();
    EXPECT_FALSE(load->hasTimer());  // one colour: no timer
    load->progressColors = {pf::graphics::Color::rgb(1, 0, 0), pf::graphics::Color::rgb(0, 1, 0),
                            pf::graphics::Color::rgb(0, 0, 1)};
    load->layoutSubviews();
    EXPECT_TRUE(load->hasTimer());
    std::set<double> seen;
    for (int i = 0; i < 20; ++i) {
        pf::ui::test::advanceFrames(1.0);
        seen.insert(load->strokeColor()->red() + 2 * load->strokeColor()->green());
    }
    EXPECT_GE(seen.size(), 2u);
    EXPECT_TRUE(load->isAnimating());

    yw::ArcLoadProgressView square(pf::makeRect(0, 0, 60, 60)), wide(pf::makeRect(0, 0, 80, 60));
    EXPECT_TRUE(square.playTriangle());
    EXPECT_FALSE(wide.playTriangle());
    yw::HemicycleLoadProgressView hemicycle(pf::makeRect(0, 0, 40, 40));
    EXPECT_NEAR(hemicycle.frameAt(0.25).rotation, M_PI / 2, 1e-9);
}
