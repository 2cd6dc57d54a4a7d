// ctest-labels: unit
#include <gtest/gtest.h>

#include "NewsDbQueryTestSupport.h"

namespace lunvex {

namespace {
namespace news_aggregate_store_test_detail {
QXEAggregatePtr byAggid(QXNewsManager& mg, std::int64_t aggid) {
    for (const auto& a : mg.userAggregates())
        if (a->aggid == aggid) return a;
    return nullptr;
}
}  // namespace news_aggregate_store_test_detail
}  // namespace

TEST(QXNewsManagerAggregateStore, TheInAppAggregateOnceAndMemberCountsAcrossStarts) {
    using namespace newsdb_query_test;
    auto home = newsdb_test::freshHome("agg-store");
    std::int64_t userAggid = 0;
    {
        auto mg = newsdb_test::open(home);
        mg->private_initUserGroup();
        mg->private_initUserGroupAggregate();
        auto news = mg->appNewsAggregate();
        ASSERT_TRUE(news);
        EXPECT_TRUE(news->isInnerNews());
        EXPECT_EQ(news->aggid, 1000);
        EXPECT_EQ(news->ttl, 600);
        auto a = QXEAggregate::make();
        a->name = std::string("folder");
        a->setIds(std::string("s_5_s,s_6_s"));
        ASSERT_TRUE(mg->synAggregateToDB(a));
        EXPECT_EQ(a->aggid, 1001);
        userAggid = *a->aggid;
        a->setItem(5, 3);
        // The table reaches the row in the background.
        EXPECT_TRUE(test::waitFor([&] {
            return scalar(mg->queueDB(), "select count(*) from mg_aggregate_tb where aggid=? and instr(others, '_d_onci') > 0",
                          {userAggid}) == 1;
        }));
        EXPECT_TRUE(test::waitFor([&] {
            return scalar(mg->queueDB(), "select nextCount from mg_aggregate_tb where aggid=?", {userAggid}) == 3;
        }));
    }
    auto mg = newsdb_test::open(home);
    mg->private_initUserGroupAggregate();
    EXPECT_EQ(scalar(mg->queueDB(), "select count(*) from mg_aggregate_tb where conf=0"), 1) << "one after two starts";
    ASSERT_TRUE(mg->appNewsAggregate());
    EXPECT_EQ(mg->appNewsAggregate()->aggid, 1000);
    auto again = news_aggregate_store_test_detail::byAggid(*mg, userAggid);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getItemNextCount(5), 3);
    EXPECT_EQ(again->nextCount, 3);
}

TEST(QXNewsManagerAggregateStore, ColumnStoresAndForce) {
    using namespace newsdb_query_test;
    auto home = newsdb_test::freshHome("agg-columns");
    auto mg = newsdb_test::open(home);
    auto a = QXEAggregate::make();
    EXPECT_FALSE(mg->setAggregateToDBName(a, std::string("x"))) << "no aggid";
    EXPECT_FALSE(mg->delAggregateToDB(a));
    ASSERT_TRUE(mg->synAggregateToDB(a));
    EXPECT_EQ(a->aggid, 1000) << "the first user aggregate of an empty table";

    EXPECT_TRUE(mg->setAggregateToDBListMaxId(a, 50, false));
    EXPECT_EQ(a->llsmaxid, 50);
    EXPECT_FALSE(mg->setAggregateToDBListMaxId(a, 50, false)) << "the same value is written once";
    EXPECT_TRUE(mg->setAggregateToDBListMaxId(a, 70, true));
    EXPECT_EQ(a->llsmaxid, 50) << "a forced store leaves the record";
    EXPECT_EQ(scalar(mg->queueDB(), "select llsmaxid from mg_aggregate_tb where aggid=?", {*a->aggid}), 70);
    EXPECT_TRUE(mg->setAggregateToDBListNextCount(a, 4, false));
    EXPECT_EQ(a->nextCount, 4);
    EXPECT_TRUE(mg->setAggregateToDBName(a, std::string("renamed")));
    EXPECT_TRUE(mg->setAggregateToDBIds(a, std::string("s_1_s")));
    EXPECT_TRUE(mg->setAggregateToDBTop(a, true));
    EXPECT_TRUE(mg->synAggregateItem(a, true));
    EXPECT_EQ(a->name, std::string("renamed"));
    EXPECT_EQ(a->ids, std::string("s_1_s"));
    EXPECT_TRUE(a->isTop());
    EXPECT_TRUE(a->isSubscribed());
    EXPECT_EQ(scalar(mg->queueDB(), "select topflag + subscribe from mg_aggregate_tb where aggid=?", {*a->aggid}), 2);

    // A highest aggid of 5: a user aggregate takes 1000, one of conf 0 takes 6.
    auto home2 = newsdb_test::freshHome("agg-ids");
    auto mg2 = newsdb_test::open(home2);
    mg2->queueDB()->updateResult("insert into mg_aggregate_tb (aggid, conf) values (5, 1)");
    auto user = QXEAggregate::make();
    ASSERT_TRUE(mg2->synAggregateToDB(user));
    EXPECT_EQ(user->aggid, 1000);
    mg2->queueDB()->updateResult("delete from mg_aggregate_tb where aggid=1000");
    auto inner = QXEAggregate::make();
    inner->conf = 0;
    ASSERT_TRUE(mg2->synAggregateToDB(inner));
    EXPECT_EQ(inner->aggid, 6);

    EXPECT_TRUE(mg->delAggregateToDB(a));
    EXPECT_EQ(scalar(mg->queueDB(), "select count(*) from mg_aggregate_tb where aggid=1000"), 0);
}

}  // namespace lunvex
