// ctest-labels: unit
#include "YWKit/UI/Category/UIView+Flip.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/test/UITest.h"

TEST(KitViewFlip, FlipQuadsNarrowTowardsTheHalfTurnAndTheFlipEnds) {
    const auto flat = yw::flipQuad({200, 100}, 0);
    EXPECT_NEAR(flat[0].x, 0, 1e-9);
    EXPECT_NEAR(flat[2].x, 200, 1e-9);
    const auto quarter = yw::flipQuad({200, 100}, M_PI / 4);
    EXPECT_GT(quarter[0].x, 0);
    EXPECT_LT(quarter[1].x, 200);
    // The near edge grows, the far edge shrinks: a trapezoid, not a rectangle.
    EXPECT_NE(quarter[1].y, quarter[0].y);
    const auto edgeOn = yw::flipQuad({200, 100}, M_PI / 2);
    EXPECT_NEAR(edgeOn[0].x, 100, 1e-6);

    pf::ui::test::startHeadless();
    auto host = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 300, 200));
    auto card = std::make_shared<pf::ui::View>(pf::makeRect(10, 10, 100, 50));
    host->addSubview(card);
    bool done = false;
    yw::commonFlip(*card, [&](bool finished) { done = finished; });
    EXPECT_TRUE(card->isHidden());
    pf::ui::test::advanceFrames(1.5);
    EXPECT_TRUE(done);
    EXPECT_FALSE(card->isHidden());
    EXPECT_EQ(host->subviews().size(), 1u);
}
