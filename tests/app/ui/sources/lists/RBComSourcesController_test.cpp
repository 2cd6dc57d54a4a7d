// ctest-labels: unit
#include "app/ui/sources/lists/RBComSourcesController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/feeds/model/QXEModel.h"
#include "app/sources/manager/RBSourceManager.h"
#include "tests/app/ui/sources/lists/FolderScreenTestSupport.h"

namespace lunvex::ui {

using folder_screen_test::Folder;
using lunvex::test::waitFor;

namespace {
std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}
}  // namespace

TEST(RBComSourcesController, ShowsTheMembersOnceUnderTheFolderTitleOrList) {
    Folder f("com-members");
    ASSERT_TRUE(f.folder);
    EXPECT_EQ(sorted(f.titles()), (std::vector<std::string>{"Alpha", "Beta", "Delta", "Gamma"}));
    EXPECT_EQ(f.screen->navigationTitle(), "Reading");
    EXPECT_EQ(f.screen->rightNavButtonImage(), "theme_nav_bar_more_icon_tint");
    EXPECT_EQ(f.screen->searchTypeList(), (std::vector<std::string>{yw::localized("Feeds"), yw::localized("Article")}));
    f.screen->viewDidLoad();
    EXPECT_EQ(f.titles().size(), 4u) << "filled once";

    Folder untitled("com-untitled", 0, "");
    EXPECT_EQ(untitled.screen->navigationTitle(), yw::localized("列表"));

    // A feed row offers the deletion and the read mark it allows; nothing leads.
    EXPECT_EQ(f.screen->trailingActions(0, false), (std::vector<std::string>{"del", "markRead"}));
    EXPECT_TRUE(f.screen->leadingActions(0, false).empty());
}

TEST(RBComSourcesController, TheFeedSearchTrimsItsTextAndAnswersOnlyTheNewestQuestion) {
    Folder f("com-feed-search");
    f.screen->RB_updateSearchResultsForSearchController("  elt ");
    ASSERT_TRUE(waitFor([&] { return f.screen->searchResults().size() == 1; }, 20));
    EXPECT_EQ(f.resultTitles(), std::vector<std::string>{"Delta"}) << "Outside is no member";
    EXPECT_EQ(f.screen->keyword(), std::optional<std::string>("elt"));
    EXPECT_EQ(f.screen->footerState(), 0) << "the feed scope has no load-more footer";

    // The same text after trimming asks nothing again.
    const int changes = f.peer->resultChanges;
    f.screen->RB_updateSearchResultsForSearchController("elt");
    waitFor([] { return false; }, 0.2);
    EXPECT_EQ(f.peer->resultChanges, changes);

    // An older question's answer never replaces a newer one.
    f.screen->RB_updateSearchResultsForSearchController("a");
    f.screen->RB_updateSearchResultsForSearchController("gam");
    ASSERT_TRUE(waitFor([&] { return f.resultTitles() == std::vector<std::string>{"Gamma"}; }, 20));
    waitFor([] { return false; }, 0.3);
    EXPECT_EQ(f.resultTitles(), std::vector<std::string>{"Gamma"});

    // Spaces only: the search is empty again.
    f.screen->RB_updateSearchResultsForSearchController("   ");
    EXPECT_FALSE(f.screen->keyword());
    EXPECT_TRUE(f.screen->searchResults().empty());

    // A scope change clears the text and the results.
    f.screen->RB_updateSearchResultsForSearchController("beta");
    ASSERT_TRUE(waitFor([&] { return f.screen->searchResults().size() == 1; }, 20));
    f.screen->searchTypeChange(1);
    EXPECT_EQ(f.screen->searchType(), 1);
    EXPECT_FALSE(f.screen->keyword());
    EXPECT_TRUE(f.screen->searchResults().empty());
    EXPECT_EQ(f.peer->log.back(), "text cleared");
}

TEST(RBComSourcesController, AFeedRemovedFromTheSearchResultsLeavesTheMainListTooAndStaysSubscribed) {
    Folder f("com-remove-found");
    std::vector<RBSourceItemPtr> heard;
    f.screen->sourceItemRemoveFromList = [&](const RBSourceItemPtr& feed) { heard.push_back(feed); };
    f.screen->RB_updateSearchResultsForSearchController("beta");
    ASSERT_TRUE(waitFor([&] { return f.screen->searchResults().size() == 1; }, 20));
    const auto beta = f.feeds[1];
    ASSERT_EQ(f.screen->searchResults()[0].source, beta);

    std::optional<bool> outcome;
    f.screen->performAction("del", 0, true, [&](bool ok) { outcome = ok; });
    ASSERT_EQ(f.peer->sheets.size(), 1u);
    EXPECT_EQ(f.peer->sheets[0], (std::vector<std::string>{"从兴趣夹中删除", "删除并且取消订阅"}));
    f.peer->answer(2);
    ASSERT_TRUE(waitFor([&] { return outcome.has_value(); }, 20));
    EXPECT_TRUE(*outcome);
    EXPECT_TRUE(f.screen->searchResults().empty());
    EXPECT_EQ(sorted(f.titles()), (std::vector<std::string>{"Alpha", "Delta", "Gamma"})) << "gone from the main list";
    EXPECT_GE(f.peer->reloads, 1) << "the main table reloads";
    EXPECT_FALSE(f.folder->containsSource(beta));
    EXPECT_TRUE(beta->bsubscribe()) << "only taken out of the folder";
    EXPECT_EQ(heard, std::vector<RBSourceItemPtr>{beta});
    EXPECT_FALSE(f.screen->userDel());
    EXPECT_TRUE(f.peer->fails.empty());

    // Cancel changes nothing.
    outcome.reset();
    f.screen->_removeTableViewIndexPath(0, false, [&](bool ok) { outcome = ok; });
    f.peer->answer(0);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(*outcome);
    EXPECT_EQ(f.titles().size(), 3u);
}

