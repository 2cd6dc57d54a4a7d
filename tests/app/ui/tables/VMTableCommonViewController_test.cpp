// ctest-labels: gui
#include "app/ui/tables/VMTableCommonViewController.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <thread>

#include "ui/ViewPeer.h"

#include "TestSupport.h"
#include "app/ui/tables/VTableViewBaseCell.h"
#include "app/ui/tables/VTableViewHeaderFooterView.h"
#include "app/ui/tables/ViewClassRegistry.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

using namespace lunvex::ui;

namespace {
namespace vm_table_controller_test_detail {

// A row with a title and the cell that shows it.
class TitleRow : public VMTableRow {
public:
    std::string title;
};

class TitleCell : public VTableViewBaseCell {
public:
    explicit TitleCell(std::string identifier) : VTableViewBaseCell(std::move(identifier)) { ++made; }
    static inline int made = 0;

protected:
    void adapterChangeAfter() override {
        auto row = std::dynamic_pointer_cast<TitleRow>(adapter());
        textLabel().setText(row ? row->title : std::string());
    }
};

void registerTitleCell() {
    ViewClassRegistry::shared().registerCell(
        "VMTableTestTitleCell",
        {[](const std::string& identifier) { return std::make_shared<TitleCell>(identifier); },
         [](const VMTableRow&, double, const pf::Value&) { return 44.0; }});
}

VMTableSectionDataPtr titledSection(long section, long firstRow, long rows) {
    auto data = VMTableSectionData::make();
    data->setHeader(VMTableSectionHeader::make("VTableViewHeaderView", "Section " + std::to_string(section)));
    std::vector<VMTableRowPtr> list;
    list.reserve(std::size_t(rows));
    for (long i = 0; i < rows; ++i) {
        auto row = std::make_shared<TitleRow>();
        row->setBindCellClass("VMTableTestTitleCell");
        row->title = "Row " + std::to_string(firstRow + i);
        list.push_back(row);
    }
    data->addRows(list);
    return data;
}

}  // namespace vm_table_controller_test_detail
}  // namespace

using namespace vm_table_controller_test_detail;

class VMTableControllerOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        pf::ui::test::startGtk();
        registerTitleCell();
        controller = std::make_shared<VMTableCommonViewController>();
        auto model = std::make_shared<VMTableVCModel>();
        auto data = model->data();
        data->setRegisters({VMListRegister::ListRegisterCellClass("VMTableTestTitleCell"),
                            VMListRegister::ListRegisterHeaderFooterClass("VTableViewHeaderView")});
        VMTableSections sections;
        for (long s = 0; s < 10; ++s) sections.push_back(titledSection(s, s * 1000, 1000));
        data->addSections(sections);
        controller->vcModel()->vmTable = model;
        window = pf::ui::Window::create(pf::makeRect(0, 0, 400, 600));
        window->setRootViewController(controller);
    }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }

    std::shared_ptr<TitleCell> cellAt(pf::ui::IndexPath indexPath) {
        return std::dynamic_pointer_cast<TitleCell>(controller->tableView()->cellForRow(indexPath));
    }

    std::shared_ptr<VMTableCommonViewController> controller;
    pf::ui::WindowPtr window;
};

