// ctest-labels: unit
#include "app/ui/articles/aggregate/RBSAggregateListRows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "AggregateRowsTestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/articles/cells/RBListSectionTop.h"
#include "app/ui/articles/cells/RBModelCellAdapter.h"
#include "app/ui/articles/rows/RBArticleRowGeometry.h"
#include "app/ui/articles/rows/RBSCListRows.h"
#include "app/ui/tables/RBListSectionBottom.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::ui {

using namespace aggregate_rows_test;

TEST(RBSAggregateListRows, EachMemberIsOneCardOfHeaderArticlesAndMoreRow) {
    ShownAggregate a("agg-rows-cards", 3, 6);
    a.open(3);
    auto& t = *a.table;
    ASSERT_EQ(a.rows->numberOfSections(t), 3);
    ASSERT_TRUE(a.tableMatchesList());
    for (long s = 0; s < 3; ++s) {
        ASSERT_EQ(a.rows->numberOfRows(t, s), 5) << "section " << s;
        EXPECT_EQ(a.rows->heightForHeader(t, s), 0) << "the carousel stands above the table";
        EXPECT_EQ(a.rows->heightForFooter(t, s), RBSAggregateListRows::kFooterHeight);
        EXPECT_EQ(a.rows->feedOf(s), a.list->_sectionDataAtIndexPath(s)->source());
    }
    // Row kinds, their cells and heights.
    EXPECT_TRUE(std::dynamic_pointer_cast<RBListSectionTop>(a.rows->cellForRow(t, RBIndexPath::make(0, 1))));
    EXPECT_TRUE(std::dynamic_pointer_cast<RBListSectionBottom>(a.rows->cellForRow(t, RBIndexPath::make(4, 1))));
    EXPECT_EQ(a.rows->heightForRow(t, RBIndexPath::make(0, 1)), RBRowHeightCeil(RBListSectionTop::DefaultHeight()));
    EXPECT_EQ(a.rows->heightForRow(t, RBIndexPath::make(4, 1)), RBRowHeightCeil(RBListSectionBottom::DefaultHeight()));
    const auto article = a.list->articleAt(RBIndexPath::make(2, 1));
    ASSERT_TRUE(article);
    EXPECT_EQ(a.rows->heightForRow(t, RBIndexPath::make(2, 1)), RBSCListRows::articleHeight(article, 420));
    EXPECT_EQ(a.rows->heightForRow(t, RBIndexPath::make(9, 1)), kRBAutomaticDimension) << "no such row";
    // Articles sit inside their feed's card: no corners of their own.
    for (long r = 1; r <= 3; ++r) {
        auto cell = a.cell(RBIndexPath::make(r, 0));
        ASSERT_TRUE(cell) << "row " << r;
        EXPECT_EQ(cell->cornerType(), 0);
    }
    // What the row actions see: articles, found again by article; header rows have none.
    EXPECT_EQ(a.rows->entryAt(false, RBIndexPath::make(2, 1)), article);
    EXPECT_FALSE(a.rows->entryAt(false, RBIndexPath::make(0, 1)));
    EXPECT_FALSE(a.rows->entryAt(false, RBIndexPath::make(4, 1)));
    EXPECT_EQ(a.rows->indexPathOf(false, article), RBIndexPath::make(2, 1));
    EXPECT_FALSE(a.rows->indexPathOf(true, article)) << "the list has no search table here";

    // The header row's actions are the feed's; the more row has none.
    EXPECT_TRUE(a.actions->leadingActions(false, RBIndexPath::make(0, 1)).empty());
    auto header = a.actions->trailingActions(false, RBIndexPath::make(0, 1));
    ASSERT_EQ(header.size(), 2u);
    EXPECT_EQ(header[0].identifier, "del");
    EXPECT_TRUE(header[0].destructive);
    EXPECT_EQ(header[1].identifier, "mark");
    EXPECT_EQ(header[1].title, yw::localized("标记已读"));
    EXPECT_TRUE(a.actions->trailingActions(false, RBIndexPath::make(4, 1)).empty());
    auto articleActions = a.actions->trailingActions(false, RBIndexPath::make(2, 1));
    ASSERT_EQ(articleActions.size(), 2u);
    EXPECT_EQ(articleActions[1].title, yw::localized("标记已读"));
    EXPECT_EQ(a.actions->leadingActions(false, RBIndexPath::make(2, 1)).at(0).title, yw::localized("Favorites"));
}

