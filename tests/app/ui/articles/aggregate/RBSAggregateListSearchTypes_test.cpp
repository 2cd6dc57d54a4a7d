// ctest-labels: unit
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "../list/ArticleListTestSupport.h"
#include "app/settings/Settings.h"
#include "app/ui/articles/aggregate/RBSAggregateListController.h"
#include "app/ui/articles/model/RBLMSection.h"

namespace lunvex::ui {

using namespace article_list_test;
using namespace lunvex::source_manager_test;

namespace aggregate_search_types_test {

// Three feeds of 25 articles ("Article 0.0" .. "Article 0.24") in the news
// database; a folder holds the first two, a filter set none (so it lists
// the whole database).
struct SearchList : RBArticleListTable {
    Fixture fx;
    std::vector<RBSourceItemPtr> feeds;
    RBSourceAggregateItemPtr aggregate;
    RBSAggregateListControllerPtr list = RBSAggregateListController::make();
    int reloads = 0;

    SearchList(const std::string& name, bool filterSet) : fx(freshHome(name)) {
        Settings::set()->setListReverseOrder(true);
        Settings::set()->setAutoSizeToFitTableList(false);
        Settings::set()->setListLastSessionLocation(false);
        std::vector<std::int64_t> rids;
        for (int i = 0; i < 3; ++i) {
            rids.push_back(addFeed(fx.news, "https://agg.example/feed" + std::to_string(i)));
            addArticles(fx.news, rids.back(), 25, 25);
        }
        fx.mg->loadDataFromDB(true, false);
        for (auto rid : rids) feeds.push_back(fx.mg->getSourceItemFromRSSRId(rid));
        aggregate = filterSet ? fx.mg->createNullFilterSourceAggregateName("Filters")
                              : fx.mg->createNullSourceAggregateName("Folder");
        // Members through the manager: the aggregate's stored record lists them for its queries.
        if (!filterSet) fx.mg->addSourceItems({feeds[0], feeds[1]}, aggregate, nullptr);
        list->setTable(this);
        list->viewDidLoad();
        list->searchModelsTotal = [this](std::int64_t n) { totals.push_back(n); };
        list->setSource(aggregate);
        EXPECT_TRUE(test::waitFor([&] { return reloads > 0 && !list->isloadingOption(); }, 20));
    }
    ~SearchList() override { list->setTable(nullptr); }

    void reloadRows() override { ++reloads; }
    void applyChanges(const RBListChanges&) override {}
    std::vector<RBIndexPath> visibleRows() const override { return {}; }
    void scrollRowToTop(RBIndexPath) override {}
    void refreshControlsChanged() override { ++refreshes; }

    std::vector<std::int64_t> totals;
    int refreshes = 0;
};

std::set<std::int64_t> nidsOf(const std::vector<pf::ObjectPtr>& results) {
    std::set<std::int64_t> out;
    for (const auto& o : results)
        if (auto m = std::dynamic_pointer_cast<QXEModel>(o)) out.insert(articleNid(*m).value_or(-1));
    return out;
}

}  // namespace aggregate_search_types_test

using namespace aggregate_search_types_test;

// What each search type finds in a folder and in a filter set without members.
TEST(RBSAggregateListSearchTypes, EachTypeQueriesWhatItsModeGives) {
    struct Case {
        const char* name;
        bool filterSet;
        std::int64_t type;
        const char* text;
        std::size_t feeds;     // member feeds found
        std::size_t articles;  // articles found
    };
    const Case cases[] = {
        {"folder feeds by name", false, 0, "feed1", 1, 0},
        {"folder feeds ignore case", false, 0, "AGG.Example", 2, 0},
        {"folder feeds: not a member", false, 0, "feed2", 0, 0},
        {"folder feeds: article text is not a name", false, 0, "Article", 0, 0},
        {"folder articles of the members only", false, 1, "Article 0.2", 0, 12},
        {"folder articles: none match", false, 1, "nothing like it", 0, 0},
        {"filter set articles of the whole database", true, 1, "Article 0.2", 0, 18},
        {"filter set: feeds scope searches articles", true, 0, "Article 0.2", 0, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SearchList s(std::string("agg-search-types-") + (c.filterSet ? "f" : "d") + std::to_string(c.type), c.filterSet);
        ASSERT_EQ(s.list->globalFilterModel(), c.filterSet);
        s.list->searchTypeChange(c.type);
        const int before = s.refreshes;
        s.list->updateSearchText(c.text);
        // The answer comes back through the table, empty or not.
        ASSERT_TRUE(test::waitFor([&] { return s.refreshes > before; }, 20));
        std::size_t feeds = 0, articles = 0;
        for (const auto& o : s.list->searchResults()) {
            if (std::dynamic_pointer_cast<QXEModel>(o)) ++articles;
            else if (std::dynamic_pointer_cast<RBSourceItem>(o)) ++feeds;
        }
        EXPECT_EQ(feeds, c.feeds);
        EXPECT_EQ(articles, c.articles);
        // Only an article search reports its count and may have a next page.
        const bool articleSearch = c.filterSet || c.type == 1;
        EXPECT_EQ(s.totals.size(), articleSearch ? 1u : 0u);
        if (articleSearch && !s.totals.empty()) {
            EXPECT_EQ(s.totals[0], static_cast<std::int64_t>(c.articles));
        }
        EXPECT_FALSE(s.list->searchFooter().installed) << "no results beyond the first page";
    }
}

// A next page asked for a search that was started again since is dropped,
// though its keyword and type are the current ones.
TEST(RBSAggregateListSearchTypes, AStaleNextPageIsDroppedByItsSearch) {
    SearchList s("agg-search-stale", true);
    s.list->searchTypeChange(1);
    s.list->updateSearchText("Article");
    ASSERT_TRUE(test::waitFor([&] { return s.list->searchResults().size() == 30; }, 20));
    ASSERT_EQ(s.list->searchNextMoreCount(), 45);

    // Hold the news database so the next page's query waits behind the new search.
    std::atomic<bool> holding{false}, release{false};
    std::thread holder([&] {
        auto hold = [&](pf::sql::Database&) {
            holding = true;
            while (!release) std::this_thread::yield();
        };
        // The list's pages are read through the read queue when there is one.
        auto reader = s.fx.news->dataReadDB();
        auto writer = s.fx.news->dataDB();
        if (reader && reader != writer) reader->inDatabase([&](pf::sql::Database&) { writer->inDatabase(hold); });
        else writer->inDatabase(hold);
    });
    while (!holding) std::this_thread::yield();
    bool done = false;
    long added = -1;
    s.list->asyn_loadSearchPreOrNext(false, [&](bool, long n, bool, const QXEModelPtr&) { done = true, added = n; });
    s.list->updateSearchText("");
    s.list->updateSearchText("Article");
    release = true;
    holder.join();

    ASSERT_TRUE(test::waitFor([&] { return done && s.list->searchResults().size() == 30; }, 20));
    test::waitFor([] { return false; }, 0.3);
    EXPECT_EQ(added, 0) << "the page of the earlier search was appended";
    EXPECT_EQ(s.list->searchResults().size(), 30u);
    EXPECT_EQ(nidsOf(s.list->searchResults()).size(), 30u);
    // The new search pages on from its own last result.
    done = false;
    s.list->asyn_loadSearchPreOrNext(false, [&](bool, long n, bool, const QXEModelPtr&) { done = true, added = n; });
    ASSERT_TRUE(test::waitFor([&] { return done; }, 20));
    EXPECT_EQ(added, 10);
    EXPECT_EQ(nidsOf(s.list->searchResults()).size(), 40u);
}

}  // namespace lunvex::ui
