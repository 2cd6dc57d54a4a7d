// ctest-labels: unit
#include "app/ui/tables/ZCListAdapter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/ui/tables/ViewClassRegistry.h"
#include "foundation/log/Log.h"
#include "ui/ViewController.h"

using namespace lunvex::ui;

namespace {
namespace zc_list_adapter_test_detail {
struct Event {
    int previous, state;
    bool changed;
    long edge;
    bool operator==(const Event&) const = default;
};
std::shared_ptr<ZCListAdapter> trackedAdapter(const std::shared_ptr<pf::ui::TableView>& table, std::vector<Event>& events) {
    auto adapter = ZCListAdapter::initWithTableView(table, nullptr);
    adapter->setStateChangedBlock([&events](ZCListAdapter&, pf::ui::ScrollView*, std::int8_t previous, std::int8_t state,
                                            bool changed, long edge) { events.push_back({previous, state, changed, edge}); });
    return adapter;
}
}  // namespace zc_list_adapter_test_detail
}  // namespace

using namespace zc_list_adapter_test_detail;

TEST(ZCListScrollStates, AStillDragReportsTheEdgeItWasReleasedAt) {
    auto table = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 320, 500));
    table->setContentSize({320, 2000});
    std::vector<Event> events;
    auto adapter = trackedAdapter(table, events);
    adapter->track_scrollViewWillBeginDragging();
    adapter->track_scrollViewDidEndDraggingWillDecelerate(false);
    EXPECT_EQ(events, (std::vector<Event>{{-1, 1, true, -1}, {1, 5, true, 0}}));

    events.clear();
    table->setContentOffset({0, 1500});
    adapter->track_scrollViewWillBeginDragging();
    adapter->track_scrollViewDidEndDraggingWillDecelerate(false);
    EXPECT_EQ(events.back(), (Event{1, 5, true, 1}));

    events.clear();
    table->setContentOffset({0, 700});
    adapter->track_scrollViewWillBeginDragging();
    adapter->track_scrollViewDidScroll();
    adapter->track_scrollViewDidScroll();
    adapter->track_scrollViewDidEndDraggingWillDecelerate(true);
    adapter->track_scrollViewDidEndDecelerating();
    EXPECT_EQ(events, (std::vector<Event>{{5, 1, true, -1}, {1, 2, true, -1}, {2, 2, false, -1}, {2, 3, true, -1},
                                          {3, 4, true, -1}}));
}

TEST(ZCListScrollStates, WithATopInsetTheTopIsTheOffsetAtItsMinimum) {
    auto table = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 320, 500));
    table->setContentSize({320, 2000});
    table->setContentInset({64, 0, 0, 0});
    table->setContentOffset({0, -64});
    std::vector<Event> events;
    auto adapter = trackedAdapter(table, events);
    adapter->track_scrollViewWillBeginDragging();
    adapter->track_scrollViewDidEndDraggingWillDecelerate(false);
    EXPECT_EQ(events.back().edge, 0);
}

TEST(ZCListTableSizes, RowsRoundUpAndBandsFallBackToAHair) {
    auto table = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 320, 500));
    auto adapter = ZCListAdapter::initWithTableView(table, nullptr);
    auto fixed = std::make_shared<ZCListItem>();
    fixed->height = 43.2f;
    auto free = std::make_shared<ZCListItem>();
    auto header = std::make_shared<ZCListHeaderFooter>();
    header->height = 30;
    auto section = std::make_shared<ZCListSection>(std::nullopt, header, nullptr, std::vector<ZCListItemPtr>{fixed, free});
    adapter->setData(std::make_shared<ZCListData>(std::vector<ZCListRegister>{}, std::vector<ZCListSectionPtr>{section}));
    EXPECT_EQ(adapter->heightForRow({0, 0}), 44);
    EXPECT_EQ(adapter->heightForRow({0, 1}), kTableAutomaticDimension);
    EXPECT_EQ(adapter->heightForHeader(0), 30);
    EXPECT_DOUBLE_EQ(adapter->heightForFooter(0), 0.00001);
    EXPECT_DOUBLE_EQ(adapter->heightForHeader(4), 0.00001);
}

