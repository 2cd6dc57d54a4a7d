// ctest-labels: gui
#include "app/ui/tables/QXWebOverView.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/settings/Settings.h"
#include "ui/Application.h"
#include "ui/FrameClock.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

using namespace lunvex::ui;

namespace {
class QXWebOverViewTest : public ::testing::Test {
protected:
    void SetUp() override { pf::ui::test::startHeadless(); }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }
};
}  // namespace

TEST_F(QXWebOverViewTest, TwentyFixedRowsWithTheSkeletonFirst) {
    auto overlay = QXWebOverView::create(pf::makeRect(0, 0, 320, 200));
    auto collection = overlay->collectionView();
    EXPECT_EQ(collection->superview(), overlay);
    EXPECT_FALSE(collection->isScrollEnabled());
    EXPECT_EQ(overlay->numberOfItems(*collection, 0), 20);
    EXPECT_EQ(overlay->flowSizeForItem({0, 0}, {320, 200}), (pf::Size{300, 100}));
    EXPECT_EQ(overlay->flowSizeForItem({0, 7}, {320, 200}), (pf::Size{300, 30}));
    auto first = overlay->cellForItem(*collection, {0, 0});
    EXPECT_TRUE(std::dynamic_pointer_cast<BlockCell>(first));
    auto plain = overlay->cellForItem(*collection, {0, 3});
    EXPECT_FALSE(std::dynamic_pointer_cast<BlockCell>(plain));
    EXPECT_EQ(plain->backgroundColor(), QXWebOverView::highlightColour().withAlpha(0.1));
    // The rows go on past the bottom: nothing scrolls, they are just not seen.
    collection->layout().prepare(*collection);
    EXPECT_GT(collection->layout().contentSize().height, 200);
}

TEST_F(QXWebOverViewTest, TheBackgroundComesFromTheProviderOnlyWhenAsked) {
    auto overlay = QXWebOverView::create(pf::makeRect(0, 0, 320, 200));
    const auto web = overlay->backgroundColor();
    overlay->customBgColor = [] { return std::optional(pf::graphics::Color::rgb(0, 0, 1)); };
    EXPECT_EQ(overlay->backgroundColor(), web);
    overlay->updateBackground();
    EXPECT_EQ(overlay->backgroundColor(), pf::graphics::Color::rgb(0, 0, 1));
    overlay->customBgColor = [] { return std::optional<pf::graphics::Color>(); };
    overlay->updateBackground();
    EXPECT_EQ(overlay->backgroundColor(), web);
    EXPECT_EQ(overlay->collectionView()->backgroundColor(), pf::graphics::Color::clear());
}

TEST_F(QXWebOverViewTest, TheSkeletonBarsGrowInLoops) {
    BlockCell cell("BlockCell", {300, 100});
    const auto& bars = cell.bars();
    ASSERT_EQ(bars.size(), 5u);
    EXPECT_EQ(bars[0].frame, pf::makeRect(0, 10, 20, 20));
    EXPECT_EQ(bars[1].frame, pf::makeRect(150, 10, 150, 90));
    EXPECT_EQ(bars[2].frame, pf::makeRect(30, 10, 110, 20));
    EXPECT_EQ(bars[3].frame, pf::makeRect(0, 40, 140, 25));
    EXPECT_EQ(bars[4].frame, pf::makeRect(0, 75, 140, 25));
    EXPECT_EQ(bars[0].view->layer().cornerRadius, 10);
    EXPECT_DOUBLE_EQ(BlockCell::barWidthAt(bars[2], 0.5), 55);
    EXPECT_DOUBLE_EQ(BlockCell::barWidthAt(bars[2], 1.5), 55);
    EXPECT_DOUBLE_EQ(BlockCell::barWidthAt(bars[3], 1), 35);
    EXPECT_DOUBLE_EQ(BlockCell::barWidthAt(bars[4], 6), 105);
    EXPECT_DOUBLE_EQ(BlockCell::barWidthAt(bars[1], 3), 150);
}

TEST_F(QXWebOverViewTest, OnScreenTheBarsMoveWithTheClock) {
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 320, 400));
    auto root = std::make_shared<pf::ui::ViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto cell = std::make_shared<BlockCell>("BlockCell", pf::Size{300, 100});
    root->view()->addSubview(cell);
    const auto& title = cell->bars()[2];
    EXPECT_EQ(title.view->superview(), cell);
    pf::ui::test::advanceFrames(0.5);
    EXPECT_NEAR(title.view->frame().size.width, 55, 2);
    cell->removeFromSuperview();
    const double stopped = title.view->frame().size.width;
    pf::ui::test::advanceFrames(0.25);
    EXPECT_EQ(title.view->frame().size.width, stopped);
}

class QXWebOverViewOnScreen : public ::testing::Test {
protected:
    void SetUp() override { pf::ui::test::startGtk(); }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }
};

TEST_F(QXWebOverViewOnScreen, TheLoadingOverlayDrawsItsPaleRows) {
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
