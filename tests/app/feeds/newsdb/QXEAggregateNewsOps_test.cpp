// ctest-labels: unit
#include "app/feeds/newsdb/QXEAggregateNewsOps.h"

#include <gtest/gtest.h>

#include "NewsDbQueryTestSupport.h"

namespace lunvex {

TEST(QXEAggregateNewsOps, FilterDeletionNeedsAnEnabledValidFilter) {
    using namespace newsdb_query_test;
    auto home = newsdb_test::freshHome("agg-ops");
    auto mg = newsdb_test::open(home);
    auto filters = std::make_shared<HandFilters>();
    mg->setFilterProvider(filters);
    auto agg = QXEAggregate::FilterAggregate();
    ASSERT_TRUE(mg->synAggregateToDB(agg));
    insert(*mg, {{5001, "a"}, {5001, "b", 0, 1}, {5002, "c"}});
    int calls = 0;
    std::int64_t deleted = -2;
    auto block = [&](std::int64_t, std::int64_t d, const std::vector<std::int64_t>&) {
        ++calls;
        deleted = d;
    };
    filters->styles[*agg->aggid] = FilterFragment::test("ifid", "=", 5001);
    EXPECT_EQ(deleteFilterArticle(agg, 0, block, *mg), -1) << "the filter set is off";
    EXPECT_EQ(calls, 0);
    filters->enabled[*agg->aggid] = true;
    EXPECT_EQ(deleteFilterArticle(agg, 0, block, *mg), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(scalar(mg->dataDB(), "select count(*) from manews"), 2) << "the favourite stays";
    EXPECT_EQ(deleteFilterArticle(agg, 1, block, *mg), -1);
    EXPECT_EQ(deleted, -1);

    refreshFilterNextCountFromDB(agg, *mg);
    EXPECT_EQ(agg->nextCount, 1) << "the favourite of 5001 is unread and never opened";
}

}  // namespace lunvex
