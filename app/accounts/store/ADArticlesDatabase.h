#pragma once
// ADArticlesDatabase: the article store of one account over its "data.db":
// schema and migration, the articles table's operations with their threads,
// unread counts on an operation queue, start-up cleanup and suspension.
//
// Blocking operations wait for the database queue (never call them from its
// blocks). Completions run on the main queue, always after the call
// returned, except the immediate answers for empty input. Create and use it
// from the main thread; it must outlive nothing but its account.
#include <memory>
#include <string>

#include "app/accounts/store/ADArticlesTable.h"
#include "app/accounts/store/UnreadCountOperations.h"
#include "foundation/operation/Operation.h"

namespace lunvex {

class ADArticlesDatabase : public std::enable_shared_from_this<ADArticlesDatabase> {
public:
    static std::shared_ptr<ADArticlesDatabase> initWithDatabaseFilePath(const std::string& path,
                                                                        const std::string& accountID,
                                                                        RetentionStyle retentionStyle);
    ~ADArticlesDatabase();
    // The creation text: one line of eight statements.
    static std::string private_tableCreationStatements();
    static pf::Date todayCutoffDate();

    RBArticles fetchArticlesFromWebFeedID(const std::string& webFeedID);
    RBArticles fetchArticlesFromWebFeedIDs(const WebFeedIDs& ids);
    RBArticles fetchArticlesFromArticleIDs(const ArticleIDs& ids);
    RBArticles fetchUnreadArticlesFromWebFeedIDs(const WebFeedIDs& ids);
    RBArticles fetchTodayArticlesFromWebFeedIDs(const WebFeedIDs& ids);
    RBArticles fetchStarredArticlesFromWebFeedIDs(const WebFeedIDs& ids);
    RBArticles fetchArticlesMatching(const std::string& searchText);
    RBArticles fetchArticlesMatchingInWebFeeds(const std::string& searchText, const WebFeedIDs& ids);
    RBArticles fetchArticlesMatchingArticleIDs(const std::string& searchText, const ArticleIDs& ids);
    void fetchArticlesAsyncFromWebFeedID(const std::string& webFeedID, ArticlesCompletion completion);
    void fetchArticlesAsyncFromWebFeedIDs(const WebFeedIDs& ids, ArticlesCompletion completion);
    void fetchArticlesAsyncFromArticleIDs(const ArticleIDs& ids, ArticlesCompletion completion);
    void fetchUnreadArticlesAsyncFromWebFeedIDs(const WebFeedIDs& ids, ArticlesCompletion completion);
    void fetchTodayArticlesAsyncFromWebFeedIDs(const WebFeedIDs& ids, ArticlesCompletion completion);
    void fetchedStarredArticlesAsyncFromWebFeedIDs(const WebFeedIDs& ids, ArticlesCompletion completion);
    void fetchArticlesMatchingAsync(const std::string& searchText, const WebFeedIDs& ids,
                                    ArticlesCompletion completion);
    void fetchArticlesMatchingWithArticleIDsAsync(const std::string& searchText, const ArticleIDs& ids,
                                                  ArticlesCompletion completion);

    void fetchArticleIDsAsync(const WebFeedIDs& ids, ArticleIDsCompletion completion);
    void fetchAllArticleIDsAsync(ArticleIDsCompletion completion);
    void fetchUnreadArticleIDsAsync(const WebFeedIDs& ids, ArticleIDsCompletion completion);
    void fetchReadArticleIDsAsync(const WebFeedIDs& ids, ArticleIDsCompletion completion);
    void fetchStarredArticleIDsAsync(const WebFeedIDs& ids, ArticleIDsCompletion completion);
    void fetchUnstarredArticleIDsAsync(const WebFeedIDs& ids, ArticleIDsCompletion completion);
    void fetchArticleIDsForStatusesWithoutArticlesNewerThanCutoffDate(ArticleIDsCompletion completion);

    // Cancels a pending all-feeds count first.
    void fetchAllUnreadCounts(UnreadCountsBlock block);
    void fetchUnreadCountFromWebFeedID(const std::string& webFeedID, std::function<void(DatabaseIntResult)> block);
    void fetchUnreadCountsFromWebFeedIDs(const WebFeedIDs& ids, UnreadCountsBlock block);
    void fetchUnreadCountForToday(const WebFeedIDs& ids, IntResultCompletion completion);
    void fetchUnreadCount(const WebFeedIDs& ids, pf::Date since, IntResultCompletion completion);
    void fetchStarredAndUnreadCount(const WebFeedIDs& ids, IntResultCompletion completion);

    void update(const RBParsedItems& items, const std::string& webFeedID, ChangesCompletion completion);
    void update(const std::map<std::string, RBParsedItems>& itemsByFeed, bool defaultRead,
                ChangesCompletion completion);
    void deleteWithArticleIDs(const ArticleIDs& ids, DatabaseResultCompletion completion);
    std::optional<std::vector<RBArticleStatusPtr>> markArticles(const RBArticles& articles,
                                                                const RBArticleStatusKey& key, bool flag,
                                                                std::optional<DatabaseError>* error);
    void markAndFetchNew(const ArticleIDs& ids, const RBArticleStatusKey& key, bool flag,
                         StatusesCompletion completion);
    void createStatusesIfNeeded(const ArticleIDs& ids, DatabaseResultCompletion completion);

    void emptyCaches();
    void cleanupDatabaseAtStartup(const WebFeedIDs& subscribedToWebFeedIDs);
    // The one-time retention change: in per-feed retention, statuses older
    // than the article cutoff become read.
    void performRetentionPolicyChange();
    void suspend();
    void resume();
    void cancelOperations();
    void cancelAndSuspend();

    ADArticlesTable& articlesTable() { return *articlesTable_; }
    const DatabaseQueuePtr& queue() const { return queue_; }
    RetentionStyle retentionStyle() const { return retentionStyle_; }

private:
    ADArticlesDatabase() = default;
    void migrate();

    DatabaseQueuePtr queue_;
    std::shared_ptr<ADArticlesTable> articlesTable_;
    RetentionStyle retentionStyle_ = RetentionStyle::SyncSystem;
    std::shared_ptr<pf::OperationQueue> operationQueue_;
};

}  // namespace lunvex
