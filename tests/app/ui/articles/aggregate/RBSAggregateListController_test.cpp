// ctest-labels: unit
#include "app/ui/articles/aggregate/RBSAggregateListController.h"

#include <gtest/gtest.h>

#include <thread>

#include "../list/ArticleListTestSupport.h"
#include "app/settings/Settings.h"
#include "app/ui/articles/rows/RBAggregateMemberRemoval.h"

namespace lunvex::ui {

using namespace article_list_test;
using namespace lunvex::source_manager_test;

namespace aggregate_list_test {

// A table that mirrors the row counts the list tells it and checks them.
class BlockTable : public RBArticleListTable {
public:
    explicit BlockTable(RBSAggregateListController& list) : list_(list) {}
    void reloadRows() override {
        counts = list_.sectionRowCounts();
        ++reloads;
    }
    void applyChanges(const RBListChanges& c) override {
        for (auto p : c.deletedRows) --counts.at(static_cast<std::size_t>(p.section));
        for (auto p : c.insertedRows) ++counts.at(static_cast<std::size_t>(p.section));
        EXPECT_EQ(counts, list_.sectionRowCounts()) << "the change list does not describe the change";
        ++batches;
    }
    std::vector<RBIndexPath> visibleRows() const override { return visible; }
    void scrollRowToTop(RBIndexPath) override {}
    std::vector<long> counts;
    std::vector<RBIndexPath> visible;
    int reloads = 0, batches = 0;

private:
    RBSAggregateListController& list_;
};

struct AggregateList {
    Fixture fx;
    std::vector<RBSourceItemPtr> feeds;
    RBSourceAggregateItemPtr aggregate;
    RBSAggregateListControllerPtr list = RBSAggregateListController::make();
    std::unique_ptr<BlockTable> table = std::make_unique<BlockTable>(*list);

    AggregateList(const std::string& name, int members, int perFeed, bool filterSet = false) : fx(freshHome(name)) {
        Settings::set()->setListReverseOrder(true);
        Settings::set()->setAutoSizeToFitTableList(false);
        Settings::set()->setListLastSessionLocation(false);
        std::vector<std::int64_t> rids;
        for (int i = 0; i < members; ++i) {
            rids.push_back(addFeed(fx.news, "https://agg.example/feed" + std::to_string(i)));
            addArticles(fx.news, rids.back(), perFeed, perFeed);
        }
        fx.mg->loadDataFromDB(true, false);
        for (auto rid : rids) feeds.push_back(fx.mg->getSourceItemFromRSSRId(rid));
        aggregate = filterSet ? fx.mg->createNullFilterSourceAggregateName("Filters")
                              : fx.mg->createNullSourceAggregateName("Folder");
        for (auto& f : feeds) aggregate->addSource(f);
        list->setTable(table.get());
        list->viewDidLoad();
    }
    ~AggregateList() { list->setTable(nullptr); }

    bool idle() { return table->reloads > 0 && !list->isloadingOption(); }
    void open() {
        list->setSource(aggregate);
        ASSERT_TRUE(test::waitFor([&] { return idle(); }, 20));
    }
    std::vector<long> articleCounts() {
        std::vector<long> out;
        for (long c : list->sectionRowCounts()) out.push_back(c - 2);
        return out;
    }
};

}  // namespace aggregate_list_test

using namespace aggregate_list_test;

TEST(RBSAggregateListSections, TwentyMembersGetFirstPagesUntilFortyArticlesThenStayEmpty) {
    AggregateList a("agg-twenty", 20, 8);
    a.open();
    ASSERT_FALSE(a.list->globalFilterModel());
    auto counts = a.articleCounts();
    ASSERT_EQ(counts.size(), 20u);
    long total = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        EXPECT_EQ(counts[i], i < 14 ? 3 : 0) << "section " << i;
        total += counts[i];
    }
    EXPECT_EQ(total, 42);
    // Every block has its header row and its more row, and follows its feed's count.
    auto block = a.list->_sectionDataAtIndexPath(0);
    ASSERT_TRUE(block);
    EXPECT_TRUE(a.list->_rowDataAtIndexPath(RBIndexPath::make(0, 0)).asObjectOf<RBListModel>() == block);
    EXPECT_TRUE(a.list->_rowDataAtIndexPath(RBIndexPath::make(4, 0)).asObjectOf<RBNumberModel>() == block->moreMode());
    EXPECT_FALSE(a.list->_removeDataAtIndexPath(RBIndexPath::make(0, 0)));
    EXPECT_FALSE(a.list->_removeDataAtIndexPath(RBIndexPath::make(4, 0)));
    EXPECT_FALSE(a.list->_rowDataAtIndexPath(RBIndexPath::make(0, 20)).isObject());

