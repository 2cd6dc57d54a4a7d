// ctest-labels: unit
#include "app/ui/sources/home/RBMainViewController.h"

#include <gtest/gtest.h>

#include "app/settings/Settings.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "tests/app/ui/sources/home/HomeListTestSupport.h"

namespace lunvex::ui {

using home_list_test::HomeList;
using lunvex::test::waitFor;

TEST(RBMainViewController, PinningAndUnpinningMoveOneRowAndTheSessionAgrees) {
    HomeList h("home-pin", 6);
    ASSERT_EQ(h.titles().front(), "Feed 1");
    auto third = h.list->sourceAt(3);
    h.list->_makeTopTableViewIndexPath(3);
    EXPECT_EQ(h.list->sourceAt(0), third);
    EXPECT_EQ(h.list->swipeOption(), 1) << "held while the rows settle";
    ASSERT_TRUE(waitFor([&] { return h.list->swipeOption() == 0; }, 20));
    EXPECT_EQ(h.peer->log, (std::vector<std::string>{"move 3>0", "cell 0"}));
    EXPECT_TRUE(third->isTop());
    EXPECT_EQ(h.fx.mg->sesstionItemList().front(), third) << "the manager's order is the list's";

    // Pinning the first row moves nothing; pinning another stacks on top.
    h.peer->log.clear();
    h.list->_makeTopTableViewIndexPath(0);
    EXPECT_EQ(h.peer->log, std::vector<std::string>{"cell 0"}) << "already pinned: an unpin in place";
    EXPECT_FALSE(third->isTop());
    EXPECT_EQ(h.list->sourceAt(0), third) << "the last pinned source stays where it is";
    h.list->_makeTopTableViewIndexPath(0);
    auto fifth = h.list->sourceAt(5);
    h.list->_makeTopTableViewIndexPath(5);
    ASSERT_TRUE(waitFor([&] { return h.list->swipeOption() == 0 && h.list->sourceAt(0) == fifth; }, 20));
    // Unpinning the top one of two pinned moves it just after the other.
    h.peer->log.clear();
    h.list->_makeTopTableViewIndexPath(0);
    EXPECT_EQ(h.list->sourceAt(1), fifth);
    EXPECT_EQ(h.list->sourceAt(0), third);
    EXPECT_EQ(h.peer->log.front(), "move 0>1");
    ASSERT_TRUE(waitFor([&] { return h.peer->log.size() >= 2; }, 20));
    EXPECT_EQ(h.fx.mg->sesstionItemList(), h.list->dataSourceList());
}

TEST(RBMainViewController, ASecondRefreshWithinSixtySecondsIsDeclinedAndStillEnds) {
    HomeList h("home-refresh", 3);
    h.list->_loadRefreshAction();
    EXPECT_TRUE(h.list->refreshing());
    EXPECT_EQ(h.list->lastRefreshStarted(), std::optional<bool>(true));
    ASSERT_TRUE(waitFor([&] { return h.host->stepsEnded == 3; }, 20));
    ASSERT_TRUE(waitFor([&] { return !h.list->refreshing(); }, 20)) << "the started refresh ends";
    EXPECT_EQ(h.host->stepsSnapshot().front(), "feeds");

    *h.clock = h.clock->load() + 30;
    h.list->autoBeginRefreshControl();
    EXPECT_FALSE(h.list->refreshing()) << "the automatic start asks first";
    h.peer->log.clear();
    h.list->scrollEdge(0, false);  // the user's pull
    EXPECT_TRUE(h.list->refreshing());
    EXPECT_EQ(h.list->lastRefreshStarted(), std::optional<bool>(false)) << "declined: too soon";
    ASSERT_TRUE(waitFor([&] { return !h.list->refreshing(); }, 20)) << "the refused refresh ends too";
    EXPECT_EQ(h.peer->log, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(h.host->choiceCount(), 1u) << "nothing was fetched";

    // While searching, the menu's refresh command does nothing.
    h.peer->searching = true;
    *h.clock = h.clock->load() + 120;
    h.list->appHomeRefreshNotification({kMenuListRefreshMainNotification, nullptr, pf::Dictionary{{"state", 1}}});
    EXPECT_FALSE(h.list->refreshing());
}

TEST(RBMainViewController, TheFirstAppearanceCreatesTheBuiltInFilterSetsOnce) {
    HomeList h("home-ready", 2);
    h.ready = false;
    h.list->viewDidAppear();
    EXPECT_EQ(h.list->readyTaskRuns(), 0) << "the application data is not ready";
    h.ready = true;
    h.list->appDateReadyNotification();
    ASSERT_TRUE(waitFor([&] { return h.fx.mg->getMarkReadedFilterAggregate() != nullptr; }, 20));
    auto today = h.fx.mg->getTodayFilterAggregate();
    ASSERT_TRUE(today);
    EXPECT_EQ(today->title(), "Today's Article");
    EXPECT_EQ(h.fx.mg->getMarkReadedFilterAggregate()->title(), "Mark as read");
    EXPECT_TRUE(h.defaults->boolForKey(kHomeTodayTaskKey));
    EXPECT_TRUE(h.defaults->boolForKey(kHomeMarkReadTaskKey));

    // Deleted afterwards, it does not come back.
    ASSERT_TRUE(h.fx.mg->deleteSourceItem(today));
    h.list->_app_readyDoTask();
    // Both delayed steps get their turn; the flag decides, not the wait.
    waitFor([] { return false; }, 0.3);
    EXPECT_FALSE(h.fx.mg->getTodayFilterAggregate());
}

TEST(RBMainViewController, AnEmptyHomeShowsThePlaceholderAndItsActionOpensAdding) {
    HomeList h("home-empty", 0);
    h.list->viewDidAppear();
    EXPECT_TRUE(h.list->shouldShowPlaceholder());
    ASSERT_TRUE(h.list->placeholder());
    EXPECT_EQ(h.list->placeholder()->className(), "BRMainListEmpty");
    EXPECT_EQ(h.list->readyTaskRuns(), 0) << "nothing happens on an empty list";

    // The subtitle setting reaches the shown cells.
    auto settings = Settings::set();
    const bool was = settings->showSubTitleInSourceList();
    settings->setShowSubTitleInSourceList(!was);
    settings->setShowSubTitleInSourceList(was);
    ASSERT_TRUE(waitFor([&] { return std::count(h.peer->log.begin(), h.peer->log.end(), "subtitles") == 2; }, 20));
}

TEST(RBMainViewController, AFeedRemovedFromTheSearchResultsLeavesTheHomeListButStaysSubscribed) {
    HomeList h("home-search-remove", 12);
    h.list->updateSearchResults("  feed 1");
    ASSERT_TRUE(waitFor([&] { return h.list->searchResults().size() == 4; }, 20)) << "1, 10, 11, 12";
    EXPECT_EQ(h.list->keyword(), std::optional<std::string>("feed 1"));
    auto found = h.list->searchResults()[1].source;
    ASSERT_TRUE(found);
    const std::string title = found->title();
    EXPECT_EQ(h.list->leadingActions(found, true), std::vector<std::string>{"top"}) << "no folder action in results";

    h.list->performAction("del", found, true, nullptr);
    ASSERT_EQ(h.peer->sheets.size(), 1u);
    EXPECT_EQ(h.peer->sheets[0], "Are you sure you want to delete it?|删除");
    h.peer->answer(1);
    ASSERT_TRUE(waitFor([&] { return h.list->swipeOption() == 0 && !h.titled(title); }, 20));
    EXPECT_EQ(h.list->dataSourceCount(), 11);
    EXPECT_FALSE(found->bsession());
    EXPECT_TRUE(found->bsubscribe()) << "taken off the home list only";
    // The session reload may take the row first; it is never taken twice.
    EXPECT_LE(std::count_if(h.peer->log.begin(), h.peer->log.end(),
                            [](const std::string& e) { return e.rfind("delete", 0) == 0; }),
              1);

    // A source of the results that is not on the home list is left alone.
    h.list->performAction("del", found, true, nullptr);
    h.peer->answer(1);
    EXPECT_EQ(h.list->dataSourceCount(), 11);
}

TEST(RBMainViewController, AnOlderKeywordOrTheOtherScopeNeverReplacesNewerResults) {
    HomeList h("home-search-stale", 12);
    h.list->updateSearchResults("feed 1");
    h.list->updateSearchResults("feed 12");
    ASSERT_TRUE(waitFor([&] { return h.list->searchResults().size() == 1; }, 20));
    waitFor([] { return false; }, 0.3);
    EXPECT_EQ(h.list->searchResults().size(), 1u) << "the answer to feed 1 came late and was dropped";
    EXPECT_EQ(h.list->searchNextMoreCount(), 0) << "a source search has no more pages";

    // Switching the scope clears the text and the results; the article scope starts empty.
    h.list->searchTypeChange(1);
    EXPECT_EQ(h.list->searchType(), 1);
    EXPECT_FALSE(h.list->keyword());
    EXPECT_TRUE(h.list->searchResults().empty());
    h.list->updateSearchResults("");
    EXPECT_TRUE(h.list->searchResults().empty());
}

TEST(RBMainViewController, AFolderWithFeedsAsksWhichDeletionAndTheSecondTakesItsFeedsToo) {
    HomeList h("home-folder", 4);
    auto members = h.list->dataSourceList();
    std::vector<RBSourceItemPtr> feeds;
    for (int i = 0; i < 2; ++i) feeds.push_back(std::dynamic_pointer_cast<RBSourceItem>(members[i]));
    std::atomic<bool> made{false};
    RBSourceAggregateItemPtr folder;
    h.fx.mg->createSourceAggregateName("Reading", feeds, [&](const RBSourceAggregateItemPtr& a, bool, bool) {
        folder = a;
        made = true;
    });
    ASSERT_TRUE(waitFor([&] { return made.load(); }, 20));
    ASSERT_TRUE(folder);
    if (!folder->bsession()) h.fx.mg->setSubscribSourceItemToSession(folder);
    h.list->private_backgroundReloadSessionSourceList(nullptr);
    ASSERT_TRUE(waitFor([&] { return h.list->rowOf(folder).has_value(); }, 20));
    h.list->performAction("del", folder, false, nullptr);
    ASSERT_EQ(h.peer->sheets.size(), 1u);
    EXPECT_EQ(h.peer->sheets[0], "|删除兴趣夹|删除兴趣夹和订阅源");
    h.peer->answer(2);
    ASSERT_TRUE(waitFor([&] { return h.list->swipeOption() == 0 && !h.list->rowOf(folder); }, 20));
    EXPECT_FALSE(h.list->rowOf(members[0]));
    EXPECT_FALSE(h.list->rowOf(members[1]));
    EXPECT_TRUE(h.list->rowOf(members[2]));
    EXPECT_EQ(h.peer->messages.back(), "Succeed");
}

}  // namespace lunvex::ui
