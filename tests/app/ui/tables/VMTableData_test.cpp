// ctest-labels: unit concurrency
#include "app/ui/tables/VMTableData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "app/ui/tables/VMTableVCModel.h"
#include "foundation/dispatch/RunLoop.h"
#include "ui/ViewController.h"

using lunvex::ui::VMTableData;
using lunvex::ui::VMTableRow;
using lunvex::ui::VMTableSectionData;
using lunvex::ui::VMTableSections;
using lunvex::ui::VMTActionItem;

namespace {
namespace vm_table_data_test_detail {

lunvex::ui::VMTableSectionDataPtr sectionOf(int rows) {
    auto section = VMTableSectionData::make();
    for (int i = 0; i < rows; ++i) section->appendRow(VMTableRow::make("VTableViewBaseCell"));
    return section;
}

// A table model bound to a controller whose view is loaded, as on a screen.
struct Bound {
    std::shared_ptr<pf::ui::ViewController> vc = std::make_shared<pf::ui::ViewController>();
    std::shared_ptr<pf::ui::TableView> table = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 320, 480));
    std::shared_ptr<lunvex::ui::VMTableVCModel> model;
    explicit Bound(bool withTable = true) {
        if (!withTable) table.reset();
        vc->loadViewIfNeeded();
        model = lunvex::ui::VMTableVCModel::initWithVc(vc, table, {});
        model->data()->setRegisters({lunvex::ui::VMListRegister::ListRegisterCellClass("VTableViewBaseCell")});
    }
    std::shared_ptr<VMTableData> data() { return model->data(); }
};

}  // namespace vm_table_data_test_detail
}  // namespace

using namespace vm_table_data_test_detail;

TEST(VMTableSafeUpdate, OptionsReplacePrependAppendOrKeepAndEachReloadsOnce) {
    struct Case {
        const char* name;
        long option;
        std::optional<int> sourceSections;  // nullopt: no source at all
        long expectedSections;
        bool sourceFirst;
    };
    const Case cases[] = {
        {"replace", 0, 2, 2, true},          {"replace with nothing empties", 0, std::nullopt, 0, false},
        {"replace with empty empties", 0, 0, 0, false},
        {"prepend", 1, 2, 5, true},          {"prepend empty keeps", 1, 0, 3, false},
        {"append", 2, 2, 5, false},          {"append nothing keeps", 2, std::nullopt, 3, false},
        {"other option keeps", 5, 2, 3, false},
    };
    for (const auto& c : cases) {
        Bound bound;
        auto data = bound.data();
        data->addSections({sectionOf(1), sectionOf(1), sectionOf(1)});
        std::optional<VMTableSections> source;
        if (c.sourceSections) {
            source.emplace();
            for (int i = 0; i < *c.sourceSections; ++i) source->push_back(sectionOf(2));
        }
        std::vector<std::string> order;
        long reloadsBefore = data->reloadCount();
        data->safeUpdateSourceAndReload(source, c.option, [&] { order.push_back("before"); },
                                        [&] { order.push_back("after"); });
        // On the main queue the update is done before the call returns.
        EXPECT_EQ(order, (std::vector<std::string>{"before", "after"})) << c.name;
        EXPECT_EQ(data->reloadCount(), reloadsBefore + 1) << c.name;
        EXPECT_EQ(data->sectionCount(), c.expectedSections) << c.name;
        if (c.sourceFirst) {
            EXPECT_EQ(data->sectionAtIndex(0), (*source)[0]) << c.name;
        }
        if (source) {
            // The source is re-parented whatever the option did.
            for (const auto& section : *source) EXPECT_EQ(section->parent(), data) << c.name;
        }
        EXPECT_TRUE(bound.vc->view()->isUserInteractionEnabled()) << c.name;
    }
}

TEST(VMTableSafeUpdate, WithoutControllerReloadsLater) {
    auto data = VMTableData::make();
    bool after = false;
    data->safeUpdateSourceAndReload(VMTableSections{sectionOf(1)}, 0, {}, [&] { after = true; });
    EXPECT_FALSE(after);
    EXPECT_EQ(data->sectionCount(), 1);
    EXPECT_TRUE(lunvex::test::waitFor([&] { return after; }, 3));
    EXPECT_EQ(data->reloadCount(), 1);
}

TEST(VMTableActionChain, DeleteOfARowFoundBySearchReportsDoneAndRemovesIt) {
    Bound bound;
    auto data = bound.data();
    auto section = sectionOf(3);
    data->addSection(sectionOf(1));
    data->addSection(section);
    bound.table->reloadData();
    auto row = section->rowAtIndex(1);
    auto action = std::make_shared<VMTActionItem>();
    action->action = 1;
    std::optional<long> completed;
    action->actionHandleCompletionBlock = [&](VMTActionItem& item) { completed = item.resultCode; };
    row->tableRowAction(action);
    ASSERT_TRUE(action->cellIndex);
    EXPECT_EQ(*action->cellIndex, (pf::ui::IndexPath{1, 1}));
    EXPECT_EQ(action->resultCode, 0);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(section->count(), 2);
    EXPECT_FALSE(section->containsRow(row));
    EXPECT_EQ(bound.table->numberOfRows(1), 2);
}

