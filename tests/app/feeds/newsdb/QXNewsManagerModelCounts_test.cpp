// ctest-labels: unit
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "NewsDbTestSupport.h"

namespace lunvex {

namespace {
namespace news_model_counts_test_detail {

struct Stored {
    std::int64_t type = 1, modetype = 1, disable = 0, del = 0;
    double cdate = 0;
};

// Rows written straight into data.db; answers their nids in order.
std::vector<std::int64_t> store(QXNewsManager& mg, const std::vector<Stored>& rows) {
    static int serial = 0;
    std::vector<std::int64_t> nids;
    mg.dataDB()->inTransaction([&](pf::sql::Database& db) {
        for (const auto& r : rows) {
            ++serial;
            db.execute("insert into manews (url,title,ifid,type,modetype,disable,del,cdate) values (?,?,?,?,?,?,?,?)",
                       {"https://c.example/" + std::to_string(serial), "title " + std::to_string(serial), 5001,
                        static_cast<long long>(r.type), static_cast<long long>(r.modetype),
                        static_cast<long long>(r.disable), static_cast<long long>(r.del), r.cdate});
            nids.push_back(db.lastInsertRowId());
        }
        return true;
    });
    return nids;
}

std::vector<Stored> times(int n, Stored s) { return std::vector<Stored>(static_cast<std::size_t>(n), s); }

std::vector<std::int64_t> nids(const std::vector<QXEModelPtr>& list) {
    std::vector<std::int64_t> out;
    for (const auto& m : list) out.push_back(m->cacheDBObject()->dbNid().value_or(-1));
    return out;
}

QXEModelPtr withNid(std::int64_t nid) {
    auto m = QXEModel::make();
    auto r = QXEModelDb::make();
    r->setDbNid(nid);
    r->setDbUrl("https://mix.example/" + std::to_string(nid));
    m->setCacheDBObject(r);
    return m;
}

std::vector<QXEModelPtr> range(std::int64_t from, std::int64_t count) {
    std::vector<QXEModelPtr> out;
    for (std::int64_t i = 0; i < count; ++i) out.push_back(withNid(from + i));
    return out;
}

}  // namespace news_model_counts_test_detail
}  // namespace

namespace nmc = news_model_counts_test_detail;

TEST(QXNewsManagerModelCounts, CountsByTypeKindAndTable) {
    auto home = newsdb_test::freshHome("model-counts");
    auto mg = newsdb_test::open(home);
    std::vector<nmc::Stored> rows;
    for (auto part : {nmc::times(3, {1, 1}), nmc::times(2, {1, 2}), nmc::times(1, {1, 3}), nmc::times(4, {2, 1}), nmc::times(1, {5, 3})})
        rows.insert(rows.end(), part.begin(), part.end());
    auto stored = nmc::store(*mg, rows);

    struct Case {
        const char* what;
        std::vector<std::int64_t> types, kinds;
        std::optional<std::string> table;
        std::uint64_t expected;
    } cases[] = {
        {"nothing tested counts the table", {}, {}, std::nullopt, 11},
        {"one type", {1}, {}, std::nullopt, 6},
        {"two types", {1, 2}, {}, std::nullopt, 10},
        {"kinds only", {}, {2, 3}, std::nullopt, 4},
        {"kinds 2 or 3 and type 1", {1}, {2, 3}, std::nullopt, 3},
        {"kinds and two types", {1, 5}, {3}, std::nullopt, 2},
        {"named table", {2}, {1}, std::string("manews"), 4},
        {"an unknown table", {}, {}, std::string("nosuch"), 0},
        {"a table name carrying SQL", {}, {}, std::string("manews; drop table manews"), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mg->modelCountForTypes(c.types, c.kinds, c.table), c.expected) << c.what;

    EXPECT_EQ(mg->modelCount(), 11u) << "the table survived the name carrying SQL";
    EXPECT_EQ(mg->modelCountForTable(std::string("manews")), 11u);
    EXPECT_EQ(mg->modelCountForTypes({2}), 4u);
    EXPECT_EQ(mg->modelCountForTypes({1}, {1}), 3u);
    EXPECT_EQ(mg->recommendCount(), 2);
    EXPECT_EQ(mg->load_recommendCount(), 2);
    // Rows of type 2 sit at positions 6..9; a floor at the first of them leaves three.
    EXPECT_EQ(mg->modelCountForTypes(2, static_cast<double>(stored[6]), std::nullopt), 3u);
    EXPECT_EQ(mg->modelCountForTypes(2, static_cast<double>(stored[6]) - 0.5, std::nullopt), 4u);
    EXPECT_EQ(mg->modelCountForTypes(2, 0, std::string("nosuch")), 0u);
}

TEST(QXNewsManagerModelCounts, NewestFloorAndWeeklyCleanUp) {
    auto home = newsdb_test::freshHome("model-floor");
    auto mg = newsdb_test::open(home);
    auto many = nmc::store(*mg, nmc::times(60, {7, 1}));
    auto few = nmc::store(*mg, nmc::times(10, {8, 1}));
    EXPECT_EQ(mg->nidOfTodayForTypes(7), many[10]) << "the smallest of the 50 newest";
    EXPECT_EQ(mg->nidOfTodayForTypes(8), few.front());
    EXPECT_EQ(mg->nidOfTodayForTypes(9), 0);
    EXPECT_EQ(mg->nidOfTodayForTypes(std::nullopt), 0);

    double now = pf::Date::now().secondsSince1970;
    const double day = 24 * 3600.0;
    nmc::store(*mg, {{4, 1, 0, 0, now - 8 * day}, {4, 1, 0, 0, now - 6 * day}, {4, 2, 0, 0, now - 30 * day},
                {5, 1, 0, 0, now - 8 * day}});
    mg->removeOldModelBeforeToday(std::nullopt);
    EXPECT_EQ(mg->modelCountForTypes({4}), 3u) << "no type deletes nothing";
    mg->removeOldModelBeforeToday(4);
    EXPECT_EQ(mg->modelCountForTypes({4}), 1u) << "every kind of the type older than 7 days goes";
    EXPECT_EQ(mg->modelCountForTypes({5}), 1u) << "other types stay";
}

TEST(QXNewsManagerModelCounts, FeedPageWithRecommendedPicks) {
    auto home = newsdb_test::freshHome("model-page");
    auto mg = newsdb_test::open(home);
    auto feed = nmc::store(*mg, {{1, 1, 0, 0, 10}, {1, 1, 1, 0, 20}, {1, 1, 0, 1, 30}, {2, 1, 0, 0, 40}, {3, 1, 0, 0, 50},
                            {1, 1, 0, 0, 60}, {1, 2, 0, 0, 70}, {1, 3, 0, 0, 80}, {1, 3, 1, 0, 90}});

    auto all = mg->getDBModelsForTable(std::nullopt, 0, 20, {}, std::nullopt, false, 0);
    EXPECT_EQ(nmc::nids(all.m), (std::vector<std::int64_t>{feed[0], feed[3], feed[4], feed[5]}))
        << "kind 1 only, neither disabled nor trashed, by cdate";
    EXPECT_TRUE(all.r.empty());
    EXPECT_EQ(all.cid, feed[5]);

    auto typed = mg->getDBModelsForTable(std::string("manews"), feed[0], 20, {1, 3}, std::string("cdate"), true, 0);
    EXPECT_EQ(nmc::nids(typed.m), (std::vector<std::int64_t>{feed[5], feed[4]})) << "types, the nid floor and desc";
    EXPECT_EQ(typed.cid, feed[4]);

    auto limited = mg->getDBModelsForTable(std::nullopt, 0, 2, {}, std::string("nid"), true, 0);
    EXPECT_EQ(nmc::nids(limited.m), (std::vector<std::int64_t>{feed[5], feed[4]}));

    auto none = mg->getDBModelsForTable(std::nullopt, feed[8], 20, {}, std::nullopt, false, 5);
    EXPECT_TRUE(none.m.empty());
    EXPECT_FALSE(none.cid) << "an empty page has no last nid";
    ASSERT_EQ(none.r.size(), 2u) << "kinds 2 and 3 that are neither disabled nor trashed";
    for (const auto& m : none.r) EXPECT_EQ(m->cacheDBObject()->modeItemType(), 2) << "a stored kind 3 reports 2";

    for (const char* bad : {"cdate desc; drop table manews", "nosuch", ""}) {
        auto page = mg->getDBModelsForTable(std::nullopt, 0, 20, {}, std::string(bad), false, 0);
        EXPECT_TRUE(page.m.empty()) << bad;
    }
    EXPECT_TRUE(mg->getDBModelsForTable(std::string("manews where 1=1 --"), 0, 20, {}, std::nullopt, false, 3).r.empty());
    EXPECT_EQ(mg->modelCount(), 9u);

    struct Answer {
        std::int64_t offset, maxCount;
        std::vector<std::int64_t> m;
        std::size_t r;
        OptInt cid;
        std::thread::id thread;
    };
    std::promise<Answer> promise;
    auto answer = promise.get_future();
    mg->asynGetDBModelsForOffset(feed[3], 20, {}, 1,
                                 [&](std::int64_t offset, std::int64_t maxCount, std::vector<QXEModelPtr>& m,
                                     std::vector<QXEModelPtr>& r, const OptInt& cid) {
                                     promise.set_value(
                                         Answer{offset, maxCount, nmc::nids(m), r.size(), cid, std::this_thread::get_id()});
                                 });
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    auto a = answer.get();
    EXPECT_EQ(a.offset, feed[3]);
    EXPECT_EQ(a.maxCount, 20);
    EXPECT_EQ(a.m, (std::vector<std::int64_t>{feed[4], feed[5]}));
    EXPECT_EQ(a.r, 1u);
    EXPECT_EQ(a.cid, feed[5]);
    EXPECT_NE(a.thread, std::this_thread::get_id());
}

TEST(QXNewsManagerModelCounts, MixSpreadsTheExtrasThroughTheList) {
    struct Case {
        const char* what;
        std::int64_t aCount;
        std::vector<std::int64_t> b;  // nids; 0..aCount-1 are a's own
        std::vector<std::int64_t> expected;
    } cases[] = {
        {"10 and 3: step 3", 10, {100, 101, 102}, {0, 100, 1, 2, 101, 3, 4, 102, 5, 6, 7, 8, 9}},
        {"3 and 4: step 1, the rest at the end", 3, {100, 101, 102, 103}, {0, 100, 101, 1, 2, 102, 103}},
        {"one item: all extras after it", 1, {100, 101}, {0, 100, 101}},
        {"no a: the extras", 0, {100, 101}, {100, 101}},
        {"b equal to a", 4, {0, 1, 2, 3}, {0, 1, 2, 3}},
        {"empty b", 2, {}, {0, 1}},
        {"repeats and a's own dropped", 5, {100, 2, 100, 101, 4}, {0, 100, 1, 101, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        auto a = nmc::range(0, c.aCount);
        std::vector<QXEModelPtr> b;
        for (auto n : c.b) b.push_back(nmc::withNid(n));  // fresh objects: equality is by row
        auto mixed = QXNewsManager::mixA(a, b);
        EXPECT_EQ(nmc::nids(mixed), c.expected) << c.what;
        EXPECT_EQ(a.size(), static_cast<std::size_t>(c.aCount)) << "a is left as it was";
    }
}

}  // namespace lunvex
