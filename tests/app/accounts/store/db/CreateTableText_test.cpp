// ctest-labels: unit
#include "app/accounts/store/db/CreateTableText.h"

#include <gtest/gtest.h>

namespace lunvex {

TEST(AccountCreateTableText, ColumnsInOrderWithTableConstraintsAsTheirFirstWord) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(sqlite_sql_columns("CREATE TABLE t (id integer PRIMARY KEY, name text)"), (Names{"id", "name"}));
    EXPECT_EQ(sqlite_sql_columns("CREATE TABLE t (a text, \"b\" text, PRIMARY KEY (a, b))"),
              (Names{"a", "b", "PRIMARY"}));
    EXPECT_EQ(sqlite_sql_columns("CREATE TABLE t (\n\ta text,\n\tb integer\n)"), (Names{"a", "b"}));
    EXPECT_FALSE(sqlite_sql_columns("CREATE TABLE t"));
}

TEST(AccountCreateTableText, FieldsAndCutsByPosition) {
    struct Case {
        const char* sql;
        const char* name;
        const char* type;
        std::optional<std::string> field;
        std::optional<std::string> without;
    };
    const std::string abc = "CREATE TABLE t (a text, b text, c text)";
    const Case cases[] = {
        {abc.c_str(), "a", "", "a text,", "CREATE TABLE t ( b text, c text);"},
        {abc.c_str(), "b", "", ", b text", "CREATE TABLE t (a text, c text);"},
        {abc.c_str(), "c", "", ", c text", "CREATE TABLE t (a text, b text);"},
        {"CREATE TABLE s (only integer)", "only", "", "only integer", "CREATE TABLE s ();"},
        {"CREATE TABLE t (\n\ta text,\n\tb text\n)", "b", "", ",b text", "CREATE TABLE t (a text);"},
        // A type the definition does not hold finds nothing.
        {abc.c_str(), "a", "integer", std::nullopt, std::nullopt},
        {abc.c_str(), "c", "text", ", c text", "CREATE TABLE t (a text, b text);"},
        // After the first column the type must start in lower case.
        {"CREATE TABLE t (a text, b TEXT, c text)", "b", "", std::nullopt, std::nullopt},
        {abc.c_str(), "d", "", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sql) + " / " + c.name);
        EXPECT_EQ(sqlite_sql_columnFieldFromName(c.sql, c.name, c.type), c.field);
        EXPECT_EQ(sqlite_sql_del_columnField(c.sql, c.name, c.type), c.without);
    }
}

TEST(AccountCreateTableText, PatternsTakeTheNameOrAnyWord) {
    EXPECT_EQ(sqlite_middle_column_regex("b"), "(,\\s*[\"]{0,1}\\s*b\\s*[\"]{0,1}\\s+[a-z]+\\s*[^,]*)\\s*,");
    EXPECT_EQ(sqlite_last_column_regex(""), "(,\\s*[\"]{0,1}\\s*\\w+\\s*[\"]{0,1}\\s+[a-z]+\\s*[^,]*)\\s*[)]\\s*[;]{0,1}");
    EXPECT_EQ(sqlite_prepared_sql("  CREATE TABLE t (a text)\r\n"), "CREATE TABLE t (a text);");
}

}  // namespace lunvex
