// ctest-labels: unit
#include <gtest/gtest.h>

#include "NewsDbQueryTestSupport.h"

namespace lunvex {

namespace {
namespace news_marks_test_detail {
using namespace newsdb_query_test;

struct ReadResult {
    std::int64_t count = -2;
    bool success = false;
    std::optional<std::vector<std::int64_t>> ids;
    OptInt maxId;
};

ReadResult markRead(QXNewsManager& mg, bool readed, OptInt from, bool toMax, const BTDBItemPtr& item,
                    const QXEAggregatePtr& agg, const std::optional<FilterFragment>& f) {
    ReadResult r;
    mg.batchModelsMarkToReaded(readed, from, toMax, item, agg, f,
                               [&](const BTDBItemPtr&, const QXEAggregatePtr&, bool, std::int64_t count, bool ok,
                                   const std::optional<std::vector<std::int64_t>>& ids, const OptInt& maxId) {
                                   r.count = count;
                                   r.success = ok;
                                   r.ids = ids;
                                   r.maxId = maxId;
                               });
    return r;
}
}  // namespace news_marks_test_detail
}  // namespace

TEST(QXNewsManagerMarks, BatchMarkReadOfAnAggregateChangesEachArticleOnce) {
    namespace T = news_marks_test_detail;
    auto home = newsdb_test::freshHome("marks-batch");
    auto mg = newsdb_test::open(home);
    auto agg = QXEAggregate::FilterAggregate();
    agg->bSubscribe = 1;
    ASSERT_TRUE(mg->synAggregateToDB(agg));
    auto a = T::insertMany(*mg, 5001, 500);
    auto b = T::insertMany(*mg, 5002, 500);
    T::insertMany(*mg, 5003, 5, T::Row{5003, "", 0, 0, 0, 1});  // opened: never changed
    // Live copies of a few rows follow the marks.
    std::vector<QXEModelPtr> live;
    for (auto nid : {a[0], b[499]}) live.push_back(mg->modeFromModelNid(nid));
    ASSERT_EQ(live[0]->cacheDBObject()->dbReaded().value_or(0), 0);

    auto f = FilterFragment::test("subscribe", "=", 1);
    auto r = T::markRead(*mg, true, std::nullopt, true, nullptr, agg, f);
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.count, 1000);
    ASSERT_TRUE(r.ids.has_value());
    EXPECT_EQ(*r.ids, (std::vector<std::int64_t>{5001, 5002}));
    EXPECT_EQ(r.maxId, b.back());
    EXPECT_EQ(T::scalar(mg->dataDB(), "select count(*) from manews where readed=1"), 1000);
    EXPECT_EQ(T::scalar(mg->queueDB(), "select llsmaxid from mg_aggregate_tb where aggid=?", {*agg->aggid}), b.back());
    for (const auto& m : live) EXPECT_EQ(m->cacheDBObject()->dbReaded(), 1);

    auto again = T::markRead(*mg, true, std::nullopt, true, nullptr, agg, f);
    EXPECT_TRUE(again.success);
    EXPECT_EQ(again.count, 0) << "each article changes once";

    // Without a condition and without a source, nothing is asked of the database.
    auto gated = T::markRead(*mg, true, std::nullopt, true, nullptr, agg, std::nullopt);
    EXPECT_FALSE(gated.success);
    EXPECT_FALSE(gated.ids.has_value());

    // A fragment already restricted to read articles changes nothing and succeeds.
    auto unread = T::insertMany(*mg, 5001, 3);
    auto restricted = FilterFragment::test("del", "=", 0) + FilterFragment::test("access", "=", 0) +
                      FilterFragment::test("readed", "=", 1);
    auto same = T::markRead(*mg, true, std::nullopt, true, nullptr, agg, restricted);
    EXPECT_TRUE(same.success);
    EXPECT_EQ(same.count, 0);
    EXPECT_EQ(T::scalar(mg->dataDB(), "select count(*) from manews where readed=0 and access=0"), 3);
    // The same restriction without del: the fragment's readed test turns to the unread state.
    auto accessOnly = FilterFragment::test("access", "=", 0) + FilterFragment::test("readed", "=", 1);
    auto turned = T::markRead(*mg, true, std::nullopt, true, nullptr, agg, accessOnly);
    EXPECT_TRUE(turned.success);
    EXPECT_EQ(turned.count, 3);
    (void)unread;
}

TEST(QXNewsManagerMarks, MarkingAFeedReadUsesItsRangeAndRaisesItsListMaxId) {
    namespace T = news_marks_test_detail;
    auto home = newsdb_test::freshHome("marks-feed");
    auto mg = newsdb_test::open(home);
    auto item = T::storedSource(*mg, 5001);
    item->llsmaxid = -1;
    item->nextCount = 4;
    auto nids = T::insertMany(*mg, 5001, 6);
    T::insertMany(*mg, 5002, 2);
    auto r = T::markRead(*mg, true, std::nullopt, true, item, nullptr, std::nullopt);
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.count, 6);
    EXPECT_EQ(r.ids, (std::vector<std::int64_t>{5001}));
    EXPECT_EQ(r.maxId, nids.back());
    EXPECT_EQ(T::scalar(mg->queueDB(), "select llsmaxid from mg_item_tb where rid=5001"), nids.back());
    // Unread up to a start only.
    auto back = T::markRead(*mg, false, nids[2], false, item, nullptr, std::nullopt);
    EXPECT_EQ(back.count, 3);
    EXPECT_EQ(T::scalar(mg->dataDB(), "select count(*) from manews where readed=0 and ifid=5001"), 3);
    EXPECT_EQ(T::scalar(mg->dataDB(), "select max(nid) from manews where readed=0 and ifid=5001"), nids[2]);
}

