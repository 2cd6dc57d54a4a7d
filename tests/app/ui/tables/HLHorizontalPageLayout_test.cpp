// ctest-labels: unit
#include "app/ui/tables/HLHorizontalPageLayout.h"

#include <gtest/gtest.h>

using lunvex::ui::HLHorizontalPageLayout;

namespace {
HLHorizontalPageLayout pageLayoutOf(pf::Size item, double spacing) {
    HLHorizontalPageLayout layout;
    layout.itemSize = item;
    layout.sectionInset = {10, 10, 10, 10};
    layout.minimumInteritemSpacing = spacing;
    layout.minimumLineSpacing = spacing;
    return layout;
}
}  // namespace

TEST(HLHorizontalPageLayout, PagesFillRowByRowAndTheSpacingsWidenToThePage) {
    auto layout = pageLayoutOf({60, 80}, 10);
    layout.prepareLayout({320, 200}, 10);
    EXPECT_EQ(layout.columnCount(), 4);
    EXPECT_EQ(layout.rowCount(), 2);
    EXPECT_DOUBLE_EQ(layout.minimumInteritemSpacing, 20);
    EXPECT_DOUBLE_EQ(layout.minimumLineSpacing, 20);
    EXPECT_EQ(layout.layoutAttributesForItem({0, 9}).frame, pf::makeRect(410, 10, 60, 80));
    EXPECT_EQ(layout.layoutAttributesForItem({0, 8}).frame, pf::makeRect(330, 10, 60, 80));
    EXPECT_EQ(layout.contentSize(), (pf::Size{640, 200}));
    EXPECT_EQ(layout.layoutAttributesForElements(pf::makeRect(0, 0, 1, 1)).size(), 10u);
}

TEST(HLHorizontalPageLayout, ExactFitsKeepTheSpacingAndOneColumnDropsIt) {
    // 300 + 20 = 320 = 4 × 80: no remainder.
    auto exact = pageLayoutOf({60, 80}, 20);
    exact.prepareLayout({320, 200}, 1);
    EXPECT_EQ(exact.columnCount(), 4);
    EXPECT_DOUBLE_EQ(exact.minimumInteritemSpacing, 20);
    auto single = pageLayoutOf({200, 150}, 10);
    single.prepareLayout({320, 200}, 1);
    EXPECT_EQ(single.columnCount(), 1);
    EXPECT_EQ(single.rowCount(), 1);
    EXPECT_DOUBLE_EQ(single.minimumInteritemSpacing, 0);
    EXPECT_DOUBLE_EQ(single.minimumLineSpacing, 0);
}

TEST(HLHorizontalPageLayout, EmptyViewsZeroStepsAndNoItemsLayOutNothing) {
    struct Case { const char* name; pf::Size bounds; pf::Size item; double spacing; long items; };
    const Case cases[] = {
        {"zero width", {0, 200}, {60, 80}, 10, 5},
        {"negative height", {320, -1}, {60, 80}, 10, 5},
        {"zero step", {320, 200}, {0, 0}, 0, 5},
        {"no items", {320, 200}, {60, 80}, 10, 0},
    };
    for (const auto& c : cases) {
        auto layout = pageLayoutOf(c.item, c.spacing);
        layout.prepareLayout(c.bounds, c.items);
        EXPECT_TRUE(layout.layoutAttributes().empty()) << c.name;
        EXPECT_EQ(layout.contentSize().width, 0) << c.name;
    }
}

TEST(HLHorizontalPageLayout, CountsStayUntilTheOwnerResetsThem) {
    auto layout = pageLayoutOf({60, 80}, 10);
    layout.prepareLayout({320, 200}, 4);
    layout.prepareLayout({640, 200}, 4);
    EXPECT_EQ(layout.columnCount(), 4);
    layout.setColumnCount(0);
    EXPECT_EQ(layout.columnCount(), 8);
}
