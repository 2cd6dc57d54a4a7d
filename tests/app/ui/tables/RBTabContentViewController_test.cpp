// ctest-labels: unit
#include "app/ui/tables/RBTabContentViewController.h"

#include <gtest/gtest.h>

#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

using namespace lunvex::ui;

namespace {
class RBTabContentTest : public ::testing::Test {
protected:
    void SetUp() override { pf::ui::test::startHeadless(); }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }
};
}  // namespace

TEST_F(RBTabContentTest, TheBadgeFollowsTheCount) {
    auto screen = std::make_shared<RBTabContentViewController>();
    auto tabs = std::make_shared<pf::ui::TabBarController>();
    tabs->setViewControllers({screen});
    screen->updateBadgeValue(3);
    EXPECT_EQ(tabs->tabBarItem(0).badgeValue, "3");
    screen->updateBadgeValue(static_cast<unsigned long>(-2L));  // a negative count
    EXPECT_EQ(tabs->tabBarItem(0).badgeValue, "3");
    screen->updateBadgeValue(0);
    EXPECT_EQ(tabs->tabBarItem(0).badgeValue, "");
}

TEST_F(RBTabContentTest, ATabScreenAnswersItsTabBarsNavigation) {
    auto screen = std::make_shared<RBTabCollectionViewController>();
    auto tabs = std::make_shared<pf::ui::TabBarController>();
    tabs->setViewControllers({screen});
    tabs->tabBarItem(0).title = "Home";
    auto nav = std::make_shared<pf::ui::NavigationController>(tabs);
    auto window = pf::ui::Window::create();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    pf::ui::test::finishTransitions();

    EXPECT_EQ(screen->tabNavigationController(), nav.get());
    EXPECT_EQ(screen->tabNavigationItem(), &tabs->navigationItem());
    EXPECT_EQ(screen->title(), "Home");
    ASSERT_TRUE(screen->collectionView());
    EXPECT_EQ(screen->collectionView()->contentInsetAdjustmentBehavior, pf::ui::ContentInsetAdjustmentBehavior::Never);
    RBSearchController search(std::make_shared<RBSearchResultsController>(0), 0);
    EXPECT_EQ(screen->RB_searchControllerParent(search), tabs.get());

    // A title set on the screen reaches its tab in the same step.
    screen->setTitle("Start");
    EXPECT_EQ(tabs->tabBarItem(0).title, "Start");
    EXPECT_TRUE(screen->enableEmptyData());
    EXPECT_FALSE(screen->nextPageBackBarButtonItemTitle());
}

TEST_F(RBTabContentTest, OutsideATabBarThereIsNoTabNavigation) {
    auto screen = std::make_shared<RBTabNormalContentTableViewController>();
    screen->loadViewIfNeeded();
    EXPECT_EQ(screen->tabNavigationController(), nullptr);
    EXPECT_EQ(screen->tabNavigationItem(), nullptr);
    RBSearchController search(std::make_shared<RBSearchResultsController>(0), 0);
    EXPECT_EQ(screen->RB_searchControllerParent(search), screen.get());
    EXPECT_EQ(screen->tableView()->contentInsetAdjustmentBehavior, pf::ui::ContentInsetAdjustmentBehavior::Never);
    auto results = screen->setInstallSearchResultController(1);
    EXPECT_EQ(results->position(), 1);
    EXPECT_FALSE(screen->willSelecte());
    screen->setWillSelecte(true);
    EXPECT_TRUE(screen->willSelecte());
}

TEST_F(RBTabContentTest, TheTableControllerVariantsKeepTheirOwnTable) {
    auto screen = std::make_shared<RBTabSearchContentTableViewController>();
    screen->loadViewIfNeeded();
    EXPECT_EQ(screen->largeTitle.navLargeTitleMode, 1);
    EXPECT_EQ(screen->defaultSearchBarPostion(), 1);
    EXPECT_TRUE(screen->autoSupportSearchController());
    auto table = screen->tableView();
    EXPECT_EQ(std::static_pointer_cast<pf::ui::View>(table), screen->view());
    EXPECT_EQ(table->contentInsetAdjustmentBehavior, pf::ui::ContentInsetAdjustmentBehavior::Automatic);
}

TEST_F(RBTabContentTest, ADragOnTheSearchResultsHidesTheKeyboard) {
    auto screen = std::make_shared<RBTabSearchContentTableViewController>();
    auto tabs = std::make_shared<pf::ui::TabBarController>();
    tabs->setViewControllers({screen});
    auto nav = std::make_shared<pf::ui::NavigationController>(tabs);
    auto window = pf::ui::Window::create();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    pf::ui::test::finishTransitions();

    auto search = screen->searchVcl();
    ASSERT_TRUE(search);
    EXPECT_EQ(search->presentationContext.lock(), tabs) << "the search shows over the whole tab bar controller";
    auto results = search->searchResultsVcl();
    ASSERT_TRUE(results);
    auto bar = search->searchBar();
    screen->view()->addSubview(bar);
    search->canActiveBlock = nullptr;
    search->setActive(true);
    ASSERT_TRUE(search->isActive());
    search->startUse();

    // No text yet: the keyboard stays.
    ASSERT_TRUE(bar->becomeFirstResponder());
    results->tableView()->beginDragging();
    EXPECT_TRUE(bar->isFirstResponder());
    results->tableView()->endDragging({0, 0});

    bar->setText("news");
    screen->scrollViewWillBeginDragging(*screen->tableView());
    EXPECT_TRUE(bar->isFirstResponder()) << "the screen's own list leaves it";
    results->tableView()->beginDragging();
    EXPECT_FALSE(bar->isFirstResponder());
    results->tableView()->endDragging({0, 0});
    search->setActive(false);
}

TEST_F(RBTabContentTest, HeaderSearchResultsLayNothingUnderTheBars) {
    RBTabContentResultsController header(1), navigation(0);
    header.fixAdjustsScrollViewInsets();
    navigation.fixAdjustsScrollViewInsets();
    EXPECT_EQ(header.edgesForExtendedLayout, RBTabContentResultsController::kRectEdgeNone);
    EXPECT_EQ(navigation.edgesForExtendedLayout, RBTabContentResultsController::kRectEdgeAll);
    EXPECT_EQ(header.className(), "RBTabContentResultsController");
}
