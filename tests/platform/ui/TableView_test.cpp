// ctest-labels: unit asan
#include "ui/TableView.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "ui/Application.h"
#include "ui/test/UITest.h"

namespace {
namespace table_view_test_detail {

class Sections : public pf::ui::TableViewDataSource, public pf::ui::TableViewDelegate {
public:
    std::vector<long> rows = {5, 3, 4};
    std::string cellId = "Cell";
    bool giveNoCell = false;
    std::vector<pf::ui::IndexPath> selected;

    long numberOfSections(pf::ui::TableView&) override { return long(rows.size()); }
    long numberOfRows(pf::ui::TableView&, long section) override { return rows[std::size_t(section)]; }
    std::string titleForHeader(pf::ui::TableView&, long section) override {
        return "Section " + std::to_string(section);
    }
    pf::ui::TableViewCellPtr cellForRow(pf::ui::TableView& table, pf::ui::IndexPath ip) override {
        if (giveNoCell) return nullptr;
        auto cell = table.dequeueReusableCell(cellId, ip);
        if (cell) cell->textLabel().setText("Row " + std::to_string(ip.section) + "." + std::to_string(ip.row));
        return cell;
    }
    void didSelectRow(pf::ui::TableView&, pf::ui::IndexPath ip) override { selected.push_back(ip); }
};

}  // namespace table_view_test_detail
}  // namespace

class HeadlessTable : public ::testing::Test {
protected:
    void SetUp() override {
        pf::ui::test::startHeadless();
        data = std::make_shared<table_view_test_detail::Sections>();
        table = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 400, 20 * 44));
        table->registerCell("Cell", [this] {
            ++cellsMade;
            return std::make_shared<pf::ui::TableViewCell>(pf::ui::TableViewCellStyle::Default, "Cell");
        });
        table->setDataSource(data);
        table->setDelegate(data);
        table->setStoreSplice([this](long p, long r, long a) { splices.emplace_back(p, r, a); });
    }

    std::shared_ptr<table_view_test_detail::Sections> data;
    std::shared_ptr<pf::ui::TableView> table;
    int cellsMade = 0;
    std::vector<std::tuple<long, long, long>> splices;
};

TEST_F(HeadlessTable, IndexPathsAndPositionsCountHeaderItems) {
    table->reloadData();
    EXPECT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->numberOfItems(), 3 + 5 + 3 + 4);
    EXPECT_EQ(table->storeChangeCount(), 1);
    using Kind = pf::ui::TableSlot::Kind;
    struct Case {
        long position;
        Kind kind;
        pf::ui::IndexPath indexPath;
    };
    const Case cases[] = {
        {0, Kind::Header, {0, -1}}, {1, Kind::Row, {0, 0}},   {5, Kind::Row, {0, 4}},  {6, Kind::Header, {1, -1}},
        {7, Kind::Row, {1, 0}},     {9, Kind::Row, {1, 2}},   {10, Kind::Header, {2, -1}}, {14, Kind::Row, {2, 3}},
    };
    for (const auto& c : cases) {
        auto item = table->itemAt(c.position);
        ASSERT_TRUE(item) << c.position;
        EXPECT_EQ(item->first, c.kind) << c.position;
        EXPECT_EQ(item->second, c.indexPath) << c.position;
        if (c.kind == Kind::Row) {
            EXPECT_EQ(table->position(c.indexPath), c.position);
        }
    }
    EXPECT_FALSE(table->itemAt(15));
    EXPECT_EQ(table->position({1, 3}), -1);
    EXPECT_EQ(table->headerPosition(2), 10);
}

TEST_F(HeadlessTable, BatchInsertOfFiveHundredRowsIsOneStoreChange) {
    table->reloadData();
    splices.clear();
    std::vector<pf::ui::IndexPath> inserted;
    for (long r = 1; r <= 500; ++r) inserted.push_back({1, r});
    table->performBatchUpdates([&] {
        data->rows[1] += 500;
        table->insertRows(inserted);
    });
    ASSERT_EQ(splices.size(), 1u);
    EXPECT_EQ(splices[0], std::make_tuple(8L, 0L, 500L));
    EXPECT_EQ(table->storeChangeCount(), 2);
    EXPECT_EQ(table->numberOfRows(1), 503);
    EXPECT_EQ(table->headerPosition(2), 510);
    EXPECT_EQ(table->position({2, 0}), 511);
    auto item = table->itemAt(507);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->second, (pf::ui::IndexPath{1, 500}));
}

