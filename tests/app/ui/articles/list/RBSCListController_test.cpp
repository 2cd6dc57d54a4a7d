// ctest-labels: unit
#include "app/ui/articles/list/RBSCListController.h"

#include <gtest/gtest.h>

#include "ArticleListTestSupport.h"
#include "app/settings/Settings.h"

namespace lunvex::ui {

using namespace article_list_test;
using namespace lunvex::source_manager_test;

namespace sc_list_test {

struct FeedList {
    Fixture fx;
    std::int64_t rid = 0;
    RBSourceItemPtr feed;
    RBSCListControllerPtr list = RBSCListController::make();
    std::unique_ptr<MirrorTable> table;

    explicit FeedList(const std::string& name, int articles) : fx(freshHome(name)) {
        Settings::set()->setListReverseOrder(true);
        Settings::set()->setAutoSizeToFitTableList(false);
        Settings::set()->setListLastSessionLocation(false);
        rid = addFeed(fx.news, "https://list.example/feed");
        addArticles(fx.news, rid, articles, 10);
        fx.mg->loadDataFromDB(true, false);
        feed = fx.mg->getSourceItemFromRSSRId(rid);
        table = std::make_unique<MirrorTable>(*list);
        list->setTable(table.get());
        list->viewDidLoad();
    }
    ~FeedList() { list->setTable(nullptr); }

