// ctest-labels: unit
#include "app/accounts/store/db/SchemaMaintenance.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace lunvex {
namespace schema_maintenance_test_detail {

pf::sql::DatabasePtr withTable() {
    auto db = pf::sql::Database::open((test::makeTempDir("schema") / "s.db").string());
    EXPECT_TRUE(db->executeScript(
        "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, a text, b text, c text);"
        "CREATE INDEX t_b on t(b);INSERT INTO t (a, b, c) VALUES ('1', '2', '3');"
        "UPDATE sqlite_sequence SET seq = 120 WHERE name = 't';"));
    return db;
}

}  // namespace schema_maintenance_test_detail

namespace smt = schema_maintenance_test_detail;

TEST(AccountSchemaMaintenance, RenameAndDropColumnsKeepRowsAndSequence) {
    auto db = smt::withTable();
    bool bad = false;
    EXPECT_TRUE(alertTableColumn(*db, "t", "a", "alpha", &bad));
    EXPECT_FALSE(bad);
    EXPECT_EQ(columnsForTable(*db, "t"), (std::vector<std::string>{"id", "alpha", "b", "c"}));
    EXPECT_TRUE(alertTableColumn(*db, "t", "b", "c", &bad)) << "the new name is already a column: nothing to do";
    EXPECT_TRUE(dropTableColumn(*db, "t", "c", &bad));
    EXPECT_EQ(columnsForTable(*db, "t"), (std::vector<std::string>{"id", "alpha", "b"}));
    EXPECT_EQ(db->stringForQuery("select alpha || b from t").value_or(""), "12");
    EXPECT_EQ(seqFromTable(*db, "t").value_or(0), 120);
    EXPECT_EQ(listIndexsFromTable(*db, "t"), std::vector<std::string>{"t_b"});
    EXPECT_FALSE(dropTableColumn(*db, "t", "b", &bad)) << "an indexed column cannot go";
    EXPECT_FALSE(bad);
    EXPECT_EQ(columnsForTable(*db, "t").size(), 3u) << "a failed drop changes nothing";

    EXPECT_TRUE(dropTableColumn(*db, "missing", "a", &bad));
    EXPECT_FALSE(alertTableColumn(*db, "missing", "a", "b", &bad));
    EXPECT_FALSE(alertTableColumn(*db, "t", "alpha", "x\"; DROP TABLE t; --", &bad));
    EXPECT_TRUE(db->tableExists("t"));
}

TEST(AccountSchemaMaintenance, AddColumnsWithDefaultTypeAndReport) {
    auto db = smt::withTable();
    EXPECT_TRUE(addTableColumn(*db, "t", "d", std::nullopt));
    EXPECT_TRUE(addTableColumn(*db, "t", "d", std::nullopt)) << "already there";
    std::vector<std::string> reported;
    EXPECT_TRUE(addTableColumns(*db, "t", {"d", "e"}, {"INTEGER"},
                                [&](const std::string&, const std::string& column, const std::string& type,
                                    bool existed, bool success, const pf::Error*) {
                                    reported.push_back(column + ":" + type + (existed ? ":old" : ":new") +
                                                       (success ? "" : ":failed"));
                                }));
    EXPECT_EQ(reported, (std::vector<std::string>{"d:INTEGER:old", "e:TEXT:new"}));
    EXPECT_FALSE(addTableColumns(*db, "missing", {"x"}, {}));
}

TEST(AccountSchemaMaintenance, InMemoryCopiesFromAndToFiles) {
    auto file = smt::withTable();
    auto memory = pf::sql::Database::open(":memory:");
    ASSERT_TRUE(readFromFile(*memory, file->path()));
    EXPECT_EQ(memory->longForQuery("select count(*) from t").value_or(0), 1);
    EXPECT_FALSE(readFromFile(*file, file->path())) << "only an in-memory database takes a copy";
    const auto out = (test::makeTempDir("copy") / "out.db").string();
    ASSERT_TRUE(writeToFile(*memory, out));
    EXPECT_EQ(pf::sql::Database::open(out)->longForQuery("select count(*) from t").value_or(0), 1);
}

}  // namespace lunvex
