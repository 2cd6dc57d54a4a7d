// ctest-labels: unit
#include <gtest/gtest.h>

#include <set>

#include "NewsDbQueryTestSupport.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace {
namespace news_pages_test_detail {
using namespace newsdb_query_test;

struct Page {
    std::vector<std::int64_t> nids;
    std::int64_t before = -2, after = -2;
    OptInt listMaxId;
    bool ran = false;
};

Page run(QXNewsManager& mg, const BTDBItemPtr& item, const QXEAggregatePtr& agg, OptInt offset, std::int64_t pre,
         bool reverse, std::uint64_t size, bool autoOffset, bool autoLast, bool search,
         const std::optional<FilterFragment>& f = std::nullopt, std::optional<pf::Dictionary> info = std::nullopt) {
    Page p;
    mg.queryLastDBModelsForItem(item, agg, offset, pre, reverse, size, std::nullopt, f, autoOffset, autoLast, false,
                                search, info, nullptr,
                                [&](const BTDBItemPtr&, const QXEAggregatePtr&, const OptInt& maxId, std::int64_t,
                                    std::uint64_t, std::vector<QXEModelPtr>& list, std::int64_t b, std::int64_t a,
                                    bool ran) {
                                    p.nids = nidsOf(list);
                                    p.before = b;
                                    p.after = a;
                                    p.listMaxId = maxId;
                                    p.ran = ran;
                                });
    return p;
}
}  // namespace news_pages_test_detail
}  // namespace

TEST(QXNewsManagerPages, OpeningAtTheListMaxIdAppendsTheNewerRowsAndRaisesIt) {
    namespace T = news_pages_test_detail;
    auto home = newsdb_test::freshHome("pages-open");
    auto mg = newsdb_test::open(home);
    auto item = T::storedSource(*mg, 5001);
    auto nids = T::insertMany(*mg, 5001, 13);
    T::insertMany(*mg, 5002, 4);  // another source's rows stay out
    ASSERT_TRUE(mg->setItemObjectListMaxId(*item, nids[2], false));

    auto p = T::run(*mg, item, nullptr, std::nullopt, 0, false, 20, true, false, false);
    EXPECT_TRUE(p.ran);
    EXPECT_EQ(p.nids, nids);
    EXPECT_EQ(p.before, 0);
    EXPECT_EQ(p.after, 0);
    EXPECT_EQ(p.listMaxId, nids.back());
    EXPECT_EQ(item->llsmaxid, nids.back());
    EXPECT_EQ(T::scalar(mg->queueDB(), "select llsmaxid from mg_item_tb where rid=5001"), nids.back());

    // The list max id is never lowered.
    auto again = T::run(*mg, item, nullptr, nids[1], 0, false, 3, true, false, false);
    EXPECT_EQ(again.nids, (std::vector<std::int64_t>{nids[1], nids[2], nids[3]}));
    EXPECT_FALSE(again.listMaxId.has_value());
    EXPECT_EQ(item->llsmaxid, nids.back());

    // A descending list opened at the list max id ends with it, older rows after it.
    ASSERT_TRUE(mg->setItemObjectListMaxId(*item, nids[5], false));
    auto desc = T::run(*mg, item, nullptr, std::nullopt, 0, true, 4, false, false, false);
    EXPECT_EQ(desc.nids, (std::vector<std::int64_t>{nids[8], nids[7], nids[6], nids[5]}));
    EXPECT_EQ(desc.before, 4) << "newer rows above the page";
    EXPECT_EQ(desc.after, 5);

    // Before or after without an offset answers at once.
    auto none = T::run(*mg, item, nullptr, 0, 2, false, 5, true, false, false);
    EXPECT_FALSE(none.ran);
    EXPECT_TRUE(none.nids.empty());
    EXPECT_EQ(none.before, 0);
    EXPECT_EQ(none.after, 0);
}

