#pragma once
// ADArticlesTable: the "articles" table of one account's data.db, joined
// with its statuses, plus the companions articles need: statuses, the
// authors relationship, the search index and a cache of built articles.
//
// Every SQL statement runs on the account's database queue worker; the
// cache and the companions are touched only there. Blocking fetches wait for
// that queue (never call them from its blocks). Completions run on the main
// queue, always after the call returned, except the immediate answers for
// empty input of the ID fetches and counts. Updates run in one transaction:
// a statement that fails rolls it back and the completion gets the error,
// with the cache and the index as before.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/accounts/store/ADSearchTable.h"
#include "app/accounts/store/ADStatusesTable.h"
#include "app/accounts/store/model/ADArticleChanges.h"
#include "app/accounts/store/model/RBParsedItem.h"

namespace lunvex {

using WebFeedIDs = std::set<std::string>;
using ArticlesCompletion = std::function<void(RBArticles articles, std::optional<DatabaseError> error)>;
using ArticleIDsCompletion = std::function<void(std::optional<ArticleIDs> ids, std::optional<DatabaseError> error)>;
using IntResultCompletion = std::function<void(DatabaseIntResult result)>;
using ChangesCompletion =
    std::function<void(std::optional<ADArticleChanges> changes, std::optional<DatabaseError> error)>;
using DatabaseResultCompletion = std::function<void(std::optional<DatabaseError> error)>;
using StatusesCompletion = std::function<void(std::optional<ArticleIDs> ids, std::optional<DatabaseError> error)>;

// 0: per-feed retention; 1: sync retention (every account uses 1).
enum class RetentionStyle : std::int64_t { FeedBased = 0, SyncSystem = 1 };

class ADArticlesTable : public DatabaseTable, public std::enable_shared_from_this<ADArticlesTable> {
public:
    static std::shared_ptr<ADArticlesTable> initWithName(std::string name, std::string accountID,
                                                         DatabaseQueuePtr queue, RetentionStyle retentionStyle);
    ~ADArticlesTable() override;
    std::string name() const override { return name_; }
    static pf::Date articleCutoffDate();

    // Fetching.
    RBArticles fetchArticlesFromWebFeedID(const std::string& webFeedID);
    RBArticles fetchArticlesFromWebFeedIDs(const WebFeedIDs& webFeedIDs);
    RBArticles fetchArticlesFromArticleIDs(const ArticleIDs& articleIDs);
    RBArticles fetchUnreadArticles(const WebFeedIDs& webFeedIDs);
    RBArticles fetchArticlesSince(const WebFeedIDs& webFeedIDs, pf::Date cutoffDate);
    RBArticles fetchStarredArticles(const WebFeedIDs& webFeedIDs);
    void fetchArticlesAsyncFromWebFeedID(const std::string& webFeedID, ArticlesCompletion completion);
    void fetchArticlesAsyncFromWebFeedIDs(const WebFeedIDs& webFeedIDs, ArticlesCompletion completion);
    void fetchArticlesAsyncFromArticleIDs(const ArticleIDs& articleIDs, ArticlesCompletion completion);
    void fetchUnreadArticlesAsync(const WebFeedIDs& webFeedIDs, ArticlesCompletion completion);
    void fetchArticlesSinceAsync(const WebFeedIDs& webFeedIDs, pf::Date cutoffDate, ArticlesCompletion completion);
    void fetchStarredArticlesAsync(const WebFeedIDs& webFeedIDs, ArticlesCompletion completion);

    // Full-text search; nullopt while the queue is suspended.
    std::optional<RBArticles> fetchArticlesMatching(const std::string& searchText);
    RBArticles fetchArticlesMatchingInWebFeeds(const std::string& searchText, const WebFeedIDs& webFeedIDs);
    RBArticles fetchArticlesMatchingArticleIDs(const std::string& searchText, const ArticleIDs& articleIDs);
    void fetchArticlesMatchingAsync(const std::string& searchText, const WebFeedIDs& webFeedIDs,
                                    ArticlesCompletion completion);
    void fetchArticlesMatchingWithArticleIDsAsync(const std::string& searchText, const ArticleIDs& articleIDs,
                                                  ArticlesCompletion completion);

    // Article IDs.
    void fetchArticleIDsAsync(const WebFeedIDs& webFeedIDs, ArticleIDsCompletion completion);
    void fetchAllArticleIDsAsync(ArticleIDsCompletion completion);
    void fetchUnreadArticleIDsAsync(const WebFeedIDs& webFeedIDs, ArticleIDsCompletion completion);
    void fetchReadArticleIDsAsync(const WebFeedIDs& webFeedIDs, ArticleIDsCompletion completion);
    void fetchStarredArticleIDsAsync(const WebFeedIDs& webFeedIDs, ArticleIDsCompletion completion);
    void fetchUnstarredArticleIDsAsync(const WebFeedIDs& webFeedIDs, ArticleIDsCompletion completion);
    void fetchArticleIDsForStatusesWithoutArticlesNewerThanCutoffDate(ArticleIDsCompletion completion);

