// ctest-labels: gui
#include "app/ui/tables/VMCollectionViewController.h"

#include <gtest/gtest.h>

#include "app/ui/tables/ViewClassRegistry.h"
#include "app/ui/tables/ZCListBaseView.h"
#include "app/ui/tables/ZCListFlowLayout.h"
#include "TestSupport.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

using namespace lunvex::ui;

namespace {
namespace vm_collection_controller_test_detail {

class HookedCollection : public VMCollectionViewController {
public:
    void viewDidLoadConfigListAdapterData() override { ++configCalls; }
    int configCalls = 0;
};

class CountingModel : public VMCVCModel {
public:
    void viewDidLoad() override {
        ++loads;
        VMCVCModel::viewDidLoad();
    }
    int loads = 0;
};

ZCListDataPtr tiles(long count) {
    std::vector<ZCListItemPtr> items;
    for (long i = 0; i < count; ++i) {
        auto item = std::make_shared<ZCListItem>();
        item->reuseId = "VMCollectionTestTile";
        item->width = 100;
        item->height = 50;
        items.push_back(item);
    }
    return std::make_shared<ZCListData>(
        std::vector<ZCListRegister>{ZCListRegister::initStyle(0, "", "VMCollectionTestTile", "VMCollectionTestTile")},
        std::vector<ZCListSectionPtr>{std::make_shared<ZCListSection>(std::nullopt, nullptr, nullptr, items)});
}

// A collection screen with a search bar it places itself.
class SearchingCollection : public VMCollectionViewController {
public:
    bool autoSupportSearchController() const override { return true; }
    long defaultSearchBarPostion() const override { return 3; }
    void registerSearchTable(const std::shared_ptr<pf::ui::TableView>& table) override { registered = table; }
    void tableViewScrollFromState(pf::ui::TableView&, std::int8_t from, std::int8_t to, bool, long) override {
        states.emplace_back(from, to);
    }
    std::shared_ptr<pf::ui::TableView> registered;
    std::vector<std::pair<int, int>> states;
};

void show(pf::ui::ViewController& controller, bool animated) {
    controller.beginAppearanceTransition(true, animated);
    controller.endAppearanceTransition();
}

}  // namespace vm_collection_controller_test_detail
}  // namespace

using namespace vm_collection_controller_test_detail;

TEST(VMCollectionViewController, TheFirstLoadMakesAnAdapterOverAFlowLayout) {
    pf::ui::test::startHeadless();
    auto controller = std::make_shared<HookedCollection>();
    controller->loadViewIfNeeded();
    auto collection = controller->collectionView();
    ASSERT_TRUE(collection);
    EXPECT_TRUE(collection->hasStyleClass("bgCView"));
    EXPECT_EQ(collection->superview(), controller->view());
    EXPECT_TRUE(dynamic_cast<ZCListFlowLayout*>(&collection->layout()));
    auto adapter = controller->vcModel()->listAdapter;
    ASSERT_TRUE(adapter);
    EXPECT_EQ(adapter->collectionView(), collection);
    EXPECT_EQ(adapter->scrollDelegate.lock(), std::static_pointer_cast<ZCListScrollDelegate>(controller));
    EXPECT_EQ(controller->configCalls, 1);
    EXPECT_TRUE(controller->isVcViewLoaded());
    EXPECT_EQ(controller->vcModel()->vc.lock(), controller);
    ASSERT_TRUE(controller->backgroundView());
    EXPECT_TRUE(controller->backgroundView()->hasStyleClass("tbbgView"));
}

TEST(VMCollectionViewController, TheAdaptersOwnLayoutIsUsed) {
    pf::ui::test::startHeadless();
    auto controller = std::make_shared<VMCollectionViewController>();
    auto model = std::make_shared<VMCVCModel>();
    model->listAdapter = std::make_shared<ZCListAdapter>();
    auto layout = std::make_shared<pf::ui::FlowLayout>();
    model->listAdapter->collectionViewLayout = layout;
    controller->setVcModel(model);
    auto collection = controller->collectionView();
    EXPECT_EQ(&collection->layout(), layout.get());
    // Made once: a gone collection is not made again.
    controller->loadViewIfNeeded();
    EXPECT_EQ(controller->collectionView(), collection);
}

