// ctest-labels: unit
#include "app/ui/articles/flags/RBFlagTableViewController.h"

#include <gtest/gtest.h>

#include <thread>

#include "FlagListTestSupport.h"
#include "app/settings/Settings.h"
#include "app/ui/articles/flags/RBFlagPaging.h"
#include "app/ui/articles/list/RBSCListController.h"

namespace lunvex::ui {

using namespace flag_list_test;

TEST(RBFlagListPaging, HistoryOfManyReadArticlesPagesTenNewerAndTwentyOlderByReadTime) {
    FlagList f("flags-history", 2, [](FlagList& l) {
        // nids 1..100000 read one second apart; then unread and deleted ones
        // read later, which the history leaves out.
        addMarked(l.fx.news, l.rid, 100000, {0, 0, 1});
        addMarked(l.fx.news, l.rid, 30, {0, 0, 0}, 500000);
        addMarked(l.fx.news, l.rid, 30, {0, 1, 1}, 600000);
    });
    f.open();
    std::vector<std::int64_t> first;
    for (std::int64_t n = 100000; n > 99990; --n) first.push_back(n);
    EXPECT_EQ(f.nids(), first);
    EXPECT_EQ(f.list->preMoreCount(), 0);
    EXPECT_EQ(f.list->nextMoreCount(), 99990);

    ASSERT_TRUE(f.page(3));
    auto rows = f.nids();
    ASSERT_EQ(rows.size(), 30u);
    EXPECT_EQ(rows[10], 99990);
    EXPECT_EQ(rows[29], 99971);
    EXPECT_EQ(f.list->nextMoreCount(), 99970);
    EXPECT_EQ(f.table->reloads, 1);

    // The user reads 15 old articles again: they become the newest history.
    f.fx.news->dataDB()->inTransaction([&](pf::sql::Database& db) {
        for (int nid = 1; nid <= 15; ++nid)
            db.execute("update manews set lastread = ? where nid = ?", {kBaseTime + 200000 + nid, nid});
        return true;
    });
    f.table->scrollRowToTop(RBIndexPath::make(3, 0));
    ASSERT_TRUE(f.page(2));
    rows = f.nids();
    ASSERT_EQ(rows.size(), 40u);
    // The ten nearest after the anchor, newest first; the anchor is not repeated.
    std::vector<std::int64_t> newer(rows.begin(), rows.begin() + 10);
    EXPECT_EQ(newer, (std::vector<std::int64_t>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(rows[10], 100000);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), 100000), 1);
    EXPECT_EQ(f.list->preMoreCount(), 5);
    // The row that was at the top of the view stays there.
    EXPECT_EQ(f.table->top, 13);
    EXPECT_EQ(f.table->reloads, 1);
    EXPECT_EQ(f.table->batches, 2);
    EXPECT_TRUE(f.table->interactive);
}

TEST(RBFlagListPaging, AnEmptyPageMovesNothingAndALoadWhileOneRunsIsRefused) {
    FlagList f("flags-empty-page", 0, [](FlagList& l) { addMarked(l.fx.news, l.rid, 5, {1, 0, 0}); });
    f.open();
    EXPECT_EQ(f.nids(), (std::vector<std::int64_t>{5, 4, 3, 2, 1}));
    EXPECT_FALSE(f.page(2));
    EXPECT_FALSE(f.page(3));
    EXPECT_EQ(f.list->rowCount(), 5);
    EXPECT_EQ(f.list->loadingOption(), 0);
    EXPECT_EQ(f.table->batches, 0);

    // Two loads asked together from two threads: exactly one runs.
    std::atomic<int> refused{0}, ran{0};
    auto ask = [&] { f.list->asynLoadMode(f.list->rowAt(4), 3, [&](bool ok) { ++(ok ? ran : refused); }); };
    std::thread a(ask), b(ask);
    a.join();
    b.join();
    ASSERT_TRUE(test::waitFor([&] { return ran + refused == 2 && !f.list->isloadingOption(); }, 20));
    // Either both saw an idle list one after the other, or one was refused; never both running.
    EXPECT_EQ(f.list->rowCount(), 5);
}

TEST(RBFlagListPaging, TheMergeLeavesOutHeldArticles) {
    std::vector<QXEModelPtr> held, page;
    auto article = [](std::int64_t nid) {
        auto m = QXEModel::make();
        auto row = QXEModelDb::make();
        row->setDbNid(nid);
        m->setCacheDBObject(row);
        return m;
    };
    for (int n : {5, 4, 3}) held.push_back(article(n));
    for (int n : {7, 6, 5}) page.push_back(article(n));
    auto newer = flagPageMerge(held, page, true);
    EXPECT_EQ(newer.added, 2);
    ASSERT_EQ(newer.changes.insertedRows.size(), 2u);
    EXPECT_EQ(newer.changes.insertedRows[1], RBIndexPath::make(1, 0));
    EXPECT_EQ(nidOf(newer.rows.front()), 7);
    auto older = flagPageMerge(held, {article(3), article(2)}, false);
    EXPECT_EQ(older.added, 1);
    EXPECT_EQ(older.changes.insertedRows.front(), RBIndexPath::make(3, 0));
    EXPECT_EQ(nidOf(older.rows.back()), 2);
}