TEST_F(VMTableControllerOnScreen, TenThousandRowsBindOnlyWhatShowsAndAWorkerAppendIsOneReload) {
    window->makeKeyAndVisible();
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    auto table = controller->tableView();
    ASSERT_TRUE(table);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return cellAt({0, 3}) != nullptr; }));
    EXPECT_EQ(table->numberOfSections(), 10);
    EXPECT_EQ(table->numberOfRows(9), 1000);

    // The first screen: the first header and the first rows.
    auto header = std::dynamic_pointer_cast<VTableViewHeaderView>(table->headerView(0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text(), "Section 0");
    ASSERT_TRUE(header->peer());
    EXPECT_TRUE(gtk_widget_get_mapped(static_cast<GtkWidget*>(header->peer()->widget())));
    EXPECT_EQ(cellAt({0, 0})->textLabel().text(), "Row 0");
    auto first = pf::ui::test::snapshot(*window, (lunvex::test::homeDir() / "vm_table_first.png").string());
    ASSERT_FALSE(first.isEmpty());
    EXPECT_GT(first.inkCount(pf::makeRect(0, 0, 400, 200)), 50);

    // Row 9,000 is section 9, row 0.
    // GTK places rows it never measured by estimate: nudge the offset by the
    // rows it is off until the row shows, as a user's scrolling would.
    table->scrollToRow({9, 0}, pf::ui::TableViewScrollPosition::Top, false);
    for (int attempt = 0; attempt < 8; ++attempt) {
        ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
        auto cell = cellAt({9, 0});
        if (cell && cell->textLabel().text() == "Row 9000") break;
        auto shown = table->indexPathsForVisibleRows();
        if (shown.empty()) continue;
        auto middle = shown[shown.size() / 2];
        long off = 9000 - (middle.section * 1000 + middle.row);
        table->setContentOffset({0, table->contentOffset().y + double(off) * 44});
    }
    ASSERT_TRUE(lunvex::test::waitFor([&] {
        auto cell = cellAt({9, 0});
        return cell && cell->textLabel().text() == "Row 9000";
    })) << [&] {
        std::string seen;
        for (auto ip : table->indexPathsForVisibleRows()) seen += std::to_string(ip.section) + "." + std::to_string(ip.row) + " ";
        return seen + " offset " + std::to_string(table->contentOffset().y) + " rect " + std::to_string(table->rectForRow({9, 0}).origin.y);
    }();
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    // The row is on screen, not only bound.
    auto* rowWidget = static_cast<GtkWidget*>(cellAt({9, 0})->peer()->widget());
    graphene_rect_t bounds;
    ASSERT_TRUE(gtk_widget_compute_bounds(rowWidget, static_cast<GtkWidget*>(window->nativeWindow()), &bounds));
    EXPECT_GE(bounds.origin.y, 0);
    EXPECT_LT(bounds.origin.y + bounds.size.height, 600);
    auto scrolled = pf::ui::test::snapshot(*window, (lunvex::test::homeDir() / "vm_table_9000.png").string());
    EXPECT_GT(scrolled.inkCount(pf::makeRect(0, 0, 400, 600)), 50);
    auto tableModel = controller->vcModel()->vmTable;
    // GTK 4.8's list view keeps up to 200 row widgets around what shows
    // (it measures them), so the bound rows stay near that: far below 10,000.
    EXPECT_LT(tableModel->cellsBound(), 400);
    EXPECT_LT(TitleCell::made, 400);

    // A thousand more rows from a worker: one safe update, one reload.
    auto data = tableModel->data();
    long reloads = data->reloadCount();
    bool landed = false;
    std::thread worker([&] {
        data->safeUpdateSourceAndReload(VMTableSections{titledSection(10, 10000, 1000)}, 2, {}, [&] { landed = true; });
    });
    worker.join();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return landed; }));
    EXPECT_EQ(data->reloadCount(), reloads + 1);
    EXPECT_EQ(table->numberOfSections(), 11);
    EXPECT_EQ(table->numberOfRows(10), 1000);
    EXPECT_TRUE(controller->view()->isUserInteractionEnabled());
}

TEST_F(VMTableControllerOnScreen, TheTableIsMadeOnceAndTheFirstAppearanceLoadsIt) {
    auto table = controller->tableView();
    EXPECT_EQ(controller->tableView(), table);
    window->makeKeyAndVisible();
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    EXPECT_EQ(controller->updateEmptyCount(), 0);
    EXPECT_TRUE(table->hasStyleClass("bgTView"));
    EXPECT_EQ(table->superview(), controller->view());
    EXPECT_EQ(table->frame().size, controller->view()->bounds().size);
}

