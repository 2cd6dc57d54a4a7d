// ctest-labels: unit concurrency
#include "app/accounts/store/SDBSyncDatabase.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <set>

#include "TestSupport.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/sql/Database.h"

extern char** environ;

namespace lunvex {
namespace sync_database_test_detail {

constexpr const char* kChildPathVariable = "LUNVEX_SYNC_CHILD_DB";

std::shared_ptr<SDBSyncDatabase> open(const std::string& path) { return SDBSyncDatabase::initWithDatabaseFilePath(path); }

std::string freshPath() { return (test::makeTempDir("sync") / "Sync.sqlite3").string(); }

SyncStatusesResult select(SDBSyncDatabase& db, std::optional<std::int64_t> limit) {
    std::optional<SyncStatusesResult> out;
    db.selectForProcessing(limit, [&](SyncStatusesResult r) { out = std::move(r); });
    EXPECT_TRUE(test::waitFor([&] { return out.has_value(); }));
    return out.value_or(SyncStatusesResult{});
}

void waitDone(const std::function<void(SyncResultCompletion)>& call) {
    bool done = false;
    call([&](std::optional<DatabaseError> e) {
        EXPECT_FALSE(e);
        done = true;
    });
    EXPECT_TRUE(test::waitFor([&] { return done; }));
}

std::int64_t rows(const std::string& path, const std::string& where) {
    auto db = pf::sql::Database::open(path, pf::sql::Database::Mode::ReadOnly);
    return db ? db->longForQuery("select count(*) from syncStatus where " + where).value_or(-1) : -1;
}

std::vector<SDBSyncStatus> statuses(std::initializer_list<const char*> ids, const char* key, bool flag) {
    std::vector<SDBSyncStatus> out;
    for (const char* id : ids) out.push_back(SDBSyncStatus::initWithArticleID(id, key, flag));
    return out;
}

}  // namespace sync_database_test_detail

namespace sdt = sync_database_test_detail;

TEST(AccountSyncStatusDatabase, InsertDuringSendSurvivesTheSendsDelete) {
    const auto path = sdt::freshPath();
    auto db = sdt::open(path);
    ASSERT_FALSE(db->insertStatuses(sdt::statuses({"a"}, SDBSyncStatusKey::keyStarred, true)));
    ASSERT_FALSE(db->insertStatuses(sdt::statuses({"a"}, SDBSyncStatusKey::keyRead, true)));
    auto sent = sdt::select(*db, std::nullopt);
    ASSERT_TRUE(sent.status);
    ASSERT_EQ(sent.status->size(), 2u);

    // While the send runs the user unstars the article again.
    ASSERT_FALSE(db->insertStatuses(sdt::statuses({"a"}, SDBSyncStatusKey::keyStarred, false)));
    sdt::waitDone([&](SyncResultCompletion c) { db->deleteSelectedForProcessing(*sent.status, c); });

    EXPECT_EQ(sdt::rows(path, "1"), 1);
    EXPECT_EQ(sdt::rows(path, "articleID='a' and key='starred' and flag=0 and selected=0"), 1);
    auto next = sdt::select(*db, std::nullopt);
    ASSERT_TRUE(next.status);
    ASSERT_EQ(next.status->size(), 1u);
    EXPECT_TRUE(next.status->front().key.isStarred());
    EXPECT_FALSE(next.status->front().flag);
}

TEST(AccountSyncStatusDatabase, LimitedSelectionReturnsAndMarksOnlyItsRows) {
    const auto path = sdt::freshPath();
    auto db = sdt::open(path);
    ASSERT_FALSE(db->insertStatuses(sdt::statuses({"1", "2", "3", "4", "5"}, SDBSyncStatusKey::keyRead, true)));
    auto two = sdt::select(*db, 2);
    ASSERT_TRUE(two.status);
    EXPECT_EQ(two.status->size(), 2u);
    EXPECT_EQ(sdt::rows(path, "selected=1"), 2);

    std::optional<SyncStatusArticleIDsResult> pending;
    db->selectPendingReadStatusArticleIDs([&](SyncStatusArticleIDsResult r) { pending = r; });
    ASSERT_TRUE(test::waitFor([&] { return pending.has_value(); }));
    ASSERT_TRUE(pending->articleIDs);
    EXPECT_EQ(pending->articleIDs->size(), 3u);

    std::optional<DatabaseIntResult> count;
    db->selectPendingCount([&](DatabaseIntResult r) { count = r; });
    ASSERT_TRUE(test::waitFor([&] { return count.has_value(); }));
    EXPECT_EQ(count->code, 5) << "selected rows count too";

    sdt::waitDone([&](SyncResultCompletion c) { db->resetSelectedForProcessing(*two.status, c); });
    EXPECT_EQ(sdt::rows(path, "selected=1"), 0);
}

TEST(AccountSyncStatusDatabase, SuspendedDatabaseReportsTheSuspendedError) {
    auto db = sdt::open(sdt::freshPath());
    db->suspend();
    auto error = db->insertStatuses(sdt::statuses({"x"}, SDBSyncStatusKey::keyRead, true));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isSuspended);
    auto selection = sdt::select(*db, std::nullopt);
    EXPECT_FALSE(selection.status);
    ASSERT_TRUE(selection.error);
    EXPECT_TRUE(selection.error->isSuspended);
    db->resume();
    EXPECT_FALSE(db->insertStatuses(sdt::statuses({"x"}, SDBSyncStatusKey::keyRead, true)));
}

// Runs only as the child of the next test: selects every row, then dies.
TEST(AccountSyncStatusChild, KilledMidSend) {
    const char* path = std::getenv(sdt::kChildPathVariable);
    if (!path) GTEST_SKIP() << "runs as a child process only";
    auto db = sdt::open(path);
    if (db->insertStatuses(sdt::statuses({"p", "q", "r"}, SDBSyncStatusKey::keyRead, true))) std::_Exit(3);
    auto taken = sdt::select(*db, std::nullopt);
    if (!taken.status || taken.status->size() != 3) std::_Exit(4);
    std::raise(SIGKILL);
}

TEST(AccountSyncStatusDatabase, RowsOfAProcessKilledMidSendArePendingOnNextOpen) {
    const auto path = sdt::freshPath();
    const std::string variable = std::string(sdt::kChildPathVariable) + "=" + path;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(const_cast<char*>(variable.c_str()));
    env.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=AccountSyncStatusChild.KilledMidSend";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, env.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(sdt::rows(path, "selected=1"), 3) << "the child left its selection in the file";

    auto db = sdt::open(path);
    auto again = sdt::select(*db, std::nullopt);
    ASSERT_TRUE(again.status);
    std::set<std::string> ids;
    for (const auto& s : *again.status) ids.insert(s.articleID);
    EXPECT_EQ(ids, (std::set<std::string>{"p", "q", "r"}));
}

TEST(AccountSyncStatusKeys, NamesRawValuesAndArchives) {
    EXPECT_TRUE(SDBSyncStatusKey::initWithSyncStatusKey("starred").isStarred());
    auto unknown = SDBSyncStatusKey::initWithSyncStatusKey("bogus");
    EXPECT_FALSE(unknown.key());
    EXPECT_TRUE(unknown.isRead());
    auto status = std::make_shared<SDBSyncStatus>(SDBSyncStatus::initWithArticleID("a", "new", true, true));
    auto data = pf::KeyedArchiver::archivedData(status);
    auto back = unarchivedSyncStatus(data);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->articleID, "a");
    EXPECT_TRUE(back->key.isKNew());
    EXPECT_TRUE(back->flag);
    EXPECT_TRUE(back->selected);
}

}  // namespace lunvex
