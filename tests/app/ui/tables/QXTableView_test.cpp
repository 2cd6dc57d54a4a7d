// ctest-labels: unit
#include "app/ui/tables/QXTableView.h"

#include <gtest/gtest.h>

#include <thread>

#include "TestSupport.h"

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
