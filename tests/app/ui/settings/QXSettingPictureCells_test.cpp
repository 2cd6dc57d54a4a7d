// ctest-labels: unit
#include "app/ui/settings/cells/QXSettingPictureCells.h"

#include <gtest/gtest.h>

#include "app/ui/images/QXImageObject.h"
#include "app/ui/settings/QXSetTableViewController.h"
#include "ui/test/UITest.h"

namespace lunvex::test {

using settings::BSSettingData;
using settings::BSSettingSectionData;
using settings::BSSettingVCModel;

TEST(QXSettingPictureCells, EveryRowTypeGetsItsOwnCellAndHeight) {
    pf::ui::test::startHeadless();
    auto picture = pf::Value(QXImageObject::make(pf::graphics::Image(4, 4, std::vector<std::uint8_t>(64, 255))));
    auto icon = BSSettingData::SettingName("App", picture, pf::Array{"Name", "Version 1"}, "icon");
    auto iconText = BSSettingData::SettingName("Row", picture, std::nullopt, "iconText");
    auto detailImg = BSSettingData::SettingName("Pic", picture, std::nullopt, "detailImg");
    auto line = BSSettingData::SettingConnectionLine();
    auto section = BSSettingSectionData::make("S");
    section->items = {icon, iconText, detailImg, line};
    auto model = BSSettingVCModel::make();
    model->dataSource = {section};
    auto vc = ui::QXSetTableViewController::ViewControllerForVCModel(model);
    vc->loadViewIfNeeded();
    auto table = vc->tableView();
    table->setFrame({{0, 0}, {400, 800}});
    table->reloadData();

    struct Case {
        long row;
        const char* cellClass;
        double height;
    } cases[] = {{0, "QXSettingAppDescCell", 160}, {1, "QXSettingIconTextCell", 56}, {2, "QXSettingDetailImgCell", 56},
                 {3, "QXSettingConnectionCell", 30}};
    for (const auto& c : cases) {
        auto cell = vc->cellForRow(*table, {0, c.row});
        ASSERT_TRUE(cell) << c.cellClass;
        EXPECT_EQ(cell->className(), c.cellClass);
        EXPECT_EQ(vc->heightForRow(*table, {0, c.row}), c.height) << c.cellClass;
    }
    auto app = std::dynamic_pointer_cast<ui::QXSettingAppDescCell>(vc->cellForRow(*table, {0, 0}));
    ASSERT_TRUE(app);
    EXPECT_EQ(app->ctrlDesValue().text(), "Name");
    EXPECT_EQ(app->ctrlDes1Value().text(), "Version 1");
    EXPECT_EQ(app->iconImageView().image().pixelWidth(), 4);
    auto text = std::dynamic_pointer_cast<ui::QXSettingIconTextCell>(vc->cellForRow(*table, {0, 1}));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->hIconView().image().pixelWidth(), 4);
    EXPECT_EQ(text->titleText(), "Row");
    auto connection = std::dynamic_pointer_cast<ui::QXSettingConnectionCell>(vc->cellForRow(*table, {0, 3}));
    ASSERT_TRUE(connection);
    EXPECT_TRUE(connection->lineView()->hasStyleClass("ruvclvbg"));
}

}  // namespace lunvex::test