TEST(RBComSourcesController, DeleteAndUnsubscribeTakesTheRowAndTheSubscription) {
    Folder f("com-unsubscribe");
    const auto row = f.screen->rowOf(f.feeds[2]);
    ASSERT_TRUE(row);
    std::optional<bool> outcome;
    f.screen->_removeTableViewIndexPath(*row, false, [&](bool ok) { outcome = ok; });
    f.peer->answer(3);
    ASSERT_TRUE(waitFor([&] { return outcome.has_value(); }, 20));
    EXPECT_TRUE(*outcome);
    EXPECT_FALSE(f.screen->rowOf(f.feeds[2]));
    EXPECT_EQ(f.peer->log, std::vector<std::string>{"delete " + std::to_string(*row)}) << "one row, taken once";
    EXPECT_FALSE(f.feeds[2]->bsubscribe());
    EXPECT_FALSE(f.folder->containsSource(f.feeds[2]));
    // Its own deletion notice arrives while the screen removes it and is not acted on twice.
    waitFor([] { return false; }, 0.2);
    EXPECT_EQ(f.titles().size(), 3u);
    EXPECT_EQ(f.peer->closes, 0);

    // A row that is not a feed reports no.
    outcome.reset();
    f.screen->private_removeTableViewAndDeleteFromDB(false, 99, false, [&](bool ok) { outcome = ok; });
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(*outcome);
}

TEST(RBComSourcesController, DeletingTheFolderElsewhereClosesItsScreenAndAMemberElsewhereLeavesItsRows) {
    Folder f("com-elsewhere");
    f.screen->RB_updateSearchResultsForSearchController("a");
    ASSERT_TRUE(waitFor([&] { return f.screen->searchResults().size() == 4; }, 20));

    // One of its feeds deleted from another screen.
    const auto gamma = f.feeds[2];
    ASSERT_TRUE(f.fx.mg->deleteSourceItem(gamma));
    ASSERT_TRUE(waitFor([&] { return !f.screen->rowOf(gamma); }, 20));
    EXPECT_EQ(sorted(f.resultTitles()), (std::vector<std::string>{"Alpha", "Beta", "Delta"})) << "and from the results";
    EXPECT_EQ(f.peer->closes, 0);
    EXPECT_FALSE(f.screen->closeRequested());

    // A feed outside the folder changes nothing.
    ASSERT_TRUE(f.fx.mg->deleteSourceItem(f.feeds[4]));
    waitFor([] { return false; }, 0.2);
    EXPECT_EQ(f.titles().size(), 3u);

    // The folder itself.
    ASSERT_TRUE(f.fx.mg->deleteSourceItem(f.folder));
    ASSERT_TRUE(waitFor([&] { return f.screen->closeRequested(); }, 20));
    EXPECT_EQ(f.peer->closes, 1);
}