TEST(RBFlagListRows, RemovingARowGivesTheNeighbourAtTheEndItsCorners) {
    struct Case {
        long count, row;
        std::vector<std::pair<long, int>> corners;  // (row, type)
    };
    const Case cases[] = {
        {1, 0, {}}, {2, 0, {{0, 3}}}, {3, 0, {{0, 1}}}, {2, 1, {{0, 3}}}, {3, 2, {{1, 2}}}, {3, 1, {}},
    };
    for (const auto& c : cases) {
        FlagList f("flags-corners", 0, [&](FlagList& l) { addMarked(l.fx.news, l.rid, static_cast<int>(c.count), {1, 0, 0}); });
        f.open();
        f.list->_deleteTableViewRow(c.row);
        EXPECT_EQ(f.list->rowCount(), c.count - 1);
        std::vector<std::pair<long, int>> got;
        for (const auto& k : f.table->corners) got.emplace_back(k.row.row, k.cornerType);
        EXPECT_EQ(got, c.corners) << "count " << c.count << " row " << c.row;
    }
    EXPECT_EQ(RBFlagTableViewController::cornerTypeFor(0, 1), 3);
    EXPECT_EQ(RBFlagTableViewController::cornerTypeFor(1, 3), 0);
}

TEST(RBFlagListActions, UnmarkingInItsOwnListRemovesTheRowElsewhereOnlyRefreshesIt) {
    FlagList f("flags-swipes", 0, [](FlagList& l) { addMarked(l.fx.news, l.rid, 3, {1, 0, 0}); });
    f.open();
    std::vector<long> refreshed;
    f.list->onRowChanged = [&](long r) { refreshed.push_back(r); };
    EXPECT_EQ(f.list->leadingSwipeTitle(f.list->rowAt(0)), "取消收藏");
    EXPECT_EQ(f.list->trailingSwipeTitles(f.list->rowAt(0)), (std::vector<std::string>{"删除", "标记已读"}));

    bool done = false, ok = false;
    f.list->_cellSwipMarkTableViewIndexPath(0, [&](const QXEModelPtr&, long, bool s) { ok = s, done = true; });
    ASSERT_TRUE(test::waitFor([&] { return done && f.table->interactive; }, 20));
    EXPECT_TRUE(ok);
    EXPECT_EQ(f.list->rowCount(), 3);
    EXPECT_EQ(refreshed, (std::vector<long>{0}));
    EXPECT_EQ(countWhere(f.fx.news, "nid = 3 and readed = 1"), 1);

    done = false;
    f.list->_cellSwipFavorTableViewIndexPath(1, [&](const QXEModelPtr&, long, bool s) { ok = s, done = true; });
    ASSERT_TRUE(test::waitFor([&] { return done && f.table->interactive; }, 20));
    EXPECT_TRUE(ok);
    EXPECT_EQ(f.nids(), (std::vector<std::int64_t>{3, 1}));
    EXPECT_EQ(countWhere(f.fx.news, "nid = 2 and liked > 0"), 0);

    // Deleting moves it to the deleted articles; the row leaves when the late answer comes.
    done = false;
    f.list->_cellSwipDeleteTableViewIndexPath(1, [&](const QXEModelPtr&, long, bool s) { ok = s, done = true; });
    ASSERT_TRUE(test::waitFor([&] { return done && f.list->rowCount() == 1 && f.table->interactive; }, 20));
    EXPECT_TRUE(ok);
    EXPECT_EQ(countWhere(f.fx.news, "nid = 1 and del > 0"), 1);
}

TEST(RBFlagListRows, ArticlesDestroyedElsewhereLeaveTheList) {
    FlagList f("flags-destroyed", 0, [](FlagList& l) { addMarked(l.fx.news, l.rid, 3, {1, 0, 0}); });
    f.open();
    // A source destroyed the middle article: its row is no longer on the database.
    f.list->rowAt(1)->cacheDBObject()->setDbNid(-1);
    pf::NotificationCenter::defaultCenter().post(kRBSourceItemArticleDestoryNotification);
    ASSERT_TRUE(test::waitFor([&] { return f.list->rowCount() == 2; }, 20));
    EXPECT_EQ(f.nids(), (std::vector<std::int64_t>{3, 1}));
    EXPECT_EQ(f.table->count, 2);
    EXPECT_EQ(f.table->reloads, 2);
}

