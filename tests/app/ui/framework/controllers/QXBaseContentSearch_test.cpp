// ctest-labels: unit
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/ui/framework/controllers/QXBaseContentViewController.h"
#include "app/ui/framework/controllers/QXBaseNavViewController.h"
#include "ui/Application.h"
#include "ui/TableView.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace content_search_test_detail {

class SearchScreen : public lunvex::ui::QXBaseContentTableViewController {
public:
    long position = 1;
    std::shared_ptr<pf::ui::TableView> table = std::make_shared<pf::ui::TableView>(pf::Rect{{0, 0}, {320, 400}});
    bool autoSupportSearchController() const override { return true; }
    long defaultSearchBarPostion() const override { return position; }
    std::shared_ptr<pf::ui::TableView> searchInTableView() const override { return table; }
    bool autoActiveSearchController() const override { return true; }
    float activeSearchControllerDelay() const override { return 0.01f; }
};

// A screen that brings its own results controller and records the set-up hooks.
class HookedSearchScreen : public SearchScreen {
public:
    class Results : public lunvex::ui::RBSearchResultsController {
    public:
        using RBSearchResultsController::RBSearchResultsController;
    };
    std::shared_ptr<lunvex::ui::RBSearchResultsController> setInstallSearchResultController(long p) override {
        steps.push_back("results " + std::to_string(p));
        return std::make_shared<Results>(p);
    }
    void initConfig_SearchResult(lunvex::ui::RBSearchResultsController& results) override {
        steps.push_back(dynamic_cast<Results*>(&results) ? "initConfig_SearchResult own" : "initConfig_SearchResult");
    }
    void initConfig_SearchController(lunvex::ui::RBSearchController&) override {
        steps.push_back("initConfig_SearchController");
    }
    void layerConfig_SearchController(lunvex::ui::RBSearchController&) override { steps.push_back("layer"); }
    std::vector<std::string> steps;
};

}  // namespace content_search_test_detail
}  // namespace

class QXBaseContentSearch : public ::testing::Test {
protected:
    void SetUp() override {
        pf::ui::test::startHeadless();
        screen = std::make_shared<content_search_test_detail::SearchScreen>();
        nav = std::make_shared<lunvex::ui::QXBaseNavViewController>(screen);
        window = pf::ui::Window::create();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }
    void coverAndUncover() {
        nav->pushViewController(std::make_shared<lunvex::ui::BaseViewController>(), false);
        pf::ui::test::finishTransitions();
        nav->popViewControllerAnimated(false);
        pf::ui::test::finishTransitions();
    }
    std::shared_ptr<content_search_test_detail::SearchScreen> screen;
    std::shared_ptr<lunvex::ui::QXBaseNavViewController> nav;
    std::shared_ptr<pf::ui::Window> window;
};

TEST_F(QXBaseContentSearch, AutoActivationOnlyOnTheFirstAppearance) {
    auto search = screen->searchVcl();
    ASSERT_TRUE(search);
    ASSERT_TRUE(screen->table->tableHeaderView());
    EXPECT_EQ(screen->table->tableHeaderView()->tag(), 2448);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return search->isActive(); }));
    EXPECT_EQ(search->activeCount(), 1u);
    EXPECT_TRUE(search->isDisableFocus());
    search->setActive(false);
    coverAndUncover();
    // Past the activation delay it must not come back.
    bool again = lunvex::test::waitFor([&] { return search->isActive(); }, 0.3);
    EXPECT_FALSE(again);
    EXPECT_EQ(search->activeCount(), 1u);
}

TEST_F(QXBaseContentSearch, AGateAnsweringNoLeavesItInactiveAndTheCountUnchanged) {
    auto search = screen->searchVcl();
    ASSERT_TRUE(search);
    search->canActiveBlock = [](lunvex::ui::RBSearchController&) { return false; };
    search->setActive(true);
    EXPECT_FALSE(search->isActive());
    EXPECT_EQ(search->activeCount(), 0u);
    // searchText still sets the text after a refusal.
    search->searchText("abc");
    EXPECT_FALSE(search->isActive());
    EXPECT_EQ(search->searchBar()->text(), "abc");
    search->canActiveBlock = nullptr;
    search->setActive(true);
    EXPECT_EQ(search->activeCount(), 1u);
    EXPECT_EQ(search->searchBarState(), lunvex::ui::RBSearchBarState::Presented);
    EXPECT_EQ(search->showBeforeContextNavState(), 1);
    search->setActive(false);
    EXPECT_EQ(search->searchBarState(), lunvex::ui::RBSearchBarState::Dismissed);
}

TEST_F(QXBaseContentSearch, ClearingAtTheTableHeaderDropsItAndTheNextAppearanceInstallsANewOne) {
    auto first = screen->searchVcl();
    ASSERT_TRUE(first);
    screen->clearSearchController();
    EXPECT_EQ(screen->searchVcl(), nullptr);
    EXPECT_EQ(screen->table->tableHeaderView(), nullptr);
    coverAndUncover();
    ASSERT_TRUE(screen->searchVcl());
    EXPECT_NE(screen->searchVcl(), first);
    ASSERT_TRUE(screen->table->tableHeaderView());
    EXPECT_EQ(screen->table->tableHeaderView()->tag(), 2448);
}

TEST_F(QXBaseContentSearch, AScreensOwnResultsControllerIsSetUpBeforeTheSearchController) {
    auto hooked = std::make_shared<content_search_test_detail::HookedSearchScreen>();
    nav->pushViewController(hooked, false);
    pf::ui::test::finishTransitions();
    auto search = hooked->searchVcl();
    ASSERT_TRUE(search);
    EXPECT_EQ(hooked->steps,
              (std::vector<std::string>{"results 1", "initConfig_SearchResult own", "initConfig_SearchController"}));
    EXPECT_EQ(search->searchResultsVcl()->searchController.lock(), search);
    EXPECT_EQ(search->presentationContext.lock(), hooked) << "by default the screen itself";
    EXPECT_FALSE(search->searchBar()->placeholder().empty());
    EXPECT_EQ(search->searchBar()->placeholder(), hooked->searchBarPlaceHolderString());
    EXPECT_EQ(search->searchResultsVcl()->appearanceCount(), 1) << "the results hear the screen appear";
    EXPECT_TRUE(hooked->isSearchResultTableView(search->searchResultsVcl()->tableView().get()));
    EXPECT_FALSE(hooked->isSearchResultTableView(hooked->table.get()));
    hooked->pv_search_viewWillLayoutSubviews();
    EXPECT_EQ(hooked->steps.back(), "layer");
}

TEST(QXBaseContentSearchSamples, SampleResultsAreTheTrimmedTextNumbered) {
    using lunvex::ui::QXBaseContentViewController;
    auto results = QXBaseContentViewController::TEST_SearchTextResult("  a \n");
    ASSERT_EQ(results.size(), 100u);
    EXPECT_EQ(results.front(), "a_0");
    EXPECT_EQ(results.back(), "a_99");
    EXPECT_TRUE(QXBaseContentViewController::TEST_SearchTextResult(" \t\r\n ").empty());
    EXPECT_TRUE(QXBaseContentViewController::TEST_SearchTextResult("").empty());
}