TEST(VMCollectionViewController, ANewModelBindsOnlyOnceTheViewIsLoaded) {
    pf::ui::test::startHeadless();
    auto controller = std::make_shared<HookedCollection>();
    auto collection = controller->collectionView();  // before the view loads

    auto early = std::make_shared<CountingModel>();
    auto given = std::make_shared<ZCListAdapter>();
    early->listAdapter = given;
    controller->setVcModel(early);
    EXPECT_EQ(given->collectionView(), collection);
    EXPECT_EQ(given->controller.lock(), controller);
    EXPECT_EQ(controller->configCalls, 0);
    EXPECT_EQ(early->loads, 0);

    auto bare = std::make_shared<CountingModel>();
    controller->setVcModel(bare);
    EXPECT_FALSE(bare->listAdapter);  // not loaded: no adapter made

    controller->loadViewIfNeeded();
    EXPECT_EQ(controller->configCalls, 1);
    auto late = std::make_shared<CountingModel>();
    controller->setVcModel(late);
    ASSERT_TRUE(late->listAdapter);
    EXPECT_EQ(late->listAdapter->collectionView(), collection);
    EXPECT_EQ(late->listAdapter->controller.lock(), controller);
    EXPECT_EQ(controller->configCalls, 2);
    EXPECT_EQ(late->loads, 1);
}

TEST(VMCollectionViewController, AFirstPlainAppearanceOfAnEmptyListRefreshesThePlaceholderOnce) {
    pf::ui::test::startHeadless();
    auto controller = std::make_shared<VMCollectionViewController>();
    controller->loadViewIfNeeded();
    show(*controller, false);
    EXPECT_EQ(controller->updateEmptyCount(), 1);
    controller->beginAppearanceTransition(false, false);
    controller->endAppearanceTransition();
    show(*controller, false);
    EXPECT_EQ(controller->updateEmptyCount(), 1);
}

TEST(VMCollectionViewController, TheSearchResultsAreServedByTheSearchTableModel) {
    pf::ui::test::startHeadless();
    auto controller = std::make_shared<SearchingCollection>();
    controller->loadViewIfNeeded();
    show(*controller, false);
    auto search = controller->searchVcl();
    ASSERT_TRUE(search);
    auto results = search->searchResultsVcl();
    EXPECT_EQ(results->searchController.lock(), search);
    auto table = results->tableView();
    EXPECT_TRUE(controller->isSearchResultTableView(table.get()));
    EXPECT_FALSE(controller->isSearchResultTableView(nullptr));

    auto searchTable = controller->vcModel()->searchTable;
    ASSERT_TRUE(searchTable);
    EXPECT_EQ(searchTable->data()->table(), table);
    EXPECT_EQ(searchTable->betoVc(), results);
    EXPECT_EQ(searchTable->vc(), controller);
    EXPECT_EQ(controller->registered, table) << "the screen registers the results table's cells";

    // The results table's scroll states reach the screen.
    table->beginDragging();
    table->endDragging({0, 0});
    ASSERT_FALSE(controller->states.empty());
    EXPECT_EQ(controller->states.front().second, 1);

    // A theme change applies the bar's colours now and again at the next appearance.
    controller->setThemeIDChanged();
    EXPECT_TRUE(search->lastUpdatBg);
    controller->beginAppearanceTransition(false, false);
    controller->endAppearanceTransition();
    show(*controller, false);
    EXPECT_FALSE(search->lastUpdatBg);
    EXPECT_EQ(controller->searchVcl(), search) << "one search controller for the screen's life";

    // A dismissed search lets its results controller and table go.
    controller->RB_didDismissSearchController(*search);
    EXPECT_FALSE(searchTable->betoVc());
    EXPECT_FALSE(searchTable->data()->table());
    // Not on screen, the gate refuses.
    EXPECT_FALSE(controller->canActiveSearchController());
}

TEST(VMCollectionViewController, TheRightItemRunsTheTopBarAction) {
    pf::ui::test::startHeadless();
    auto controller = std::make_shared<VMCollectionViewController>();
    controller->setTitle("Tiles");
    auto& top = controller->vcModel()->topView();
    EXPECT_EQ(top.title, "Tiles");
    EXPECT_FALSE(controller->rightNavButtonTitle());
    top.navRightItemTitle = "Edit";
    int runs = 0;
    top.navRightItemAction = [&runs](const std::shared_ptr<void>&) { ++runs; };
    EXPECT_EQ(controller->rightNavButtonTitle(), "Edit");
    controller->rightNavButtonAction(nullptr, nullptr);
    EXPECT_EQ(runs, 1);
    controller->navBackItemLoadWillDisappear(false);
    ASSERT_TRUE(controller->navigationItem().backBarButtonItem);
    EXPECT_EQ(controller->navigationItem().backBarButtonItem->title(), "");
}

