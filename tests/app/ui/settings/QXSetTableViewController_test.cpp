// ctest-labels: unit
#include "app/ui/settings/QXSetTableViewController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ui/settings/cells/QXSettingCells.h"
#include "app/ui/views/QXCPURenderCornerView.h"
#include "TestSupport.h"
#include "ui/test/UITest.h"

namespace lunvex::test {

using settings::BSSettingData;
using settings::BSSettingSectionData;
using settings::BSSettingVCModel;
using ui::QXSetTableViewController;
using ui::QXSettingBaseCell;

namespace {

struct Screen {
    std::shared_ptr<BSSettingVCModel> model = BSSettingVCModel::make();
    std::shared_ptr<QXSetTableViewController> vc;
    std::shared_ptr<pf::ui::TableView> table;
    void show() {
        vc = QXSetTableViewController::ViewControllerForVCModel(model);
        vc->loadViewIfNeeded();
        vc->view()->setFrame({{0, 0}, {400, 800}});
        table = vc->tableView();
        table->setFrame({{0, 0}, {400, 800}});
        table->reloadData();
    }
    std::shared_ptr<QXSettingBaseCell> cell(long section, long row) {
        return std::dynamic_pointer_cast<QXSettingBaseCell>(vc->cellForRow(*table, {section, row}));
    }
};

}  // namespace

TEST(QXSetTableViewControllerTest, CellClassesPositionsAndEmptyScreens) {
    pf::ui::test::startHeadless();
    EXPECT_EQ(QXSetTableViewController::CellClassForType("switch"), "QXSettingSwitchCell");
    EXPECT_EQ(QXSetTableViewController::CellClassForType("checkbox"), "QXSettingCheckBoxCell");
    EXPECT_EQ(QXSetTableViewController::CellClassForType("imagetext"), "");
    EXPECT_EQ(QXSetTableViewController::PositionCode(0, 1), 2);
    std::vector<long> three;
    for (long r = 0; r < 3; ++r) three.push_back(QXSetTableViewController::PositionCode(r, 3));
    EXPECT_EQ(three, (std::vector<long>{0, 3, 1}));

    Screen empty;
    empty.show();
    EXPECT_EQ(empty.vc->numberOfSections(*empty.table), 0);
    EXPECT_EQ(empty.vc->heightForRow(*empty.table, {0, 0}), 0);

    Screen s;
    auto section = BSSettingSectionData::make("General");
    section->items = {BSSettingData::SettingTextValue("a"), BSSettingData::SettingName("i", {}, {}, "imagetext")};
    s.model->dataSource = {section, BSSettingSectionData::make()};
    s.model->dataSource[1]->headerHeight = 0;
    s.model->enableFirstSectionHeader = false;
    s.show();
    EXPECT_EQ(s.vc->numberOfRows(*s.table, 0), 2);
    EXPECT_EQ(s.vc->heightForHeader(*s.table, 0), QXSetTableViewController::kHiddenBandHeight);
    EXPECT_EQ(s.vc->heightForHeader(*s.table, 1), 0) << "a fixed 0 stays 0";
    EXPECT_TRUE(s.cell(0, 0));
    EXPECT_EQ(s.cell(0, 0)->groupPosition(), 0);
    EXPECT_FALSE(s.cell(0, 1)) << "imagetext gets a plain cell";
    EXPECT_TRUE(s.vc->cellForRow(*s.table, {0, 1}));
}

TEST(QXSetTableViewControllerTest, Heights) {
    pf::ui::test::startHeadless();
    EXPECT_EQ(QXSettingBaseCell::HeightForMeasuredTitle(40), 80);
    EXPECT_EQ(QXSettingBaseCell::HeightForMeasuredTitle(24), 56);
    // Exactly ten characters (here wide ones) are never measured.
    auto ten = BSSettingData::SettingTextValue("显示子标题显示子标题");
    EXPECT_EQ(ui::QXSettingTextCell::RunHeightForData(*ten, 60), QXSettingBaseCell::DefaultHeight());
    auto eleven = BSSettingData::SettingTextValue("显示子标题显示子标题显");
    EXPECT_GT(ui::QXSettingTextCell::RunHeightForData(*eleven, 60), QXSettingBaseCell::DefaultHeight());
    auto longSwitch = BSSettingData::SettingSwitch("a switch title that wraps over several lines", true, {});
    EXPECT_GE(ui::QXSettingSwitchCell::RunHeightForData(*longSwitch, 200),
              ui::QXSettingTextCell::RunHeightForData(*longSwitch, 200))
        << "the switch takes width from the title";
}

TEST(QXSetTableViewControllerTest, RefusedSwitchFlipsBackAndWritesNothing) {
    pf::ui::test::startHeadless();
    Screen s;
    std::vector<bool> asked;
    bool stored = false;
    auto refusing = BSSettingData::SettingSwitch("no", false, [&](pf::Object* vc, BSSettingData&, const pf::Value& v) {
        EXPECT_TRUE(vc);
        asked.push_back(v.boolValue());
        return false;
    });
    auto accepting = BSSettingData::SettingSwitch("yes", false, [&](pf::Object*, BSSettingData& row, const pf::Value& v) {
        stored = v.boolValue();
        row.set_bool(stored);
        return true;
    });
    auto section = BSSettingSectionData::make("S");
    section->items = {refusing, accepting};
    s.model->dataSource = {section};
    s.show();

    auto no = std::dynamic_pointer_cast<ui::QXSettingSwitchCell>(s.cell(0, 0));
    ASSERT_TRUE(no);
    no->ctrlValue().userToggled(true);
    EXPECT_FALSE(no->ctrlValue().isOn());
    EXPECT_EQ(asked, std::vector<bool>{true});
    EXPECT_FALSE(refusing->get_bool());

    auto yes = std::dynamic_pointer_cast<ui::QXSettingSwitchCell>(s.cell(0, 1));
    ASSERT_TRUE(yes);
    yes->ctrlValue().userToggled(true);
    EXPECT_TRUE(yes->ctrlValue().isOn());
    EXPECT_TRUE(stored);
    EXPECT_TRUE(accepting->get_bool());

    // Without a controller's block the switch flips back at once.
    ui::QXSettingSwitchCell bare;
    bare.setData(BSSettingData::SettingSwitch("x", false, {}));
    bare.ctrlValue().userToggled(true);
    EXPECT_FALSE(bare.ctrlValue().isOn());
}

TEST(QXSetTableViewControllerTest, SingleChoiceLeavesOneRowSelected) {
    pf::ui::test::startHeadless();
    Screen s;
    auto section = BSSettingSectionData::make("Choose");
    for (int i = 0; i < 4; ++i)
        section->items.push_back(BSSettingData::SettingName("c" + std::to_string(i), i == 0, {}, "checkmark"));
    section->selectedList = {{0, 0}};
    s.model->dataSource = {section};
    s.show();
    for (long r = 0; r < 4; ++r) EXPECT_EQ(s.cell(0, r)->isDataSelected(), r == 0);
    EXPECT_EQ(section->selectedList, (std::vector<pf::ui::IndexPath>{{0, 0}}));

    auto selectedRows = [&] {
        std::vector<long> rows;
        for (long r = 0; r < 4; ++r)
            if (section->items[std::size_t(r)]->get_bool()) rows.push_back(r);
        return rows;
    };
    s.vc->didSelectRow(*s.table, {0, 2});
    EXPECT_EQ(selectedRows(), std::vector<long>{2});
    EXPECT_EQ(section->selectedList, (std::vector<pf::ui::IndexPath>{{0, 2}}));
    // Tapping the chosen row again without allowNoSelected changes nothing.
    s.vc->didSelectRow(*s.table, {0, 2});
    EXPECT_EQ(selectedRows(), std::vector<long>{2});
    s.vc->didSelectRow(*s.table, {0, 3});
    EXPECT_EQ(selectedRows(), std::vector<long>{3});
    EXPECT_EQ(section->selectedList, (std::vector<pf::ui::IndexPath>{{0, 3}}));

    // A row that ignores taps stays as it is.
    section->items[1]->disableSelect = true;
    s.vc->didSelectRow(*s.table, {0, 1});
    EXPECT_EQ(selectedRows(), std::vector<long>{3});
}

TEST(QXSetTableViewControllerTest, GroupedRowsSitOnAnInsetCard) {
    pf::ui::test::startHeadless();
    Screen s;
    s.model->groupStyle = true;
    auto section = BSSettingSectionData::make("Group");
    for (int i = 0; i < 3; ++i) section->items.push_back(BSSettingData::SettingTextValue("row " + std::to_string(i)));
    auto single = BSSettingSectionData::make("Single");
    single->items.push_back(BSSettingData::SettingTextValue("alone"));
    s.model->dataSource = {section, single};
    s.show();
    struct Case {
        long section, row;
        unsigned corners;
    } cases[] = {{0, 0, 3}, {0, 1, 0}, {0, 2, 12}, {1, 0, 15}};
    for (const auto& c : cases) {
        auto cell = s.cell(c.section, c.row);
        ASSERT_TRUE(cell);
        s.vc->willDisplayCell(*s.table, *cell, {c.section, c.row});
        cell->setFrame({{0, 0}, {400, 56}});
        cell->layoutIfNeeded();
        ASSERT_TRUE(cell->isGroup());
        ASSERT_TRUE(cell->groupBackground());
        EXPECT_EQ(cell->groupBackground()->roundingCorners(), c.corners) << c.section << "," << c.row;
        EXPECT_EQ(cell->groupBackground()->cornerRadii(), (pf::Size{6, 6}));
        EXPECT_EQ(cell->groupBackground()->frame(), pf::makeRect(10, 0, 380, 56));
        EXPECT_EQ(cell->contentView()->frame(), pf::makeRect(10, 0, 380, 56));
    }
}

TEST(QXSetTableViewControllerTest, CommandsReachTheShowingController) {
    pf::ui::test::startHeadless();
    Screen s;
    s.show();
    EXPECT_EQ(s.model->getVC(), s.vc);
    EXPECT_EQ(s.model->getVCTable(), s.table);
    auto section = BSSettingSectionData::make("Late");
    section->items.push_back(BSSettingData::SettingTextValue("t"));
    s.model->dataSource.push_back(section);
    EXPECT_EQ(s.vc->numberOfSections(*s.table), 0) << "reload alone keeps the copied list";
    s.model->updateSource();
    EXPECT_EQ(s.vc->numberOfSections(*s.table), 1);

    // Command 4 takes the keyboard away; 99 sets the right buttons' state.
    auto field = std::make_shared<pf::ui::TextField>();
    s.vc->view()->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(s.model->hideKeyword(), std::optional<pf::Value>(pf::Value(true)));
    EXPECT_FALSE(field->isFirstResponder());
    auto right = std::make_shared<pf::ui::BarButtonItem>(std::string("Save"));
    s.vc->navigationItem().rightBarButtonItems = {right};
    s.model->send(BSSettingVCModel::kRightButtonEnable, pf::Dictionary{{"enable", pf::Value(false)}});
    EXPECT_FALSE(right->isEnabled());
    s.model->send(BSSettingVCModel::kRightButtonEnable, pf::Dictionary{{"enable", pf::Value(true)}});
    EXPECT_TRUE(right->isEnabled());

    auto model = s.model;
    s.vc.reset();
    s.table.reset();
    auto reply = model->send(BSSettingVCModel::kGetVCTable);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->isNull()) << "a model whose controller is gone answers null";
}

