#include "app/accounts/store/UnreadCountOperations.h"

#include "app/accounts/store/ADArticlesTable.h"
#include "foundation/sql/Database.h"

namespace lunvex {

std::shared_ptr<FetchAllUnreadCountsOperation> FetchAllUnreadCountsOperation::initDatabaseQueue(DatabaseQueuePtr q) {
    auto op = std::shared_ptr<FetchAllUnreadCountsOperation>(new FetchAllUnreadCountsOperation(std::move(q)));
    op->setName(kOperationName);
    return op;
}

void FetchAllUnreadCountsOperation::main() {
    auto self = std::static_pointer_cast<FetchAllUnreadCountsOperation>(shared_from_this());
    queue_->runInDatabase([self](DatabaseResult& r) {
        if (self->isCancelled()) return self->informOperationDelegateOfCompletion();
        if (r.database) return self->fetchUnreadCounts(*r.database);
        if (self->resultBlock) self->resultBlock(std::nullopt, r.error);
        self->informOperationDelegateOfCompletion();
    });
}

void FetchAllUnreadCountsOperation::deliver(std::unique_ptr<pf::sql::ResultSet> rs, bool checkFirst,
                                            pf::sql::Database& db) {
    if (!rs) {
        // A failed query still answers: (nothing, its error).
        auto error = DatabaseError::fromSQL(db.lastError().value_or(pf::Error()));
        auto block = resultBlock;
        mainQueueAsync([block, error] {
            if (block) block(std::nullopt, error);
        });
        return informOperationDelegateOfCompletion();
    }
    if (checkFirst && isCancelled()) return informOperationDelegateOfCompletion();
    UnreadCounts counts;
    while (rs->next()) {
        if (isCancelled()) return informOperationDelegateOfCompletion();
        if (!rs->isNull(0)) counts[rs->string(0)] = rs->integer(1);
    }
    if (rs->error()) {
        auto error = DatabaseError::fromSQL(*rs->error());
        auto block = resultBlock;
        mainQueueAsync([block, error] {
            if (block) block(std::nullopt, error);
        });
        return informOperationDelegateOfCompletion();
    }
    rs.reset();
    auto block = resultBlock;
    mainQueueAsync([block, counts] {
        if (block) block(counts, std::nullopt);
    });
    informOperationDelegateOfCompletion();
}

void FetchAllUnreadCountsOperation::fetchUnreadCounts(pf::sql::Database& db) {
    deliver(db.query("select distinct feedID, count(*) from articles natural join statuses where read=0 group by "
                     "feedID;"),
            false, db);
}

std::shared_ptr<FetchUnreadCountsForFeedsOperation> FetchUnreadCountsForFeedsOperation::initDatabaseQueue(
    DatabaseQueuePtr q, std::set<std::string> ids) {
    auto op =
        std::shared_ptr<FetchUnreadCountsForFeedsOperation>(new FetchUnreadCountsForFeedsOperation(std::move(q), ids));
    op->setName(kOperationName);
    return op;
}

void FetchUnreadCountsForFeedsOperation::fetchUnreadCounts(pf::sql::Database& db) {
    if (webFeedIDs_.empty()) {
        auto block = resultBlock;
        mainQueueAsync([block] {
            if (block) block(UnreadCounts{}, std::nullopt);
        });
        return informOperationDelegateOfCompletion();
    }
    deliver(db.query("select distinct feedID, count(*) from articles natural join statuses where feedID in " +
                         *rb_SQLValueListWithPlaceholders(webFeedIDs_.size()) + " and read=0 group by feedID;",
                     idParams(webFeedIDs_)),
            true, db);
}

std::shared_ptr<FetchFeedUnreadCountOperation> FetchFeedUnreadCountOperation::initDatabaseQueue(DatabaseQueuePtr q,
                                                                                               std::string id,
                                                                                               pf::Date cutoff) {
    auto op = std::shared_ptr<FetchFeedUnreadCountOperation>(
        new FetchFeedUnreadCountOperation(std::move(q), std::move(id), cutoff));
    op->setName(kOperationName);
    return op;
}

void FetchFeedUnreadCountOperation::main() {
    auto self = std::static_pointer_cast<FetchFeedUnreadCountOperation>(shared_from_this());
    queue_->runInDatabase([self](DatabaseResult& r) {
        if (self->isCancelled()) return self->informOperationDelegateOfCompletion();
        DatabaseIntResult result;
        if (!r.database) {
            result.error = r.error;
            if (self->resultBlock) self->resultBlock(result);
            return self->informOperationDelegateOfCompletion();
        }
        std::optional<pf::Error> error;
        auto rs = r.database->query("select count(*) from articles natural join statuses where feedID=? and read=0;",
                                    {pf::Value(self->webFeedID_)}, &error);
        if (!rs) {
            result.error = DatabaseError::fromSQL(error.value_or(pf::Error()));
        } else if (rs->next()) {
            result.code = rs->integer(0);
        } else if (rs->error()) {
            result.error = DatabaseError::fromSQL(*rs->error());
        }
        auto block = self->resultBlock;
        mainQueueAsync([block, result] {
            if (block) block(result);
        });
        self->informOperationDelegateOfCompletion();
    });
}

}  // namespace lunvex