    // A member-list change that keeps the count does not rebuild.
    const int reloads = a.table->reloads;
    a.list->_aggregateSourceListChanged();
    test::waitFor([] { return false; }, 0.2);
    EXPECT_EQ(a.table->reloads, reloads);
}

TEST(RBSAggregateListSections, AtMostFiveEmptyBlocksLoadTheirFirstPageAtOnce) {
    AggregateList a("agg-five", 20, 8);
    a.open();
    int started = 0;
    for (long s = 14; s < 20; ++s) started += a.list->loadSectionFirstPage(s) ? 1 : 0;
    EXPECT_EQ(started, 5);
    EXPECT_EQ(a.list->runningSectionLoads(), 5);
    // A block that holds articles, or one out of range, never starts.
    EXPECT_FALSE(a.list->loadSectionFirstPage(0));
    ASSERT_TRUE(test::waitFor([&] { return a.list->runningSectionLoads() == 0; }, 20));
    auto counts = a.articleCounts();
    for (long s = 14; s < 19; ++s) EXPECT_EQ(counts[static_cast<std::size_t>(s)], 3) << "section " << s;
    EXPECT_EQ(counts[19], 0);
    EXPECT_GT(a.table->batches, 0);  // rows were inserted, not reloaded
    EXPECT_TRUE(a.list->loadSectionFirstPage(19));
    ASSERT_TRUE(test::waitFor([&] { return a.list->runningSectionLoads() == 0 && a.articleCounts()[19] == 3; }, 20));
}

TEST(RBSAggregateListModes, AFilterSetOpensFlatAndTurnsSectionedWhenMembersAppear) {
    AggregateList a("agg-filter", 2, 25, true);
    a.aggregate->removeAllSources();
    ASSERT_TRUE(a.aggregate->isOnlyFilter());
    a.open();
    ASSERT_TRUE(a.list->globalFilterModel());
    ASSERT_TRUE(test::waitFor([&] { return !a.list->sectionRowCounts().empty() && a.list->sectionRowCounts()[0] == 10; }, 20));
    EXPECT_EQ(a.list->nextMoreCount(), 40);
    EXPECT_TRUE(a.list->footer().installed);

    // A pull-up appends the next 10 as rows.
    a.list->_loadNextMoreAction();
    ASSERT_TRUE(test::waitFor([&] { return a.list->sectionRowCounts()[0] == 20 && !a.list->isloadingOption(); }, 20));
    EXPECT_EQ(a.list->nextMoreCount(), 30);

    // The first member: the list turns sectioned on the member-list change.
    a.aggregate->addSource(a.feeds[0]);
    a.list->_aggregateSourceListChanged();
    ASSERT_TRUE(test::waitFor([&] { return a.list->sectionRowCounts().size() == 1 && a.articleCounts()[0] == 3; }, 20));
    EXPECT_FALSE(a.list->globalFilterModel());
    EXPECT_EQ(a.list->setPageSize(), 3);

    // The last one leaves: back to the flat list, loaded again.
    a.aggregate->removeAllSources();
    a.list->_aggregateSourceListChanged();
    ASSERT_TRUE(test::waitFor(
        [&] { return a.list->globalFilterModel() && a.list->sectionRowCounts() == std::vector<long>{10}; }, 20));
}

