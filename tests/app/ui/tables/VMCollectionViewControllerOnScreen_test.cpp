// ctest-labels: gui
// The collection screen and the loading overlay drawn by GTK under Xvfb.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/ui/tables/QXWebOverView.h"
#include "app/ui/tables/VMCollectionViewController.h"
#include "app/ui/tables/ViewClassRegistry.h"
#include "app/ui/tables/ZCListBaseView.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

using namespace lunvex::ui;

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

TEST_F(VMCollectionOnScreen, TheLoadingOverlayDrawsItsPaleRows) {
    auto root = std::make_shared<pf::ui::ViewController>();
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 400, 500));
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto overlay = QXWebOverView::create(root->view()->bounds());
    overlay->customBgColor = [] { return std::optional(pf::graphics::Color::white()); };
    overlay->updateBackground();
    root->view()->addSubview(overlay);
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return overlay->collectionView()->cellForItem({0, 3}) != nullptr; }));
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    auto shot = pf::ui::test::snapshot(*window, (lunvex::test::homeDir() / "web_overlay.png").string());
    ASSERT_FALSE(shot.isEmpty());
    // Below the skeleton (100 points and a 10-point gap) the rows alternate with the white gaps.
    EXPECT_GT(shot.inkCount(pf::makeRect(0, 110, 400, 200)), 1000);
    EXPECT_NE(shot.colorAt(200, 125), shot.colorAt(200, 145));
}
