// ctest-labels: unit
#include "app/ui/settings/cells/QXSettingOptionCell.h"

#include <gtest/gtest.h>

#include "app/ui/settings/QXSetTableViewController.h"
#include "app/ui/settings/cells/QXSettingEditCell.h"
#include "tests/app/ui/framework/HeadlessScreenTestSupport.h"
#include "ui/Pasteboard.h"

namespace lunvex::test {

using settings::BSSettingData;
using settings::BSSettingSectionData;
using settings::BSSettingVCModel;
using ui::QXSetTableViewController;
using ui::QXSettingOptionCell;

namespace {

// A settings screen as the root of a headless window.
class SettingsSheets : public HeadlessTest {
protected:
    std::shared_ptr<BSSettingVCModel> model = BSSettingVCModel::make();
    std::shared_ptr<QXSetTableViewController> vc;
    std::shared_ptr<pf::ui::Window> window;
    std::shared_ptr<pf::ui::TableView> table;

    void show(std::vector<settings::BSSettingSectionDataPtr> sections) {
        model->dataSource = std::move(sections);
        vc = QXSetTableViewController::ViewControllerForVCModel(model);
        window = pf::ui::Window::create({{0, 0}, {400, 800}});
        window->setRootViewController(vc);
        window->makeKeyAndVisible();
        vc->loadViewIfNeeded();
        table = vc->tableView();
        table->setFrame({{0, 0}, {400, 800}});
        table->reloadData();
        table->layoutIfNeeded();
    }
    void TearDown() override {
        if (auto sheet = vc ? vc->lastSheet() : nullptr) sheet->dismissFromOutside();
        pf::ui::test::finishTransitions();
        window.reset();
        HeadlessTest::TearDown();
    }
    std::shared_ptr<pf::ui::AlertController> select(long section, long row) {
        vc->didSelectRow(*table, {section, row});
        return vc->lastSheet();
    }
    void press(const std::shared_ptr<pf::ui::AlertController>& sheet, std::size_t index) {
        ASSERT_TRUE(sheet);
        sheet->press(index);
        pf::ui::test::finishTransitions();
    }
};

settings::BSSettingSectionDataPtr sectionWith(std::vector<settings::BSSettingDataPtr> rows) {
    auto section = BSSettingSectionData::make("S");
    section->items = std::move(rows);
    return section;
}

}  // namespace

TEST_F(SettingsSheets, OptionRowsShowTheirEntryAndAskBeforeStoringAChoice) {
    struct Case {
        pf::Value value;
        const char* shown;
    } cases[] = {{pf::Value(2), "c"}, {pf::Value(5), ""}, {pf::Value(), ""}, {pf::Value(-1), ""}};
    for (const auto& c : cases) {
        auto row = BSSettingData::SettingOption("Pick", 0, pf::Array{"a", "b", "c"}, nullptr);
        row->set_object(c.value);
        auto cell = std::make_shared<QXSettingOptionCell>();
        cell->setData(row);
        EXPECT_EQ(cell->ctrlValue().text(), c.shown) << c.value.description();
    }

    std::vector<long> asked;
    bool answer = false;
    auto row = BSSettingData::SettingOption("Pick", 1, pf::Array{"a", "b", "c"},
                                            [&](pf::Object*, BSSettingData&, const pf::Value& v) {
                                                asked.push_back(v.integerValue());
                                                return answer;
                                            });
    show({sectionWith({row})});
    auto cell = std::dynamic_pointer_cast<QXSettingOptionCell>(table->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->ctrlValue().text(), "b");

    auto sheet = select(0, 0);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->preferredStyle(), pf::ui::AlertStyle::ActionSheet);
    ASSERT_EQ(sheet->actions().size(), 4u) << "cancel and one button per entry";
    press(sheet, 2);  // "b", the current entry
    EXPECT_TRUE(asked.empty()) << "the chosen entry asks nothing";
    press(select(0, 0), 3);  // "c", refused
    EXPECT_EQ(asked, (std::vector<long>{2}));
    EXPECT_EQ(row->get_integer(), 1);
    EXPECT_EQ(cell->ctrlValue().text(), "b");
    answer = true;
    press(select(0, 0), 1);  // "a", accepted
    EXPECT_EQ(asked, (std::vector<long>{2, 0}));
    EXPECT_EQ(row->get_integer(), 0);
    EXPECT_EQ(cell->ctrlValue().text(), "a");
    press(select(0, 0), 0);  // cancel
    EXPECT_EQ(asked.size(), 2u);
    cell->chooseEntry(7);
    EXPECT_EQ(asked.size(), 2u) << "an entry beyond the list is ignored";
}

