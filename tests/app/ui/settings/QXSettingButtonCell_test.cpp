// ctest-labels: unit
#include "app/ui/settings/cells/QXSettingButtonCell.h"

#include <gtest/gtest.h>

#include "ui/test/UITest.h"

namespace lunvex::test {

using settings::BSSettingData;
using ui::QXSettingButtonCell;

TEST(QXSettingButtonCellTest, TapRunsTheCellThenTheRowAndRebindingClearsTheTitle) {
    pf::ui::test::startHeadless();
    std::vector<std::string> order;
    auto row = BSSettingData::SettingCenterButton("Go", [&](pf::Object*, BSSettingData&, pf::Object* cell, pf::Object* sender) {
        EXPECT_TRUE(cell);
        EXPECT_TRUE(sender);
        order.push_back("row");
    });
    auto cell = std::make_shared<QXSettingButtonCell>();
    cell->actionBlock = [&](QXSettingButtonCell&, pf::ui::Button&) { order.push_back("cell"); };
    cell->setData(row);
    EXPECT_EQ(cell->ctrlValue().title(), "Go");
    cell->buttonAction();
    EXPECT_EQ(order, (std::vector<std::string>{"cell", "row"}));

    cell->setData(BSSettingData::SettingName("", {}, {}, "button"));
    EXPECT_EQ(cell->ctrlValue().title(), "") << "no title of the earlier row stays";
    EXPECT_EQ(cell->ctrlValue().imageName(), "");
}

}  // namespace lunvex::test
