// ctest-labels: gui
#include <gtest/gtest.h>

#include <cstdlib>
#include <gtkmm.h>
#include <gtkmm/init.h>

#include "AggregateScreenTestSupport.h"
#include "app/settings/Settings.h"
#include "app/ui/articles/aggregate/RBSAggregateListScreen.h"
#include "app/ui/sources/cells/RBSSCell.h"
#include "ui/test/UITest.h"

namespace lunvex::ui {

using namespace aggregate_screen_test_support;

namespace aggregate_screen_search_test {

long tableRows(pf::ui::TableView& table) {
    long rows = 0;
    for (long s = 0; s < table.numberOfSections(); ++s) rows += table.numberOfRows(s);
    return rows;
}

}  // namespace aggregate_screen_search_test

using namespace aggregate_screen_search_test;

TEST(RBSAggregateListScreenShown, TypingInTheSearchBarShowsWhatTheScopeFindsAndOpensAFoundArticle) {
    Fixture fx(freshHome("aggregate-search-screen"));
    prepareScreen();
    std::vector<std::int64_t> rids;
    auto folder = makeFolder(fx, "Search folder", "https://agg.example/search", 3, 20, rids);
    auto screen = screenOf(folder);
    std::vector<QXEModelPtr> opened;
    screen->rows()->openSearchArticle = [&](const QXEModelPtr& article) { opened.push_back(article); };
    std::vector<RBSourceItemPtr> openedFeeds;
    screen->rows()->openFeed = [&](const RBSourceItemPtr& feed) { openedFeeds.push_back(feed); };
    auto window = std::make_unique<Gtk::Window>();
    window->set_default_size(480, 640);
    window->set_child(screen->widget());
    window->present();
    ASSERT_TRUE(test::waitFor([&] { return screen->isSettled() && !screen->list()->isloadingOption(); }, 20));
    ASSERT_TRUE(pf::ui::test::findWidget(window->gobj(), "searchEntry"));
    ASSERT_TRUE(screen->searchBar() && screen->searchEntry() && screen->scopeButton(0) && screen->scopeButton(1));
    EXPECT_EQ(std::string(screen->scopeButton(0)->get_label()), screen->list()->searchTypeList()[0]);
    EXPECT_FALSE(screen->searchShown());

    // The "Feeds" scope: the members by name; choosing one opens its list.
    screen->searchBar()->set_search_mode(true);
    screen->searchEntry()->set_text("search1");
    auto search = screen->searchTableView();
    ASSERT_TRUE(search);
    ASSERT_TRUE(test::waitFor([&] { return screen->searchShown() && tableRows(*search) == 1; }, 20));
    auto feedCell = std::dynamic_pointer_cast<RBSSCell>(search->cellForRow(RBIndexPath::make(0, 0)));
    ASSERT_TRUE(feedCell) << "a found member shows as a source row";
    EXPECT_EQ(feedCell->getAdpter()->title(), "https://agg.example/search1");
    screen->rows()->openRow(true, RBIndexPath::make(0, 0));
    ASSERT_EQ(openedFeeds.size(), 1u);
    EXPECT_EQ(openedFeeds[0]->title(), "https://agg.example/search1");
    // The search ends behind the member's list.
    ASSERT_TRUE(test::waitFor([&] { return !screen->searchBar()->get_search_mode() && !screen->searchShown(); }, 20));
    EXPECT_TRUE(screen->list()->searchResults().empty());
    screen->searchBar()->set_search_mode(true);

    // The "Article" scope empties the search; typed again it finds articles.
    screen->scopeButton(1)->set_active(true);
    EXPECT_EQ(screen->list()->searchType(), 1);
    EXPECT_EQ(std::string(screen->searchEntry()->get_text()), "");
    EXPECT_FALSE(screen->searchShown());
    EXPECT_TRUE(screen->list()->searchResults().empty());
    // "Article 0.1" and "0.10" to "0.19" of each member: 33, the first 30 shown.
    screen->searchEntry()->set_text("Article 0.1");
    ASSERT_TRUE(test::waitFor(
        [&] {
            return screen->searchShown() && tableRows(*search) == 30 &&
                   static_cast<long>(screen->list()->searchResults().size()) == 30;
        },
        20));
    EXPECT_EQ(screen->list()->searchNextMoreCount(), 3);
    for (long r = 0; r < 30; ++r) {
        auto article = screen->rows()->entryAt(true, RBIndexPath::make(r, 0));
        ASSERT_TRUE(article);
        EXPECT_NE(article->showTitle().value_or("").find("Article 0.1"), std::string::npos);
    }
    // The count of what was found shows.
    ASSERT_FALSE(screen->shownMessages().empty());
    EXPECT_NE(screen->shownMessages().back().find("33"), std::string::npos);

    // The results are drawn in the rows' place.
    const std::string png = std::getenv("LUNVEX_SNAPSHOT_DIR")
                                ? std::string(std::getenv("LUNVEX_SNAPSHOT_DIR")) + "/aggregate-search.png"
                                : std::string();
    auto* resultsHost = static_cast<GtkWidget*>(pf::ui::test::findWidget(window->gobj(), "searchResults"));
    ASSERT_TRUE(resultsHost);
    pf::ui::test::Pixels pixels;
    ASSERT_TRUE(test::waitFor(
        [&] {
            pixels = pf::ui::test::snapshotWidget(resultsHost, png);
            return !pixels.isEmpty() && pixels.height() > 100 &&
                   pixels.inkCount(pf::Rect{{0, 0}, {static_cast<double>(pixels.width()),
                                                     static_cast<double>(pixels.height())}}) > 500;
        },
        20))
        << "the results are not drawn";

    // Choosing a found article opens that article.
    screen->rows()->openRow(true, RBIndexPath::make(2, 0));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], screen->rows()->entryAt(true, RBIndexPath::make(2, 0)));

    // Closing the bar ends the search and brings the rows back.
    screen->searchBar()->set_search_mode(false);
    ASSERT_TRUE(test::waitFor([&] { return !screen->searchShown(); }, 20));
    EXPECT_TRUE(screen->list()->searchResults().empty());
    EXPECT_FALSE(screen->list()->keyword());
    EXPECT_EQ(tableRows(*search), 0);

    window->unset_child();
    window->destroy();
}