TEST_F(HeadlessTable, DeletesAndSectionChangesSpliceOnlyTheirRange) {
    table->reloadData();
    splices.clear();
    table->performBatchUpdates([&] {
        data->rows[0] -= 2;
        table->deleteRows({{0, 1}, {0, 2}});
    });
    data->rows.erase(data->rows.begin() + 1);
    table->deleteSections({1});
    ASSERT_EQ(splices.size(), 2u);
    EXPECT_EQ(splices[0], std::make_tuple(2L, 2L, 0L));
    EXPECT_EQ(splices[1], std::make_tuple(4L, 4L, 0L));
    EXPECT_EQ(table->numberOfItems(), 4 + 5);
    // A data source that does not match the updates gets a full reload, not stale rows.
    data->rows[0] += 7;
    table->insertRows({{0, 0}});
    EXPECT_EQ(splices.back(), std::make_tuple(0L, 9L, 16L));
}

TEST_F(HeadlessTable, ViewportOfTwentyRowsMakesAtMostOneCellPerVisibleRow) {
    data->rows = {400, 300, 300};
    table->layoutIfNeeded();
    auto visible = table->indexPathsForVisibleRows();
    ASSERT_FALSE(visible.empty());
    EXPECT_LE(visible.size(), 20u);
    EXPECT_LE(cellsMade, int(visible.size()));
    for (const auto& ip : visible) {
        auto cell = table->cellForRow(ip);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel().text(), "Row " + std::to_string(ip.section) + "." + std::to_string(ip.row));
    }
    // Scroll through the whole table: cells move between rows, none are added.
    std::size_t mostVisible = visible.size();
    for (double y = 0; y < 1000 * 44; y += 300) {
        table->setContentOffset({0, y});
        mostVisible = std::max(mostVisible, table->indexPathsForVisibleRows().size());
    }
    EXPECT_LE(mostVisible, 21u);  // 20 rows high, one more when cut at both edges
    EXPECT_LE(cellsMade, int(mostVisible));
    EXPECT_EQ(table->cellForRow({0, 0}), nullptr);  // off screen
}

TEST_F(HeadlessTable, ReloadKeepsEachSlotsCell) {
    table->layoutIfNeeded();
    auto before = table->cellForRow({0, 1});
    ASSERT_TRUE(before);
    int made = cellsMade;
    table->reloadData();
    EXPECT_EQ(table->cellForRow({0, 1}), before);
    EXPECT_EQ(cellsMade, made);
}

TEST_F(HeadlessTable, MissingCellOrUnknownIdentifierShowsAnEmptyRow) {
    for (bool noCell : {true, false}) {
        data->giveNoCell = noCell;
        data->cellId = noCell ? "Cell" : "NotRegistered";
        table->reloadData();
        table->layoutIfNeeded();
        EXPECT_EQ(table->cellForRow({0, 0}), nullptr);
        EXPECT_FALSE(table->indexPathsForVisibleRows().empty());
    }
    EXPECT_EQ(cellsMade, 0);
}

