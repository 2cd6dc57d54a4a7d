// ctest-labels: unit
#include "app/ui/tables/RBTableCommonViewController.h"

#include <gtest/gtest.h>

#include <thread>

#include "TestSupport.h"
#include "app/ui/framework/controllers/QXBaseNavViewController.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

using lunvex::ui::RBTableCommonViewController;
using lunvex::ui::RBTableRows;

namespace {
class RBCountingTable : public RBTableCommonViewController {
public:
    int reloads = 0;
    void inner_reloadData() override {
        ++reloads;
        RBTableCommonViewController::inner_reloadData();
    }
};
RBTableRows rbRowsOf(std::initializer_list<const char*> names) {
    RBTableRows rows;
    for (const char* name : names) rows.emplace_back(std::string(name));
    return rows;
}
std::vector<std::string> rbNamesOf(const RBTableRows& rows) {
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(row.asString());
    return names;
}
}  // namespace

TEST(RBTableReloadProtocol, OptionsChangeTheRowsAndTheTableReloadsOnce) {
    pf::ui::test::startHeadless();
    struct Case { const char* name; long option; std::optional<RBTableRows> rows; std::vector<std::string> expected; };
    const Case cases[] = {
        {"replace", 0, rbRowsOf({"x"}), {"x"}},
        {"replace with nothing", 0, std::nullopt, {}},
        {"prepend", 1, rbRowsOf({"x", "y"}), {"x", "y", "a", "b"}},
        {"prepend nothing", 1, RBTableRows{}, {"a", "b"}},
        {"append", 2, rbRowsOf({"x"}), {"a", "b", "x"}},
        {"append nothing", 2, std::nullopt, {"a", "b"}},
        {"other", 7, rbRowsOf({"x"}), {"a", "b"}},
    };
    for (const auto& c : cases) {
        auto controller = std::make_shared<RBCountingTable>();
        controller->loadViewIfNeeded();
        controller->setDataSource(rbRowsOf({"a", "b"}));
        auto table = controller->tableView();
        bool after = false;
        controller->safeUpdateSourceAndReload(c.rows, c.option, {}, [&] { after = true; });
        EXPECT_TRUE(after) << c.name;
        EXPECT_EQ(rbNamesOf(controller->dataSource()), c.expected) << c.name;
        EXPECT_EQ(controller->reloads, 1) << c.name;
        EXPECT_EQ(table->numberOfRows(0), long(c.expected.size())) << c.name;
    }
}

TEST(RBTableReloadProtocol, FromAWorkerTheUpdateHopsToTheMainQueue) {
    pf::ui::test::startHeadless();
    auto controller = std::make_shared<RBTableCommonViewController>();
    controller->loadViewIfNeeded();
    controller->mDataSourceLocker = std::make_unique<yw::QXLocker>();
    bool after = false;
    std::thread worker([&] { controller->safeUpdateSourceAndReload(rbRowsOf({"a"}), 2, {}, [&] { after = true; }); });
    worker.join();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return after; }));
    EXPECT_EQ(controller->dataSourceCount(), 1);
}

TEST(RBTableReloadProtocol, AGoneControllerStillRunsTheAfterBlockLater) {
    pf::ui::test::startHeadless();
    auto controller = std::make_shared<RBTableCommonViewController>();
    std::vector<std::string> order;
    std::thread worker([&] {
        controller->safeUpdateSourceAndReload(rbRowsOf({"a"}), 0, [&] { order.push_back("before"); },
                                              [&] { order.push_back("after"); });
    });
    worker.join();
    controller.reset();  // gone before the queued block runs
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return order.size() == 2; }, 3));
    EXPECT_EQ(order, (std::vector<std::string>{"before", "after"}));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
}

namespace {
namespace rb_table_style_test_detail {
// A table made elsewhere and handed over.
class HandedTable : public RBTableCommonViewController {
public:
    std::shared_ptr<pf::ui::TableView> handed =
        std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 320, 400), pf::ui::TableViewStyle::Grouped);
};
class SearchedList : public RBTableCommonViewController {
public:
    bool alwaysShow = false;
    bool autoSupportSearchController() const override { return true; }
    bool alwaysShowSearchBarWhenScrolling() const override { return alwaysShow; }
};
}  // namespace rb_table_style_test_detail
}  // namespace