TEST(RBSAggregateListScreenShown, AFilterSetWithoutMembersSearchesArticlesWithoutAScope) {
    Fixture fx(freshHome("aggregate-search-filters"));
    prepareScreen();
    for (int i = 0; i < 2; ++i) addArticles(fx.news, addFeed(fx.news, "https://agg.example/f" + std::to_string(i)), 12, 12);
    fx.mg->loadDataFromDB(true, false);
    auto filters = fx.mg->createNullFilterSourceAggregateName("Search filters");
    auto screen = screenOf(filters);
    auto window = std::make_unique<Gtk::Window>();
    window->set_default_size(480, 640);
    window->set_child(screen->widget());
    window->present();
    ASSERT_TRUE(test::waitFor(
        [&] { return screen->list()->globalFilterModel() && screen->isSettled() && !screen->list()->isloadingOption(); },
        20));
    ASSERT_TRUE(screen->scopeButton(0));
    EXPECT_FALSE(screen->scopeButton(0)->get_parent()->get_visible()) << "no members: no scope to choose";
    EXPECT_EQ(screen->list()->searchType(), 0);

    // "Article 0.1" and "0.10", "0.11" of both feeds.
    screen->searchBar()->set_search_mode(true);
    screen->searchEntry()->set_text("Article 0.1");
    auto search = screen->searchTableView();
    ASSERT_TRUE(test::waitFor([&] { return screen->searchShown() && tableRows(*search) == 6; }, 20));
    for (long r = 0; r < 6; ++r) EXPECT_TRUE(screen->rows()->entryAt(true, RBIndexPath::make(r, 0)));

    window->unset_child();
    window->destroy();
}

}  // namespace lunvex::ui