TEST(RBFlagListActions, RestoringLeavesTheDeletedListAndDeletingThereRemovesTheArticle) {
    FlagList f("flags-deleted", 1, [](FlagList& l) { addMarked(l.fx.news, l.rid, 3, {0, 1, 0}); });
    f.open();
    EXPECT_EQ(f.list->leadingSwipeTitle(f.list->rowAt(0)), "");
    EXPECT_EQ(f.list->trailingSwipeTitles(f.list->rowAt(0)), (std::vector<std::string>{"删除", "取消删除"}));
    bool done = false;
    f.list->_cellSwipCancelDeleteTableViewIndexPath(0, [&](const QXEModelPtr&, long, bool) { done = true; });
    ASSERT_TRUE(test::waitFor([&] { return done && f.list->rowCount() == 2 && f.table->interactive; }, 20));
    EXPECT_EQ(countWhere(f.fx.news, "nid = 3 and del = 0"), 1);
    done = false;
    f.list->_cellSwipDeleteTableViewIndexPath(0, [&](const QXEModelPtr&, long, bool) { done = true; });
    ASSERT_TRUE(test::waitFor([&] { return done && f.list->rowCount() == 1 && f.table->interactive; }, 20));
    EXPECT_EQ(countWhere(f.fx.news, "nid = 2"), 0);
}

TEST(RBFlagListClear, ClearingAsksFirstThenResetsTheFlagOrDeletesAsTheListSays) {
    struct Case {
        std::int64_t flagType;
        std::string listed;  // none is left after the clear
        std::string other;   // the other marks stay
    };
    const Case cases[] = {
        {0, "liked > 0", "del > 0 or readed > 0"},
        {1, "del > 0", "liked > 0 or readed > 0"},
        {2, "readed > 0", "liked > 0 or del > 0"},
    };
    for (const auto& c : cases) {
        FlagList f("flags-clear", c.flagType, [](FlagList& l) {
            addMarked(l.fx.news, l.rid, 4, {1, 0, 0});
            addMarked(l.fx.news, l.rid, 4, {0, 1, 0}, 100);
            addMarked(l.fx.news, l.rid, 4, {0, 0, 1}, 200);
        });
        f.open();
        ASSERT_EQ(f.list->rowCount(), 4);
        int asked = 0;
        f.list->rightNavButtonAction([&](std::function<void(bool)> answer) {
            ++asked;
            answer(false);
        });
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(f.list->rowCount(), 4) << "cancelled";
        bool done = false, ok = false;
        f.list->rightNavButtonAction([&](std::function<void(bool)> answer) { answer(true); },
                                     [&](bool s) { ok = s, done = true; });
        ASSERT_TRUE(test::waitFor([&] { return done; }, 20));
        EXPECT_TRUE(ok);
        EXPECT_EQ(f.list->rowCount(), 0);
        EXPECT_EQ(f.table->count, 0);
        EXPECT_EQ(countWhere(f.fx.news, c.listed), 0) << "flag type " << c.flagType;
        EXPECT_EQ(countWhere(f.fx.news, c.other), 8) << "flag type " << c.flagType;
        EXPECT_EQ(countWhere(f.fx.news, "1"), c.flagType == 1 ? 8 : 12);
        // An empty list does not ask.
        asked = 0;
        f.list->rightNavButtonAction([&](std::function<void(bool)>) { ++asked; });
        EXPECT_EQ(asked, 0);
    }
}

}  // namespace lunvex::ui