TEST(RBSAggregateListBurn, PendingRowEightMovesToSevenWhenRowFiveBurns) {
    AggregateList a("agg-burn", 1, 20);
    Settings::set()->setEnableBurnAfterReading(true);
    a.open();
    // Grow the block to 8 articles (the next page starts at the last one held): rows 1 to 8.
    auto block = a.list->_sectionDataAtIndexPath(0);
    bool done = false;
    block->asynMoreLoadListModelDataSource([&](RBListModel&, bool, bool, RBRowRange, bool) { done = true; });
    ASSERT_TRUE(test::waitFor([&] { return done; }, 20));
    ASSERT_EQ(a.articleCounts()[0], 8);
    auto five = a.list->articleAt(RBIndexPath::make(5, 0));
    auto eight = a.list->articleAt(RBIndexPath::make(8, 0));
    five->cacheDBObject()->setDbAccess(1);

    a.list->_updateAndcheckBurnAfterReadingIndexPath(RBIndexPath::make(5, 0));
    a.list->_updateAndcheckBurnAfterReadingIndexPath(RBIndexPath::make(8, 0));
    EXPECT_EQ(a.articleCounts()[0], 7);
    EXPECT_EQ(a.list->shouldCheckBurnAfterReadingIndexPath(), RBIndexPath::make(7, 0));
    EXPECT_EQ(a.list->articleAt(RBIndexPath::make(7, 0)), eight);

    // An unread row is kept, and the remembered row stays as it was.
    a.list->_updateAndcheckBurnAfterReadingIndexPath(RBIndexPath::make(2, 0));
    EXPECT_EQ(a.articleCounts()[0], 7);
    EXPECT_EQ(a.list->shouldCheckBurnAfterReadingIndexPath(), RBIndexPath::make(2, 0));

    // Returning to the list burns every read, unstarred article of the block.
    a.list->articleAt(RBIndexPath::make(1, 0))->cacheDBObject()->setDbAccess(1);
    a.list->articleAt(RBIndexPath::make(3, 0))->cacheDBObject()->setDbAccess(1);
    a.list->checkSelectSectionRowsBurnAfterReading();
    EXPECT_EQ(a.articleCounts()[0], 5);
    EXPECT_FALSE(a.list->shouldCheckBurnAfterReadingIndexPath());

    // Off in the settings: nothing goes and nothing is remembered.
    Settings::set()->setEnableBurnAfterReading(false);
    a.list->_updateAndcheckBurnAfterReadingIndexPath(RBIndexPath::make(1, 0));
    a.list->articleAt(RBIndexPath::make(1, 0))->cacheDBObject()->setDbAccess(1);
    a.list->_updateAndcheckBurnAfterReadingIndexPath(RBIndexPath::make(2, 0));
    EXPECT_EQ(a.articleCounts()[0], 5);
}

TEST(RBSAggregateListReading, NeighboursStayInsideTheBlock) {
    AggregateList a("agg-neighbours", 2, 8);
    a.open();
    auto feed = a.list->_sectionDataAtIndexPath(1)->source();
    auto first = a.list->articleAt(RBIndexPath::make(1, 1));
    EXPECT_FALSE(a.list->neighbour(first, feed, true));
    auto next = a.list->neighbour(first, feed, false);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->second, RBIndexPath::make(2, 1));
    auto none = a.list->neighbour(nullptr, feed, false);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->first, first);
    EXPECT_FALSE(a.list->neighbour(a.list->articleAt(RBIndexPath::make(3, 1)), feed, false));
    EXPECT_EQ(a.list->indexPathForModel(next->first, feed), RBIndexPath::make(2, 1));
}

