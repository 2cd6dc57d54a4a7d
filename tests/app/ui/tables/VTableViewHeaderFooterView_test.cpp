// ctest-labels: unit
#include "app/ui/tables/VTableViewHeaderFooterView.h"

#include <gtest/gtest.h>

#include "app/ui/tables/ViewClassRegistry.h"

using lunvex::ui::VTableViewHeaderFooterView;

TEST(VTableSectionHeights, ShortTitlesTakeTheDefaultAndLongOnesGrowWithAMargin) {
    auto& registry = lunvex::ui::ViewClassRegistry::shared();
    auto header = registry.sectionView("VTableViewHeaderView");
    auto footer = registry.sectionView("VTableViewFooterView");
    ASSERT_TRUE(header && footer);
    auto four = lunvex::ui::VMTableSectionHeader::make("VTableViewHeaderView", "abcd");
    EXPECT_EQ(header->runHeight(four.get(), 320), 36);
    EXPECT_EQ(footer->runHeight(four.get(), 320), 10);
    EXPECT_EQ(header->runHeight(nullptr, 320), 0);
    auto longer = lunvex::ui::VMTableSectionHeader::make("VTableViewHeaderView", "A section title");
    double oneLine = header->runHeight(longer.get(), 320);
    EXPECT_GT(oneLine, 36);  // measured line + 24
    struct Case { double h, expected; };
    const Case margins[] = {{10, 36}, {20, 44}, {120, 156}, {200, 248}, {300, 364}};
    for (const auto& c : margins) EXPECT_EQ(VTableViewHeaderFooterView::heightForMeasured(c.h, 36), c.expected) << c.h;
}

TEST(VTableSectionViews, TheStandardHeaderShowsItsRecordsTitle) {
    auto view = std::make_shared<lunvex::ui::VTableViewHeaderView>("VTableViewHeaderView");
    auto record = lunvex::ui::VMTableSectionHeader::make("VTableViewHeaderView", "Feeds");
    view->setAdapter(record, 3);
    EXPECT_EQ(view->text(), "Feeds");
    EXPECT_EQ(view->header(), record);
    EXPECT_EQ(view->indexPath(), (pf::ui::IndexPath{3, -1}));
}