TEST(QXNewsManagerPages, PagingBackAndForthVisitsEveryRowOnce) {
    namespace T = news_pages_test_detail;
    auto home = newsdb_test::freshHome("pages-walk");
    auto mg = newsdb_test::open(home);
    auto nids = T::insertMany(*mg, 5001, 600);
    auto more = T::insertMany(*mg, 5002, 400);
    nids.insert(nids.end(), more.begin(), more.end());
    T::insertMany(*mg, 4001, 30);  // in-app rows are not among all feeds

    for (bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "descending" : "ascending");
        std::vector<std::int64_t> expected = nids;
        if (reverse) std::reverse(expected.begin(), expected.end());
        // Forwards from the first page.
        auto p = T::run(*mg, nullptr, nullptr, std::nullopt, 0, reverse, 37, false, false, true);
        std::vector<std::int64_t> seen = p.nids;
        EXPECT_EQ(p.before, 0);
        EXPECT_EQ(p.after, 1000 - 37);
        while (!p.nids.empty()) {
            std::int64_t left = 1000 - static_cast<std::int64_t>(seen.size());
            p = T::run(*mg, nullptr, nullptr, seen.back(), 2, reverse, 37, false, false, true);
            seen.insert(seen.end(), p.nids.begin(), p.nids.end());
            if (!p.nids.empty() && static_cast<std::int64_t>(p.nids.size()) == 37) {
                EXPECT_EQ(p.after, left - 37);
            }
        }
        EXPECT_EQ(seen, expected);
        // Backwards from the last page.
        p = T::run(*mg, nullptr, nullptr, std::nullopt, 0, reverse, 37, false, true, true);
        std::vector<std::int64_t> back = p.nids;
        EXPECT_EQ(p.after, 0);
        EXPECT_EQ(p.before, 1000 - 37);
        while (!p.nids.empty()) {
            p = T::run(*mg, nullptr, nullptr, back.front(), 1, reverse, 37, false, false, true);
            back.insert(back.begin(), p.nids.begin(), p.nids.end());
        }
        EXPECT_EQ(back, expected);
    }
}

TEST(QXNewsManagerPages, OffsetBeyondTheSequenceIsDroppedAndLogged) {
    namespace T = news_pages_test_detail;
    auto home = newsdb_test::freshHome("pages-seq");
    auto mg = newsdb_test::open(home);
    auto nids = T::insertMany(*mg, 5001, 8);
    std::vector<std::string> lines;
    std::mutex m;
    auto token = pf::log::addSink([&](const std::string& s) {
        std::lock_guard lk(m);
        lines.push_back(s);
    });
    auto p = T::run(*mg, nullptr, nullptr, nids.back() + 100, 0, false, 5, false, false, true);
    pf::log::removeSink(token);
    EXPECT_EQ(p.nids, (std::vector<std::int64_t>(nids.begin(), nids.begin() + 5))) << "the first page";
    bool logged = false;
    for (const auto& l : lines) logged |= l.find("db seq rebuild,offset invalid...") != std::string::npos;
    EXPECT_TRUE(logged);

    // Last page of a descending list: the oldest rows, newest first.
    auto last = T::run(*mg, nullptr, nullptr, std::nullopt, 0, true, 3, false, true, true);
    EXPECT_EQ(last.nids, (std::vector<std::int64_t>{nids[2], nids[1], nids[0]}));
    EXPECT_EQ(last.before, 5);
}

TEST(QXNewsManagerPages, ForceNewOpensOnTheNewestRows) {
    namespace T = news_pages_test_detail;
    auto home = newsdb_test::freshHome("pages-force");
    auto mg = newsdb_test::open(home);
    auto item = T::storedSource(*mg, 5001);
    auto nids = T::insertMany(*mg, 5001, 10);
    ASSERT_TRUE(mg->setItemObjectListMaxId(*item, nids[7], false));
    auto p = T::run(*mg, item, nullptr, std::nullopt, 0, true, 5, true, false, false, std::nullopt,
                    pf::Dictionary{{"force_new", true}});
    // Ascending whatever the order asked: up to the position, then the newer rows.
    EXPECT_EQ(p.nids, (std::vector<std::int64_t>{nids[3], nids[4], nids[5], nids[6], nids[7]}));
    EXPECT_EQ(p.after, 2);
    EXPECT_FALSE(p.listMaxId.has_value()) << "nothing was appended";
}

