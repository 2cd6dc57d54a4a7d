// ctest-labels: unit concurrency asan
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "TestSupport.h"
#include "foundation/dispatch/DispatchQueue.h"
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

namespace {
namespace sql_extension_test_detail {
DatabasePtr tableDb() {
    auto db = freshDb("ext.db");
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(db->execute("INSERT INTO item(title, score, body) VALUES (?, ?, ?)",
                                {"t" + std::to_string(i), i * 1.5, Data{std::uint8_t(i)}}));
    return db;
}
}  // namespace sql_extension_test_detail
}  // namespace

TEST(SqlStatements, CachedStatementsAreReusedAndSafeWhileARowSetIsOpen) {
    auto db = sql_extension_test_detail::tableDb();
    const std::string sql = "SELECT id, title FROM item WHERE id >= ? ORDER BY id";
    for (int round = 0; round < 50; ++round) {
        auto rs = db->query(sql, {1});
        ASSERT_TRUE(rs && rs->next());
        EXPECT_EQ(rs->integer("id"), 1);
    }
    std::size_t cached = db->cachedStatementCount();
    // The same text again while the first result is still open gets a statement of its own.
    auto outer = db->query(sql, {2});
    ASSERT_TRUE(outer && outer->next());
    auto inner = db->query(sql, {4});
    ASSERT_TRUE(inner && inner->next());
    EXPECT_EQ(outer->string("title"), "t2");
    EXPECT_EQ(inner->string("TITLE"), "t4");
    ASSERT_TRUE(outer->next());
    EXPECT_EQ(outer->integer("Id"), 3);
    inner.reset();
    outer.reset();
    EXPECT_EQ(db->cachedStatementCount(), cached);
    // A reused statement starts with fresh bindings and from the first row.
    auto again = db->query(sql, {5});
    ASSERT_TRUE(again && again->next());
    EXPECT_EQ(again->integer("id"), 5);
    EXPECT_FALSE(again->next());
    EXPECT_EQ(again->columnIndex("missing"), -1);
    EXPECT_FALSE(again->numberForColumnName("missing"));
}

TEST(SqlStatements, RowCallbackStopsAndReportsEmptyAndFailedQueries) {
    auto db = sql_extension_test_detail::tableDb();
    std::vector<std::int64_t> seen;
    EXPECT_TRUE(db->queryResult(
        [&](Database&, ResultSet* row, int index, const Error* err, bool& stop) {
            ASSERT_TRUE(row);
            EXPECT_FALSE(err);
            EXPECT_EQ(index, static_cast<int>(seen.size()));
            seen.push_back(row->integer("id"));
            stop = seen.size() == 2;
        },
        "SELECT id FROM item ORDER BY id"));
    EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2}));

    struct Case {
        std::string sql;
        bool ok;
    };
    for (const auto& c : {Case{"SELECT id FROM item WHERE id > 99", true}, Case{"SELECT nothing FROM nowhere", false}}) {
        int calls = 0;
        bool hadError = false;
        EXPECT_EQ(db->queryResult(
                      [&](Database&, ResultSet* row, int, const Error* err, bool&) {
                          ++calls;
                          EXPECT_FALSE(row);
                          hadError = err != nullptr;
                      },
                      c.sql),
                  c.ok);
        EXPECT_EQ(calls, 1) << c.sql;
        EXPECT_EQ(hadError, !c.ok) << c.sql;
    }
}

TEST(SqlStatements, TypedSingleValuesFollowTheirKind) {
    auto db = sql_extension_test_detail::tableDb();
    const std::string sql = "SELECT score FROM item WHERE id = ?";
    EXPECT_EQ(db->typedValue(0, sql, {2})->asString(), "3.0");
    EXPECT_EQ(db->typedValue(1, sql, {2})->integerValue(), 3);
    EXPECT_EQ(db->typedValue(2, sql, {2})->integerValue(), 3);
    EXPECT_TRUE(db->typedValue(3, sql, {2})->boolValue());
    EXPECT_DOUBLE_EQ(db->typedValue(4, sql, {2})->doubleValue(), 3.0);
    EXPECT_EQ(db->typedValue(5, "SELECT body FROM item WHERE id = 2")->asData(), Data{2});
    EXPECT_DOUBLE_EQ(db->typedValue(6, sql, {2})->asDate().secondsSince1970, 3.0);
    EXPECT_FALSE(db->typedValue(4, sql, {99}));
    std::optional<Error> err;
    EXPECT_FALSE(db->typedValue(7, sql, {2}, &err));
    ASSERT_TRUE(err);
    EXPECT_EQ(err->code, kInvalidOptionError);
    EXPECT_EQ(db->longForQuery("SELECT count(*) FROM item"), 5);
    EXPECT_EQ(db->stringForQuery("SELECT title FROM item WHERE id = ?", {1}), "t1");
}