TEST(RBSAggregateListRows, StarReadAndDeleteFromTheMenuKeysAndHoverActionsChangeOneRowEach) {
    ShownAggregate a("agg-rows-actions", 3, 6);
    a.open(3);
    const auto at = RBIndexPath::make(1, 0);
    auto cell = a.cell(at);
    ASSERT_TRUE(cell);
    const std::int64_t starred = a.nid(at);
    EXPECT_TRUE(cell->objectView()->favorMarkImageView()->isHidden());

    // Star from the row's context menu.
    auto adapter = a.rows->menuAdapterForRow(*a.table, at);
    ASSERT_TRUE(adapter);
    const long changes = a.table->storeChangeCount();
    ASSERT_TRUE(chooseMenuItem(*adapter, "favor"));
    EXPECT_FALSE(a.rows->userInteractionEnabled()) << "the list waits for the store";
    ASSERT_TRUE(test::waitFor([&] { return a.rows->userInteractionEnabled(); }, 20));
    EXPECT_EQ(a.column("select liked from manews where nid=?", starred), 1);
    EXPECT_EQ(a.cell(at), cell) << "the row is redrawn, not rebuilt";
    EXPECT_FALSE(cell->objectView()->favorMarkImageView()->isHidden()) << "the row shows its star";
    EXPECT_EQ(a.table->storeChangeCount(), changes) << "a mark changes no row of the store";
    EXPECT_EQ(a.actions->leadingActions(false, at).at(0).title, yw::localized("取消收藏"));

    // Keys: j from nothing selects the first row (the header), j again the first article.
    EXPECT_FALSE(a.actions->keyPressed("m", false)) << "no row selected";
    EXPECT_TRUE(a.actions->keyPressed("j", false));
    EXPECT_EQ(a.table->indexPathForSelectedRow(), RBIndexPath::make(0, 0));
    EXPECT_FALSE(a.actions->keyPressed("s", false)) << "a header row has no star";
    EXPECT_TRUE(a.actions->keyPressed("j", false));
    ASSERT_EQ(a.table->indexPathForSelectedRow(), at);
    EXPECT_TRUE(a.actions->keyPressed("m", false));
    ASSERT_TRUE(test::waitFor([&] { return a.column("select readed from manews where nid=?", starred) == 1; }, 20));
    ASSERT_TRUE(test::waitFor([&] { return a.rows->userInteractionEnabled(); }, 20));
    // k past the first row stays there; j walks over the more row into the next card.
    EXPECT_TRUE(a.actions->keyPressed("k", false));
    EXPECT_FALSE(a.actions->keyPressed("k", false));
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(a.actions->keyPressed("j", false));
    EXPECT_EQ(a.table->indexPathForSelectedRow(), RBIndexPath::make(0, 1));
    EXPECT_TRUE(a.actions->keyPressed("k", false));
    EXPECT_EQ(a.table->indexPathForSelectedRow(), RBIndexPath::make(4, 0));

    // Return opens the selected article with its member feed.
    QXEModelPtr opened;
    RBSourceItemPtr openedFeed;
    a.rows->openArticle = [&](const QXEModelPtr& article, const RBSourceItemPtr& feed) {
        opened = article;
        openedFeed = feed;
    };
    a.table->selectRow(RBIndexPath::make(2, 1), false);
    EXPECT_TRUE(a.actions->keyPressed("Return", false));
    EXPECT_EQ(opened, a.list->articleAt(RBIndexPath::make(2, 1)));
    EXPECT_EQ(openedFeed, a.rows->feedOf(1));

    // Delete the starred article with the key: its row goes in one splice.
    a.table->selectRow(at, false);
    const long before = a.table->storeChangeCount();
    EXPECT_TRUE(a.actions->keyPressed("Delete", false));
    ASSERT_TRUE(test::waitFor([&] { return a.list->sectionRowCounts().at(0) == 4 && a.rows->userInteractionEnabled(); }, 20));
    EXPECT_EQ(a.column("select del from manews where nid=?", starred), 1);
    EXPECT_TRUE(a.tableMatchesList());
    EXPECT_EQ(a.table->storeChangeCount(), before + 1) << "one splice, no reload";
    EXPECT_NE(a.nid(at), starred) << "the next article moved up";

    // The hover buttons' delete on a row of the second card.
    const auto second = RBIndexPath::make(3, 1);
    const std::int64_t gone = a.nid(second);
    bool finished = false;
    EXPECT_TRUE(a.actions->performRowAction("del", false, second, [&](bool ok) { finished = ok; }));
    ASSERT_TRUE(test::waitFor([&] { return finished && a.rows->userInteractionEnabled(); }, 20));
    EXPECT_EQ(a.column("select del from manews where nid=?", gone), 1);
    EXPECT_EQ(a.list->sectionRowCounts().at(1), 4);
    EXPECT_TRUE(a.tableMatchesList());

    // The menu's delete comes later and finds its article again though a row above went meanwhile.
    const std::int64_t later = a.nid(RBIndexPath::make(2, 2));
    EXPECT_TRUE(a.actions->contextMenu("del", RBIndexPath::make(2, 2), false));
    EXPECT_EQ(a.rows->deleteArticleRow(RBIndexPath::make(1, 2)), 1);
    ASSERT_TRUE(test::waitFor([&] { return a.column("select del from manews where nid=?", later) == 1; }, 20));
    ASSERT_TRUE(test::waitFor([&] { return a.list->sectionRowCounts().at(2) == 3 && a.rows->userInteractionEnabled(); }, 20));
    EXPECT_TRUE(a.tableMatchesList());
    // Neither a header row nor a more row is taken out as an article.
    EXPECT_EQ(a.rows->deleteArticleRow(RBIndexPath::make(0, 2)), 0);
    EXPECT_EQ(a.rows->deleteArticleRow(RBIndexPath::make(2, 2)), 0);
}

