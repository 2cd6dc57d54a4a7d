#pragma once
// The unread-count operations of an account's article database: all feeds,
// a set of feeds, one feed. Each runs on the database's operation queue, does
// its SQL on the database queue and delivers its result on the main queue; a
// cancelled operation delivers nothing. With the queue suspended the result
// block gets (nothing, the suspended error) on the database queue.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "app/accounts/store/db/DatabaseQueue.h"
#include "app/accounts/store/db/FetchDBDataBaseOperation.h"

namespace lunvex {

using UnreadCounts = std::map<std::string, std::int64_t>;
using UnreadCountsBlock = std::function<void(std::optional<UnreadCounts> counts, std::optional<DatabaseError> error)>;

class FetchAllUnreadCountsOperation : public FetchDBDataBaseOperation {
public:
    static constexpr const char* kOperationName = "FetchAllUnreadCountsOperation";
    static std::shared_ptr<FetchAllUnreadCountsOperation> initDatabaseQueue(DatabaseQueuePtr queue);
    std::string className() const override { return kOperationName; }
    void main() override;
    UnreadCountsBlock resultBlock;

protected:
    explicit FetchAllUnreadCountsOperation(DatabaseQueuePtr queue) : queue_(std::move(queue)) {}
    virtual void fetchUnreadCounts(pf::sql::Database& db);
    void deliver(std::unique_ptr<pf::sql::ResultSet> rs, bool checkFirst, pf::sql::Database& db);
    DatabaseQueuePtr queue_;
};

class FetchUnreadCountsForFeedsOperation : public FetchAllUnreadCountsOperation {
public:
    static constexpr const char* kOperationName = "FetchUnreadCountsForFeedsOperation";
    static std::shared_ptr<FetchUnreadCountsForFeedsOperation> initDatabaseQueue(DatabaseQueuePtr queue,
                                                                                  std::set<std::string> webFeedIDs);
    std::string className() const override { return kOperationName; }

private:
    FetchUnreadCountsForFeedsOperation(DatabaseQueuePtr queue, std::set<std::string> ids)
        : FetchAllUnreadCountsOperation(std::move(queue)), webFeedIDs_(std::move(ids)) {}
    void fetchUnreadCounts(pf::sql::Database& db) override;
    std::set<std::string> webFeedIDs_;
};

class FetchFeedUnreadCountOperation : public FetchDBDataBaseOperation {
public:
    static constexpr const char* kOperationName = "FetchFeedUnreadCountOperation";
    static std::shared_ptr<FetchFeedUnreadCountOperation> initDatabaseQueue(DatabaseQueuePtr queue,
                                                                             std::string webFeedID, pf::Date cutoffDate);
    std::string className() const override { return kOperationName; }
    void main() override;
    std::function<void(DatabaseIntResult result)> resultBlock;

private:
    FetchFeedUnreadCountOperation(DatabaseQueuePtr queue, std::string webFeedID, pf::Date cutoff)
        : queue_(std::move(queue)), webFeedID_(std::move(webFeedID)), cutoffDate_(cutoff) {}
    DatabaseQueuePtr queue_;
    std::string webFeedID_;
    pf::Date cutoffDate_;  // kept; the count uses no date
};

}  // namespace lunvex
