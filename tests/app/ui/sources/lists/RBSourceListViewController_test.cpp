// ctest-labels: unit
#include "app/ui/sources/lists/RBSourceListViewController.h"

#include <gtest/gtest.h>

#include "app/sources/manager/RBRSSheaderItem.h"
#include "tests/app/ui/sources/cells/SourceCellsTestSupport.h"
#include "tests/app/ui/sources/lists/FeedsListTestSupport.h"

namespace lunvex::ui {

using namespace feeds_list_test;
using lunvex::test::waitFor;

namespace feeds_list_controller_test {

const std::vector<std::string> kTitles{"中国", "北京", "42 news", "😀 smiles", "apple", "Quartz", "Zebra"};

// Records where the rows lead instead of routing.
struct RoutingList : RBSourceListViewController {
    std::vector<std::string> routes;
    static std::shared_ptr<RoutingList> make() {
        return std::shared_ptr<RoutingList>(new RoutingList(Environment{}));
    }
    void gotoAddController() override { routes.push_back("add"); }
    void gotoAddInterestClipNavController() override { routes.push_back("folder"); }
    void gotoAccountListController() override { routes.push_back("accounts"); }
    void openSourceSettings(const RBRssPtr& s) override { routes.push_back("settings:" + s->title()); }
    void openArticleList(const RBRssPtr& s) override { routes.push_back("articles:" + s->title()); }
    using RBSourceListViewController::RBSourceListViewController;
};

}  // namespace feeds_list_controller_test

using namespace feeds_list_controller_test;

TEST(RBSourceListGrouping, HeadersThenLettersThenHashWithChineseUnderTheirPinyin) {
    FeedsList f("feeds-grouping", kTitles);
    EXPECT_EQ(f.list->rightLetters(),
              (std::vector<std::string>{kUITableViewIndexSearch, "A", "B", "Q", "Z", "#"}));
    EXPECT_EQ(f.titlesUnder("Z"), (std::vector<std::string>{"Zebra", "中国"}));
    EXPECT_EQ(f.titlesUnder("B"), (std::vector<std::string>{"北京"}));
    EXPECT_EQ(f.titlesUnder("#"), (std::vector<std::string>{"42 news", "😀 smiles"}));
    EXPECT_EQ(f.titlesUnder(kUITableViewIndexSearch).size(), 3u);
    EXPECT_EQ(f.list->itemTotoal(), 7);
    EXPECT_EQ(f.list->footerText(), "7个订阅源");
    EXPECT_TRUE(f.list->fistSectionNotShow());
    EXPECT_EQ(f.list->sectionForIndexTitle("Q"), 3);
    EXPECT_FALSE(f.list->shouldShowPlaceholder()) << "the header rows are always there";
}

TEST(RBSourceListDeletion, TheOnlyFeedOfALetterGoesWithItsSectionIndexLetterAndOneOfTheCount) {
    FeedsList f("feeds-delete", kTitles);
    auto quartz = f.rowTitled("Quartz");
    ASSERT_TRUE(quartz);
    const auto at = *f.list->indexPathOf(quartz);
    bool reported = true;
    bool finished = false;
    f.list->swipeDelete(at, [&](bool done) { reported = done, finished = true; });
    ASSERT_EQ(f.peer->questions, std::vector<std::string>{"Are you sure you want to delete it?"});
    f.peer->answer(true);
    ASSERT_EQ(f.peer->questions.size(), 2u);
    EXPECT_EQ(f.peer->questions[1], "Delete and unsubscribe from this feed?");

    // The list is rebuilt between the questions (a feed added elsewhere moves the rows).
    auto before = f.list->firstLetter();
    auto record = std::make_shared<BTDBItem>();
    record->gid = f.fx.news->userGroup()->gid;
    record->cateid = f.fx.news->userCategory()->cateid;
    record->conf = 1;
    record->url = "https://feeds.example/mango.xml";
    record->title = "Mango";
    ASSERT_TRUE(f.fx.mg->private_addItem(record, RBSourceItem::make(record), true, 4));
    ASSERT_TRUE(waitFor([&] { return f.list->firstLetter() != before && f.rowTitled("Mango"); }, 20));
    EXPECT_EQ(f.list->indexPathOf(quartz)->section, 4) << "the rebuild moved the row";
    const long count = *f.list->itemTotoal();

    f.peer->answer(true);
    ASSERT_TRUE(waitFor([&] { return finished && f.list->swipeOption() == 0; }, 20));
    EXPECT_FALSE(reported) << "the swipe is told no: the screen removes the row itself";
    EXPECT_EQ(f.peer->log, std::vector<std::string>{"section 4"});
    EXPECT_EQ(f.list->rightLetters(), (std::vector<std::string>{kUITableViewIndexSearch, "A", "B", "M", "Z", "#"}));
    EXPECT_EQ(f.list->itemTotoal(), count - 1);
    EXPECT_EQ(f.rowTitled("Quartz"), nullptr);
    for (const auto& s : f.fx.mg->sourceItemList()) EXPECT_NE(s->title(), "Quartz");
}

TEST(RBSourceListDeletion, ARowLeavesItsSectionAndCancellingEitherQuestionKeepsTheFeed) {
    FeedsList f("feeds-delete-row", kTitles);
    for (bool cancelFirst : {true, false}) {
        SCOPED_TRACE(cancelFirst ? "sheet cancelled" : "message cancelled");
        f.peer->questions.clear();
        std::optional<bool> result;
        f.list->swipeDelete(*f.list->indexPathOf(f.rowTitled("Zebra")), [&](bool d) { result = d; });
        if (!cancelFirst) f.peer->answer(true);
        f.peer->answer(false);
        ASSERT_TRUE(result);
        EXPECT_FALSE(*result);
        EXPECT_NE(f.rowTitled("Zebra"), nullptr);
    }
    bool finished = false;
    f.list->swipeDelete(*f.list->indexPathOf(f.rowTitled("Zebra")), [&](bool) { finished = true; });
    f.peer->answer(true);
    f.peer->answer(true);
    ASSERT_TRUE(waitFor([&] { return finished && f.list->swipeOption() == 0; }, 20));
    EXPECT_EQ(f.peer->log, std::vector<std::string>{"row 4,0"});
    EXPECT_EQ(f.titlesUnder("Z"), std::vector<std::string>{"中国"});
    EXPECT_EQ(f.list->itemTotoal(), 6);
    // Header rows offer no deletion.
    f.peer->questions.clear();
    f.list->swipeDelete({0, 0}, nullptr);
    EXPECT_TRUE(f.peer->questions.empty());
}

TEST(RBSourceListNotifications, DeletionsElsewhereRebuildButNotThoseOfFolders) {
    FeedsList f("feeds-notifications", kTitles);
    const int reloads = f.peer->reloads;
    auto apple = std::dynamic_pointer_cast<RBRssProtocol>(f.rowTitled("apple"));
    ASSERT_TRUE(apple);
    // Folder deletions are ignored where they are heard (on the posting thread).
    f.fx.center.post(kRSMUserSourceDelNotification, RBSourceAggregateItem::make());
    lunvex::test::drainMain();
    EXPECT_EQ(f.peer->reloads, reloads);
    ASSERT_TRUE(f.fx.mg->deleteSourceItem(apple));
    ASSERT_TRUE(waitFor([&] { return f.rowTitled("apple") == nullptr; }, 20));
    EXPECT_GT(f.peer->reloads, reloads);
    EXPECT_EQ(f.list->itemTotoal(), 6);
}

TEST(RBSourceListRows, HeaderRowsRouteByIdAndSourcesOpenSettingsOrArticles) {
    auto routing = RoutingList::make();
    FeedsList f("feeds-routes", {"apple"});
    // The routing list reads the same manager through its own grouping.
    auto headers = RBRSSheaderItem::RSSSourceHeaderItems();
    std::vector<RBFirstLetter::Row> rows;
    for (const auto& s : f.fx.mg->sourceItemList()) rows.push_back(s);
    routing->updateFirstLetterObject(
        std::make_shared<RBFirstLetter>(rows, std::vector<RBFirstLetter::Row>(headers.begin(), headers.end())));
    for (long r = 0; r < 3; ++r) routing->didSelectRow({0, r});
    routing->didSelectRow({1, 0});
    routing->tapBadge({1, 0});
    routing->tapBadge({0, 0});
    EXPECT_EQ(routing->routes,
              (std::vector<std::string>{"add", "folder", "accounts", "settings:apple", "articles:apple"}));
    EXPECT_FALSE(routing->canAddToSession({0, 0}));
    EXPECT_TRUE(routing->canAddToSession({1, 0}));
}

TEST(RBSourceListSearch, MatchesInListOrderAndAnEmptiedQueryClearsTheResults) {
    FeedsList f("feeds-search", kTitles);
    int changes = 0;
    f.list->searchResultsChanged = [&] { ++changes; };
    f.list->updateSearchText("  e  ");
    EXPECT_EQ(f.list->key(), "e");
    ASSERT_TRUE(waitFor([&] { return changes == 1; }, 20));
    std::vector<std::string> found;
    for (const auto& r : f.list->searchResultDataSource()) found.push_back(r->title());
    // Header rows never match; every feed address holds an "e".
    EXPECT_EQ(found.size(), 7u);
    f.list->updateSearchText("e ");
    EXPECT_EQ(changes, 1) << "the same query starts nothing";
    f.list->updateSearchText("");
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(f.list->searchResultDataSource().empty());
}

}  // namespace lunvex::ui