TEST(SqlStatements, SchemaHelpersAddRenameAndDropColumns) {
    auto db = freshDb("schema.db");
    ASSERT_TRUE(db->executeScript(
        "CREATE TABLE seqd(idx integer PRIMARY KEY AUTOINCREMENT, nid integer, alldescLen integer, keep text);"
        "CREATE INDEX seqd_nid_idx ON seqd(nid);"
        "CREATE TRIGGER seqd_trg AFTER DELETE ON seqd BEGIN DELETE FROM item WHERE id = old.nid; END;"));
    EXPECT_FALSE(db->seqFromTable("seqd"));
    ASSERT_TRUE(db->execute("INSERT INTO seqd(nid, alldescLen, keep) VALUES (7, 1, 'x')"));
    EXPECT_EQ(db->seqFromTable("seqd"), 1);
    EXPECT_EQ(db->listTriggers(), (std::vector<std::string>{"seqd_trg"}));
    EXPECT_EQ(db->listIndexes("seqd"), (std::vector<std::string>{"seqd_nid_idx"}));
    EXPECT_TRUE(db->dropIndex("seqd_nid_idx"));
    EXPECT_TRUE(db->listIndexes("seqd").empty());
    EXPECT_FALSE(db->dropIndex("x; DROP TABLE item"));

    EXPECT_TRUE(db->addColumn("seqd", "uuid", "text DEFAULT(NULL)"));
    EXPECT_TRUE(db->addColumn("seqd", "uuid", "text"));  // already there
    EXPECT_FALSE(db->addColumn("nosuch", "c", "text"));
    EXPECT_FALSE(db->addColumn("seqd", "bad name", "text"));
    EXPECT_TRUE(db->addColumns("seqd", {"permaLink", "odata"}, {"integer DEFAULT(1)"}));
    EXPECT_EQ(db->scalar("SELECT permaLink FROM seqd")->integerValue(), 1);

    bool bad = true;
    EXPECT_TRUE(db->renameColumn("seqd", "nid", "mid", &bad));
    EXPECT_FALSE(bad);
    EXPECT_TRUE(db->renameColumn("seqd", "nid", "mid"));  // nothing left to do
    EXPECT_TRUE(db->dropColumn("seqd", "alldescLen", &bad));
    EXPECT_FALSE(bad);
    EXPECT_EQ(db->columnsForTable("seqd"),
              (std::vector<std::string>{"idx", "mid", "keep", "uuid", "permaLink", "odata"}));
    EXPECT_EQ(db->scalar("SELECT mid FROM seqd")->integerValue(), 7);
    // The trigger follows the renamed column.
    ASSERT_TRUE(db->execute("INSERT INTO item(id, title) VALUES (7, 'gone')"));
    ASSERT_TRUE(db->execute("DELETE FROM seqd"));
    EXPECT_EQ(db->longForQuery("SELECT count(*) FROM item WHERE id = 7"), 0);
    EXPECT_TRUE(db->vacuum());
}

TEST(SqlStatements, NestedTransactionsUseSavepoints) {
    auto db = freshDb("nest.db");
    bool outer = db->transaction([](Database& d) {
        d.execute("INSERT INTO item(title) VALUES ('kept')");
        EXPECT_FALSE(d.transaction([](Database& inner) {
            inner.execute("INSERT INTO item(title) VALUES ('undone')");
            return false;
        }));
        EXPECT_TRUE(d.transaction([](Database& inner) { return inner.execute("INSERT INTO item(title) VALUES ('inner')"); }));
        return true;
    });
    EXPECT_TRUE(outer);
    EXPECT_EQ(db->longForQuery("SELECT count(*) FROM item"), 2);
    EXPECT_EQ(db->longForQuery("SELECT count(*) FROM item WHERE title = 'undone'"), 0);
}

TEST(SqlQueue, AsyncWorkRunsInTurnAndCompletesOnTheGivenQueue) {
    auto path = lunvex::test::makeTempDir("sqlq") / "q.db";
    auto q = DatabaseQueue::open(path.string());
    ASSERT_TRUE(q);
    q->inDatabase([](Database& db) { db.executeScript("CREATE TABLE n(v INTEGER)"); });
    auto completion = pf::DispatchQueue::create("sql.test.completion");
    std::atomic<int> done{0};
    std::atomic<bool> onCompletionQueue{true};
    for (int i = 0; i < 20; ++i)
        q->async([i](Database& db) { db.execute("INSERT INTO n(v) VALUES (?)", {i}); }, completion, [&] {
            onCompletionQueue = onCompletionQueue && completion->isCurrent();
            ++done;
        });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i)
                q->inTransaction([](Database& db) { return db.execute("INSERT INTO n(v) VALUES (-1)"); });
        });
    for (auto& t : threads) t.join();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return done == 20; }));
    EXPECT_TRUE(onCompletionQueue);
    std::optional<std::int64_t> count;
    q->inDatabase([&](Database&) {
        EXPECT_TRUE(q->isCurrent());
        // A nested call from inside a block runs at once.
        q->inDatabase([&](Database& inner) { count = inner.longForQuery("SELECT count(*) FROM n"); });
    });
    EXPECT_EQ(count, 120);
    EXPECT_FALSE(q->isCurrent());
    EXPECT_EQ(q->typedValue(2, "SELECT max(v) FROM n")->integerValue(), 19);
    EXPECT_TRUE(q->updateResult("DELETE FROM n WHERE v < ?", {0}));
}