TEST(RBComSourcesController, AnArticleSearchPagesByTenAndTheReaderStepsThroughIt) {
    Folder f("com-articles", 80);
    f.screen->searchTypeChange(1);
    f.screen->RB_updateSearchResultsForSearchController("Needle");
    ASSERT_TRUE(waitFor([&] { return f.screen->searchResults().size() == 50; }, 20)) << f.screen->searchResults().size();
    EXPECT_EQ(f.screen->searchNextMoreCount(), 30);
    EXPECT_EQ(f.screen->footerState(), 1);
    ASSERT_TRUE(waitFor([&] { return !f.peer->infos.empty(); }, 20));
    std::string found = yw::localized("找到[%@]");
    found.replace(found.find("%@"), 2, "80");
    EXPECT_EQ(f.peer->infos.back(), found);

    // The reader moving on from the last loaded article loads the next page.
    auto results = f.screen->searchResults();
    std::optional<ui::RBComSourcesController::ArticlePtr> next;
    f.screen->searchNavigation(results.back().article, 1, [&](const auto& a) { next = a; });
    ASSERT_TRUE(waitFor([&] { return next.has_value(); }, 20));
    ASSERT_TRUE(*next);
    EXPECT_EQ(f.screen->searchResults().size(), 60u);
    EXPECT_EQ(f.screen->searchResults()[50].article, *next);
    EXPECT_EQ(f.screen->searchNextMoreCount(), 20);

    // Previous of the first is none; an article deleted in the reader is
    // replaced by the next one.
    std::optional<ui::RBComSourcesController::ArticlePtr> previous;
    f.screen->searchNavigation(results.front().article, 0, [&](const auto& a) { previous = a; });
    ASSERT_TRUE(waitFor([&] { return previous.has_value(); }, 20));
    EXPECT_FALSE(*previous);
    std::optional<ui::RBComSourcesController::ArticlePtr> replaced;
    const auto second = f.screen->searchResults()[1].article;
    f.screen->searchNavigation(results.front().article, -1, [&](const auto& a) { replaced = a; });
    ASSERT_TRUE(waitFor([&] { return replaced.has_value(); }, 20));
    EXPECT_EQ(*replaced, second);
    EXPECT_EQ(f.screen->searchResults().size(), 59u);
    EXPECT_EQ(f.peer->log.back(), "result 0");

    // Pages of ten until nothing is left: the footer shows no more data.
    for (int i = 0; i < 3 && f.screen->searchNextMoreCount() > 0; ++i) {
        std::optional<long> added;
        f.screen->asyn_loadSearchPreOrNext(false, [&](bool, long n, bool, const auto&) { added = n; });
        ASSERT_TRUE(waitFor([&] { return added.has_value(); }, 20));
        EXPECT_EQ(*added, 10);
    }
    EXPECT_EQ(f.screen->searchNextMoreCount(), 0);
    EXPECT_EQ(f.screen->searchResults().size(), 79u);
    EXPECT_EQ(f.screen->footerState(), 2);

    // The last article deleted in the reader: the one before it answers.
    results = f.screen->searchResults();
    replaced.reset();
    f.screen->searchNavigation(results.back().article, -1, [&](const auto& a) { replaced = a; });
    ASSERT_TRUE(waitFor([&] { return replaced.has_value(); }, 20));
    EXPECT_EQ(*replaced, results[results.size() - 2].article);

    // A previous page is never loaded.
    std::optional<long> added;
    f.screen->asyn_loadSearchPreOrNext(true, [&](bool, long n, bool, const auto&) { added = n; });
    ASSERT_TRUE(waitFor([&] { return added.has_value(); }, 20));
    EXPECT_EQ(*added, 0);
}

TEST(RBComSourcesController, FoundArticlesAreFavouredMarkedAndDeletedThroughTheStore) {
    Folder f("com-article-actions", 3);
    f.screen->searchTypeChange(1);
    f.screen->RB_updateSearchResultsForSearchController("needle");
    ASSERT_TRUE(waitFor([&] { return f.screen->searchResults().size() == 3; }, 20));
    auto article = f.screen->searchResults()[0].article;
    EXPECT_EQ(f.screen->leadingActions(0, true), std::vector<std::string>{"favor"});
    EXPECT_EQ(f.screen->trailingActions(0, true), (std::vector<std::string>{"delArticle", "markArticleRead"}));

    std::optional<bool> ok;
    f.screen->performAction("favor", 0, true, [&](bool done) { ok = done; });
    ASSERT_TRUE(waitFor([&] { return ok.has_value(); }, 20));
    EXPECT_TRUE(*ok);
    EXPECT_TRUE(article->favored());
    EXPECT_EQ(f.screen->leadingActions(0, true), std::vector<std::string>{"unfavor"});

    ok.reset();
    f.screen->performAction("markArticleRead", 0, true, [&](bool done) { ok = done; });
    ASSERT_TRUE(ok.has_value()) << "the swipe ends at once";
    ASSERT_TRUE(waitFor([&] { return article->readed(); }, 20));

    ok.reset();
    f.screen->performAction("delArticle", 0, true, [&](bool done) { ok = done; });
    ASSERT_TRUE(waitFor([&] { return ok.has_value() && !f.screen->userDel(); }, 20));
    EXPECT_TRUE(*ok);
    EXPECT_EQ(f.screen->searchResults().size(), 2u);
    EXPECT_NE(f.screen->searchResults()[0].article, article);

    // A second mark-as-read of a feed while one runs answers at once.
    std::optional<bool> first, second;
    f.screen->_marksReaded(true, f.feeds[0], [&](bool d) { first = d; });
    f.screen->_marksReaded(true, f.feeds[0], [&](bool d) { second = d; });
    ASSERT_TRUE(second.has_value());
    EXPECT_TRUE(*second);
    EXPECT_EQ(f.peer->infos.back(), yw::localized("请稍后..."));
    ASSERT_TRUE(waitFor([&] { return first.has_value() && !f.screen->bMarkReadedDoing(); }, 20));
}

}  // namespace lunvex::ui
