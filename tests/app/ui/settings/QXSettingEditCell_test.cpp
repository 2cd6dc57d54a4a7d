// ctest-labels: unit
#include "app/ui/settings/cells/QXSettingEditCell.h"

#include <gtest/gtest.h>

#include "ui/test/UITest.h"

namespace lunvex::test {

using settings::BSSettingData;
using ui::QXSettingEditCell;

TEST(QXSettingEditCellTest, CommitTrimsAndRunsNothingWhenUnchanged) {
    pf::ui::test::startHeadless();
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        pf::Value autotrim;
        std::string typed;
        bool asks;
        std::optional<std::string> result;
    };
    const Case cases[] = {
        {"trimmed", std::string("old"), {}, "  new  ", true, "new"},
        {"autotrim NO keeps spaces", std::string("old"), false, "  new  ", true, "  new  "},
        {"autotrim not a number trims", std::string("old"), "no", " new ", true, "new"},
        {"unchanged after trimming", std::string("same"), {}, " same ", false, "same"},
        {"cleared without a stored string", std::nullopt, {}, "   ", false, std::nullopt},
        {"cleared with a stored string", std::string("x"), {}, "", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = BSSettingData::SettingEdit("Name", "", false, {});
        row->set_object(c.stored ? pf::Value(*c.stored) : pf::Value());
        if (!c.autotrim.isNull()) row->userInfo.set("autotrim", c.autotrim);
        int asked = 0, ended = 0;
        row->valueShouldChangedBlock = [&](pf::Object*, BSSettingData&, const pf::Value&) { return ++asked, true; };
        auto cell = std::make_shared<QXSettingEditCell>();
        cell->setData(row);
        cell->editEndBlock = [&](QXSettingEditCell&, pf::ui::TextField&, const std::string&) { ++ended; };
        cell->textField().userEdited(c.typed);
        cell->commitEditing();
        EXPECT_EQ(asked, c.asks ? 1 : 0);
        EXPECT_EQ(ended, c.asks ? 1 : 0);
        EXPECT_EQ(row->get_string(), c.result);
    }
}

TEST(QXSettingEditCellTest, RefusedCommitKeepsTheValueAndStillEnds) {
    pf::ui::test::startHeadless();
    auto row = BSSettingData::SettingEdit("Name", "old", false,
                                          [](pf::Object*, BSSettingData&, const pf::Value&) { return false; });
    auto cell = std::make_shared<QXSettingEditCell>();
    cell->setData(row);
    int ended = 0;
    cell->editEndBlock = [&](QXSettingEditCell&, pf::ui::TextField&, const std::string&) { ++ended; };
    cell->textField().userEdited("new");
    cell->commitEditing();
    EXPECT_EQ(row->get_string(), "old");
    EXPECT_EQ(ended, 1);

    // A secure row shows a secure field; a plain one afterwards does not.
    cell->setData(BSSettingData::SettingEdit("Pass", "", true, {}));
    EXPECT_TRUE(cell->textField().isSecureTextEntry());
    cell->setData(BSSettingData::SettingEdit("Plain", "", false, {}));
    EXPECT_FALSE(cell->textField().isSecureTextEntry());
}

}  // namespace lunvex::test