TEST(RBSAggregateListRows, AFlatListIsOneCardWhoseNewLastRowTakesTheCorners) {
    ShownAggregate a("agg-rows-flat", 2, 8, true);
    a.open(1);
    ASSERT_TRUE(a.list->globalFilterModel());
    auto& t = *a.table;
    ASSERT_EQ(a.rows->numberOfSections(t), 1);
    const long n = a.rows->numberOfRows(t, 0);
    ASSERT_GE(n, 3);
    EXPECT_EQ(a.rows->heightForHeader(t, 0), RBSAggregateListRows::kFlatHeaderHeight);
    EXPECT_TRUE(a.rows->viewForHeader(t, 0));
    EXPECT_EQ(a.cell(RBIndexPath::make(0, 0))->cornerType(), 1);
    EXPECT_EQ(a.cell(RBIndexPath::make(n - 1, 0))->cornerType(), 2);
    EXPECT_TRUE(a.actions->trailingActions(false, RBIndexPath::make(0, 0)).size() == 2);

    const long before = t.storeChangeCount();
    bool finished = false;
    a.actions->_removeTableView(false, RBIndexPath::make(n - 1, 0), false, nullptr,
                                [&](const QXEModelPtr&, RBIndexPath, bool, bool ok) { finished = ok; });
    ASSERT_TRUE(test::waitFor([&] { return finished; }, 20));
    EXPECT_EQ(a.rows->numberOfRows(t, 0), n - 1);
    EXPECT_TRUE(a.tableMatchesList());
    EXPECT_EQ(t.storeChangeCount(), before + 1);
    ASSERT_TRUE(a.cell(RBIndexPath::make(n - 2, 0)));
    EXPECT_EQ(a.cell(RBIndexPath::make(n - 2, 0))->cornerType(), 2) << "the new last row gets its bottom corners";
}