TEST_F(SettingsSheets, NumberEntryTakesOnlyWholeNumbersForUintRows) {
    std::vector<long> asked;
    auto uint = BSSettingData::SettingName("TTL", pf::Value(0), std::nullopt, "option", "textInput", "uint",
                                           pf::Array{"24"});
    uint->valueShouldChangedBlock = [&](pf::Object*, BSSettingData& r, const pf::Value& v) {
        asked.push_back(v.integerValue());
        r.list = pf::Array{pf::Value(std::to_string(v.integerValue()))};
        return true;
    };
    auto other = BSSettingData::SettingName("Any", pf::Value(0), std::nullopt, "option", "textInput", "int",
                                            pf::Array{"1"});
    other->valueShouldChangedBlock = uint->valueShouldChangedBlock;
    show({sectionWith({uint, other})});
    auto cell = std::dynamic_pointer_cast<QXSettingOptionCell>(table->cellForRow({0, 0}));
    ASSERT_TRUE(cell);

    auto alert = select(0, 0);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->preferredStyle(), pf::ui::AlertStyle::Alert);
    ASSERT_EQ(alert->textFields().size(), 1u);
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_EQ(alert->actions()[1]->style(), pf::ui::AlertActionStyle::Destructive);
    alert->textFields()[0].text = "  12 ";
    press(alert, 1);
    EXPECT_EQ(asked, (std::vector<long>{12}));
    EXPECT_EQ(cell->ctrlValue().text(), "12") << "the cell shows what the row stored";

    for (const char* typed : {"", "   ", "-3"}) cell->commitNumber(typed);
    cell->commitNumber("abc");
    EXPECT_EQ(asked, (std::vector<long>{12, 0})) << "empty and negative texts are ignored; a non-number reads 0";

    auto otherAlert = select(0, 1);
    ASSERT_TRUE(otherAlert);
    otherAlert->textFields()[0].text = "5";
    press(otherAlert, 1);
    EXPECT_EQ(asked.size(), 2u) << "a row whose value kind is not uint takes no input";
}

TEST_F(SettingsSheets, DetailAndDescriptionSheetsCopyDeleteAndRunExtraActions) {
    auto del = BSSettingData::SettingDetail("Row", pf::Value("text"), nullptr);
    del->subType = "del";
    del->canCopy = true;
    int deleteAsked = 0;
    del->selectedSubTypeBlock = [&](pf::Object*, BSSettingData&) { return ++deleteAsked == 1 ? 0L : 1L; };
    auto link = BSSettingData::SettingDetail("Link", pf::Value("https://example.org/a"), nullptr);
    link->canCopy = true;
    link->userInfo.set("actions", pf::Array{"Extra"});
    std::vector<long> actionIndexes;
    link->selectedBlock = [&](pf::Object*, pf::Object*, BSSettingData& r) {
        const pf::Value* index = r.outValueDictionary.find("actionIndex");
        actionIndexes.push_back(index ? index->integerValue() : -1);
    };
    auto plain = BSSettingData::SettingDetail("Plain", pf::Value("word"), nullptr);
    plain->canCopy = true;
    auto desc = BSSettingData::SettingNameDescValue("Desc", pf::Value("value"));
    desc->canCopy = true;
    show({sectionWith({del, link, plain, desc})});

    auto sheet = select(0, 0);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->actions().size(), 3u) << "cancel, 删除 and Copy";
    press(sheet, 1);
    EXPECT_EQ(deleteAsked, 1);
    EXPECT_EQ(model->dataSource[0]->items.size(), 4u) << "a block answering 0 keeps the row";
    press(select(0, 0), 2);
    EXPECT_EQ(pf::ui::Pasteboard::general().string(), "text");

    sheet = select(0, 1);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "") << "a link's sheet has no title";
    ASSERT_EQ(sheet->actions().size(), 5u) << "cancel, Copy, Open, Open in Safari and the extra action";
    actionIndexes.clear();
    press(sheet, 4);
    EXPECT_EQ(actionIndexes, (std::vector<long>{0})) << "the extra action runs the row's block with its index";
    EXPECT_FALSE(link->outValueDictionary.contains("actionIndex")) << "and removes it afterwards";

    sheet = select(0, 2);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "word") << "a plain text's sheet is titled with it";
    EXPECT_EQ(sheet->actions().size(), 2u);
    press(sheet, 1);
    EXPECT_EQ(pf::ui::Pasteboard::general().string(), "word");

    sheet = select(0, 3);
    ASSERT_TRUE(sheet);
    press(sheet, 1);
    EXPECT_EQ(pf::ui::Pasteboard::general().string(), "value");

    press(select(0, 0), 1);
    EXPECT_EQ(deleteAsked, 2);
    EXPECT_EQ(model->dataSource[0]->items.size(), 3u) << "a block answering 1 removes the row";
    EXPECT_EQ(model->dataSource[0]->items[0], link);
}

