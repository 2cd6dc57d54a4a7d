// ctest-labels: unit
#include "app/ui/tables/QXTableView.h"

#include <gtest/gtest.h>

#include <thread>

#include "TestSupport.h"
#include "foundation/log/Log.h"

namespace {
class QXTableViewRows : public pf::ui::TableViewDataSource {
public:
    long rows = 100;
    long numberOfRows(pf::ui::TableView&, long) override { return rows; }
    pf::ui::TableViewCellPtr cellForRow(pf::ui::TableView&, pf::ui::IndexPath) override {
        return std::make_shared<pf::ui::TableViewCell>();
    }
};
}  // namespace

TEST(QXTableViewSlider, TheSliderSitsAtItsSideAndFollowsTheContent) {
    auto table = std::make_shared<lunvex::ui::QXTableView>(pf::makeRect(0, 0, 320, 500));
    EXPECT_EQ(table->sliderFrame(), pf::makeRect(0, 0, 40, 500));
    table->setSliderDirection(1);
    EXPECT_EQ(table->sliderFrame(), pf::makeRect(280, 0, 40, 500));
    table->setContentSize({320, 5000});
    table->setContentOffset({0, 450});
    EXPECT_FALSE(table->isHiddenOfSlider());
    EXPECT_EQ(table->sliderAlpha(), 0);  // a programmatic scroll does not show it
    EXPECT_NEAR(table->slider()->thumbFrame().origin.y, 5 + 440 * 450.0 / 4500, 0.01);
    table->setSliderDirection(2);
    EXPECT_FALSE(table->slider());
}

TEST(QXTableViewSlider, AReloadFromAWorkerHopsWithoutWaiting) {
    auto rows = std::make_shared<QXTableViewRows>();
    auto table = std::make_shared<lunvex::ui::QXTableView>(pf::makeRect(0, 0, 320, 500));
    table->setDataSource(rows);
    table->reloadData();
    rows->rows = 7;
    std::thread worker([&] { table->reloadData(); });
    worker.join();  // returned before the main queue ran anything
    EXPECT_EQ(table->numberOfRows(0), 100);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return table->numberOfRows(0) == 7; }));
}

TEST(QXTableViewBatchUpdates, TheAsynchronousFormRunsLaterEvenOnTheMainThreadAndFromWorkers) {
    auto rows = std::make_shared<QXTableViewRows>();
    rows->rows = 2;
    auto table = std::make_shared<lunvex::ui::QXTableView>(pf::makeRect(0, 0, 320, 500));
    table->setDataSource(rows);
    table->reloadData();
    std::vector<std::string> order;
    lunvex::ui::qx_asynPerformBatchUpdates(
        table,
        [&] {
            order.push_back("updates");
            rows->rows = 3;
            table->insertRows({pf::ui::IndexPath{0, 2}});
        },
        [&](bool finished) { order.push_back(finished ? "done" : "unfinished"); });
    order.push_back("returned");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return order.size() == 3; }, 20));
    EXPECT_EQ(order, (std::vector<std::string>{"returned", "updates", "done"}));
    EXPECT_EQ(table->numberOfRows(0), 3);

    // From a worker; the table is held until the updates ran.
    bool ran = false;
    std::weak_ptr<lunvex::ui::QXTableView> weak = table;
    std::thread([&, held = std::move(table)] {
        lunvex::ui::qx_asynPerformBatchUpdates(held, [&] { ran = true; });
    }).join();
    EXPECT_FALSE(weak.expired());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return ran; }, 20));
    EXPECT_TRUE(lunvex::test::waitFor([&] { return weak.expired(); }, 20));

    // The direct form runs at once.
    auto direct = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 320, 500));
    bool now = false;
    lunvex::ui::qx_performBatchUpdates(*direct, [&] { now = true; });
    EXPECT_TRUE(now);
}

TEST(QXTableViewBatchUpdates, AReloadInsideOpenUpdatesIsLoggedAndStillRuns) {
    auto rows = std::make_shared<QXTableViewRows>();
    rows->rows = 1;
    auto table = std::make_shared<lunvex::ui::QXTableView>(pf::makeRect(0, 0, 320, 500));
    table->setDataSource(rows);
    table->reloadData();
    table->beginUpdates();
    EXPECT_TRUE(table->isBeginUpdating());
    rows->rows = 4;
    std::string log;
    const auto sink = pf::log::addSink([&](const std::string& line) { log += line + "\n"; });
    table->reloadData();
    pf::log::removeSink(sink);
    table->endUpdates();
    EXPECT_FALSE(table->isBeginUpdating());
    EXPECT_NE(log.find("reloadData doing..."), std::string::npos);
    EXPECT_EQ(table->numberOfRows(0), 4);
}
