#include "app/accounts/store/SDBSyncDatabase.h"

#include "app/accounts/store/ADArticlesTable.h"
#include "app/accounts/store/db/DatabaseNames.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace sdb_sync_database_detail {

constexpr const char* kCreate =
    "CREATE TABLE if not EXISTS syncStatus (articleID TEXT NOT NULL, key TEXT NOT NULL, flag BOOL NOT NULL DEFAULT 0, "
    "selected BOOL NOT NULL DEFAULT 0, PRIMARY KEY (articleID, key));";

pf::Error lastError(pf::sql::Database& db) {
    return db.lastError().value_or(pf::Error::make(kDatabaseQueueErrorDomain,
                                                   static_cast<std::int64_t>(DatabaseQueueErrorCode::Statement),
                                                   "sync status statement failed"));
}

}  // namespace sdb_sync_database_detail

std::shared_ptr<SDBSyncDatabase> SDBSyncDatabase::initWithDatabaseFilePath(const std::string& path) {
    auto db = std::shared_ptr<SDBSyncDatabase>(new SDBSyncDatabase());
    db->queue_ = DatabaseQueue::initWithDatabasePath(path);
    if (auto e = db->queue_->runCreateStatements(sdb_sync_database_detail::kCreate))
        pf::log::write("SDBSyncDatabase: table not created: " + e->error.localizedDescription());
    // Rows a previous process selected but never deleted or reset were not
    // confirmed as sent: make them pending again.
    db->queue_->runInDatabaseSync([](DatabaseResult& r) {
        if (r.database) r.database->execute("update syncStatus set selected = 0 where selected != 0");
    });
    db->table_ = std::make_unique<SDBSyncStatusTable>(db->queue_);
    return db;
}

void SDBSyncDatabase::insertStatuses(const std::vector<SDBSyncStatus>& statuses, SyncResultCompletion completion) {
    auto error = table_->insertStatuses(statuses);
    if (completion) completion(error);
}

std::string SDBSyncStatusTable::name() const { return SDBDatabaseTableName::syncStatus; }

std::optional<SDBSyncStatus> SDBSyncStatusTable::statusWithRow(pf::sql::ResultSet& row) {
    auto id = row.optionalString(SDBDatabaseKey::articleID);
    auto key = row.optionalString(SDBDatabaseKey::key);
    if (!id || !key) return std::nullopt;
    return SDBSyncStatus(*id, SDBSyncStatusKey::initWithSyncStatusKey(*key), row.integer(SDBDatabaseKey::flag) != 0,
                         row.integer(SDBDatabaseKey::selected) != 0);
}

std::optional<DatabaseError> SDBSyncStatusTable::insertStatuses(const std::vector<SDBSyncStatus>& statuses) {
    return queue_->runInTransactionSync([&](DatabaseResult& r) {
        if (!r.database) return;
        for (const auto& s : statuses) {
            SDBSyncStatus pending = s;
            pending.selected = false;  // a newer change is pending again
            if (!insertRow(pending.databaseDictionary(), InsertType::InsertOrReplace, *r.database))
                return r.failTransaction(sdb_sync_database_detail::lastError(*r.database));
        }
    });
}

void SDBSyncStatusTable::selectForProcessing(std::optional<std::int64_t> limit,
                                             std::function<void(SyncStatusesResult)> completion) {
    auto result = std::make_shared<SyncStatusesResult>();
    queue_->runInTransaction(
        [limit, result](DatabaseResult& r) {
            if (!r.database) return;
            auto& db = *r.database;
            pf::sql::Params params;
            std::string sql = "select * from syncStatus where selected = 0";
            if (limit) {
                sql += " limit ?";
                params.emplace_back(*limit);
            }
            auto rs = db.query(sql, params);
            if (!rs) return r.failTransaction(sdb_sync_database_detail::lastError(db));
            std::vector<SDBSyncStatus> taken;
            while (rs->next())
                if (auto s = statusWithRow(*rs)) taken.push_back(*s);
            rs.reset();
            for (auto& s : taken) {
                if (!db.execute("update syncStatus set selected = 1 where articleID = ? and key = ?",
                                {pf::Value(s.articleID), pf::Value(s.key.key().value_or(""))}))
                    return r.failTransaction(sdb_sync_database_detail::lastError(db));
                s.selected = true;
            }
            result->status = std::move(taken);
        },
        [result, completion](const std::optional<DatabaseError>& e) {
            SyncStatusesResult out = *result;
            out.error = e;
            if (e) out.status.reset();
            mainQueueAsync([completion, out] {
                if (completion) completion(out);
            });
        });
}