TEST(QXNewsManagerPages, KeywordsAreBoundAndConditionsAgreeWithCounts) {
    namespace T = news_pages_test_detail;
    auto home = newsdb_test::freshHome("pages-keyword");
    auto mg = newsdb_test::open(home);
    auto item = T::storedSource(*mg, 5001);
    auto nids = T::insert(*mg, {{5001, "it's readed = 1 here"},
                                {5001, "plain"},
                                {5001, "it's readed = 1 again", 0, 0, 1},
                                {5001, "a_b"},
                                {5001, "axb"},
                                {5001, "say \"hi\""}});
    struct Case {
        std::string keyword;
        std::vector<std::int64_t> expected;
    };
    for (const auto& c : std::vector<Case>{{"'s readed = 1", {nids[0], nids[2]}},
                                           {"a_b", {nids[3], nids[4]}},
                                           {"\"hi\"", {nids[5]}},
                                           {"%", nids}}) {
        SCOPED_TRACE(c.keyword);
        std::vector<std::int64_t> got;
        bool ran = false;
        mg->queryDBModelsKeyword(c.keyword, item, nullptr, std::nullopt, 0, false, 20, std::nullopt, std::nullopt,
                                 nullptr,
                                 [&](const std::string& k, const BTDBItemPtr&, const QXEAggregatePtr&, std::int64_t,
                                     std::uint64_t, std::vector<QXEModelPtr>& list, std::int64_t, std::int64_t, bool r) {
                                     EXPECT_EQ(k, c.keyword);
                                     got = T::nidsOf(list);
                                     ran = r;
                                 });
        EXPECT_TRUE(ran);
        EXPECT_EQ(got, c.expected);
    }
    // The keyword's text never stands in for a flag test: the default del/readed/access tests stay.
    auto kw = QXNewsManager::keywordConsider("'s readed = 1");
    std::int64_t n = -1;
    mg->dataReadDB()->inDatabase([&](pf::sql::Database& db) { n = mg->pv_queryItemNextMoreCount("s_5001_s", -1, 5001, kw, db); });
    EXPECT_EQ(n, 1) << "the read row is not counted";
    // A fragment that tests readed replaces only the default readed test.
    auto read = FilterFragment::test("readed", "=", 1);
    mg->dataReadDB()->inDatabase([&](pf::sql::Database& db) { n = mg->pv_queryItemNextMoreCount("s_5001_s", -1, 5001, read, db); });
    EXPECT_EQ(n, 1);
    auto readOrNot = FilterFragment::test("readed", ">=", 0);
    mg->dataReadDB()->inDatabase([&](pf::sql::Database& db) { n = mg->pv_queryItemNextMoreCount("s_5001_s", -1, 5001, readOrNot, db); });
    EXPECT_EQ(n, 5) << "another kind of readed test is added to the default";

    // Pages and counts agree for the same fragment.
    auto unread = FilterFragment::test("readed", "=", 0) + FilterFragment::test("subscribe", "=", 1);
    auto first = T::run(*mg, item, nullptr, std::nullopt, 0, false, 2, false, false, true, unread);
    std::int64_t counted = -1;
    std::vector<std::int64_t> counts;
    mg->queryModelCountMarks({0}, item, nullptr,
                             [&](const BTDBItemPtr&, const QXEAggregatePtr&, const std::vector<std::int64_t>&,
                                 const std::vector<std::int64_t>& c, bool) { counts = c; });
    QXNewsManager::QXPageQuery q;
    q.ifid = 5001;
    q.consider = unread;
    mg->dataReadDB()->inDatabase([&](pf::sql::Database& db) { counted = mg->_queryDBModelCountForIfid(q, db); });
    EXPECT_EQ(static_cast<std::int64_t>(first.nids.size()) + first.after, counted);
    EXPECT_EQ(counted, 5);
    EXPECT_EQ(counts, (std::vector<std::int64_t>{6}));
}

