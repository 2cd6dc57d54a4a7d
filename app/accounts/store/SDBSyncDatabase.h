#pragma once
// SDBSyncDatabase: a sync account's "Sync.sqlite3", the status changes still
// to be sent to the service, behind its own database queue.
//
// A selection takes pending rows (at most limit, which is bound) and marks
// exactly those selected; deletes and resets act on (articleID, key) pairs,
// so a change made while a send is under way (which makes its row pending
// again) survives the send's delete. Rows still selected when the file opens
// (a process ended mid-send) are pending again, so they are sent again.
// Asynchronous completions run on the main queue, always later, in call
// order. The inserts wait for the queue: never call them from its blocks.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/accounts/store/db/DatabaseQueue.h"
#include "app/accounts/store/db/DatabaseTable.h"
#include "app/accounts/store/model/RBArticleStatus.h"
#include "app/accounts/store/model/SDBSyncStatus.h"

namespace lunvex {

struct SyncStatusesResult {
    std::optional<std::vector<SDBSyncStatus>> status;
    std::optional<DatabaseError> error;
};

struct SyncStatusArticleIDsResult {
    std::optional<std::set<std::string>> articleIDs;
    std::optional<DatabaseError> error;
};

using SyncResultCompletion = std::function<void(std::optional<DatabaseError> error)>;

class SDBSyncStatusTable : public DatabaseTable {
public:
    explicit SDBSyncStatusTable(DatabaseQueuePtr queue) : queue_(std::move(queue)) {}
    std::string name() const override;
    static std::optional<SDBSyncStatus> statusWithRow(pf::sql::ResultSet& row);

    std::optional<DatabaseError> insertStatuses(const std::vector<SDBSyncStatus>& statuses);
    void selectForProcessing(std::optional<std::int64_t> limit, std::function<void(SyncStatusesResult)> completion);
    void selectPendingCount(std::function<void(DatabaseIntResult)> completion);
    void selectPendingArticleIDsAsync(const RBArticleStatusKey& key,
                                      std::function<void(SyncStatusArticleIDsResult)> completion);
    void resetAllSelectedForProcessing(SyncResultCompletion completion);
    void resetSelectedForProcessing(const std::vector<SDBSyncStatus>& statuses, SyncResultCompletion completion);
    void deleteSelectedForProcessing(const std::vector<SDBSyncStatus>& statuses, SyncResultCompletion completion);

private:
    void eachPair(const std::vector<SDBSyncStatus>& statuses, const std::string& sql, SyncResultCompletion completion);
    DatabaseQueuePtr queue_;
};

class SDBSyncDatabase {
public:
    static std::shared_ptr<SDBSyncDatabase> initWithDatabaseFilePath(const std::string& path);
    void suspend() { queue_->suspend(); }
    void resume() { queue_->resume(); }

    std::optional<DatabaseError> insertStatuses(const std::vector<SDBSyncStatus>& statuses) {
        return table_->insertStatuses(statuses);
    }
    // The completion runs before the call returns (on the calling thread).
    void insertStatuses(const std::vector<SDBSyncStatus>& statuses, SyncResultCompletion completion);
    void selectForProcessing(std::optional<std::int64_t> limit, std::function<void(SyncStatusesResult)> c) {
        table_->selectForProcessing(limit, std::move(c));
    }
    void selectPendingCount(std::function<void(DatabaseIntResult)> c) { table_->selectPendingCount(std::move(c)); }
    void selectPendingReadStatusArticleIDs(std::function<void(SyncStatusArticleIDsResult)> c) {
        table_->selectPendingArticleIDsAsync(RBArticleStatusKey::Read(), std::move(c));
    }
    void selectPendingStarredStatusArticleIDs(std::function<void(SyncStatusArticleIDsResult)> c) {
        table_->selectPendingArticleIDsAsync(RBArticleStatusKey::Starred(), std::move(c));
    }
    void resetAllSelectedForProcessing(SyncResultCompletion c) { table_->resetAllSelectedForProcessing(std::move(c)); }
    void resetSelectedForProcessing(const std::vector<SDBSyncStatus>& s, SyncResultCompletion c) {
        table_->resetSelectedForProcessing(s, std::move(c));
    }
    void deleteSelectedForProcessing(const std::vector<SDBSyncStatus>& s, SyncResultCompletion c) {
        table_->deleteSelectedForProcessing(s, std::move(c));
    }
    const DatabaseQueuePtr& queue() const { return queue_; }

private:
    SDBSyncDatabase() = default;
    DatabaseQueuePtr queue_;
    std::unique_ptr<SDBSyncStatusTable> table_;
};

}  // namespace lunvex