namespace {
struct OpeningController : QXSetTableViewController {
    std::vector<std::pair<std::string, std::string>> opened;
    void openControllerForURL(const std::string& url, const std::string& title) override {
        opened.emplace_back(url, title);
    }
};
}  // namespace

TEST(QXSetTableViewControllerTest, LogRowsOpenTheEscapedLog) {
    pf::ui::test::startHeadless();
    EXPECT_EQ(QXSetTableViewController::LogPageHTML("a<b>&\"c'\nd"),
              "<html><head><meta charset=\"utf-8\"></head>a&lt;b&gt;&amp;&quot;c&#39;<br/>d</html>");

    auto logPath = lunvex::test::makeTempDir("settings-log") / "app.log";
    std::ofstream(logPath) << "<script>alert(1)</script>\nline two";
    auto logRow = BSSettingData::SettingName("Log", {}, {}, "detail", "logfile", logPath.string());
    int selected = 0;
    logRow->selectedBlock = [&](pf::Object*, pf::Object*, BSSettingData&) { ++selected; };
    auto missing = BSSettingData::SettingName("Gone", {}, {}, "detail", "logfile", "/nonexistent/app.log");
    auto section = BSSettingSectionData::make("Debug");
    section->items = {logRow, missing};
    auto model = BSSettingVCModel::make();
    model->dataSource = {section};
    auto vc = std::make_shared<OpeningController>();
    vc->setVcModel(model);
    vc->loadViewIfNeeded();
    auto table = vc->tableView();
    table->setFrame({{0, 0}, {400, 400}});
    table->reloadData();

    vc->didSelectRow(*table, {0, 0});
    EXPECT_EQ(selected, 1) << "the row's block runs first";
    ASSERT_EQ(vc->opened.size(), 1u);
    EXPECT_EQ(vc->opened[0].second, "Log");
    std::string page;
    {
        std::ifstream in(vc->opened[0].first.substr(7));
        page.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;<br/>line two"), std::string::npos);

    vc->didSelectRow(*table, {0, 1});
    EXPECT_EQ(vc->opened.size(), 1u) << "a missing log opens nothing";
}

}  // namespace lunvex::test