namespace lunvex::ui {

namespace {

// Asks from a thread of its own, as the reader does, and waits for the one answer.
RBReaderNavigationReply askReader(const RBReaderNavigationBlock& navigation, std::int64_t nid,
                                  RBReaderNavigationAction action) {
    auto reply = std::make_shared<std::optional<RBReaderNavigationReply>>();
    auto answers = std::make_shared<std::atomic<int>>(0);
    auto mutex = std::make_shared<std::mutex>();
    std::thread([=] {
        navigation(readModelOf(nid), action, [=](const RBReaderNavigationReply& r) {
            std::lock_guard lock(*mutex);
            *reply = r;
            ++*answers;
        });
    }).join();
    EXPECT_TRUE(test::waitFor([&] { return answers->load() > 0; }, 20));
    std::lock_guard lock(*mutex);
    EXPECT_EQ(answers->load(), 1);
    return reply->value_or(RBReaderNavigationReply{nullptr, 99});
}

}  // namespace

TEST(RBFlagListReader, StepsAndDeletesAnswerTheReadModelAndState) {
    using A = RBReaderNavigationAction;
    struct Case {
        const char* what;
        int articles;
        A action;
        std::int64_t shown;       // nid the reader shows
        std::int64_t answer;      // nid answered, -1 none
        std::int64_t state;
        std::vector<std::int64_t> rowsAfter;  // empty: not checked
    };
    // History of read articles, newest first; the first page holds 30..21.
    const Case cases[] = {
        {"previous of the second", 30, A::Previous, 29, 30, kRBReaderNavigationFound, {}},
        {"next of the second", 30, A::Next, 29, 28, kRBReaderNavigationFound, {}},
        {"previous of the first, nothing newer", 30, A::Previous, 30, -1, kRBReaderNavigationNone, {}},
        {"next of the last loads an older page", 30, A::Next, 21, 20, kRBReaderNavigationFound, {}},
        {"not in the list", 30, A::Next, 5, -1, kRBReaderNavigationCannot, {}},
        {"no action", 30, A::None, 29, -1, kRBReaderNavigationCannot, {}},
        {"delete moves to the one above", 3, A::DeleteAndMove, 2, 3, kRBReaderNavigationFound, {3, 1}},
        {"delete of the first moves below", 3, A::DeleteAndMove, 3, 2, kRBReaderNavigationFound, {2, 1}},
        {"delete of the only one", 1, A::DeleteAndMove, 1, -1, kRBReaderNavigationNone, {}},
        {"delete of one already removed", 3, A::DeleteAndMove, 7, -1, kRBReaderNavigationNotInList, {3, 2, 1}},
    };
    for (const auto& c : cases) {
        FlagList f("flags-reader", 2, [&](FlagList& l) { addMarked(l.fx.news, l.rid, c.articles, {0, 0, 1}); });
        f.open();
        auto reply = askReader(f.list->readerNavigation(), c.shown, c.action);
        EXPECT_EQ(nidOf(reply.model), c.answer) << c.what;
        EXPECT_EQ(reply.state, c.state) << c.what;
        if (c.action == A::DeleteAndMove && c.state != kRBReaderNavigationNotInList) {
            // The row leaves once the deletion's late answer came; the article is in the deleted list.
            EXPECT_TRUE(test::waitFor([&] { return f.list->rowCount() == c.articles - 1; }, 20)) << c.what;
            EXPECT_EQ(countWhere(f.fx.news, "del > 0 and nid = " + std::to_string(c.shown)), 1) << c.what;
        }
        if (!c.rowsAfter.empty()) {
            EXPECT_EQ(f.nids(), c.rowsAfter) << c.what;
        }
    }
}

TEST(RBFlagListReader, AListThatIsGoneCannotAnswerAndStepsBeforeTheFirstRowLoadNewerArticles) {
    RBReaderNavigationBlock navigation;
    {
        FlagList f("flags-reader-gone", 2, [](FlagList& l) { addMarked(l.fx.news, l.rid, 3, {0, 0, 1}); });
        f.open();
        navigation = f.list->readerNavigation();
        f.list.reset();
    }
    auto reply = askReader(navigation, 2, RBReaderNavigationAction::Next);
    EXPECT_EQ(reply.state, kRBReaderNavigationCannot);
    EXPECT_FALSE(reply.model);

    FlagList f("flags-reader-newer", 2, [](FlagList& l) { addMarked(l.fx.news, l.rid, 12, {0, 0, 1}); });
    f.open();
    // Two articles are read again after the list was made.
    f.fx.news->dataDB()->inTransaction([&](pf::sql::Database& db) {
        db.execute("update manews set lastread = ? where nid in (1, 2)", {kBaseTime + 1000});
        return true;
    });
    reply = askReader(f.list->readerNavigation(), 12, RBReaderNavigationAction::Previous);
    EXPECT_EQ(reply.state, kRBReaderNavigationFound);
    EXPECT_EQ(f.list->rowCount(), 12);
    // The article just above the old first row.
    EXPECT_EQ(nidOf(reply.model), nidOf(f.list->rowAt(1)));
}

TEST(RBFlagListReader, AnArticleWithNothingToShowOpensNothing) {
    FlagList f("flags-reader-open", 0, [](FlagList& l) { addMarked(l.fx.news, l.rid, 1, {1, 0, 0}); });
    f.open();
    EXPECT_FALSE(f.list->buildReadMode(nullptr));
    EXPECT_EQ(nidOf(f.list->buildReadMode(f.list->rowAt(0))), 1);
    RBFlagTableViewController::setReadModelFactory(nullptr);
    std::string message;
    f.list->onFailMessage = [&](const std::string& m) { message = m; };
    EXPECT_FALSE(f.list->_gotoShowMode(f.list->rowAt(0)));
    EXPECT_EQ(message, "没有详细内容");
}

}  // namespace lunvex::ui
