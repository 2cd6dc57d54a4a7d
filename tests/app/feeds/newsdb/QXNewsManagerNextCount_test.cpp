// ctest-labels: unit
#include <gtest/gtest.h>

#include "NewsDbQueryTestSupport.h"

namespace lunvex {

TEST(QXNewsManagerNextCount, SourcesAggregatesAndFilterOnlyAggregates) {
    using namespace newsdb_query_test;
    auto home = newsdb_test::freshHome("nextcount");
    auto mg = newsdb_test::open(home);
    auto filters = std::make_shared<HandFilters>();
    mg->setFilterProvider(filters);
    auto a = storedSource(*mg, 5001);
    auto b = storedSource(*mg, 5002);
    a->llsmaxid = -1;
    // del liked readed access
    auto nids = insert(*mg, {{5001, "x"}, {5001, "y"}, {5001, "z", 0, 0, 1}, {5001, "w", 1}, {5001, "v", 0, 0, 0, 1},
                             {5002, "u"}, {5002, "t"}, {4001, "s"}});
    EXPECT_EQ(mg->queryItemNextMoreCount(a, nullptr), 2) << "live, unread, never opened";
    EXPECT_EQ(a->nextCount, 2);
    a->llsmaxid = nids[0];
    EXPECT_EQ(mg->queryItemNextMoreCount(a, nullptr), 1);

    auto agg = QXEAggregate::make();
    agg->ids = std::string("s_5001_s,s_5002_s");
    agg->bSubscribe = 1;
    ASSERT_TRUE(mg->synAggregateToDB(agg));
    EXPECT_EQ(mg->queryItemNextMoreCount(storedSource(*mg, 5003), agg), -1) << "not a member";
    // Without an enabled filter the member's own condition applies and the count is the source's.
    filters->items[5002] = FilterFragment::test("title", "=", "u");
    EXPECT_EQ(mg->queryItemNextMoreCount(b, agg), 1);
    EXPECT_EQ(b->nextCount, 1);
    EXPECT_FALSE(agg->getItemNextCount(5002).has_value());
    // With the aggregate's filter on, the counts go to the member table.
    filters->enabled[*agg->aggid] = true;
    filters->aggregates[*agg->aggid] = FilterFragment::test("subscribe", "=", 1);
    mg->refreshAggregateItemNextCount(agg, std::vector<BTDBItemPtr>{a, b});
    EXPECT_EQ(agg->getItemNextCount(5001), 1);
    EXPECT_EQ(agg->getItemNextCount(5002), 2);
    EXPECT_EQ(agg->nextCount, 3);
    insert(*mg, {{5002, "r"}});
    EXPECT_EQ(mg->updateAggregateItemNextCount(agg, {b}), 1);
    EXPECT_EQ(agg->getItemNextCount(5002), 3);
    EXPECT_EQ(agg->nextCount, 4);

    // A filter-only aggregate: no usable condition counts 0.
    auto onlyFilter = QXEAggregate::FilterAggregate();
    ASSERT_TRUE(mg->synAggregateToDB(onlyFilter));
    onlyFilter->nextCount = 9;
    EXPECT_EQ(mg->queryAggerateOnlyFilterNextMoreCount(onlyFilter), 0);
    EXPECT_EQ(onlyFilter->nextCount, 0);
    filters->styles[*onlyFilter->aggid] = FilterFragment::test("ifid", ">=", 5000);
    EXPECT_EQ(mg->queryAggerateOnlyFilterNextMoreCount(onlyFilter), 5);
    EXPECT_EQ(mg->queryAggerateOnlyFilterNextMoreCount(agg), -1) << "it has members";

    // The in-app news aggregate counts ids below 5000.
    mg->private_initUserGroupAggregate();
    EXPECT_EQ(mg->queryInnerNewsNextMoreCount(), 1);

    // First-session ids of the key-value table.
    EXPECT_FALSE(mg->saveSourceId("", std::string("1")));
    EXPECT_TRUE(mg->saveSourceId("s_5001_s", std::string("17")));
    EXPECT_EQ(mg->queryListFirstSessionObjectSourceId("s_5001_s"), std::string("17"));
    EXPECT_TRUE(mg->saveSourceId("s_5001_s", std::nullopt));
    EXPECT_FALSE(mg->queryListFirstSessionObjectSourceId("s_5001_s").has_value());
}

}  // namespace lunvex
