// ctest-labels: unit
#include <gtest/gtest.h>

#include "app/settings/screens/BSSettingData.h"
#include "app/ui/framework/theme/ThemeIcons.h"
#include "app/ui/settings/cells/QXSettingCells.h"
#include "tests/app/ui/framework/HeadlessScreenTestSupport.h"

namespace lunvex::test {

using settings::BSSettingData;
using ui::QXSettingCheckBoxCell;

class QXSettingCheckBoxCellTest : public HeadlessTest {};

TEST_F(QXSettingCheckBoxCellTest, TheBoxShowsTheMarkInItsImagesAndRedWhereTheRowAsks) {
    struct Case { const char* name; bool value; std::optional<pf::Dictionary> info; const char* image; };
    const Case cases[] = {
        {"unmarked", false, std::nullopt, "checkbox_circular_usel"},
        {"marked", true, std::nullopt, "checkbox_circular_sel"},
        {"marked red", true, pf::Dictionary{{"red", pf::Value(1)}}, "checkbox_circular_redsel"},
        {"unmarked red", false, pf::Dictionary{{"red", pf::Value(1)}}, "checkbox_circular_usel"},
    };
    for (const auto& c : cases) {
        auto row = BSSettingData::SettingName("Box", pf::Value(c.value), {}, "checkbox", {}, {}, {}, c.info);
        auto cell = std::make_shared<QXSettingCheckBoxCell>();
        cell->setData(row);
        EXPECT_EQ(cell->checkboxBtn()->isSelected(), c.value) << c.name;
        EXPECT_EQ(cell->checkboxBtn()->imageName(), std::string(c.image) + "-symbolic") << c.name;
        EXPECT_EQ(cell->checkboxBtn()->hasStyleClass("checkbox-red"), std::string(c.name) == "marked red") << c.name;
        EXPECT_TRUE(cell->markView()->isHidden()) << "the box replaces the tick";
        EXPECT_EQ(cell->accessoryType, pf::ui::TableViewCellAccessory::None);
        // The three images are in the icons resource.
        EXPECT_FALSE(ui::ThemeIcons::image(c.image).isNull()) << c.image;
    }
}

TEST_F(QXSettingCheckBoxCellTest, ATapProposesTheOtherStateAndARefusalChangesNothing) {
    auto row = BSSettingData::SettingName("Box", pf::Value(false), {}, "checkbox");
    std::vector<bool> asked;
    bool allow = false;
    int selectedRuns = 0;
    row->valueShouldChangedBlock = [&](BSSettingData::Controller, BSSettingData&, const pf::Value& v) {
        asked.push_back(v.boolValue());
        return allow;
    };
    row->selectedBlock = [&](BSSettingData::Controller, BSSettingData::Cell, BSSettingData&) { ++selectedRuns; };
    auto cell = std::make_shared<QXSettingCheckBoxCell>();
    cell->setData(row);
    ASSERT_EQ(selectedRuns, 0);
    cell->checkboxBtn()->sendActions(pf::ui::kControlEventTouchUpInside);
    EXPECT_EQ(asked, (std::vector<bool>{true}));
    EXPECT_FALSE(cell->checkboxBtn()->isSelected()) << "refused: the box stays";
    EXPECT_EQ(selectedRuns, 0);
    allow = true;
    cell->checkboxBtn()->sendActions(pf::ui::kControlEventTouchUpInside);
    EXPECT_TRUE(cell->checkboxBtn()->isSelected());
    EXPECT_EQ(cell->checkboxBtn()->imageName(), "checkbox_circular_sel-symbolic");
    EXPECT_EQ(selectedRuns, 1);
    EXPECT_FALSE(row->get_bool()) << "the cell leaves the row's value to the screen";
    // Without a block the tap just flips the mark.
    row->valueShouldChangedBlock = nullptr;
    cell->checkboxAction();
    EXPECT_FALSE(cell->isDataSelected());
    EXPECT_EQ(selectedRuns, 2);
}

}  // namespace lunvex::test
