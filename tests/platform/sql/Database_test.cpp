// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <thread>

#include "TestSupport.h"
#include "foundation/sql/Database.h"

using namespace pf;
using namespace pf::sql;

namespace {
DatabasePtr freshDb(const std::string& name = "t.db") {
    auto path = lunvex::test::makeTempDir("sql") / name;
    std::optional<Error> err;
    auto db = Database::open(path.string(), Database::Mode::ReadWriteCreate, &err);
    EXPECT_TRUE(db) << (err ? err->localizedDescription() : "");
    EXPECT_TRUE(db->executeScript("CREATE TABLE item(id INTEGER PRIMARY KEY, title TEXT, score REAL, body BLOB);"));
    return db;
}
}  // namespace

TEST(Sql, BoundValuesRoundTripByPositionAndName) {
    auto db = freshDb();
    Data blob{0, 1, 2, 255};
    ASSERT_TRUE(db->execute("INSERT INTO item(title, score, body) VALUES (?, ?, ?)", {"a'; DROP TABLE item; --", 1.5, blob}));
    EXPECT_EQ(db->lastInsertRowId(), 1);
    ASSERT_TRUE(db->executeNamed("INSERT INTO item(title, score, body) VALUES (:t, :s, :b)",
                            Dictionary{{"t", "中文"}, {"s", 2}, {"b", Value()}}));
    auto rs = db->query("SELECT * FROM item ORDER BY id");
    ASSERT_TRUE(rs);
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->string("TITLE"), "a'; DROP TABLE item; --");
    EXPECT_DOUBLE_EQ(rs->real("score"), 1.5);
    EXPECT_EQ(rs->data("body"), blob);
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->string("title"), "中文");
    EXPECT_EQ(rs->integer("score"), 2);
    EXPECT_TRUE(rs->isNull("body"));
    EXPECT_EQ(rs->row().keys(), (std::vector<std::string>{"id", "title", "score", "body"}));
    EXPECT_FALSE(rs->next());
    EXPECT_FALSE(rs->error());
}

TEST(Sql, ErrorsAreClearAndNothingIsLost) {
    auto db = freshDb();
    ASSERT_TRUE(db->execute("INSERT INTO item(title) VALUES (?)", {"kept"}));
    std::optional<Error> err;
    EXPECT_FALSE(db->execute("INSERT INTO nowhere VALUES (?)", {1}, &err));
    ASSERT_TRUE(err);
    EXPECT_EQ(err->domain, kErrorDomain);
    EXPECT_NE(err->localizedDescription().find("nowhere"), std::string::npos);
    err.reset();
    EXPECT_FALSE(db->execute("INSERT INTO item(title) VALUES (?)", Params{}, &err));  // missing parameter
    EXPECT_TRUE(err);
    err.reset();
    EXPECT_FALSE(db->executeNamed("INSERT INTO item(title) VALUES (:t)", Dictionary{{"x", 1}}, &err));
    EXPECT_TRUE(err);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM item")->integerValue(), 1);
}

TEST(Sql, TransactionsCommitOrRollBack) {
    auto db = freshDb();
    EXPECT_FALSE(db->transaction([](Database& d) {
        d.execute("INSERT INTO item(title) VALUES ('gone')");
        return false;
    }));
    EXPECT_TRUE(db->transaction([](Database& d) { return d.execute("INSERT INTO item(title) VALUES ('here')"); }));
    EXPECT_EQ(db->scalar("SELECT group_concat(title) FROM item")->asString(), "here");
    EXPECT_FALSE(db->inTransaction());
}

TEST(Sql, IdentifiersAreCheckedBeforeQuoting) {
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {{"item", true}, {"_x9", true}, {"9x", false}, {"a b", false}, {"a\"b", false},
                 {"", false},    {"x;--", false}, {"中", false}};
    for (const auto& c : cases) EXPECT_EQ(Database::quoteIdentifier(c.name).has_value(), c.ok) << c.name;
    EXPECT_EQ(*Database::quoteIdentifier("item"), "\"item\"");
    auto db = freshDb();
    EXPECT_TRUE(db->tableExists("ITEM"));
    EXPECT_TRUE(db->columnExists("item", "score"));
    EXPECT_FALSE(db->columnExists("item", "nope"));
}

TEST(Sql, OnlineBackupCopiesAnOpenDatabase) {
    auto db = freshDb();
    for (int i = 0; i < 500; ++i) db->execute("INSERT INTO item(title) VALUES (?)", {std::to_string(i)});
    auto target = lunvex::test::makeTempDir("bk") / "copy.db";
    ASSERT_TRUE(db->backupTo(target.string()));
    auto copy = Database::open(target.string(), Database::Mode::ReadOnly);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->scalar("SELECT count(*) FROM item")->integerValue(), 500);
    EXPECT_FALSE(copy->execute("INSERT INTO item(title) VALUES ('x')"));  // read-only
}

TEST(Sql, QueueSerialisesCallersAndAllowsNesting) {
    auto path = lunvex::test::makeTempDir("q") / "q.db";
    auto q = DatabaseQueue::open(path.string());
    ASSERT_TRUE(q);
    q->inDatabase([](Database& d) { d.executeScript("CREATE TABLE n(v INTEGER)"); });
    std::vector<std::thread> ts;
    for (int t = 0; t < 4; ++t)
        ts.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                q->inTransaction([&](Database&) {
                    q->inDatabase([](Database& inner) { inner.execute("INSERT INTO n VALUES (1)"); });
                    return true;
                });
        });
    for (auto& t : ts) t.join();
    long long n = 0;
    q->inDatabase([&](Database& d) { n = d.scalar("SELECT sum(v) FROM n")->integerValue(); });
    EXPECT_EQ(n, 200);
}

TEST(Sql, OpeningAFileThatIsNotADatabaseFails) {
    auto path = lunvex::test::makeTempDir("bad") / "bad.db";
    FILE* f = fopen(path.c_str(), "wb");
    fputs("this is not a database file at all, just text that is long enough", f);
    fclose(f);
    auto db = Database::open(path.string());
    // SQLite opens lazily; the first statement reports the damage.
    std::optional<Error> err;
    if (db) {
        EXPECT_FALSE(db->scalar("SELECT count(*) FROM sqlite_master", {}, &err));
    }
    EXPECT_TRUE(!db || err);
}