TEST(RBSAggregateListRows, AHeaderRowMarksItsFeedReadAndTakesItOutOnlyWhenConfirmed) {
    ShownAggregate a("agg-rows-header", 3, 6);
    a.open(3);
    auto unread = [&](std::int64_t rid) {
        return a.column("select count(*) from manews where ifid=? and readed=0", rid);
    };
    const std::int64_t unreadBefore = unread(a.rids[1]), othersBefore = unread(a.rids[0]);
    ASSERT_GT(unreadBefore, 0);
    bool marked = false;
    EXPECT_TRUE(a.actions->performRowAction("mark", false, RBIndexPath::make(0, 1), [&](bool ok) { marked = ok; }));
    EXPECT_TRUE(a.rows->markingFeedRead());
    ASSERT_TRUE(test::waitFor([&] { return marked && !a.rows->markingFeedRead(); }, 20));
    EXPECT_LT(unread(a.rids[1]), unreadBefore);
    EXPECT_EQ(unread(a.rids[0]), othersBefore) << "only that feed";

    // Selecting a header row opens the feed's own list.
    RBSourceItemPtr opened;
    a.rows->openFeed = [&](const RBSourceItemPtr& feed) { opened = feed; };
    a.rows->didSelectRow(*a.table, RBIndexPath::make(0, 2));
    EXPECT_EQ(opened, a.list->_sectionDataAtIndexPath(2)->source());

    // Not confirmed: the feed stays.
    std::string asked;
    bool answer = false;
    a.rows->confirm = [&](const std::string& message, std::function<void(bool)> reply) {
        asked = message;
        reply(answer);
    };
    std::optional<bool> outcome;
    EXPECT_TRUE(a.actions->contextMenu("del", RBIndexPath::make(0, 1), false));
    EXPECT_EQ(asked, yw::localized("Are you sure you want to delete it?"));
    outcome = std::nullopt;
    EXPECT_TRUE(a.actions->performRowAction("del", false, RBIndexPath::make(0, 1), [&](bool ok) { outcome = ok; }));
    ASSERT_TRUE(test::waitFor([&] { return outcome.has_value(); }, 20));
    EXPECT_FALSE(*outcome);
    EXPECT_EQ(a.list->sectionCount(), 3);
    EXPECT_EQ(a.list->optionFlag(), 0);

    // Confirmed: the second feed's section goes, then the first one's.
    answer = true;
    const auto second = a.list->_sectionDataAtIndexPath(1)->source();
    outcome = std::nullopt;
    EXPECT_TRUE(a.actions->performRowAction("del", false, RBIndexPath::make(0, 1), [&](bool ok) { outcome = ok; }));
    ASSERT_TRUE(test::waitFor([&] { return outcome.has_value() && a.list->sectionCount() == 2 && a.list->optionFlag() == 0; }, 20));
    EXPECT_TRUE(*outcome);
    EXPECT_FALSE(a.aggregate->containsSource(second));
    ASSERT_TRUE(test::waitFor([&] { return a.tableMatchesList(); }, 20));

    // The carousel's long press takes the first member out (section 0 goes too).
    std::optional<bool> gone;
    a.rows->removeMember(second, [&](bool ok) { gone = ok; });
    ASSERT_TRUE(gone);
    EXPECT_FALSE(*gone) << "no longer a member";
    outcome = std::nullopt;
    a.rows->removeMember(a.list->_sectionDataAtIndexPath(0)->source(), [&](bool ok) { outcome = ok; });
    ASSERT_TRUE(test::waitFor([&] { return outcome.has_value() && a.list->sectionCount() == 1 && a.list->optionFlag() == 0; }, 20));
    ASSERT_TRUE(test::waitFor([&] { return a.tableMatchesList(); }, 20));
    EXPECT_EQ(a.aggregate->sourceCount(), 1u);
}

}  // namespace lunvex::ui

