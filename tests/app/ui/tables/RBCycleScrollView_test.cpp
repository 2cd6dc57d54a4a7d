// ctest-labels: unit
#include "app/ui/tables/RBCycleScrollView.h"

#include <gtest/gtest.h>

using lunvex::ui::RBCycleScrollView;

TEST(RBCycleScrollView, TheWidthRangeGivesTheCountAndTheItemWidth) {
    RBCycleScrollView carousel;
    carousel.subinitialization();
    EXPECT_FALSE(carousel.autoScroll);
    EXPECT_FALSE(carousel.infiniteLoop);
    carousel.mItemMinWidth = 100;
    carousel.mItemMaxWidth = 140;
    carousel.subUpdateScrollViewAndCellSize({600, 120});
    EXPECT_EQ(carousel.itemCount(), 5);
    EXPECT_NEAR(carousel.subConfigCellSize().width, 109.09, 0.01);
    EXPECT_EQ(carousel.subConfigCellSize().height, 120);
    EXPECT_NEAR(carousel.mCsvFrmae.size.width, 545.45, 0.01);
    pf::Rect placed;
    EXPECT_TRUE(carousel.subConfigHorizontalScrollViewInCycleScrollView(0, placed));
    EXPECT_EQ(placed, carousel.mCsvFrmae);
    EXPECT_FALSE(carousel.subConfigHorizontalScrollViewInCycleScrollView(1, placed));
}

TEST(RBCycleScrollView, EqualWidthsAndMissingSizesBehave) {
    RBCycleScrollView carousel;
    carousel.mItemMinWidth = carousel.mItemMaxWidth = 100;
    carousel.subUpdateScrollViewAndCellSize({600, 100});
    EXPECT_EQ(carousel.itemCount(), 6);  // ⌈600/100 − 0.5⌉
    EXPECT_NEAR(carousel.mItemSize.width, 600 / 6.5, 0.001);
    struct Case { const char* name; float minWidth, maxWidth; pf::Size frame; };
    const Case empty[] = {{"zero width", 100, 140, {0, 100}}, {"no range", 0, 0, {600, 100}}, {"negative", -1, 140, {600, 100}}};
    for (const auto& c : empty) {
        RBCycleScrollView none;
        none.mItemMinWidth = c.minWidth;
        none.mItemMaxWidth = c.maxWidth;
        none.subUpdateScrollViewAndCellSize(c.frame);
        EXPECT_EQ(none.mItemSize, (pf::Size{0, 0})) << c.name;
        EXPECT_EQ(none.itemCount(), 0) << c.name;
    }
}
