// ctest-labels: unit
#include <gtest/gtest.h>

#include "YWKit/Category/NS_Category/NSMutableDictionaryExtensions.h"

using namespace yw;
using pf::Dictionary;
using pf::Value;

TEST(SQLBuilders, TextIsByteExactAndNamesAreChecked) {
    struct Case {
        const char* name;
        Dictionary row;
        std::optional<std::string> table;
        std::optional<std::string> where;
        std::optional<std::string> update;
        std::optional<std::string> insert;
    };
    const std::vector<Case> cases = {
        {"one column", {{"a", Value(1)}}, "t", std::nullopt, "UPDATE t SET  a = :a ", "insert or replace into t (a )  values(:a )"},
        {"two columns and a where clause", {{"a", Value(1)}, {"b", Value("x")}}, "T", " where id = :id",
         "UPDATE T SET  a = :a , b = :b  where id = :id", "insert or replace into T (a ,b )  values(:a, :b )"},
        {"no columns", {}, "t", std::nullopt, "UPDATE t SET ", "insert or replace into t  values( )"},
        {"underscores and digits", {{"_col2", Value(1)}}, "news_2", std::nullopt, "UPDATE news_2 SET  _col2 = :_col2 ",
         "insert or replace into news_2 (_col2 )  values(:_col2 )"},
        {"no table", {{"a", Value(1)}}, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"empty table name", {{"a", Value(1)}}, "", std::nullopt, std::nullopt, std::nullopt},
        {"table with a statement in it", {{"a", Value(1)}}, "t; DROP TABLE x", std::nullopt, std::nullopt, std::nullopt},
        {"table starting with a digit", {{"a", Value(1)}}, "1t", std::nullopt, std::nullopt, std::nullopt},
        {"quoted table", {{"a", Value(1)}}, "\"t\"", std::nullopt, std::nullopt, std::nullopt},
        {"column with a blank", {{"a b", Value(1)}}, "t", std::nullopt, std::nullopt, std::nullopt},
        {"column with an injection", {{"a = 1 --", Value(1)}}, "t", std::nullopt, std::nullopt, std::nullopt},
        {"column that is not ASCII", {{"n\xC3\xA4me", Value(1)}}, "t", std::nullopt, std::nullopt, std::nullopt},
        {"empty column", {{"", Value(1)}}, "t", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(updateSql(c.row, c.table, c.where), c.update);
        EXPECT_EQ(insetSql(c.row, c.table), c.insert);
    }
}

TEST(MutableDictionaryOperations, PopEntries) {
    Dictionary d{{"a", Value(1)}, {"b", Value(2)}};
    EXPECT_FALSE(popObjectForKey(d, "zz").has_value());
    EXPECT_EQ(d.size(), 2u);
    EXPECT_EQ(popEntriesForKeys(d, {"a", "z"}), (Dictionary{{"a", Value(1)}}));
    EXPECT_EQ(d, (Dictionary{{"b", Value(2)}}));
    EXPECT_EQ(popObjectForKey(d, "b"), Value(2));
    EXPECT_TRUE(d.empty());
}