namespace lunvex::ui {

TEST(RBSAggregateListRows, BlocksScrolledFarAwayWaitForTheScrollsEndAndLeaveWhenSeenAgain) {
    ShownAggregate a("agg-rows-fit", 12, 3);
    a.table->setFrame(pf::makeRect(0, 0, 420, 500));
    a.open(3);
    a.table->setContentOffset({0, 0});
    a.table->layoutSubviews();
    ASSERT_FALSE(a.rows->visibleRows().empty());
    EXPECT_EQ(a.rows->visibleRows().front().section, 0);
    EXPECT_TRUE(a.rows->sizeFitSections().queued().empty());

    // Down to the end a step at a time: the blocks passed leave their rows behind.
    auto scrollTo = [&](double target) {
        double y = a.table->contentOffset().y;
        while (std::abs(y - target) > 0.5) {
            y = target > y ? std::min(target, y + 60) : std::max(target, y - 60);
            a.table->setContentOffset({0, y});
            a.table->layoutSubviews();
        }
    };
    scrollTo(a.table->maximumContentOffset().y);
    const auto visible = a.rows->visibleRows();
    ASSERT_FALSE(visible.empty());
    ASSERT_GT(visible.front().section, 4);
    const auto queued = a.rows->sizeFitSections().queued();
    ASSERT_FALSE(queued.empty()) << "no block was queued on the way down";
    for (long s : queued) {
        EXPECT_GE(s, 2);
        EXPECT_LE(s, visible.front().section) << "only blocks whose header went up";
    }
    // Back to the top: what comes into view leaves the queue; the end takes the rest.
    scrollTo(0);
    for (long s : a.rows->sizeFitSections().queued()) EXPECT_GT(s, a.rows->visibleRows().back().section);
    a.rows->scrollEndHandleSizeToFits();
    EXPECT_TRUE(a.rows->sizeFitSections().queued().empty());
    EXPECT_TRUE(a.tableMatchesList()) << "blocks of one page keep their rows";
}

namespace aggregate_rows_wait_test {

// Holds the news database until let go: the first pages asked meanwhile stay running.
class HeldNewsDatabase {
public:
    explicit HeldNewsDatabase(Fixture& fx) {
        holder_ = std::thread([this, &fx] {
            auto hold = [this](pf::sql::Database&) {
                holding_ = true;
                while (!release_) std::this_thread::yield();
            };
            // The blocks' pages are read through the read queue when there is one.
            auto reader = fx.news->dataReadDB();
            auto writer = fx.news->dataDB();
            if (reader && reader != writer) reader->inDatabase([&](pf::sql::Database&) { writer->inDatabase(hold); });
            else writer->inDatabase(hold);
        });
        while (!holding_) std::this_thread::yield();
    }
    ~HeldNewsDatabase() { letGo(); }
    void letGo() {
        if (!release_.exchange(true)) holder_.join();
    }

private:
    std::atomic<bool> holding_{false}, release_{false};
    std::thread holder_;
};

// Runs what the main queue holds now (the header rows' first-page asks).
void drainMainQueue() {
    bool drained = false;
    pf::DispatchQueue::main()->async([&] { drained = true; });
    ASSERT_TRUE(test::waitFor([&] { return drained; }, 20));
}

long articlesOf(RBSAggregateListController& list, long section) {
    auto counts = list.sectionRowCounts();
    return section < static_cast<long>(counts.size()) ? counts[static_cast<std::size_t>(section)] - 2 : -1;
}

}  // namespace aggregate_rows_wait_test

// The six empty blocks of a folder of 20 show their header rows at once while
// the news database is held: five first pages start, the sixth waits. When one
// ends the sixth starts if its header still shows; one that left the view
// meanwhile is asked again when it comes back.
TEST(RBSAggregateListRows, AHeaderShownWhileFiveFirstPagesLoadStartsWhenOneEndsIfItStillShows) {
    using namespace aggregate_rows_wait_test;
    for (const bool leaves : {false, true}) {
        SCOPED_TRACE(leaves ? "the waiting header left the view" : "the waiting header stays in view");
        ShownAggregate a(leaves ? "agg-rows-wait-left" : "agg-rows-wait", 20, 6);
        // Opened at the top: the empty blocks lie far below.
        a.table->setFrame(pf::makeRect(0, 0, 420, 400));
        a.list->setSource(a.aggregate);
        ASSERT_TRUE(test::waitFor(
            [&] {
                return a.list->sectionCount() == 20 && !a.list->isloadingOption() && a.tableMatchesList() &&
                       a.list->runningSectionLoads() == 0;
            },
            20));
        for (long s = 14; s < 20; ++s) ASSERT_EQ(articlesOf(*a.list, s), 0) << "section " << s;

        HeldNewsDatabase held(a.fx);
        // Every row in view: the six empty headers show in one layout pass.
        a.table->setFrame(pf::makeRect(0, 0, 420, 40000));
        a.table->layoutSubviews();
        drainMainQueue();
        for (long s = 14; s < 20; ++s) ASSERT_TRUE(a.table->cellForRow(RBIndexPath::make(0, s))) << "section " << s;
        EXPECT_EQ(a.list->runningSectionLoads(), 5);
        EXPECT_EQ(a.list->waitingSectionLoads(), 1);
        if (leaves) {
            // Back to the top before any page came: the empty headers leave the view.
            a.table->setFrame(pf::makeRect(0, 0, 420, 400));
            a.table->layoutSubviews();
            ASSERT_FALSE(a.table->cellForRow(RBIndexPath::make(0, 19)));
            EXPECT_EQ(a.list->waitingSectionLoads(), 0);
        }
        held.letGo();

        long most = 0;
        auto filled = [&] {
            long n = 0;
            for (long s = 14; s < 20; ++s) n += articlesOf(*a.list, s) == 3 ? 1 : 0;
            return n;
        };
        const bool settled = test::waitFor(
            [&] {
                most = std::max(most, a.list->runningSectionLoads());
                return a.list->runningSectionLoads() == 0 && filled() == (leaves ? 5 : 6);
            },
            20);
        EXPECT_LE(most, 5) << "more than five first pages ran at once";
        ASSERT_TRUE(settled) << filled() << " of the six empty blocks filled";
        EXPECT_TRUE(a.tableMatchesList());
        if (!leaves) continue;
        // Nothing started for the header that had gone; shown again, it asks itself.
        a.table->setFrame(pf::makeRect(0, 0, 420, 40000));
        a.table->layoutSubviews();
        ASSERT_TRUE(test::waitFor([&] { return filled() == 6 && a.list->runningSectionLoads() == 0; }, 20));
        EXPECT_TRUE(a.tableMatchesList());
    }
}

}  // namespace lunvex::ui