TEST(ZCListBinding, ATableAdapterHasOneSectionAtLeastAndBindingNeedsOneView) {
    std::vector<std::string> lines;
    auto sink = pf::log::addSink([&](const std::string& line) { lines.push_back(line); });
    auto unbound = ZCListAdapter::initWithTableView(nullptr, nullptr);
    auto both = ZCListAdapter::initWithTableView(std::make_shared<pf::ui::TableView>(),
                                                 std::make_shared<pf::ui::CollectionView>(pf::Rect{}, std::make_shared<pf::ui::FlowLayout>()));
    pf::log::removeSink(sink);
    EXPECT_FALSE(unbound->tableView());
    EXPECT_FALSE(both->tableView());
    EXPECT_EQ(lines.size(), 2u);
    auto tableView = std::make_shared<pf::ui::TableView>();
    auto table = ZCListAdapter::initWithTableView(tableView, nullptr);
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->numberOfRows(0), 0);
    auto collectionView = std::make_shared<pf::ui::CollectionView>(pf::Rect{}, std::make_shared<pf::ui::FlowLayout>());
    auto collection = ZCListAdapter::initWithTableView(nullptr, collectionView);
    EXPECT_EQ(collection->numberOfSections(), 0);
}

TEST(ZCListTableCells, ItemsGetTheirConfiguredCellsAndUnregisteredOnesAPlainCell) {
    struct ItemCell : pf::ui::TableViewCell, ZCListItemView {
        using pf::ui::TableViewCell::TableViewCell;
        pf::Value shown;
        void zcListItemViewConfigure(const pf::Value& data, pf::ui::IndexPath, pf::ui::View&, pf::ui::ViewController*) override {
            shown = data;
        }
    };
    ViewClassRegistry::shared().registerCell(
        "ZCListAdapterTestCell", {[](const std::string& id) { return std::make_shared<ItemCell>(pf::ui::TableViewCellStyle::Default, id); },
                                  {}});
    auto owner = std::make_shared<pf::ui::ViewController>();
    owner->loadViewIfNeeded();
    auto table = std::make_shared<pf::ui::TableView>(pf::makeRect(0, 0, 320, 500));
    auto adapter = ZCListAdapter::initWithTableView(table, nullptr);
    adapter->controller = owner;
    auto known = std::make_shared<ZCListItem>();
    known->reuseId = "ZCListAdapterTestCell";
    known->data = pf::Value(std::string("payload"));
    auto unknown = std::make_shared<ZCListItem>();
    unknown->reuseId = "NotRegistered";
    bool selected = false;
    known->action = std::make_shared<ZCListItemAction>();
    known->action->didSelectItem = [&](ZCListItemActionData& data) {
        selected = data.indexPath == pf::ui::IndexPath{0, 0} && !data.tableView.expired();
        return true;
    };
    auto section = std::make_shared<ZCListSection>(std::nullopt, nullptr, nullptr, std::vector<ZCListItemPtr>{known, unknown});
    std::vector<std::string> lines;
    auto sink = pf::log::addSink([&](const std::string& line) { lines.push_back(line); });
    adapter->setData(std::make_shared<ZCListData>(
        std::vector<ZCListRegister>{ZCListRegister::initStyle(0, "", "ZCListAdapterTestCell", "ZCListAdapterTestCell")},
        std::vector<ZCListSectionPtr>{section}));
    EXPECT_TRUE(adapter->isViewReady());
    auto cell = std::dynamic_pointer_cast<ItemCell>(adapter->cellForRow(*table, {0, 0}));
    auto plain = adapter->cellForRow(*table, {0, 1});
    pf::log::removeSink(sink);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->shown.asString(), "payload");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(std::dynamic_pointer_cast<ItemCell>(plain));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& l) { return l.find("NotRegistered") != std::string::npos; }));
    adapter->didSelectRow(*table, {0, 0});
    EXPECT_TRUE(selected);
}

TEST(ZCListCollectionSizes, FixedProviderOrFullWidth) {
    auto collectionView = std::make_shared<pf::ui::CollectionView>(pf::Rect{}, std::make_shared<pf::ui::FlowLayout>());
    auto adapter = ZCListAdapter::initWithTableView(nullptr, collectionView);
    auto fixed = std::make_shared<ZCListItem>();
    fixed->height = 50;
    auto free = std::make_shared<ZCListItem>();
    ZCListSectionLayout layout{{0, 10, 0, 10}, 0, 0};
    auto section = std::make_shared<ZCListSection>(layout, nullptr, nullptr, std::vector<ZCListItemPtr>{fixed, free});
    adapter->setData(std::make_shared<ZCListData>(std::vector<ZCListRegister>{}, std::vector<ZCListSectionPtr>{section}));
    EXPECT_EQ(adapter->sizeForItem({0, 0}, {320, 480}), (pf::Size{300, 50}));
    EXPECT_EQ(adapter->sizeForItem({0, 1}, {320, 480}), (pf::Size{300, 0}));
}