TEST(QXNewsManagerMarks, MarkListsPagesAndBatchMarks) {
    namespace T = news_marks_test_detail;
    auto home = newsdb_test::freshHome("marks-lists");
    auto mg = newsdb_test::open(home);
    std::vector<T::Row> rows;
    for (int i = 0; i < 6; ++i) {
        T::Row r;
        r.title = "fav" + std::to_string(i);
        r.liked = 1;
        r.likedtime = 1000 + i * 10;
        rows.push_back(r);
    }
    rows.push_back(T::Row{5001, "trashed", 1, 1, 0, 0, 1, 0, 0, 1000, 2000});
    rows.push_back(T::Row{5001, "read", 0, 0, 1, 1, 1, 0, 0, 0, 0, 3000});
    auto nids = T::insert(*mg, rows);

    auto page = [&](OptReal offset, bool before, std::uint64_t size) {
        std::vector<std::int64_t> got;
        std::int64_t b = -1, a = -1;
        mg->queryDBModelsFroMark(0, offset, std::nullopt, size, before,
                                 [&](std::uint64_t, const OptReal&, std::uint64_t, bool, std::vector<QXEModelPtr>& list,
                                     std::int64_t bb, std::int64_t aa) {
                                     got = T::nidsOf(list);
                                     b = bb;
                                     a = aa;
                                 });
        return std::make_tuple(got, b, a);
    };
    auto [first, b1, a1] = page(std::nullopt, false, 2);
    EXPECT_EQ(first, (std::vector<std::int64_t>{nids[5], nids[4]})) << "newest mark first";
    EXPECT_EQ(a1, 4);
    EXPECT_EQ(b1, 0);
    auto [next, b2, a2] = page(1040.0, false, 2);
    EXPECT_EQ(next, (std::vector<std::int64_t>{nids[3], nids[2]})) << "strictly earlier, newest first";
    EXPECT_EQ(a2, 2) << "favourites older than the page's last one";
    auto [prev, b3, a3] = page(1020.0, true, 2);
    EXPECT_EQ(prev, (std::vector<std::int64_t>{nids[4], nids[3]}));
    EXPECT_EQ(b3, 1);

    std::int64_t counted = -1;
    bool ok = false;
    auto done = [&](std::uint64_t, bool, std::int64_t n, bool s) {
        counted = n;
        ok = s;
    };
    auto liveRead = mg->modeFromModelNid(nids[7]);
    mg->batchModelsMark(2, true, done);
    EXPECT_TRUE(ok);
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(liveRead->cacheDBObject()->dbReaded(), 0);
    mg->batchModelsMark(1, false, done);
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(T::scalar(mg->dataDB(), "select count(*) from manews where nid=?", {nids[6]}), 0);
    counted = -7;
    mg->batchModelsMark(3, true, done);
    EXPECT_EQ(counted, -7) << "marks above 2 call no block";
}

TEST(QXNewsManagerMarks, TheMarkCounterAnswersEachCode) {
    namespace T = news_marks_test_detail;
    auto home = newsdb_test::freshHome("marks-counts");
    auto mg = newsdb_test::open(home);
    auto item = T::storedSource(*mg, 5001);
    // del liked readed access
    T::insert(*mg, {{5001, "a", 0, 0, 0, 0}, {5001, "b", 0, 1, 0, 2}, {5001, "c", 1, 1, 0, 0},
                    {5001, "d", 1, 0, 0, 3}, {5002, "e", 0, 1, 0, 0}, {4001, "f", 0, 0, 0, 0}});
    std::vector<std::int64_t> codes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<std::int64_t> counts;
    bool any = false;
    mg->queryModelCountMarks(codes, item, nullptr,
                             [&](const BTDBItemPtr&, const QXEAggregatePtr&, const std::vector<std::int64_t>& c,
                                 const std::vector<std::int64_t>& n, bool ok) {
                                 EXPECT_EQ(c, codes);
                                 counts = n;
                                 any = ok;
                             });
    EXPECT_TRUE(any);
    EXPECT_EQ(counts, (std::vector<std::int64_t>{4, 2, 2, 1, 2, 1, 2, 1, 2, -1}));
    auto members = QXEAggregate::make();
    members->ids = std::string("s_5001_s,s_5002_s");
    std::int64_t live = -1, unopened = -1;
    mg->queryModelBaseCountItem(nullptr, members,
                                [&](const BTDBItemPtr&, const QXEAggregatePtr&, std::int64_t l, std::int64_t u, bool) {
                                    live = l;
                                    unopened = u;
                                });
    EXPECT_EQ(live, 3);
    EXPECT_EQ(unopened, 2);
}

}  // namespace lunvex