TEST(RBTableControllerStyle, TheTableIsMadeInTheStoredStyleWithTheHookFooterAndHeader) {
    pf::ui::test::startHeadless();
    auto plain = std::make_shared<RBTableCommonViewController>();
    auto table = plain->tableView();
    EXPECT_EQ(table->style(), pf::ui::TableViewStyle::Plain);
    ASSERT_TRUE(table->tableFooterView());
    EXPECT_EQ(table->tableFooterView()->frame().size.height, 0);
    EXPECT_FALSE(table->tableHeaderView());

    auto grouped = std::make_shared<RBTableCommonViewController>(pf::ui::TableViewStyle::Grouped);
    auto groupedTable = grouped->tableView();
    EXPECT_EQ(groupedTable->style(), pf::ui::TableViewStyle::Grouped);
    ASSERT_TRUE(groupedTable->tableHeaderView());
    const auto header = groupedTable->tableHeaderView()->frame().size;
    EXPECT_EQ(header.width, 0);
    EXPECT_GT(header.height, 0);
    EXPECT_LT(header.height, 1e-300);
    // Only one table per controller.
    EXPECT_EQ(grouped->tableView(), groupedTable);

    // A handed table's style wins over the stored one, and the check gives it
    // the hook bands and keeps its data source.
    auto handed = std::make_shared<rb_table_style_test_detail::HandedTable>();
    auto source = std::make_shared<RBCountingTable>();
    handed->handed->setDataSource(std::weak_ptr<pf::ui::TableViewDataSource>(source));
    handed->setTableView(handed->handed);
    EXPECT_EQ(handed->defaultTableViewStyle(), pf::ui::TableViewStyle::Grouped);
    handed->_tableViewFooterViewCheck();
    EXPECT_TRUE(handed->handed->tableFooterView());
    EXPECT_TRUE(handed->handed->tableHeaderView());
    EXPECT_EQ(handed->handed->dataSource().lock().get(), static_cast<pf::ui::TableViewDataSource*>(source.get()));
    // A table that has a footer already is left as it is.
    auto footer = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 10, 10));
    handed->handed->setTableFooterView(footer);
    handed->_tableViewFooterViewCheck();
    EXPECT_EQ(handed->handed->tableFooterView(), footer);
    // The view takes the handed table in.
    handed->loadViewIfNeeded();
    EXPECT_EQ(handed->tableView(), handed->handed);
    EXPECT_EQ(handed->handed->superview(), handed->view());
    handed->setTableViewFooterView();
    EXPECT_NE(handed->handed->tableFooterView(), footer);
}

TEST(RBTableControllerStyle, TheNavigationSearchBarHidesWhileScrollingUnlessTheScreenKeepsItShown) {
    pf::ui::test::startHeadless();
    for (bool alwaysShow : {false, true}) {
        auto screen = std::make_shared<rb_table_style_test_detail::SearchedList>();
        screen->alwaysShow = alwaysShow;
        auto nav = std::make_shared<lunvex::ui::QXBaseNavViewController>(screen);
        auto window = pf::ui::Window::create();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        pf::ui::test::finishTransitions();
        auto search = screen->navigationItemSearchController();
        ASSERT_TRUE(search) << alwaysShow;
        EXPECT_EQ(screen->navigationItemHidesSearchBarWhenScrolling(), !alwaysShow);
        auto table = screen->tableView();
        table->scrolledByPeer({0, 300});
        EXPECT_EQ(search->searchBar()->isHidden(), !alwaysShow) << alwaysShow;
        table->scrolledByPeer({0, 0});
        EXPECT_FALSE(search->searchBar()->isHidden()) << alwaysShow;
        window->close();
        pf::ui::Application::shared().resetForTesting();
    }
}
