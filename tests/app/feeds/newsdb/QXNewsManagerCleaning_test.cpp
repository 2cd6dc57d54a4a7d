// ctest-labels: unit
#include <gtest/gtest.h>

#include "NewsDbQueryTestSupport.h"

namespace lunvex {

TEST(QXNewsManagerCleaning, OldFavouritesStayUntilTrashed) {
    using namespace newsdb_query_test;
    auto home = newsdb_test::freshHome("clean-articles");
    auto mg = newsdb_test::open(home);
    double now = pf::Date::now().secondsSince1970;
    double twoMonths = now - 61 * 86400.0;
    auto nids = insert(*mg, {{5001, "old favourite", 0, 1, 0, 0, 1, twoMonths, twoMonths},
                             {5001, "old", 0, 0, 0, 0, 1, twoMonths, twoMonths},
                             {5002, "fresh", 0, 0, 0, 0, 1, now, now},
                             {5003, "no dates"},
                             {5002, "trashed", 1, 0, 0, 0, 1, now, now}});
    // Rows without dates: NULL compares to nothing.
    mg->dataDB()->updateResult("update manews set cdate=NULL, ddate=NULL where nid=?", {nids[3]});
    auto liveOld = mg->modeFromModelNid(nids[1]);
    auto liveFav = mg->modeFromModelNid(nids[0]);
    std::optional<std::vector<std::int64_t>> ids;
    std::int64_t removed = -1, outside = -1;
    auto done = [&](const std::optional<std::vector<std::int64_t>>& i, std::int64_t r, std::int64_t o) {
        ids = i;
        removed = r;
        outside = o;
    };
    mg->cleanDBArticleBeforeDate(pf::Date{now - 30 * 86400.0}, done);
    ASSERT_TRUE(ids.has_value());
    EXPECT_EQ(*ids, (std::vector<std::int64_t>{5001, 5002}));
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(outside, 1);
    EXPECT_EQ(scalar(mg->dataDB(), "select count(*) from manews"), 3);
    EXPECT_EQ(liveOld->cacheDBObject()->dbDel(), 1);
    EXPECT_EQ(liveFav->cacheDBObject()->dbDel().value_or(0), 0);

    ASSERT_TRUE(mg->updateDBModelDelete(liveFav, true));
    mg->cleanDBArticleBeforeDate(pf::Date{now - 30 * 86400.0}, done);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(scalar(mg->dataDB(), "select count(*) from manews where nid=?", {nids[0]}), 0);
    mg->cleanDBArticleBeforeDate(pf::Date{now - 30 * 86400.0}, done);
    EXPECT_EQ(removed, 0) << "nothing left to clean still succeeds";
}

TEST(QXNewsManagerCleaning, CacheCleanPurgesWeekOldSourcesAndOrphans) {
    using namespace newsdb_query_test;
    auto home = newsdb_test::freshHome("clean-cache");
    auto mg = newsdb_test::open(home);
    double now = pf::Date::now().secondsSince1970;
    auto oldGone = storedSource(*mg, 5001);
    auto recent = storedSource(*mg, 5002);
    storedSource(*mg, 5003);
    mg->queueDB()->updateResult("update mg_item_tb set del=1, udate=? where rid=5001", {now - 8 * 86400.0});
    mg->queueDB()->updateResult("update mg_item_tb set del=1, udate=? where rid=5002", {now - 6 * 86400.0});
    insert(*mg, {{5001, "a"}, {5002, "b"}, {5003, "c"}, {5999, "orphan"}});
    mg->dataDB()->updateResult("insert into manews_content (mid, content) values (99999, 'x')");
    mg->cleanEasyCache([] {});
    EXPECT_EQ(scalar(mg->queueDB(), "select count(*) from mg_item_tb where rid=5001"), 0);
    EXPECT_EQ(scalar(mg->queueDB(), "select count(*) from mg_item_tb where rid=5002"), 1);
    EXPECT_EQ(scalar(mg->dataDB(), "select count(*) from manews where ifid in (5001, 5999)"), 0);
    EXPECT_EQ(scalar(mg->dataDB(), "select count(*) from manews where ifid in (5002, 5003)"), 2);
    EXPECT_EQ(scalar(mg->dataDB(), "select count(*) from manews_content where mid=99999"), 0);
    EXPECT_FALSE(home.defaults->arrayForKey("del_item_rids").has_value());
    (void)oldGone;
    (void)recent;
}

}  // namespace lunvex
