#pragma once
// ADStatusesTable: the "statuses" table of an account's data.db, with a cache
// that hands out one status object per article ID for the table's life.
// Every operation with a database argument, and the cache, run on the
// account's database queue worker; the blocking fetches wait for that queue
// and are never called from its own blocks.
#include <functional>
#include <map>
#include <set>
#include <string>

#include "app/accounts/store/db/DatabaseQueue.h"
#include "app/accounts/store/model/RBArticle.h"

namespace lunvex {

using ArticleIDs = std::set<std::string>;

class ADStatusesTable : public DatabaseTable {
public:
    explicit ADStatusesTable(DatabaseQueuePtr queue) : queue_(std::move(queue)) {}
    std::string name() const override;

    using EnsureBlock = std::function<void(const RBArticleStatuses& statuses, const ArticleIDs& created)>;
    // Creates the missing statuses (read as given, arrival now). A write that
    // fails is reported through *error.
    void ensureStatusesForArticleIDs(const ArticleIDs& ids, bool read, pf::sql::Database& db, const EnsureBlock& block,
                                     std::optional<pf::Error>* error = nullptr);
    RBArticleStatuses existingStatusesForArticleIDs(const ArticleIDs& ids, pf::sql::Database& db);
    // The statuses whose flag changed (and were written), empty when none.
    std::vector<RBArticleStatusPtr> markStatuses(const std::vector<RBArticleStatusPtr>& statuses,
                                                 const RBArticleStatusKey& key, bool flag, pf::sql::Database& db,
                                                 std::optional<pf::Error>* error = nullptr);
    ArticleIDs markAndFetchNew(const ArticleIDs& ids, const RBArticleStatusKey& key, bool flag, pf::sql::Database& db,
                               std::optional<pf::Error>* error = nullptr);
    bool markArticleIDs(const ArticleIDs& ids, const RBArticleStatusKey& key, bool flag, pf::sql::Database& db);
    bool removeStatuses(const ArticleIDs& ids, pf::sql::Database& db);
    RBArticleStatusPtr statusWithRow(pf::sql::ResultSet& row);
    RBArticleStatusPtr statusWithRow(pf::sql::ResultSet& row, const std::string& articleID);
    RBArticleStatuses statusesDictionary(const ArticleIDs& ids) const;
    // Drops cached statuses whose rows a rolled-back transaction took away.
    void forgetStatuses(const ArticleIDs& ids);

    std::optional<ArticleIDs> fetchUnreadArticleIDs();
    std::optional<ArticleIDs> fetchStarredArticleIDs();
    using IDsCompletion = std::function<void(std::optional<ArticleIDs> ids, std::optional<DatabaseError> error)>;
    // Starred statuses, or statuses newer than the cutoff, whose article row is missing. Main queue.
    void fetchArticleIDsForStatusesWithoutArticlesNewerThan(pf::Date cutoff, IDsCompletion completion);

private:
    ArticleIDs articleIDsWithNoCachedStatus(const ArticleIDs& ids) const;
    void fetchAndCacheStatusesForArticleIDs(const ArticleIDs& ids, pf::sql::Database& db);
    bool createAndSaveStatusesForArticleIDs(const ArticleIDs& ids, bool read, pf::sql::Database& db);
    std::optional<ArticleIDs> fetchArticleIDs(const std::string& sql);
    void addIfNotCached(const RBArticleStatusPtr& status);

    DatabaseQueuePtr queue_;
    std::map<std::string, RBArticleStatusPtr> cache_;
};

pf::sql::Params idParams(const ArticleIDs& ids);

}  // namespace lunvex