TEST_F(SettingsSheets, TheFirstEditRowTakesFocusWhenTheScreenAppears) {
    auto text = BSSettingData::SettingTextValue("Intro");
    auto first = BSSettingData::SettingEdit("Name", "a", false, {});
    auto second = BSSettingData::SettingEdit("Mail", "b", false, {});
    show({sectionWith({text, first, second})});
    auto firstCell = std::dynamic_pointer_cast<ui::QXSettingEditCell>(table->cellForRow({0, 1}));
    auto secondCell = std::dynamic_pointer_cast<ui::QXSettingEditCell>(table->cellForRow({0, 2}));
    ASSERT_TRUE(firstCell && secondCell);
    vc->viewDidAppear(false);
    EXPECT_TRUE(firstCell->textField().isFirstResponder());
    EXPECT_FALSE(secondCell->textField().isFirstResponder());
    vc->tableViewShouldShowKeyboard(false);
    EXPECT_FALSE(firstCell->textField().isFirstResponder());
}

}  // namespace lunvex::test

#include "app/ui/settings/cells/QXSettingEditTextViewCell.h"

namespace lunvex::test {

TEST_F(SettingsSheets, TextViewRowsTrimTheirCommitAndTakeFocusFirst) {
    auto notes = BSSettingData::SettingName("Notes", pf::Value("old"), std::nullopt, "textview");
    int asked = 0;
    notes->valueShouldChangedBlock = [&](pf::Object*, BSSettingData&, const pf::Value&) { return ++asked, true; };
    auto tall = BSSettingData::SettingName("Tall", pf::Value(""), std::nullopt, "textview");
    tall->rowHeight = 120;
    show({sectionWith({notes, tall})});
    EXPECT_EQ(vc->heightForRow(*table, {0, 0}), 360);
    EXPECT_EQ(vc->heightForRow(*table, {0, 1}), 120);
    auto cell = std::dynamic_pointer_cast<ui::QXSettingEditTextViewCell>(table->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textView().text(), "old");
    EXPECT_TRUE(cell->placeholderLable().isHidden());

    vc->viewDidAppear(false);
    EXPECT_TRUE(cell->textView().isFirstResponder()) << "a text view row is an editable row too";
    cell->textView().userEdited("");
    EXPECT_FALSE(cell->placeholderLable().isHidden()) << "an empty text shows the placeholder at once";
    cell->textView().userEdited("  new text \n");
    EXPECT_TRUE(cell->placeholderLable().isHidden());
    vc->tableViewShouldShowKeyboard(false);
    EXPECT_FALSE(cell->textView().isFirstResponder());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(notes->get_string(), "new text") << "always trimmed";
    cell->textView().becomeFirstResponder();
    cell->textView().resignFirstResponder();
    EXPECT_EQ(asked, 1) << "no change, nothing asked";
}

}  // namespace lunvex::test