namespace {
namespace zc_list_adapter_collection_test_detail {
class RecordingScroll : public ZCListScrollDelegate {
public:
    void zcListScrollViewWillBeginDragging(ZCListAdapter&, pf::ui::ScrollView&) override { events.push_back("begin"); }
    void zcListScrollViewDidEndDragging(ZCListAdapter&, pf::ui::ScrollView&, bool decelerate) override {
        events.push_back(decelerate ? "end+" : "end");
    }
    void zcListScrollViewWillBeginDecelerating(ZCListAdapter&, pf::ui::ScrollView&) override { events.push_back("decel"); }
    void zcListScrollViewDidEndDecelerating(ZCListAdapter&, pf::ui::ScrollView&) override { events.push_back("stop"); }
    void zcListScrollViewDidScroll(ZCListAdapter&, pf::ui::ScrollView&) override { events.push_back("scroll"); }
    std::vector<std::string> events;
};
class ConfiguredTile : public pf::ui::CollectionViewCell, public ZCListItemView {
public:
    using pf::ui::CollectionViewCell::CollectionViewCell;
    void zcListItemViewConfigure(const pf::Value& data, pf::ui::IndexPath, pf::ui::View&, pf::ui::ViewController*) override {
        shown = data.isString() ? data.asString() : "";
    }
    std::string shown;
};
}  // namespace zc_list_adapter_collection_test_detail
}  // namespace

TEST(ZCListAdapterCollection, CellsAreMadeByClassAndConfigured) {
    using namespace zc_list_adapter_collection_test_detail;
    ViewClassRegistry::shared().registerCollectionCell(
        "ZCListAdapterTestTile", [](const std::string& id) { return std::make_shared<ConfiguredTile>(id); });
    auto collection = std::make_shared<pf::ui::CollectionView>(pf::makeRect(0, 0, 320, 400),
                                                               std::make_shared<ZCListFlowLayout>());
    auto controller = std::make_shared<pf::ui::ViewController>();
    controller->loadViewIfNeeded();
    auto scroll = std::make_shared<RecordingScroll>();
    auto adapter = ZCListAdapter::initWithTableView(nullptr, collection, scroll);
    adapter->controller = controller;
    auto item = std::make_shared<ZCListItem>();
    item->data = pf::Value("tile 0");
    item->reuseId = "ZCListAdapterTestTile";
    item->height = 40;
    auto unknown = std::make_shared<ZCListItem>();
    unknown->reuseId = "NotRegistered";
    unknown->height = 40;
    adapter->setData(std::make_shared<ZCListData>(
        std::vector<ZCListRegister>{ZCListRegister::initStyle(0, "", "ZCListAdapterTestTile", "ZCListAdapterTestTile")},
        std::vector<ZCListSectionPtr>{
            std::make_shared<ZCListSection>(std::nullopt, nullptr, nullptr, std::vector<ZCListItemPtr>{item, unknown})}));
    EXPECT_EQ(adapter->numberOfSections(*collection), 1);
    auto cell = std::dynamic_pointer_cast<ConfiguredTile>(adapter->cellForItem(*collection, {0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->shown, "tile 0");
    auto plain = adapter->cellForItem(*collection, {0, 1});
    ASSERT_TRUE(plain);
    EXPECT_FALSE(std::dynamic_pointer_cast<ConfiguredTile>(plain));

    adapter->scrollViewWillBeginDragging(*collection);
    adapter->scrollViewDidScroll(*collection);
    adapter->scrollViewDidEndDragging(*collection, true);
    adapter->scrollViewDidEndDecelerating(*collection);
    EXPECT_EQ(scroll->events, (std::vector<std::string>{"begin", "scroll", "end+", "decel", "stop"}));
    EXPECT_EQ(adapter->scrollViewTrackState(), 4);
}