    void open() {
        list->setSource(feed);
        ASSERT_TRUE(test::waitFor([&] { return table->reloads > 0 && !list->isloadingOption(); }, 20));
    }
    void page(bool pre) {
        bool done = false;
        list->asyn_loadPreOrNext(pre, [&](bool, long, bool) { done = true; });
        ASSERT_TRUE(test::waitFor([&] { return done && !list->isloadingOption(); }, 20));
    }
};

}  // namespace sc_list_test

using namespace sc_list_test;

TEST(RBSCListLoading, AReloadShowsFifteenArticlesGroupedByDownloadDate) {
    FeedList f("list-reload", 5000);
    f.open();
    // Newest first: 5000..4991 share a download, 4990..4986 the one before.
    EXPECT_EQ(f.table->listCounts(), (std::vector<long>{10, 5}));
    EXPECT_EQ(nidAt(*f.list, RBIndexPath::make(0, 0)), 5000);
    EXPECT_EQ(nidAt(*f.list, RBIndexPath::make(4, 1)), 4986);
    EXPECT_EQ(f.list->preMoreCount(), 0);
    EXPECT_EQ(f.list->nextMoreCount(), 4985);
    EXPECT_FALSE(f.list->_sectionDataAtIndexPath(0)->desc.empty());
    EXPECT_TRUE(f.list->footer().installed);
    // Rows carry the list fields only: no body was read for them.
    EXPECT_TRUE(f.list->_rowDataAtIndexPath(RBIndexPath::make(0, 0))->showTitle());
}

TEST(RBSCListLoading, ALaterPageOfTheLastSectionsDateJoinsItAndTheRestOpensSections) {
    FeedList f("list-later", 5000);
    f.open();
    f.page(false);
    // 4985..4981 share the last section's download; 4980..4976 are the one before.
    EXPECT_EQ(f.table->listCounts(), (std::vector<long>{10, 10, 5}));
    EXPECT_EQ(nidAt(*f.list, RBIndexPath::make(9, 1)), 4981);
    EXPECT_EQ(nidAt(*f.list, RBIndexPath::make(0, 2)), 4976 + 4);
    EXPECT_EQ(f.table->reloads, 1);
    EXPECT_EQ(f.table->batches, 1);
    EXPECT_EQ(f.list->nextMoreCount(), 4975);
}

TEST(RBSCListLoading, AnEarlierPageKeepsTheFirstVisibleArticleOnScreen) {
    FeedList f("list-earlier", 5000);
    f.open();
    f.table->scrollRowToTop(RBIndexPath::make(3, 0));
    auto first = f.table->firstVisibleArticle();
    ASSERT_TRUE(first);
    // Twenty newer articles arrive in two downloads.
    addArticles(f.fx.news, f.rid, 20, 10, 500);
    f.page(true);
    EXPECT_EQ(f.table->listCounts(), (std::vector<long>{5, 10, 10, 5}));
    EXPECT_EQ(f.table->reloads, 1);
    EXPECT_EQ(f.table->firstVisibleArticle(), first);
    EXPECT_EQ(nidAt(*f.list, RBIndexPath::make(0, 0)), 5015);
}

TEST(RBSCListLoading, AReloadWithoutAFeedEmptiesTheList) {
    FeedList f("list-no-feed", 40);
    f.open();
    ASSERT_TRUE(f.list->_hasModelData());
    // A folder is no feed of this list: nothing is asked and the rows go.
    f.list->setSource(RecordingAggregate::make(addFolder(f.fx.news, "folder", "")));
    ASSERT_TRUE(test::waitFor([&] { return f.table->reloads == 2 && !f.list->isloadingOption(); }, 20));
    EXPECT_FALSE(f.list->_hasModelData());
    EXPECT_EQ(f.list->dataSourceCount(), 0);
    EXPECT_FALSE(f.list->_autoDownloadData(false));
}

TEST(RBSCListLoading, ARequestWhileALoadRunsIsDroppedAndReportsNothing) {
    FeedList f("list-busy", 100);
    f.open();
    ASSERT_TRUE(f.list->tryBeginLoading(1));
    bool called = false;
    long count = -1;
    f.list->asyn_loadPreOrNext(false, [&](bool, long c, bool) { called = true, count = c; });
    EXPECT_TRUE(called);
    EXPECT_EQ(count, 0);
    std::int64_t holder = 0;
    EXPECT_FALSE(f.list->tryBeginLoading(3, &holder));
    EXPECT_EQ(holder, 1);
    f.list->retSetloadingOption();
}

TEST(RBSCListLoading, APullRefusedWhileAnEarlierPageIsFittedLeavesBothEndsFree) {
    FeedList f("list-refused-pull", 5000);
    f.open();
    ASSERT_TRUE(f.list->header().installed);
    ASSERT_TRUE(f.list->footer().installed);
    // An earlier page keeps its claim while its rows are fitted, its header
    // idle again: pulls at both ends come in that window and are refused.
    ASSERT_TRUE(f.list->tryBeginLoading(2));
    f.list->scrolledToTopEdge();
    EXPECT_FALSE(f.list->isPreMoreRefreshing()) << "the refused header pull stays refreshing";
    f.list->scrolledToBottomEdge();
    EXPECT_FALSE(f.list->isNextMoreRefreshing()) << "the refused footer pull stays refreshing";
    f.list->retSetloadingOption();
    // The fitting done, the next pull at the bottom loads the next page.
    const std::int64_t before = f.list->nextMoreCount();
    f.list->scrolledToBottomEdge();
    EXPECT_TRUE(f.list->isNextMoreRefreshing()) << "the pull started nothing";
    ASSERT_TRUE(test::waitFor(
        [&] { return !f.list->isloadingOption() && !f.list->isNextMoreRefreshing() && f.list->nextMoreCount() < before; },
        20));
    EXPECT_EQ(f.list->nextMoreCount(), before - 10);
}

TEST(RBSCListLoading, ABottomPullRefusedWhileAPageLoadsIsTakenOnceTheListIsFree) {
    FeedList f("list-lost-pull", 5000);
    f.open();
    const std::int64_t before = f.list->nextMoreCount();
    bool earlier = false;
    f.list->asyn_loadPreOrNext(true, [&](bool, long, bool) { earlier = true; });
    // The rows reach the bottom while the earlier page loads: the pull is refused,
    // and rows resting at the bottom report the edge no more.
    f.table->atBottom = true;
    f.list->scrolledToBottomEdge();
    EXPECT_FALSE(f.list->isNextMoreRefreshing());
    ASSERT_TRUE(test::waitFor([&] { return earlier; }, 20));
    EXPECT_TRUE(f.list->isNextMoreRefreshing()) << "the refused pull was lost";
    f.table->atBottom = false;  // the next page grows the rows past the view
    ASSERT_TRUE(test::waitFor(
        [&] { return !f.list->isloadingOption() && !f.list->isNextMoreRefreshing() && f.list->nextMoreCount() < before; },
        20));
    // A view that is not at the bottom asks nothing.
    const std::int64_t after = f.list->nextMoreCount();
    f.page(true);
    EXPECT_FALSE(f.list->isNextMoreRefreshing());
    EXPECT_EQ(f.list->nextMoreCount(), after);
}

TEST(RBSCListFitting, RowsDroppedUnderAViewLeftAtTheBottomLoadTheNextPage) {
    FeedList f("list-fit-bottom", 5000);
    Settings::set()->setAutoSizeToFitTableList(true);
    f.open();
    f.page(false);
    f.page(false);
    f.table->scrollToEnd();
    // The fitting after this page drops rows from the top and leaves the view
    // at the bottom, which the rows do not report as an edge.
    f.table->atBottom = true;
    // Counted from before this page: the next one may be in already when the
    // test looks again on a loaded machine.
    const std::int64_t before = f.list->nextMoreCount();
    bool fitted = false;
    f.list->asyn_loadPreOrNext(false, [&](bool, long, bool) { fitted = true; });
    ASSERT_TRUE(test::waitFor([&] { return fitted; }, 20));
    EXPECT_GT(f.list->preMoreCount(), 0) << "nothing was fitted";
    f.table->atBottom = false;
    ASSERT_TRUE(test::waitFor(
        [&] {
            return !f.list->isloadingOption() && !f.list->isNextMoreRefreshing() &&
                   f.list->nextMoreCount() <= before - 2 * f.list->loadNextPageSize();
        },
        20))
        << "the list stayed at the bottom with no page coming: " << before - f.list->nextMoreCount() << " came";
    ASSERT_TRUE(test::waitFor([&] { return !f.list->isloadingOption(); }, 20));
    Settings::set()->setAutoSizeToFitTableList(false);
}

TEST(RBSCListFitting, ALaterPagesFittingLeavesTheClaimOfThePageAfterIt) {
    FeedList f("list-fit-claim", 5000);
    Settings::set()->setAutoSizeToFitTableList(true);
    f.open();
    bool fitted = false;
    f.list->asyn_loadPreOrNext(false, [&](bool, long, bool) { fitted = true; });
    ASSERT_TRUE(f.list->isloadingOption());
    // The page is in and its claim given up; its fitting still waits on the loop.
    ASSERT_TRUE(test::waitFor([&] { return !f.list->isloadingOption(); }, 20));
    ASSERT_FALSE(fitted);
    // The next page claims the list (as its pull would) before that fitting runs.
    ASSERT_TRUE(f.list->tryBeginLoading(3));
    ASSERT_TRUE(test::waitFor([&] { return fitted; }, 20));
    std::int64_t holder = 0;
    EXPECT_FALSE(f.list->tryBeginLoading(2, &holder)) << "the fitting gave up the next page's claim";
    EXPECT_EQ(holder, 3);
    f.list->retSetloadingOption();
    Settings::set()->setAutoSizeToFitTableList(false);
}

TEST(RBSCListLoading, JumpsLoadTheLastPageAndAppendWhenItFollowsTheShownRows) {
    FeedList f("list-jump", 30);
    f.open();
    EXPECT_EQ(f.list->nextMoreCount(), 15);
    f.list->_loadSkipToEndAction();
    ASSERT_TRUE(test::waitFor([&] { return !f.list->isloadingOption() && f.table->batches > 0; }, 20));
    // The last page of 10 (10..1) does not hold the last shown row (16): it replaces the list.
    EXPECT_EQ(f.table->listCounts(), (std::vector<long>{10}));
    EXPECT_EQ(nidAt(*f.list, RBIndexPath::make(9, 0)), 1);
    EXPECT_EQ(f.list->nextMoreCount(), 0);
}

TEST(RBSCListFitting, AfterLaterPagesOnFortyRowsAtMostFifteenGoFromTheTop) {
    FeedList f("list-fit", 5000);
    Settings::set()->setAutoSizeToFitTableList(true);
    f.open();
    f.page(false);
    f.page(false);
    EXPECT_EQ(f.table->rowCount(), 35);  // below 40: never trimmed
    EXPECT_EQ(f.list->preMoreCount(), 0);
    f.table->scrollToEnd();
    auto bottom = f.table->firstVisibleArticle();
    f.page(false);
    const long removed = 45 - f.table->rowCount();
    EXPECT_GT(removed, 0);
    EXPECT_LE(removed, 15);
    EXPECT_EQ(f.list->preMoreCount(), removed);
    EXPECT_TRUE(f.list->_hasModelData());
    std::optional<RBIndexPath> still;
    f.list->_synDataSource([&](RBSections& ds) { still = RBFindArticle(ds, bottom.get()); });
    EXPECT_TRUE(still) << "a visible row was trimmed";
    Settings::set()->setAutoSizeToFitTableList(false);
}

TEST(RBSCListBurn, ABurntRowMovesThePendingRowUp) {
    FeedList f("list-burn", 100);
    Settings::set()->setEnableBurnAfterReading(true);
    f.open();
    // Open row 5 of the first section, read it, then select row 8 of the same section.
    auto opened = f.list->_rowDataAtIndexPath(RBIndexPath::make(5, 0));
    auto next = f.list->_rowDataAtIndexPath(RBIndexPath::make(8, 0));
    f.list->_updateAndcheckBurnAfterReadingIndexPath(RBIndexPath::make(5, 0));
    opened->cacheDBObject()->setDbAccess(1);
    f.list->_updateAndcheckBurnAfterReadingIndexPath(RBIndexPath::make(8, 0));
    EXPECT_EQ(f.list->shouldCheckBurnAfterReadingIndexPath(), RBIndexPath::make(7, 0));
    EXPECT_EQ(f.list->_rowDataAtIndexPath(RBIndexPath::make(7, 0)), next);
    std::optional<RBIndexPath> gone;
    f.list->_synDataSource([&](RBSections& ds) { gone = RBFindArticle(ds, opened.get()); });
    EXPECT_FALSE(gone);
    // A starred read article stays.
    next->cacheDBObject()->setDbAccess(1);
    next->cacheDBObject()->setDbLiked(1);
    f.list->_updateAndcheckBurnAfterReadingIndexPath(std::nullopt);
    EXPECT_EQ(f.list->_rowDataAtIndexPath(RBIndexPath::make(7, 0)), next);
    EXPECT_FALSE(f.list->shouldCheckBurnAfterReadingIndexPath());
    Settings::set()->setEnableBurnAfterReading(false);
}

TEST(RBSCListSearch, ASearchShowsItsMatchesAndClearingEmptiesThem) {
    FeedList f("list-search", 60);
    f.open();
    f.list->updateSearchText(" Article 3 ");
    ASSERT_TRUE(test::waitFor([&] { return !f.list->searchResults().empty(); }, 20));
    // "Article 3.30" .. "Article 3.39" match.
    EXPECT_EQ(f.list->searchResults().size(), 10u);
    EXPECT_EQ(f.list->searchNextMoreCount(), 0);
    ASSERT_FALSE(f.table->infos.empty());
    EXPECT_NE(f.table->infos.back().find("10"), std::string::npos);
    // An article destroyed while it is shown among the results leaves them.
    auto destroyed = f.list->searchResults().front();
    destroyed->cacheDBObject()->setDbNid(-1);
    pf::NotificationCenter::defaultCenter().post(kRBSourceItemArticleDestoryNotification);
    ASSERT_TRUE(test::waitFor([&] { return f.list->searchResults().size() == 9u; }, 20));
    f.list->updateSearchText("");
    EXPECT_TRUE(f.list->searchResults().empty());
    EXPECT_FALSE(f.list->keyword());
}

}  // namespace lunvex::ui