    // Counts; a failed query gives code 0 with the error.
    void fetchUnreadCount(const WebFeedIDs& webFeedIDs, pf::Date since, IntResultCompletion completion);
    void fetchStarredAndUnreadCount(const WebFeedIDs& webFeedIDs, IntResultCompletion completion);

    // For the search index (inside a block of the queue); nullopt when the query fails.
    std::optional<std::vector<ADArticleSearchInfo>> fetchArticleSearchInfos(const ArticleIDs& articleIDs,
                                                                            pf::sql::Database& db);

    // Updating (per-feed retention only).
    void update(const RBParsedItems& items, const std::string& webFeedID, ChangesCompletion completion);
    // Sync update (sync retention only): feed ID to its parsed items.
    void update(const std::map<std::string, RBParsedItems>& itemsByFeed, bool defaultRead,
                ChangesCompletion completion);
    void deleteWithArticleIDs(const ArticleIDs& articleIDs, DatabaseResultCompletion completion);
    // The statuses that changed (nullopt when none, or on error).
    std::optional<std::vector<RBArticleStatusPtr>> markArticles(const RBArticles& articles,
                                                                const RBArticleStatusKey& key, bool flag,
                                                                std::optional<DatabaseError>* error);
    void markAndFetchNew(const ArticleIDs& articleIDs, const RBArticleStatusKey& key, bool flag,
                         StatusesCompletion completion);
    void createStatusesIfNeeded(const ArticleIDs& articleIDs, DatabaseResultCompletion completion);

    // Housekeeping; each returns at once and runs on the queue.
    void indexUnindexedArticles();
    void emptyCaches();
    void deleteOldArticles();
    void deleteOldStatuses();
    void deleteArticlesNotInSubscribedToFeedIDs(const WebFeedIDs& webFeedIDs);
    void markOlderStatusesAsRead();

    ADStatusesTable& statusesTable() { return statusesTable_; }
    RetentionStyle retentionStyle() const { return retentionStyle_; }
    // Called on the queue with the size of every index batch (diagnostics, tests).
    void setIndexBatchObserver(std::function<void(std::size_t count)> observer);
    // How many articles the cache holds (read on the queue).
    std::size_t cachedArticleCount();

private:
    ADArticlesTable(std::string name, std::string accountID, DatabaseQueuePtr queue, RetentionStyle retentionStyle);
    using FetchBlock = std::function<RBArticles(ADArticlesTable& table, pf::sql::Database& db)>;
    RBArticles fetchSync(const FetchBlock& block);
    void fetchAsync(FetchBlock block, ArticlesCompletion completion);
    RBArticles articlesWithWhereClause(pf::sql::Database& db, const std::string& whereClause,
                                       const pf::sql::Params& params);
    RBArticles articlesWithSQL(const std::string& sql, const pf::sql::Params& params, pf::sql::Database& db);
    RBArticles articlesWithResultSet(pf::sql::ResultSet& rs, pf::sql::Database& db);
    RBArticles fetchArticlesForIDs(const std::string& whereClause, const ArticleIDs& ids, pf::sql::Database& db);
    RBArticles fetchArticlesMatchingInDatabase(const std::string& searchText, pf::sql::Database& db);
    void fetchStatusIDs(const std::string& column, bool value, const WebFeedIDs& webFeedIDs,
                        ArticleIDsCompletion completion);
    void fetchIDs(std::string sql, pf::sql::Params params, ArticleIDsCompletion completion);
    void count(std::string sql, pf::sql::Params params, IntResultCompletion completion);

    struct UpdateState;
    void saveNewAndUpdated(UpdateState& state, const RBArticles& incoming,
                           const std::map<std::string, RBArticlePtr>& stored, pf::sql::Database& db);
    void finishUpdate(const std::shared_ptr<UpdateState>& state, const std::optional<DatabaseError>& error,
                      ChangesCompletion completion);
    void addArticlesToCache(const RBArticles& articles);
    void removeArticleIDsFromCache(const ArticleIDs& ids);
    bool removeArticles(const ArticleIDs& ids, pf::sql::Database& db);
    bool articleIsIgnorable(const RBArticle& article) const;
    void deleteOldArticlesCutoffDate(pf::Date cutoff, pf::sql::Database& db);
    ADSearchTable& searchTable();

    std::string name_;
    std::string accountID_;
    DatabaseQueuePtr queue_;
    ADStatusesTable statusesTable_;
    std::shared_ptr<DatabaseLookupTable> authorsLookupTable_;
    RetentionStyle retentionStyle_;
    std::map<std::string, RBArticlePtr> articlesCache_;
    std::unique_ptr<ADSearchTable> searchTable_;
    std::function<void(std::size_t)> indexBatchObserver_;
};

void mainQueueAsync(std::function<void()> block);

}  // namespace lunvex