void SDBSyncStatusTable::selectPendingCount(std::function<void(DatabaseIntResult)> completion) {
    queue_->runInDatabase([completion](DatabaseResult& r) {
        DatabaseIntResult result;
        result.error = r.error;
        if (r.database) {
            auto rs = r.database->query("select count(*) from syncStatus");
            if (rs && rs->next()) {
                result.code = rs->integer(0);
            } else {
                result.error = DatabaseError::fromSQL(sdb_sync_database_detail::lastError(*r.database));
            }
        }
        mainQueueAsync([completion, result] {
            if (completion) completion(result);
        });
    });
}

void SDBSyncStatusTable::selectPendingArticleIDsAsync(const RBArticleStatusKey& key,
                                                      std::function<void(SyncStatusArticleIDsResult)> completion) {
    const std::string name = key.rawValue.value_or("");
    queue_->runInDatabase([name, completion](DatabaseResult& r) {
        SyncStatusArticleIDsResult result;
        result.error = r.error;
        if (r.database) {
            std::set<std::string> ids;
            auto rs = r.database->query("select articleID from syncStatus where selected = 0 and key = ?",
                                        {pf::Value(name)});
            for (auto& id : rs_stringsForSingleColumnResultSet(rs.get())) ids.insert(std::move(id));
            result.articleIDs = std::move(ids);
        }
        mainQueueAsync([completion, result] {
            if (completion) completion(result);
        });
    });
}

void SDBSyncStatusTable::resetAllSelectedForProcessing(SyncResultCompletion completion) {
    queue_->runInTransaction(
        [](DatabaseResult& r) {
            if (r.database && !r.database->execute("update syncStatus set selected = 0"))
                r.failTransaction(sdb_sync_database_detail::lastError(*r.database));
        },
        [completion](const std::optional<DatabaseError>& e) {
            mainQueueAsync([completion, e] {
                if (completion) completion(e);
            });
        });
}

void SDBSyncStatusTable::eachPair(const std::vector<SDBSyncStatus>& statuses, const std::string& sql,
                                  SyncResultCompletion completion) {
    queue_->runInTransaction(
        [statuses, sql](DatabaseResult& r) {
            if (!r.database) return;
            for (const auto& s : statuses) {
                if (!r.database->execute(sql, {pf::Value(s.articleID), pf::Value(s.key.key().value_or(""))}))
                    return r.failTransaction(sdb_sync_database_detail::lastError(*r.database));
            }
        },
        [completion](const std::optional<DatabaseError>& e) {
            mainQueueAsync([completion, e] {
                if (completion) completion(e);
            });
        });
}

void SDBSyncStatusTable::resetSelectedForProcessing(const std::vector<SDBSyncStatus>& statuses,
                                                    SyncResultCompletion completion) {
    eachPair(statuses, "update syncStatus set selected = 0 where articleID = ? and key = ?", std::move(completion));
}

void SDBSyncStatusTable::deleteSelectedForProcessing(const std::vector<SDBSyncStatus>& statuses,
                                                     SyncResultCompletion completion) {
    eachPair(statuses, "delete from syncStatus where selected = 1 and articleID = ? and key = ?",
             std::move(completion));
}

}  // namespace lunvex