TEST(RBAggregatePaging, RowArithmetic) {
    // Rows kept by trimming: three above the first visible row, two at row 2, none at rows 0 and 1.
    std::vector<RBIndexPath> visible;
    for (long r = 5; r <= 12; ++r) visible.push_back(RBIndexPath::make(r, 2));
    auto keep = RBAggregateKeepRows(visible);
    ASSERT_EQ(keep.size(), 11u);
    EXPECT_EQ(keep[0], RBIndexPath::make(2, 2));
    EXPECT_EQ(RBAggregateKeepRows({RBIndexPath::make(1, 0)}).size(), 1u);
    EXPECT_EQ(RBAggregateKeepRows({RBIndexPath::make(2, 0)}).size(), 3u);
    EXPECT_TRUE(RBAggregateKeepRows({}).empty());

    // Rows 1 to 40 loaded, 25 to 32 visible: rows 1 to 21 go.
    visible.clear();
    for (long r = 25; r <= 32; ++r) visible.push_back(RBIndexPath::make(r, 0));
    auto k = RBAggregateKeepRows(visible);
    auto trim = RBAggregateTrimRange(40, 0, std::set<RBIndexPath>(k.begin(), k.end()));
    EXPECT_EQ(trim.location, 0);
    EXPECT_EQ(trim.length, 21);
    EXPECT_EQ(RBAggregateTrimRange(40, 1, std::set<RBIndexPath>(k.begin(), k.end())).length, 40);

    struct Case { RBIndexPath pending, removed; RBIndexPath expected; };
    for (auto c : {Case{RBIndexPath::make(8, 0), RBIndexPath::make(5, 0), RBIndexPath::make(7, 0)},
                   Case{RBIndexPath::make(3, 0), RBIndexPath::make(5, 0), RBIndexPath::make(3, 0)},
                   Case{RBIndexPath::make(8, 1), RBIndexPath::make(5, 0), RBIndexPath::make(8, 1)}})
        EXPECT_EQ(RBFollowRemovedRow(c.pending, c.removed), c.expected);

    // A flat page: in front the former first row becomes a middle (or the last) row.
    auto front = RBFlatInsertChanges(10, 0, 10);
    EXPECT_EQ(front.insertedRows.size(), 10u);
    EXPECT_EQ(front.corners.at(0).row, RBIndexPath::make(10, 0));
    EXPECT_EQ(front.corners.at(0).cornerType, 0);
    auto back = RBFlatInsertChanges(1, 1, 4);
    EXPECT_EQ(back.insertedRows.front(), RBIndexPath::make(1, 0));
    EXPECT_EQ(back.corners.at(0).cornerType, 1);
    EXPECT_EQ(RBFlatInsertChanges(10, 10, 4).corners.at(0).cornerType, 0);
}

}  // namespace lunvex::ui

namespace lunvex::ui {

using namespace aggregate_list_test;

TEST(RBSAggregateListSearch, ArticlesComeThirtyThenTenAndFeedsByName) {
    AggregateList a("agg-search", 2, 25);
    a.open();
    std::vector<std::int64_t> totals;
    a.list->searchModelsTotal = [&](std::int64_t n) { totals.push_back(n); };
    EXPECT_EQ(a.list->searchTypeList().size(), 2u);

    // Feeds: the members whose name matches; no count and no footer.
    a.list->updateSearchText("  feed1 ");
    ASSERT_TRUE(test::waitFor([&] { return a.list->searchResults().size() == 1; }, 20));
    EXPECT_TRUE(std::dynamic_pointer_cast<RBSourceItem>(a.list->searchResults()[0]) == a.feeds[1]);
    EXPECT_TRUE(totals.empty());
    EXPECT_FALSE(a.list->searchFooter().installed);

    // Articles: the scope change empties the search; 30 first, the rest 10 at a time.
    a.list->searchTypeChange(1);
    EXPECT_TRUE(a.list->searchResults().empty());
    EXPECT_FALSE(a.list->keyword());
    a.list->updateSearchText("Article");
    ASSERT_TRUE(test::waitFor([&] { return a.list->searchResults().size() == 30; }, 20));
    EXPECT_EQ(totals, std::vector<std::int64_t>{50});
    EXPECT_EQ(a.list->searchNextMoreCount(), 20);
    EXPECT_TRUE(a.list->searchFooter().installed);
    bool done = false;
    long added = 0;
    a.list->asyn_loadSearchPreOrNext(false, [&](bool, long n, bool, const QXEModelPtr&) { done = true, added = n; });
    ASSERT_TRUE(test::waitFor([&] { return done; }, 20));
    EXPECT_EQ(added, 10);
    EXPECT_EQ(a.list->searchResults().size(), 40u);
    EXPECT_EQ(a.list->searchNextMoreCount(), 10);
    // A previous page never exists.
    done = false;
    a.list->asyn_loadSearchPreOrNext(true, [&](bool, long n, bool, const QXEModelPtr&) { done = true, added = n; });
    ASSERT_TRUE(test::waitFor([&] { return done; }, 20));
    EXPECT_EQ(added, 0);

    // A newer keyword replaces the answer for the older one.
    a.list->updateSearchText("Article 0.1");
    a.list->updateSearchText("Article 0.2");
    // "Article 0.2" and "0.20" to "0.24" of each feed.
    ASSERT_TRUE(test::waitFor([&] { return a.list->searchResults().size() == 12; }, 20)) << a.list->searchResults().size();
    test::waitFor([] { return false; }, 0.3);
    EXPECT_EQ(a.list->searchResults().size(), 12u);
    a.list->updateSearchText("");
    EXPECT_TRUE(a.list->searchResults().empty());
    EXPECT_EQ(a.list->searchFooter().state, RBRefreshControl::State::NoMoreData);
}

TEST(RBSAggregateListChanges, ResetsEmptyTheAggregateOrOneBlock) {
    AggregateList a("agg-reset", 3, 8);
    a.open();
    auto feed = a.list->_sectionDataAtIndexPath(1)->source();
    a.list->_shouldResetUI(feed);
    auto counts = a.articleCounts();
    EXPECT_EQ(counts, (std::vector<long>{3, 0, 3}));
    // The emptied block keeps its header and more row.
    EXPECT_EQ(a.list->_sectionDataListCountAtIndexPath(1), 2);

    // A destroyed article leaves its block.
    auto gone = a.list->articleAt(RBIndexPath::make(1, 0));
    gone->cacheDBObject()->setDbNid(-1);
    ASSERT_FALSE(gone->isOnDB());
    a.list->shouldCheckDataSourceDestroyModels();
    EXPECT_EQ(a.articleCounts()[0], 2);

    // The aggregate itself: everything is built again.
    a.list->_shouldResetUI(a.aggregate);
    EXPECT_TRUE(a.list->sectionRowCounts().empty());
    ASSERT_TRUE(test::waitFor([&] { return a.articleCounts() == std::vector<long>{3, 3, 3}; }, 20));
}

}  // namespace lunvex::ui

