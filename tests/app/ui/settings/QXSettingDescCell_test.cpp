// ctest-labels: unit
#include "app/ui/settings/cells/QXSettingDescCell.h"

#include <gtest/gtest.h>

#include <map>

#include "TestSupport.h"
#include "ui/test/UITest.h"

namespace lunvex::test {

using settings::BSSettingData;
using ui::QXSettingDescCell;
using ui::QXSettingDetailCell;

namespace {

// Fixed sizes per text, whatever the width, so the rule is seen alone.
ui::QXTextSizer fixedSizes(std::map<std::string, pf::Size> sizes, double narrowTitleHeight = 0) {
    return [sizes, narrowTitleHeight](const std::string& text, double width, bool) {
        auto s = sizes.at(text);
        // The title measured again in less room wraps to this height.
        if (narrowTitleHeight > 0 && width < s.width) return pf::Size{width, narrowTitleHeight};
        return s;
    };
}

}  // namespace

TEST(QXSettingDescCellTest, TwoColumnHeightRule) {
    auto row = BSSettingData::SettingNameDescValue("Title", "Value");
    const auto& m = QXSettingDescCell::kMetrics;

    // A fitting title and a value 30 high: 56 + 30 - 21 + 8.
    EXPECT_EQ(ui::QXTwoColumnHeight(*row, 375, "Value", m, fixedSizes({{"Title", {40, 20}}, {"Value", {60, 30}}})), 73);
    EXPECT_TRUE(row->layoutInfo.empty());

    // Overflow: the title keeps clear of the value, and wraps in what is left.
    double h = ui::QXTwoColumnHeight(*row, 375, "Value", m,
                                     fixedSizes({{"Title", {300.5, 20}}, {"Value", {60, 18}}}, 40));
    ASSERT_TRUE(row->layoutInfo.contains("titleTrailTC"));
    // S = 375 - 36 - 16 = 323; overflow = 300.5 + 60 - 323 = 37.5; T = 16 + 60 + 37.5, rounded up.
    EXPECT_EQ(row->layoutInfo.get("titleTrailTC").doubleValue(), 114);
    EXPECT_EQ(h, 56 + 40 - 24 + 8);

    // The detail cell stores the space as computed.
    auto detail = BSSettingData::SettingNameDetailValue("Title", "Value");
    ui::QXTwoColumnHeight(*detail, 375, "Value", QXSettingDetailCell::kMetrics,
                          fixedSizes({{"Title", {300.5, 20}}, {"Value", {60, 18}}}));
    EXPECT_DOUBLE_EQ(detail->layoutInfo.get("titleTrailTC").doubleValue(), 36 + 60 + 300.5 + 60 - (375 - 16 - 36));

    // A title alone that wraps grows the row and keeps the earlier space.
    EXPECT_EQ(ui::QXTwoColumnHeight(*row, 375, "", m, fixedSizes({{"Title", {100, 40}}})), 80);
    EXPECT_TRUE(row->layoutInfo.contains("titleTrailTC"));
    // A fitting row with a tall value clears it.
    ui::QXTwoColumnHeight(*row, 375, "Value", m, fixedSizes({{"Title", {40, 20}}, {"Value", {60, 30}}}));
    EXPECT_TRUE(row->layoutInfo.empty());
    // Short title, no value: the default height.
    EXPECT_EQ(ui::QXTwoColumnHeight(*row, 375, "", m, fixedSizes({{"Title", {40, 20}}})), 56);
}

TEST(QXSettingDescCellTest, RenderReadsTheTrailingSpaceAndDetailFollowsDisableValue) {
    pf::ui::test::startHeadless();
    auto row = BSSettingData::SettingNameDescValue("Title", "Value");
    row->layoutInfo = pf::Dictionary{{"titleTrailTC", 90}};
    auto cell = std::make_shared<QXSettingDescCell>();
    cell->setData(row);
    EXPECT_EQ(cell->titleTrailing(), 90);
    EXPECT_EQ(cell->ctrlValue().text(), "Value");

    auto detail = BSSettingData::SettingDetail("Count", 7, {});
    auto dcell = std::make_shared<QXSettingDetailCell>();
    dcell->setData(detail);
    EXPECT_EQ(dcell->ctrlValue().text(), "7") << "a number value is written as text";
    EXPECT_EQ(dcell->titleTrailing(), QXSettingDetailCell::kMetrics.titleTrailing);
    detail->setDisableValue(true);
    pf::ui::test::advanceFrames(0.01);
    EXPECT_TRUE(lunvex::test::waitFor([&] { return !dcell->isValueEnabled(); }, 1));
}

}  // namespace lunvex::test
