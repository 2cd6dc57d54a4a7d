// ctest-labels: unit concurrency
#include "app/accounts/store/db/DatabaseQueue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>

#include "TestSupport.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/sql/Database.h"

namespace lunvex {
namespace database_queue_test_detail {

DatabaseQueuePtr makeQueue(const std::string& name = "q.db") {
    return DatabaseQueue::initWithDatabasePath((test::makeTempDir("dbq") / name).string());
}

std::int64_t scalar(DatabaseQueue& q, const std::string& sql) {
    std::int64_t n = -1;
    q.runInDatabaseSync([&](DatabaseResult& r) {
        if (r.database) n = r.database->longForQuery(sql).value_or(-1);
    });
    return n;
}

}  // namespace database_queue_test_detail

namespace dqt = database_queue_test_detail;

TEST(AccountDatabaseQueue, BlockAfterSuspendGetsSuspendedErrorAndAfterResumeTheHandle) {
    auto q = dqt::makeQueue();
    q->suspend();
    q->suspend();  // a second suspend changes nothing
    std::promise<std::pair<bool, bool>> seen;
    q->runInDatabase([&](DatabaseResult& r) { seen.set_value({r.database != nullptr, r.error && r.error->isSuspended}); });
    auto [hadHandle, suspended] = seen.get_future().get();
    EXPECT_FALSE(hadHandle);
    EXPECT_TRUE(suspended);
    EXPECT_TRUE(q->runCreateStatements("CREATE TABLE t (a TEXT);").has_value());
    EXPECT_FALSE(std::filesystem::exists(q->databasePath() + "-wal")) << "suspend checkpoints and closes the file";

    q->resume();
    q->resume();  // resume on an open queue does nothing
    bool handle = false;
    q->runInDatabaseSync([&](DatabaseResult& r) { handle = r.database && !r.error; });
    EXPECT_TRUE(handle);
    EXPECT_FALSE(q->runCreateStatements("  cReAtE TABLE t (a TEXT);\nDROP TABLE t;\nPRAGMA user_version = 3;"));
    EXPECT_EQ(dqt::scalar(*q, "select count(*) from sqlite_master where name='t'"), 1) << "DROP line skipped";
    EXPECT_EQ(dqt::scalar(*q, "PRAGMA user_version"), 0) << "PRAGMA line skipped";
    EXPECT_EQ(dqt::scalar(*q, "PRAGMA synchronous"), 1);
}

TEST(AccountDatabaseQueue, NestedSynchronousEntryGetsAnErrorResult) {
    auto q = dqt::makeQueue();
    std::optional<DatabaseError> inner;
    bool innerHadHandle = true;
    q->runInDatabaseSync([&](DatabaseResult&) {
        q->runInDatabaseSync([&](DatabaseResult& r) {
            innerHadHandle = r.database != nullptr;
            inner = r.error;
        });
    });
    EXPECT_FALSE(innerHadHandle);
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->error.code, static_cast<std::int64_t>(DatabaseQueueErrorCode::NestedCall));
    EXPECT_FALSE(inner->isSuspended);
}

TEST(AccountDatabaseQueue, FailedTransactionRollsBackAndReports) {
    auto q = dqt::makeQueue();
    ASSERT_FALSE(q->runCreateStatements("CREATE TABLE t (a TEXT PRIMARY KEY);"));
    auto outcome = q->runInTransactionSync([](DatabaseResult& r) {
        r.database->execute("insert into t values ('x')");
        if (!r.database->execute("insert into t values ('x')")) r.failTransaction(*r.database->lastError());
    });
    ASSERT_TRUE(outcome);
    EXPECT_EQ(dqt::scalar(*q, "select count(*) from t"), 0);

    std::promise<std::optional<DatabaseError>> finished;
    q->runInTransaction([](DatabaseResult& r) { r.database->execute("insert into t values ('y')"); },
                        [&](const std::optional<DatabaseError>& e) { finished.set_value(e); });
    EXPECT_FALSE(finished.get_future().get());
    EXPECT_EQ(dqt::scalar(*q, "select count(*) from t"), 1);
}

TEST(AccountDatabaseQueue, QueuesOfTwoFilesHaveDifferentLabels) {
    auto a = dqt::makeQueue("a.db");
    auto b = dqt::makeQueue("b.db");
    EXPECT_NE(a->serialLabel(), b->serialLabel());
    EXPECT_EQ(a->serialLabel().rfind("DatabaseQueue (Serial) - ", 0), 0u);
}

TEST(AccountDatabaseQueue, VacuumIfNeededStartsTheClockThenVacuumsOnlyWhenDue) {
    auto q = dqt::makeQueue("vacuum.db");
    auto defaults = pf::UserDefaults::standard();
    const std::string key = "DatabaseQueue-LastVacuumDate-" + q->databasePath();
    q->runInDatabaseSync([](DatabaseResult& r) {
        ASSERT_TRUE(r.database);
        r.database->executeScript("CREATE TABLE t (a TEXT);");
        for (int i = 0; i < 2000; ++i)
            r.database->execute("INSERT INTO t VALUES (?)", {pf::Value(std::string(200, 'x'))});
        r.database->executeScript("DELETE FROM t;");
    });
    ASSERT_GT(dqt::scalar(*q, "PRAGMA freelist_count"), 0);

    defaults->setObject(pf::Value(std::string("not a date")), key);
    EXPECT_FALSE(q->vacuumIfNeeded(7)) << "something other than a date only starts the clock";
    ASSERT_TRUE(defaults->objectForKey(key).isDate());
    EXPECT_FALSE(q->vacuumIfNeeded(7)) << "a fresh date is not due";

    const double tenDaysAgo = pf::Date::now().secondsSince1970 - 10 * 86400.0;
    defaults->setObject(pf::Value(pf::Date{tenDaysAgo}), key);
    EXPECT_FALSE(q->vacuumIfNeeded(11));
    EXPECT_DOUBLE_EQ(defaults->objectForKey(key).asDate().secondsSince1970, tenDaysAgo) << "not due: date kept";
    EXPECT_TRUE(q->vacuumIfNeeded(7));
    EXPECT_GT(defaults->objectForKey(key).asDate().secondsSince1970, tenDaysAgo + 9 * 86400.0);
    EXPECT_EQ(dqt::scalar(*q, "PRAGMA freelist_count"), 0) << "the queued vacuum ran before the later block";
    defaults->removeObjectForKey(key);
}

}  // namespace lunvex