namespace lunvex::ui {

using namespace aggregate_list_test;

TEST(RBSAggregateListChanges, AMembersDeletedArticlesEmptyItsBlockAndLeavingDropsTheCachedFilterSet) {
    AggregateList a("agg-notes", 3, 8);
    a.open();
    auto feed = std::dynamic_pointer_cast<RBSourceItem>(a.list->_sectionDataAtIndexPath(1)->source());
    ASSERT_TRUE(feed);
    auto installed = a.aggregate->itemNotesValueChangedBlock();
    ASSERT_TRUE(installed) << "the list follows its aggregate's members";
    std::vector<std::string> keys;
    a.aggregate->setItemNotesValueChangedBlock([&](const RBRssPtr& member, const std::string& key) {
        keys.push_back(key);
        installed(member, key);
    });
    // Neither a feed outside the folder nor the folder itself is reported.
    a.aggregate->itemDeleteArticleNotification(RBSourceItem::make());
    a.aggregate->itemDeleteArticleNotification(a.aggregate);
    EXPECT_TRUE(keys.empty());
    // Reported from a background thread, as the deletions are.
    std::thread([&] { a.aggregate->itemDeleteArticleNotification(feed); }).join();
    EXPECT_EQ(keys, std::vector<std::string>{"deleteArticle:fromDB:"});
    ASSERT_TRUE(test::waitFor([&] { return a.articleCounts() == std::vector<long>{3, 0, 3}; }, 20));
    a.aggregate->setItemNotesValueChangedBlock(installed);

    auto cached = a.aggregate->item()->filterStyles();
    ASSERT_TRUE(cached);
    EXPECT_EQ(a.aggregate->item()->filterStyles(), cached);
    a.list->didPopViewControllerAnimated();
    EXPECT_NE(a.aggregate->item()->filterStyles(), cached) << "read again on the next visit";
}

TEST(RBSAggregateListSession, TheFlatListRemembersWhereItWasLeftAndTheRightButtonFollowsMembers) {
    AggregateList a("agg-session", 1, 30, true);
    a.aggregate->removeAllSources();
    EXPECT_EQ(a.list->rightNavButtonImage(), "theme_nav_bar_more_icon_tint");
    a.open();
    ASSERT_TRUE(test::waitFor([&] { return a.list->sectionRowCounts() == std::vector<long>{10}; }, 20));
    a.table->visible = {RBIndexPath::make(3, 0), RBIndexPath::make(4, 0)};
    const auto nid = articleNid(*a.list->articleAt(RBIndexPath::make(3, 0)));
    a.list->didPopViewControllerAnimated();
    ASSERT_TRUE(test::waitFor([&] { return a.aggregate->listLastSessionId() == nid; }, 20));

    // The next visit opens at that article when the setting asks for it.
    Settings::set()->setListLastSessionLocation(true);
    auto again = RBSAggregateListController::make();
    BlockTable table(*again);
    again->setTable(&table);
    again->viewDidLoad();
    again->setSource(a.aggregate);
    ASSERT_TRUE(test::waitFor([&] { return table.reloads > 0 && !again->isloadingOption(); }, 20));
    EXPECT_EQ(articleNid(*again->articleAt(RBIndexPath::make(0, 0))), nid);
    EXPECT_GT(again->preMoreCount(), 0);
    again->setTable(nullptr);
    Settings::set()->setListLastSessionLocation(false);

    a.aggregate->addSource(a.feeds[0]);
    EXPECT_EQ(a.list->rightNavButtonImage(), "theme_nav_bar_next_menu");
}

}  // namespace lunvex::ui

