// ctest-labels: unit
#include "app/ui/tables/CarouselViewLayout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/CollectionView.h"

using namespace lunvex::ui;

TEST(CarouselViewLayout, CardsStackDownwardsAndUpwardsInDrawingOrder) {
    CarouselViewLayout layout;
    layout.prepareLayout({320, 600}, 3);
    EXPECT_EQ(layout.itemSize, (pf::Size{312, 520}));
    ASSERT_EQ(layout.attributes().size(), 3u);
    for (long i = 0; i < 3; ++i) {
        const auto& a = layout.attributes()[std::size_t(i)];
        EXPECT_EQ(a.zIndex, i);
        EXPECT_DOUBLE_EQ(a.frame.origin.x + a.frame.size.width / 2, 160);
        EXPECT_DOUBLE_EQ(a.frame.origin.y + a.frame.size.height / 2, 40 + 100.0 * double(i) + 260);
    }
    EXPECT_EQ(layout.contentSize(), (pf::Size{320, 3 * 100 + 40 + 520}));
}

TEST(CarouselViewLayout, NoItemsGiveTheBareContentSize) {
    CarouselViewLayout layout;
    layout.prepareLayout({320, 600}, 0);
    EXPECT_EQ(layout.contentSize(), (pf::Size{320, 40 + 520}));
    EXPECT_TRUE(layout.layoutAttributesForElements(pf::makeRect(0, 0, 320, 600)).empty());
}

TEST(CarouselViewLayout, TheScaleFollowsTheDistanceFromTheMiddle) {
    CarouselViewLayout layout;
    layout.prepareLayout({320, 600}, 1);  // the card's centre is at 300
    struct Case {
        double offset, scale;
    };
    for (const auto& c : std::vector<Case>{{0, 0.96}, {300, 0.71}, {-600, 1.0}, {100000, 0.5}, {-100000, 1.0}}) {
        EXPECT_NEAR(layout.scaleForItem(0, c.offset), c.scale, 1e-12) << c.offset;
    }
}

TEST(CarouselViewLayout, TheCardTransformPushesBackAndTilts) {
    const auto depth = CarouselViewLayout::depthTransform(0.96, 500);
    EXPECT_DOUBLE_EQ(depth.m[2][3], -0.002);
    EXPECT_DOUBLE_EQ(depth.m[3][2], -500 * (1 / 0.96 - 0.96));
    const auto card = CarouselViewLayout::cardTransform(0.96);
    const double angle = -0.09424777960769379;
    EXPECT_DOUBLE_EQ(card.m[1][1], std::cos(angle));
    EXPECT_DOUBLE_EQ(card.m[1][2], std::sin(angle));
    EXPECT_DOUBLE_EQ(card.m[3][2], depth.m[3][2]);
    // Full scale: only the tilt remains, which leaves the card's middle row in place.
    const auto flat = CarouselViewLayout::cardTransform(1.0);
    EXPECT_NEAR(flat.project({100, 0}).x, 100, 1e-9);
    EXPECT_NEAR(flat.project({100, 0}).y, 0, 1e-9);
}

TEST(CarouselViewLayout, CardsAboveTheMiddleLookSmallerOnScreen) {
    CarouselViewLayout layout;
    layout.prepareLayout({320, 600}, 1);
    const auto middle = layout.projectedFrameForItem(0, 0);
    const auto above = layout.projectedFrameForItem(0, 300);
    EXPECT_LT(above.size.width, middle.size.width);
    EXPECT_LT(middle.size.width, 312);
    EXPECT_NEAR(above.origin.x + above.size.width / 2, 160, 1e-9);
}

TEST(CarouselViewLayout, ScrollingRelaysTheCardsOut) {
    EXPECT_TRUE(CarouselViewLayout::shouldInvalidateLayoutForBoundsChange(pf::makeRect(0, 10, 320, 600),
                                                                         pf::makeRect(0, 0, 320, 600)));
    EXPECT_FALSE(CarouselViewLayout::shouldInvalidateLayoutForBoundsChange(pf::makeRect(0, 0, 320, 600),
                                                                          pf::makeRect(0, 0, 320, 600)));
    auto layout = std::make_shared<CarouselViewLayout>();
    pf::ui::CollectionView collection(pf::makeRect(0, 0, 320, 600), layout);
    layout->prepareLayout({320, 600}, 4);
    layout->prepare(collection);  // no data source: no items
    EXPECT_TRUE(layout->attributes().empty());
    layout->prepareLayout({320, 600}, 4);
    const auto before = layout->layoutAttributesForItem({0, 2}).frame;
    collection.setContentSize({320, 1000});
    collection.setContentOffset({0, 200});
    const auto after = layout->layoutAttributesForItem({0, 2}).frame;
    EXPECT_NE(before, after);
    EXPECT_EQ(layout->layoutAttributesForElements(pf::makeRect(0, 0, 320, 100)).size(), 1u);
}
