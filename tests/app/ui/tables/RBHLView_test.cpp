// ctest-labels: unit
#include "app/ui/tables/RBHLView.h"

#include <gtest/gtest.h>

using lunvex::ui::RBHLFlowLayout;
using lunvex::ui::RBHLView;

TEST(RBHLView, ThreeItemsAndAHalfShowOnAPage) {
    RBHLView strip;
    strip.itemMinWidth = 90;
    strip.itemMaxWidth = 120;
    auto bounds = pf::makeRect(0, 0, 320, 100);
    auto frame = strip.getCollectFrame(bounds);
    EXPECT_EQ(strip.itemCountPerRow(), 3);
    EXPECT_NEAR(frame.size.width, 280, 0.001);
    auto& layout = strip.layout(bounds);
    EXPECT_NEAR(layout.itemSize.width, 91.43, 0.01);
    EXPECT_EQ(layout.itemSize.height, 100);
    layout.prepareLayout(7, frame.size.width);
    EXPECT_EQ(layout.pageCount(), 3);
    EXPECT_NEAR(layout.collectionViewContentSize().width, 3 * 280, 0.001);
    layout.prepareLayout(7, frame.size.width);
    EXPECT_EQ(layout.attributesArray().size(), 7u);
}

TEST(RBHLView, AnEmptyStripHasNoContentAndAZeroWidthShowsNothing) {
    RBHLFlowLayout layout(3);
    layout.prepareLayout(-2, 280);
    EXPECT_EQ(layout.collectionViewContentSize(), (pf::Size{0, 0}));
    EXPECT_EQ(layout.rowCount(), 0);
    long invalidations = layout.invalidations();
    layout.setItemCountPerRow(3);
    EXPECT_EQ(layout.invalidations(), invalidations);
    RBHLView strip;
    strip.itemMinWidth = 90;
    strip.itemMaxWidth = 120;
    EXPECT_EQ(strip.getCollectFrame(pf::makeRect(0, 0, 0, 100)).size.width, 0);
    EXPECT_EQ(strip.itemCountPerRow(), 0);
}