namespace lunvex::ui {

using namespace aggregate_list_test;

TEST(RBSAggregateListChanges, NoRebuildWhileAMemberRemovalRuns) {
    AggregateList a("agg-removal", 3, 4);
    a.open();
    auto report = [&](std::int64_t flag) {
        pf::Dictionary info;
        info.set("flag", pf::Value(flag));
        info.set("object", pf::Value(pf::ObjectPtr(a.aggregate)));
        pf::NotificationCenter::defaultCenter().post(kRBAggregateDeleteItemNotification, nullptr, info);
    };
    report(1);
    ASSERT_TRUE(test::waitFor([&] { return a.list->optionFlag() == 1; }, 20));
    a.aggregate->removeSource(a.feeds[0]);
    a.list->_aggregateSourceListChanged();
    test::waitFor([] { return false; }, 0.3);
    EXPECT_EQ(a.list->sectionRowCounts().size(), 3u);
    report(0);
    ASSERT_TRUE(test::waitFor([&] { return a.list->optionFlag() == 0; }, 20));
    a.list->_aggregateSourceListChanged();
    ASSERT_TRUE(test::waitFor([&] { return a.list->sectionRowCounts().size() == 2; }, 20));
}

}  // namespace lunvex::ui

namespace lunvex::ui {

using namespace aggregate_list_test;

TEST(RBSAggregateListBurn, TheFlatListBurnsTheRowLeftAndFollowsTheRowShown) {
    AggregateList a("agg-flat-burn", 1, 20, true);
    a.aggregate->removeAllSources();
    Settings::set()->setEnableBurnAfterReading(true);
    a.open();
    ASSERT_TRUE(test::waitFor([&] { return a.list->sectionRowCounts() == std::vector<long>{10}; }, 20));
    auto shown = a.list->articleAt(RBIndexPath::make(6, 0));
    a.list->articleAt(RBIndexPath::make(2, 0))->cacheDBObject()->setDbAccess(1);
    a.list->_updateAndcheckBurnAfterReadingIndexPath(RBIndexPath::make(2, 0));
    a.list->_updateAndcheckBurnAfterReadingIndexPath(RBIndexPath::make(6, 0));
    EXPECT_EQ(a.list->sectionRowCounts(), std::vector<long>{9});
    EXPECT_EQ(a.list->shouldCheckBurnAfterReadingIndexPath(), RBIndexPath::make(5, 0));
    EXPECT_EQ(a.list->articleAt(RBIndexPath::make(5, 0)), shown);
    // Neighbours of the flat list cross feeds; past the end there is none.
    auto last = a.list->articleAt(RBIndexPath::make(8, 0));
    EXPECT_FALSE(a.list->neighbour(last, nullptr, false));
    ASSERT_TRUE(a.list->neighbour(last, nullptr, true));
    Settings::set()->setEnableBurnAfterReading(false);
}

}  // namespace lunvex::ui