TEST(VMTableActionChain, DeleteBeyondTheRowsRemovesTheRowAtItsCurrentPlace) {
    Bound bound;
    auto data = bound.data();
    auto section = sectionOf(2);
    data->addSection(section);
    bound.table->reloadData();
    auto row = section->rowAtIndex(1);
    auto action = std::make_shared<VMTActionItem>();
    action->action = 1;
    action->cellIndex = pf::ui::IndexPath{0, 7};
    row->tableRowAction(action);
    EXPECT_EQ(action->resultCode, 0);
    EXPECT_EQ(*action->cellIndex, (pf::ui::IndexPath{0, 1}));
    EXPECT_EQ(section->count(), 1);
}

TEST(VMTableActionChain, HandlersClaimInOrderAndOtherCodesAreNotDone) {
    Bound bound;
    auto data = bound.data();
    auto section = sectionOf(1);
    data->addSection(section);
    auto row = section->rowAtIndex(0);
    std::vector<std::string> calls;
    bool rowClaims = false, sectionClaims = false;
    row->setRowActionHandleBlock([&](VMTableRow&, VMTActionItem&) {
        calls.push_back("row");
        return rowClaims;
    });
    section->setSectionRowActionHandleBlock([&](VMTableSectionData&, VMTableRow&, VMTActionItem&) {
        calls.push_back("section");
        return sectionClaims;
    });
    auto raise = [&](long code) {
        auto action = std::make_shared<VMTActionItem>();
        action->action = code;
        action->actionHandleCompletionBlock = [&](VMTActionItem&) { calls.push_back("completion"); };
        row->tableRowAction(action);
        return action;
    };
    rowClaims = true;
    raise(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"row"}));
    calls.clear();
    rowClaims = false, sectionClaims = true;
    raise(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"row", "section"}));
    calls.clear();
    sectionClaims = false;
    auto other = raise(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"row", "section", "completion"}));
    EXPECT_EQ(other->resultCode, -1);
    EXPECT_EQ(section->count(), 1);
}

TEST(VMTableActionChain, AnUnlocatableRowRunsNoHandler) {
    auto loose = VMTableRow::make("VTableViewBaseCell");
    bool ran = false;
    loose->setRowActionHandleBlock([&](VMTableRow&, VMTActionItem&) { return ran = true; });
    auto action = std::make_shared<VMTActionItem>();
    action->action = 1;
    action->actionHandleCompletionBlock = [&](VMTActionItem&) { ran = true; };
    loose->tableRowAction(action);
    // A row whose section is not in a table cannot be located either.
    auto section = VMTableSectionData::make();
    section->appendRow(loose);
    loose->tableRowAction(action);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(action->cellIndex);
    EXPECT_FALSE(action->resultCode);
}

TEST(VMTableSectionRows, AddSkipsDuplicatesAppendAndAddRowsDoNot) {
    auto section = VMTableSectionData::make();
    EXPECT_EQ(section->count(), 0);
    EXPECT_EQ(section->rowAtIndex(0), nullptr);
    EXPECT_EQ(section->rowIndex(VMTableRow::make()), -1);
    auto row = VMTableRow::make();
    section->addRow(row);
    section->addRow(row);
    EXPECT_EQ(section->count(), 1);
    section->appendRow(row);
    section->addRows({row});
    EXPECT_EQ(section->count(), 3);
    EXPECT_EQ(row->parent(), section);
    section->delRowIndex(5);
    section->delRowIndex(-1);
    EXPECT_EQ(section->count(), 3);
    section->addRow(nullptr);
    EXPECT_EQ(section->count(), 3);
}

TEST(VMTableSectionRows, ANewTableParentReassertsTheSectionsAndRows) {
    auto data = VMTableData::make();
    auto section = sectionOf(2);
    data->addSection(section);
    auto other = VMTableSectionData::make();
    auto row = section->rowAtIndex(0);
    row->setParent(other);
    section->setParent(nullptr);
    section->setParent(data);
    EXPECT_EQ(row->parent(), section);
    EXPECT_EQ(row->indexPath(), (pf::ui::IndexPath{0, 0}));
}

TEST(VMTableSafeUpdateThreads, AThousandUpdatesFromFourThreadsAllLand) {
    // No table view: the model and its locks are what is under test.
    Bound bound(false);
    auto data = bound.data();
    constexpr int kThreads = 4;
    constexpr int kEach = 250;
    std::atomic<int> afters{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                data->safeUpdateSourceAndReload(VMTableSections{sectionOf(1)}, (i + t) % 2 == 0 ? 2 : 1, {},
                                                [&] { ++afters; });
                // Readers run beside the writers.
                (void)data->totalRowCount();
                (void)data->sections();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return afters.load() == kThreads * kEach; }, 20));
    EXPECT_EQ(data->sectionCount(), kThreads * kEach);
    EXPECT_EQ(data->totalRowCount(), kThreads * kEach);
    EXPECT_EQ(data->reloadCount(), kThreads * kEach);
}