TEST(VMTableControllerHooks, TheGroupedFillerTheBackgroundAndTheTopBar) {
    pf::ui::test::startHeadless();
    auto grouped = std::make_shared<VMTableCommonViewController>(pf::ui::TableViewStyle::Grouped);
    grouped->setTitle("Accounts");
    grouped->loadViewIfNeeded();
    auto table = grouped->tableView();
    ASSERT_TRUE(table->tableHeaderView());
    EXPECT_EQ(table->tableHeaderView()->frame().size.height, VMTableCommonViewController::kHiddenBandHeight);
    ASSERT_TRUE(table->backgroundView());
    EXPECT_TRUE(table->backgroundView()->hasStyleClass("tbbgView"));
    EXPECT_EQ(grouped->emptyScrollView(), table);
    EXPECT_EQ(grouped->searchInTableView(), table);

    auto plain = std::make_shared<VMTableCommonViewController>();
    plain->loadViewIfNeeded();
    EXPECT_FALSE(plain->tableView()->tableHeaderView());

    auto& top = grouped->vcModel()->topView();
    EXPECT_EQ(top.title, "Accounts");
    top.navRightItemImage = "rbarbutton_add_btn";
    int taps = 0;
    top.navRightItemAction = [&taps](const std::shared_ptr<void>&) { ++taps; };
    EXPECT_EQ(grouped->rightNavButtonImage(), "rbarbutton_add_btn");
    EXPECT_FALSE(grouped->rightNavButtonTitle());
    grouped->rightNavButtonAction(nullptr, nullptr);
    EXPECT_EQ(taps, 1);
    grouped->navBackItemLoadWillDisappear(false);
    EXPECT_EQ(grouped->navigationItem().backBarButtonItem->title(), "");
}

namespace {
namespace vm_table_search_test_detail {

// A table screen with its search bar as the table's header.
class SearchingTable : public VMTableCommonViewController {
public:
    bool autoSupportSearchController() const override { return true; }
    long defaultSearchBarPostion() const override { return 1; }
    void registerSearchTable(const std::shared_ptr<pf::ui::TableView>& table) override { registered = table; }
    std::shared_ptr<pf::ui::TableView> registered;
};

}  // namespace vm_table_search_test_detail
}  // namespace

TEST(VMTableControllerHooks, TheSearchResultsAreServedByTheSearchTableModel) {
    pf::ui::test::startHeadless();
    auto screen = std::make_shared<vm_table_search_test_detail::SearchingTable>();
    screen->loadViewIfNeeded();
    screen->beginAppearanceTransition(true, false);
    screen->endAppearanceTransition();
    auto search = screen->searchVcl();
    ASSERT_TRUE(search);
    ASSERT_TRUE(screen->tableView()->tableHeaderView()) << "the bar heads the table";
    auto results = search->searchResultsVcl();
    auto searchTable = screen->vcModel()->searchTable;
    ASSERT_TRUE(searchTable);
    EXPECT_NE(searchTable, screen->vcModel()->vmTable) << "the results have a model of their own";
    EXPECT_EQ(searchTable->data()->table(), results->tableView());
    EXPECT_EQ(searchTable->betoVc(), results);
    EXPECT_EQ(screen->registered, results->tableView());
    screen->setThemeIDChanged();
    EXPECT_TRUE(search->lastUpdatBg);
    screen->beginAppearanceTransition(false, false);
    screen->endAppearanceTransition();
    screen->beginAppearanceTransition(true, false);
    screen->endAppearanceTransition();
    EXPECT_FALSE(search->lastUpdatBg);
    screen->RB_didDismissSearchController(*search);
    EXPECT_FALSE(searchTable->betoVc());
    EXPECT_FALSE(screen->canActiveSearchController()) << "not in a window";
    pf::ui::Application::shared().resetForTesting();
}