TEST(ZCListFlowLayout, ItemsBreakIntoRowsInsideTheInsets) {
    pf::ui::test::startHeadless();
    ViewClassRegistry::shared().registerCollectionCell(
        "VMCollectionTestTile", [](const std::string& id) { return std::make_shared<ZCCollectionViewCellBase>(id); });
    auto layout = std::make_shared<ZCListFlowLayout>();
    auto collection = std::make_shared<pf::ui::CollectionView>(pf::makeRect(0, 0, 330, 400), layout);
    auto data = tiles(5);
    data->sections[0]->layout = ZCListSectionLayout{{10, 10, 10, 10}, 5, 8};
    auto header = std::make_shared<ZCListHeaderFooter>();
    header->height = 30;
    data->sections[0]->header = header;
    auto adapter = ZCListAdapter::initWithTableView(nullptr, collection);
    adapter->setData(data);
    layout->prepare(*collection);
    const auto& all = layout->allAttributes();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0].category, pf::ui::ElementCategory::Supplementary);
    EXPECT_EQ(all[0].frame, pf::makeRect(0, 0, 330, 30));
    // 310 points of row: three 100-point items with 5-point gaps fit, the fourth starts a row 8 below.
    EXPECT_EQ(all[1].frame, pf::makeRect(10, 40, 100, 50));
    EXPECT_EQ(all[3].frame, pf::makeRect(220, 40, 100, 50));
    EXPECT_EQ(all[4].frame, pf::makeRect(10, 98, 100, 50));
    EXPECT_EQ(layout->contentSize(), (pf::Size{330, 30 + 10 + 50 + 8 + 50 + 10}));
    EXPECT_EQ(adapter->referenceSizeForHeader(0, {330, 400}), (pf::Size{0, 30}));
}

namespace {
namespace vm_collection_on_screen_test_detail {

// A tile painted in the colour its item carries.
class ColourTile : public ZCCollectionViewCellBase {
public:
    using ZCCollectionViewCellBase::ZCCollectionViewCellBase;
    std::string className() const override { return "VMCollectionOnScreenTile"; }
    void zcListItemViewConfigure(const pf::Value& data, pf::ui::IndexPath indexPath, pf::ui::View& view,
                                 pf::ui::ViewController* controller) override {
        ZCCollectionViewCellBase::zcListItemViewConfigure(data, indexPath, view, controller);
        setBackgroundColor(indexPath.row % 2 ? pf::graphics::Color::rgb(0.9, 0.1, 0.1) : pf::graphics::Color::rgb(0.1, 0.2, 0.9));
    }
};

class TileScreen : public VMCollectionViewController {
public:
    void viewDidLoadConfigListAdapterData() override {
        auto& adapter = vcModel()->listAdapter;
        adapter->controller = std::static_pointer_cast<pf::ui::ViewController>(shared_from_this());
        std::vector<ZCListItemPtr> items;
        for (int i = 0; i < 40; ++i) {
            auto item = std::make_shared<ZCListItem>();
            item->reuseId = "VMCollectionOnScreenTile";
            item->width = 120;
            item->height = 80;
            items.push_back(item);
        }
        adapter->setData(std::make_shared<ZCListData>(
            std::vector<ZCListRegister>{ZCListRegister::initStyle(0, "", "VMCollectionOnScreenTile", "VMCollectionOnScreenTile")},
            std::vector<ZCListSectionPtr>{std::make_shared<ZCListSection>(ZCListSectionLayout{{10, 10, 10, 10}, 10, 10},
                                                                          nullptr, nullptr, items)}));
    }
};

bool isRedOrBlue(pf::graphics::Color c) {
    return (c.red() > 0.7 && c.green() < 0.3) || (c.blue() > 0.7 && c.red() < 0.3);
}

}  // namespace vm_collection_on_screen_test_detail
}  // namespace


using namespace vm_collection_on_screen_test_detail;

class VMCollectionOnScreen : public ::testing::Test {
protected:
    void SetUp() override { pf::ui::test::startGtk(); }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }
};

TEST_F(VMCollectionOnScreen, TheTilesOfTheListDataShow) {
    ViewClassRegistry::shared().registerCollectionCell(
        "VMCollectionOnScreenTile", [](const std::string& id) { return std::make_shared<ColourTile>(id); });
    auto controller = std::make_shared<TileScreen>();
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 420, 600));
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    auto collection = controller->collectionView();
    ASSERT_TRUE(collection);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return collection->cellForItem({0, 0}) != nullptr; }));
    EXPECT_EQ(collection->numberOfItems(0), 40);
    EXPECT_TRUE(std::dynamic_pointer_cast<ColourTile>(collection->cellForItem({0, 0})));
    // Only what shows is bound: three tiles a row, about seven rows in 600 points.
    EXPECT_LT(collection->indexPathsForVisibleItems().size(), 30u);
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    auto shot = pf::ui::test::snapshot(*window, (lunvex::test::homeDir() / "vm_collection.png").string());
    ASSERT_FALSE(shot.isEmpty());
    // The first tile sits at (10, 10) and the second at (140, 10), 120 by 80 each.
    EXPECT_TRUE(isRedOrBlue(shot.colorAt(60, 50))) << "first tile";
    EXPECT_TRUE(isRedOrBlue(shot.colorAt(200, 50))) << "second tile";
    EXPECT_NE(shot.colorAt(60, 50), shot.colorAt(200, 50));
}

