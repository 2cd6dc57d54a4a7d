// ctest-labels: unit
#include "app/ui/tables/ZCListData.h"

#include <gtest/gtest.h>

#include "app/ui/tables/ViewClassRegistry.h"

using namespace lunvex::ui;

namespace {
namespace zc_list_data_test_detail {
ZCListItemPtr item(std::optional<float> width, std::optional<float> height = std::nullopt) {
    auto made = std::make_shared<ZCListItem>();
    made->width = width;
    made->height = height;
    return made;
}
std::vector<float> widthsOf(const std::vector<ZCListItemPtr>& row) {
    std::vector<float> widths;
    for (const auto& i : row) widths.push_back(i->width.value_or(0));
    return widths;
}
}  // namespace zc_list_data_test_detail
}  // namespace

using namespace zc_list_data_test_detail;

TEST(ZCListGrouping, ItemsBreakIntoRowsOfTheAvailableWidth) {
    ZCListSectionLayout layout{{0, 0, 0, 0}, 10, 0};
    struct Case { const char* name; std::vector<float> widths; std::vector<std::vector<float>> rows; };
    const Case cases[] = {
        {"exact fit closes a row", {40, 50}, {{40, 50}}},
        {"third item wraps", {40, 40, 40}, {{40, 40}, {40}}},
        {"wide item stays alone", {150, 30, 30}, {{150}, {30, 30}}},
        {"wide item last", {30, 150}, {{30}, {150}}},
        {"no items", {}, {}},
    };
    for (const auto& c : cases) {
        std::vector<ZCListItemPtr> items;
        for (float w : c.widths) items.push_back(item(w));
        ZCListSection section(layout, nullptr, nullptr, items);
        std::vector<std::vector<float>> rows;
        for (const auto& row : section.groupedItemsWithCollectionViewWidth(100)) rows.push_back(widthsOf(row));
        EXPECT_EQ(rows, c.rows) << c.name;
    }
}

TEST(ZCListHeights, SectionAndDataHeightsFollowTheirRules) {
    auto header = std::make_shared<ZCListHeaderFooter>();
    header->height = 44;
    ZCListSectionLayout layout{{5, 0, 5, 0}, 0, 8};
    auto section = std::make_shared<ZCListSection>(
        layout, header, nullptr, std::vector<ZCListItemPtr>{item(50, 30), item(50, 20), item(60, 40)});
    ZCListData data({}, {section});
    EXPECT_DOUBLE_EQ(data.calculatedHeightWithCollectionViewWidth(100), 132);
    // Stacked: insets 10 + header 44 + spacing 16 + items 90.
    EXPECT_DOUBLE_EQ(section->totalHeight(), 160);
    ZCListSection bare(std::nullopt, header, nullptr, std::vector<ZCListItemPtr>{item(10, 5), item(10)});
    EXPECT_DOUBLE_EQ(bare.totalHeight(), 49);
    EXPECT_DOUBLE_EQ(ZCListSection::totalWidthOfItems({item(30)}, layout), 30);
    EXPECT_DOUBLE_EQ(ZCListSection::totalWidthOfItems({}, layout), 0);
}

TEST(ZCListHeights, HorizontalInsetsComeOffOnce) {
    ZCListSectionLayout layout{{0, 10, 0, 10}, 0, 0};
    // Rows of 300 at width 320: three items of 100 share one row.
    auto section = std::make_shared<ZCListSection>(
        layout, nullptr, nullptr, std::vector<ZCListItemPtr>{item(100, 20), item(100, 20), item(100, 20)});
    ZCListData data({}, {section});
    EXPECT_DOUBLE_EQ(data.calculatedHeightWithCollectionViewWidth(320), 20);
}

TEST(ZCListTotals, HasDataStopsAtTheFirstSectionWithItems) {
    auto empty = std::make_shared<ZCListSection>(std::nullopt, nullptr, nullptr, std::nullopt);
    auto one = std::make_shared<ZCListSection>(std::nullopt, nullptr, nullptr, std::vector<ZCListItemPtr>{item(1)});
    EXPECT_FALSE(ZCListData({}, {}).hasData());
    EXPECT_FALSE(ZCListData({}, {empty}).hasData());
    ZCListData both({}, {empty, one});
    EXPECT_TRUE(both.hasData());
    EXPECT_EQ(both.totalItemsCount(), 1);
}

TEST(ZCListSizeProviders, NamesResolveWhenAskedAndUnknownOnesGiveZero) {
    EXPECT_FALSE(ZCListItemCalculatedSize("", 10, 10, nullptr, {}));
    EXPECT_EQ(ZCListItemCalculatedSize("ZCListDataTestLateProvider", 10, 10, nullptr, {}), (pf::Size{0, 0}));
    ViewClassRegistry::shared().registerSizeProvider(
        "ZCListDataTestLateProvider", [](double w, double, const void*, const pf::Value&) { return pf::Size{w / 2, 33}; });
    EXPECT_EQ(ZCListItemCalculatedSize("ZCListDataTestLateProvider", 100, 10, nullptr, {}), (pf::Size{50, 33}));
}