// With the body table gone, any list statement that still joined it would fail to prepare
// and come back empty: feed, aggregate and flag pages must all read the article rows alone.
TEST(QXNewsManagerPages, ListPagesNeverReadTheBodyTable) {
    namespace T = news_pages_test_detail;
    auto home = newsdb_test::freshHome("pages-no-bodies");
    auto mg = newsdb_test::open(home);
    auto item = T::storedSource(*mg, 5001);
    auto nids = T::insertMany(*mg, 5001, 30);
    auto other = T::insertMany(*mg, 5002, 3);
    T::Row liked;
    liked.liked = 1;
    liked.likedtime = 100;
    auto likedNids = T::insertMany(*mg, 5001, 2, liked);
    mg->dataDB()->inDatabase([](pf::sql::Database& db) {
        ASSERT_TRUE(db.execute("DROP TRIGGER IF EXISTS m_c_trigger_niddelete"));
        ASSERT_TRUE(db.execute("DROP TABLE manews_content"));
    });

    auto first = T::run(*mg, item, nullptr, std::nullopt, 0, false, 15, false, false, false);
    ASSERT_EQ(first.nids, std::vector<std::int64_t>(nids.begin(), nids.begin() + 15));
    EXPECT_EQ(first.after, 17);
    auto later = T::run(*mg, item, nullptr, first.nids.back(), 2, false, 15, false, false, false);
    EXPECT_EQ(later.nids, std::vector<std::int64_t>(nids.begin() + 15, nids.end()));

    auto agg = std::make_shared<QXEAggregate>();
    agg->aggid = 7;
    agg->bSubscribe = 1;
    agg->ids = std::string("s_5001_s,s_5002_s");
    auto members = T::run(*mg, nullptr, agg, std::nullopt, 0, true, 3, false, false, false);
    EXPECT_EQ(members.nids, (std::vector<std::int64_t>{likedNids[1], likedNids[0], other[2]}));

    std::vector<QXEModelPtr> favourites;
    mg->dataReadDB()->inDatabase([&](pf::sql::Database& db) {
        favourites = mg->_queryDBModelsFroMark(0, std::nullopt, std::nullopt, 10, false, false, db, nullptr);
    });
    std::set<std::int64_t> got;
    for (auto n : T::nidsOf(favourites)) got.insert(n);
    EXPECT_EQ(got, (std::set<std::int64_t>(likedNids.begin(), likedNids.end())));
}

// The description length comes with the row itself: with the body table gone the
// page's rows still know which bodies are long enough to offer their description.
TEST(QXNewsManagerPages, ListRowsCarryTheDescriptionLengthWithoutTheBodyTable) {
    namespace T = news_pages_test_detail;
    auto home = newsdb_test::freshHome("pages-desclen");
    auto mg = newsdb_test::open(home);
    auto item = T::storedSource(*mg, 5001);
    auto nids = T::insertMany(*mg, 5001, 6);
    const std::vector<std::int64_t> lengths{0, 3, 6, 51, 400, 0};
    mg->dataDB()->inTransaction([&](pf::sql::Database& db) {
        for (std::size_t i = 0; i + 1 < nids.size(); ++i) {  // the last row has no body
            QXEModelContent c;
            c.setMid(nids[i]);
            c.setRid(std::int64_t{5001});
            c.updateContentFrom(std::string("<p>b</p>"));
            if (lengths[i] > 0) c.updateExContentFrom(std::string(static_cast<std::size_t>(lengths[i]), 'd'));
            EXPECT_TRUE(mg->private_insertItemContent(c, "manews_content", db));
            EXPECT_TRUE(db.execute("update manews set ifcontentid=? where nid=?", {*c.idx(), nids[i]}));
        }
        return true;
    });
    mg->dataDB()->inDatabase([](pf::sql::Database& db) {
        ASSERT_TRUE(db.execute("DROP TRIGGER IF EXISTS m_c_trigger_niddelete"));
        ASSERT_TRUE(db.execute("DROP TABLE manews_content"));
    });
    std::vector<std::int64_t> got;
    mg->queryLastDBModelsForItem(item, nullptr, std::nullopt, 0, false, 10, std::nullopt, std::nullopt, false, false,
                                 false, false, std::nullopt, nullptr,
                                 [&](const BTDBItemPtr&, const QXEAggregatePtr&, const OptInt&, std::int64_t,
                                     std::uint64_t, std::vector<QXEModelPtr>& list, std::int64_t, std::int64_t, bool) {
                                     for (const auto& m : list) got.push_back(m->allDescLength());
                                 });
    EXPECT_EQ(got, lengths);
}

}  // namespace lunvex
