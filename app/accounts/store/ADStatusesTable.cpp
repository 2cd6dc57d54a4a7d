#include "app/accounts/store/ADStatusesTable.h"

#include "app/accounts/store/db/DatabaseNames.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex {

pf::sql::Params idParams(const ArticleIDs& ids) {
    pf::sql::Params p;
    p.reserve(ids.size());
    for (const auto& id : ids) p.emplace_back(id);
    return p;
}

std::string ADStatusesTable::name() const { return ADDatabaseTableName::statuses; }

ArticleIDs ADStatusesTable::articleIDsWithNoCachedStatus(const ArticleIDs& ids) const {
    ArticleIDs out;
    for (const auto& id : ids)
        if (!cache_.count(id)) out.insert(id);
    return out;
}

RBArticleStatuses ADStatusesTable::statusesDictionary(const ArticleIDs& ids) const {
    RBArticleStatuses out;
    for (const auto& id : ids) {
        auto it = cache_.find(id);
        if (it != cache_.end()) out.emplace(id, it->second);
    }
    return out;
}

void ADStatusesTable::forgetStatuses(const ArticleIDs& ids) {
    for (const auto& id : ids) cache_.erase(id);
}

void ADStatusesTable::addIfNotCached(const RBArticleStatusPtr& status) {
    if (status && !status->articleID.empty()) cache_.emplace(status->articleID, status);
}

void ADStatusesTable::ensureStatusesForArticleIDs(const ArticleIDs& ids, bool read, pf::sql::Database& db,
                                                  const EnsureBlock& block, std::optional<pf::Error>* error) {
    ArticleIDs missing = articleIDsWithNoCachedStatus(ids);
    if (missing.empty()) {
        if (block) block(statusesDictionary(ids), {});
        return;
    }
    fetchAndCacheStatusesForArticleIDs(missing, db);
    ArticleIDs created = articleIDsWithNoCachedStatus(ids);
    if (!created.empty() && !createAndSaveStatusesForArticleIDs(created, read, db) && error && !*error)
        *error = db.lastError().value_or(pf::Error::make(kDatabaseQueueErrorDomain, 0, "status insert failed"));
    if (block) block(statusesDictionary(ids), created);
}

RBArticleStatuses ADStatusesTable::existingStatusesForArticleIDs(const ArticleIDs& ids, pf::sql::Database& db) {
    ArticleIDs missing = articleIDsWithNoCachedStatus(ids);
    if (!missing.empty()) fetchAndCacheStatusesForArticleIDs(missing, db);
    return statusesDictionary(ids);
}

void ADStatusesTable::fetchAndCacheStatusesForArticleIDs(const ArticleIDs& ids, pf::sql::Database& db) {
    auto rs = selectRowsWhereInValues(ADDatabaseKey::articleID, idParams(ids), db);
    while (rs && rs->next()) {
        if (auto s = statusWithRow(*rs)) addIfNotCached(s);
    }
}

bool ADStatusesTable::createAndSaveStatusesForArticleIDs(const ArticleIDs& ids, bool read, pf::sql::Database& db) {
    const pf::Date now = pf::Date::now();
    bool ok = true;
    std::vector<RBArticleStatusPtr> made;
    for (const auto& id : ids) {
        auto s = RBArticleStatus::initWithArticleId(id, read, false, now);
        if (!insertRow(*s->databaseDictionary(), InsertType::InsertOrIgnore, db)) ok = false;
        made.push_back(s);
    }
    // Cached only once written: a rolled-back transaction must not leave
    // statuses the file does not have (the caller then reports the failure).
    if (ok)
        for (const auto& s : made) addIfNotCached(s);
    return ok;
}

RBArticleStatusPtr ADStatusesTable::statusWithRow(pf::sql::ResultSet& row) {
    auto id = row.optionalString(ADDatabaseKey::articleID);
    if (!id) return nullptr;
    return statusWithRow(row, *id);
}

