// ctest-labels: unit
#include "app/feeds/newsdb/FilterFragment.h"

#include <gtest/gtest.h>

namespace lunvex {

TEST(FilterFragmentForm, TextValuesAndTestedColumns) {
    // Malformed fragments are empty: no leading "and", or placeholders and values that disagree.
    EXPECT_TRUE(FilterFragment("readed = ?", std::vector<pf::Value>{1}).empty());
    EXPECT_TRUE(FilterFragment("and readed = ? and del = ?", std::vector<pf::Value>{1}).empty());
    EXPECT_TRUE(FilterFragment("andreaded = 1", std::vector<pf::Value>{}).empty());
    EXPECT_TRUE(FilterFragment::test("readed; drop table manews", "=", 1).empty());
    EXPECT_TRUE(FilterFragment::test("readed", "= 1 or 1 =", 1).empty());
    // A "?" inside quoted text is no placeholder.
    EXPECT_FALSE(FilterFragment("and title <> '?'", std::vector<pf::Value>{}).empty());

    auto f = FilterFragment::test("readed", "=", 1) + FilterFragment::test("access", ">", 0);
    EXPECT_TRUE(f.testsColumn("readed"));
    EXPECT_TRUE(f.testsColumn("access"));
    EXPECT_FALSE(f.testsColumn("del"));
    EXPECT_EQ(f.testedValue("readed"), pf::Value(1));
    EXPECT_FALSE(f.testedValue("access").has_value()) << "only equality tests have a tested value";
    EXPECT_EQ(f.values(), (pf::sql::Params{1, 0}));
    EXPECT_EQ(f, FilterFragment::test("readed", "=", 1) + FilterFragment::test("access", ">", 0));
    EXPECT_NE(f, FilterFragment::test("readed", "=", 0) + FilterFragment::test("access", ">", 0));
    EXPECT_EQ(f + FilterFragment(), f);

    ASSERT_TRUE(f.replaceTestedValue("readed", 0));
    EXPECT_EQ(f.values(), (pf::sql::Params{0, 0}));
    EXPECT_EQ(f.testedValue("readed"), pf::Value(0));
    EXPECT_FALSE(f.replaceTestedValue("del", 0));
}

TEST(FilterFragmentForm, ComputedValuesAreTakenAtEachQuery) {
    int calls = 0;
    auto f = FilterFragment::computed("cdate", ">", "age:86400", [&calls] { return pf::Value(1000 + ++calls); });
    EXPECT_EQ(f.values(), (pf::sql::Params{1001}));
    EXPECT_EQ(f.values(), (pf::sql::Params{1002})) << "a cached fragment never goes stale";
    auto g = FilterFragment::computed("cdate", ">", "age:86400", [] { return pf::Value(5); });
    EXPECT_EQ(f, g) << "computed values compare by key";
    EXPECT_NE(f, FilterFragment::computed("cdate", ">", "age:3600", [] { return pf::Value(5); }));
    EXPECT_NE(f, FilterFragment::test("cdate", ">", 5));
}

}  // namespace lunvex
