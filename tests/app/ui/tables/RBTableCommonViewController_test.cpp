// ctest-labels: unit
#include "app/ui/tables/RBTableCommonViewController.h"

#include <gtest/gtest.h>

#include <thread>

#include "TestSupport.h"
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