RBArticleStatusPtr ADStatusesTable::statusWithRow(pf::sql::ResultSet& row, const std::string& articleID) {
    auto it = cache_.find(articleID);
    if (it != cache_.end()) return it->second;
    auto arrived = dateForColumn(row, ADDatabaseKey::dateArrived);
    if (!arrived) return nullptr;
    auto s = RBArticleStatus::ArticleStatusWithArticleID(articleID, *arrived, row);
    addIfNotCached(s);
    return s;
}

std::vector<RBArticleStatusPtr> ADStatusesTable::markStatuses(const std::vector<RBArticleStatusPtr>& statuses,
                                                              const RBArticleStatusKey& key, bool flag,
                                                              pf::sql::Database& db, std::optional<pf::Error>* error) {
    std::vector<RBArticleStatusPtr> changed;
    ArticleIDs ids;
    for (const auto& s : statuses) {
        if (!s || s->boolStatusFor(key) == flag || !(key.isRead() || key.isStarred())) continue;
        changed.push_back(s);
        ids.insert(s->articleID);
    }
    if (changed.empty()) return changed;
    if (!markArticleIDs(ids, key, flag, db)) {
        if (error && !*error)
            *error = db.lastError().value_or(pf::Error::make(kDatabaseQueueErrorDomain, 0, "status update failed"));
        return {};
    }
    for (const auto& s : changed) s->setBoolStatus(flag, key);
    return changed;
}

ArticleIDs ADStatusesTable::markAndFetchNew(const ArticleIDs& ids, const RBArticleStatusKey& key, bool flag,
                                            pf::sql::Database& db, std::optional<pf::Error>* error) {
    ArticleIDs created;
    ensureStatusesForArticleIDs(
        ids, flag, db,
        [&](const RBArticleStatuses& statuses, const ArticleIDs& fresh) {
            created = fresh;
            std::vector<RBArticleStatusPtr> all;
            for (const auto& entry : statuses) all.push_back(entry.second);
            markStatuses(all, key, flag, db, error);
        },
        error);
    return created;
}

bool ADStatusesTable::markArticleIDs(const ArticleIDs& ids, const RBArticleStatusKey& key, bool flag,
                                     pf::sql::Database& db) {
    if (!key.rawValue) return false;
    return updateRowsWithValue(pf::Value(flag ? 1 : 0), *key.rawValue, ADDatabaseKey::articleID, idParams(ids), db);
}

bool ADStatusesTable::removeStatuses(const ArticleIDs& ids, pf::sql::Database& db) {
    return deleteRowsWhere(ADDatabaseKey::articleID, idParams(ids), db);
}

std::optional<ArticleIDs> ADStatusesTable::fetchArticleIDs(const std::string& sql) {
    std::optional<ArticleIDs> out;
    queue_->runInDatabaseSync([&](DatabaseResult& r) {
        if (!r.database) return;
        auto rs = r.database->query(sql);
        if (!rs) return;
        ArticleIDs ids;
        for (auto& id : rs_stringsForSingleColumnResultSet(rs.get())) ids.insert(std::move(id));
        out = std::move(ids);
    });
    return out;
}

std::optional<ArticleIDs> ADStatusesTable::fetchUnreadArticleIDs() {
    return fetchArticleIDs("select articleID from statuses where read=0;");
}

std::optional<ArticleIDs> ADStatusesTable::fetchStarredArticleIDs() {
    return fetchArticleIDs("select articleID from statuses where starred=1;");
}

void ADStatusesTable::fetchArticleIDsForStatusesWithoutArticlesNewerThan(pf::Date cutoff, IDsCompletion completion) {
    queue_->runInDatabase([cutoff, completion = std::move(completion)](DatabaseResult& r) {
        std::optional<ArticleIDs> ids;
        if (r.database) {
            auto rs = r.database->query(
                "select articleID from statuses s where (starred=1 or dateArrived>?) and not exists (select 1 from "
                "articles a where a.articleID = s.articleID);",
                {pf::Value(cutoff)});
            if (rs) {
                ArticleIDs set;
                for (auto& id : rs_stringsForSingleColumnResultSet(rs.get())) set.insert(std::move(id));
                ids = std::move(set);
            }
        }
        auto error = r.error;
        pf::DispatchQueue::main()->async([completion, ids, error] {
            if (completion) completion(ids, error);
        });
    });
}

}  // namespace lunvex
