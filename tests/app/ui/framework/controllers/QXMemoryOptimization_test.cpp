// ctest-labels: unit
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/ui/framework/controllers/QXMemoryOptimization.h"
#include "tests/app/ui/framework/HeadlessScreenTestSupport.h"
#include "ui/Application.h"
#include "ui/TableViewCell.h"
#include "ui/test/UITest.h"

namespace {
namespace memory_optimization_test_detail {

class ReliefCell : public pf::ui::TableViewCell, public lunvex::ui::QXMemoryOptimizationProtocol {
public:
    void mo_big() override { log += "b"; }
    void mo_reset() override { log += "r"; }
    void mo_reload() override { log += "l"; }
    std::string log;
};

// Row 0 adopts the interface, row 1 does not.
class Source : public pf::ui::TableViewDataSource {
public:
    long numberOfRows(pf::ui::TableView&, long) override { return 2; }
    pf::ui::TableViewCellPtr cellForRow(pf::ui::TableView&, pf::ui::IndexPath path) override {
        return path.row == 0 ? pf::ui::TableViewCellPtr(adopting) : plain;
    }
    std::shared_ptr<ReliefCell> adopting = std::make_shared<ReliefCell>();
    pf::ui::TableViewCellPtr plain = std::make_shared<pf::ui::TableViewCell>();
};

}  // namespace memory_optimization_test_detail
}  // namespace

class QXMemoryOptimizationTest : public lunvex::test::HeadlessTest {};

TEST_F(QXMemoryOptimizationTest, OnlyAdoptingVisibleCellsAreReliefAndTheTopScreenKeepsItsImages) {
    namespace d = memory_optimization_test_detail;
    auto source = std::make_shared<d::Source>();
    auto table = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 320, 480));
    table->setDataSource(source);
    table->reloadData();
    table->layoutIfNeeded();
    ASSERT_EQ(table->visibleCells().size(), 2u);
    lunvex::ui::handleMemoryOptimizationTables({table, nullptr}, true);
    EXPECT_EQ(source->adopting->log, "b") << "the top screen: costly work stops, images stay";
    lunvex::ui::handleMemoryOptimizationTables({table}, false);
    EXPECT_EQ(source->adopting->log, "bbr");
    lunvex::ui::handleMemoryOptimizationResetTables({table});
    EXPECT_EQ(source->adopting->log, "bbrl");
    lunvex::ui::handleMemoryOptimizationCollectionViews({nullptr}, false);
}