TEST_F(HeadlessTable, ActivatingARowSelectsItAndTellsTheDelegate) {
    table->layoutIfNeeded();
    table->activateItem(0);  // a header: nothing
    table->activateItem(7);
    table->activateItem(1);
    EXPECT_EQ(data->selected, (std::vector<pf::ui::IndexPath>{{1, 0}, {0, 0}}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (pf::ui::IndexPath{0, 0}));
    EXPECT_TRUE(table->cellForRow({0, 0})->isSelected());
    EXPECT_FALSE(table->cellForRow({1, 0})->isSelected());
}

namespace {
namespace table_view_test_detail {

// Two sections of named rows; the first three of section 0 can be deleted, all can move.
class Editable : public pf::ui::TableViewDataSource {
public:
    std::vector<std::vector<std::string>> names = {{"a", "b", "c", "d"}, {"x", "y"}};
    std::vector<std::string> log;
    long numberOfSections(pf::ui::TableView&) override { return long(names.size()); }
    long numberOfRows(pf::ui::TableView&, long s) override { return long(names[std::size_t(s)].size()); }
    pf::ui::TableViewCellPtr cellForRow(pf::ui::TableView& t, pf::ui::IndexPath ip) override {
        auto cell = t.dequeueReusableCell("Cell", ip);
        cell->textLabel().setText(names[std::size_t(ip.section)][std::size_t(ip.row)]);
        return cell;
    }
    bool canEditRow(pf::ui::TableView&, pf::ui::IndexPath ip) override { return ip.section == 0 && ip.row < 3; }
    bool canMoveRow(pf::ui::TableView&, pf::ui::IndexPath) override { return true; }
    void commitEditing(pf::ui::TableView& t, pf::ui::TableViewCellEditingStyle, pf::ui::IndexPath ip) override {
        log.push_back("delete " + names[std::size_t(ip.section)][std::size_t(ip.row)]);
        auto& rows = names[std::size_t(ip.section)];
        rows.erase(rows.begin() + ip.row);
        t.deleteRows({ip});
    }
    void moveRow(pf::ui::TableView&, pf::ui::IndexPath from, pf::ui::IndexPath to) override {
        auto& src = names[std::size_t(from.section)];
        std::string name = src[std::size_t(from.row)];
        log.push_back("move " + name);
        src.erase(src.begin() + from.row);
        auto& dst = names[std::size_t(to.section)];
        dst.insert(dst.begin() + to.row, name);
    }
};

}  // namespace table_view_test_detail
}  // namespace

TEST_F(HeadlessTable, EditingShowsControlsOnRowsThatAllowThemAndCommitsThroughTheDataSource) {
    auto editable = std::make_shared<table_view_test_detail::Editable>();
    table->setDataSource(editable);
    table->setDelegate({});
    table->reloadData();
    table->layoutIfNeeded();
    ASSERT_TRUE(table->slotForRow({0, 0}));
    EXPECT_EQ(table->slotForRow({0, 0})->editingControl, pf::ui::TableViewCellEditingStyle::None);
    EXPECT_FALSE(table->commitEditingControl({0, 0}));  // not editing
    long generation = table->editingGeneration();
    table->setEditing(true);
    EXPECT_GT(table->editingGeneration(), generation);
    EXPECT_EQ(table->slotForRow({0, 2})->editingControl, pf::ui::TableViewCellEditingStyle::Delete);
    EXPECT_EQ(table->slotForRow({0, 3})->editingControl, pf::ui::TableViewCellEditingStyle::None);
    EXPECT_TRUE(table->slotForRow({1, 1})->reorderControl);
    EXPECT_FALSE(table->commitEditingControl({0, 3}));

    splices.clear();
    EXPECT_TRUE(table->commitEditingControl({0, 1}));
    EXPECT_EQ(table->cellForRow({0, 1})->textLabel().text(), "c");
    // Moves: within a section, into another (clamped to its end), and a no-op.
    EXPECT_TRUE(table->userMovedRow({0, 0}, {0, 9}));
    EXPECT_TRUE(table->userMovedRow({1, 0}, {0, 99}));
    EXPECT_FALSE(table->userMovedRow({0, 0}, {0, 0}));
    EXPECT_EQ(editable->names, (std::vector<std::vector<std::string>>{{"c", "d", "a", "x"}, {"y"}}));
    EXPECT_EQ(editable->log, (std::vector<std::string>{"delete b", "move a", "move x"}));
    EXPECT_EQ(table->cellForRow({0, 3})->textLabel().text(), "x");
    EXPECT_EQ(table->numberOfRows(1), 1);
    // One store change per edit, none of them a full reload.
    ASSERT_EQ(splices.size(), 3u);
    for (auto [p, removed, added] : splices) EXPECT_LT(removed, table->numberOfItems());
}
