#include "app/accounts/store/ADArticlesDatabase.h"

#include <cstdint>

#include "app/accounts/store/SearchTokenizer.h"
#include "app/accounts/store/db/DatabaseNames.h"
#include "foundation/log/Log.h"
#include "foundation/sql/Database.h"

namespace lunvex {

std::string ADArticlesDatabase::private_tableCreationStatements() {
    return std::string(
               "CREATE TABLE if not EXISTS articles (articleID TEXT NOT NULL PRIMARY KEY, feedID TEXT NOT NULL, "
               "uniqueID TEXT NOT NULL, title TEXT, contentHTML TEXT, contentText TEXT, url TEXT, externalURL TEXT, "
               "summary TEXT, imageURL TEXT, bannerImageURL TEXT, datePublished DATE, dateModified DATE, searchRowID "
               "INTEGER);"
               "CREATE TABLE if not EXISTS statuses (articleID TEXT NOT NULL PRIMARY KEY, read BOOL NOT NULL DEFAULT "
               "0, starred BOOL NOT NULL DEFAULT 0, dateArrived DATE NOT NULL DEFAULT 0);"
               "CREATE TABLE if not EXISTS authors (authorID TEXT NOT NULL PRIMARY KEY, name TEXT, url TEXT, avatarURL "
               "TEXT, emailAddress TEXT);"
               "CREATE TABLE if not EXISTS authorsLookup (authorID TEXT NOT NULL, articleID TEXT NOT NULL, PRIMARY "
               "KEY(authorID, articleID));"
               "CREATE INDEX if not EXISTS articles_feedID_datePublished_articleID on articles (feedID, "
               "datePublished, articleID);"
               "CREATE INDEX if not EXISTS statuses_starred_index on statuses (starred);"
               "CREATE VIRTUAL TABLE if not EXISTS search using fts5(title, body, tokenize = '") +
           kSearchTokenizerName +
           "');"
           "CREATE TRIGGER if not EXISTS articles_after_delete_trigger_delete_search_text after delete on articles "
           "begin delete from search where rowid = OLD.searchRowID; end;";
}

pf::Date ADArticlesDatabase::todayCutoffDate() { return pf::Date::now().addingSeconds(-86400); }

std::shared_ptr<ADArticlesDatabase> ADArticlesDatabase::initWithDatabaseFilePath(const std::string& path,
                                                                                 const std::string& accountID,
                                                                                 RetentionStyle retentionStyle) {
    auto db = std::shared_ptr<ADArticlesDatabase>(new ADArticlesDatabase());
    db->queue_ = DatabaseQueue::initWithDatabasePath(path, [](pf::sql::Database& d) {
        if (!registerSearchTokenizer(d)) pf::log::write("ADArticlesDatabase: FTS5 is not available");
    });
    db->retentionStyle_ = retentionStyle;
    db->articlesTable_ = ADArticlesTable::initWithName(ADDatabaseTableName::articles, accountID, db->queue_,
                                                       retentionStyle);
    if (auto e = db->queue_->runCreateStatements(private_tableCreationStatements()))
        pf::log::write("ADArticlesDatabase: schema not created: " + e->error.localizedDescription());
    db->operationQueue_ = std::make_shared<pf::OperationQueue>();
    db->operationQueue_->setMaxConcurrentOperationCount(1);
    db->migrate();
    std::weak_ptr<ADArticlesDatabase> weak = db;
    mainQueueAsync([weak] {
        if (auto self = weak.lock()) self->articlesTable_->indexUnindexedArticles();
    });
    return db;
}

ADArticlesDatabase::~ADArticlesDatabase() {
    if (operationQueue_) operationQueue_->cancelAllOperations();
}

void ADArticlesDatabase::migrate() {
    auto table = articlesTable_;
    queue_->runInDatabase([table](DatabaseResult& r) {
        if (!r.database) return;
        auto& db = *r.database;
        if (!table->containsColumn(ADDatabaseKey::searchRowID, db))
            db.executeScript("ALTER TABLE articles add column searchRowID INTEGER;");
        db.executeScript("CREATE INDEX if not EXISTS articles_searchRowID on articles(searchRowID);");
        db.executeScript(
            "DROP TABLE if EXISTS tags;DROP INDEX if EXISTS tags_tagName_index;DROP INDEX if EXISTS "
            "articles_feedID_index;DROP INDEX if EXISTS statuses_read_index;DROP TABLE if EXISTS attachments;DROP "
            "TABLE if EXISTS attachmentsLookup;");
    });
}

RBArticles ADArticlesDatabase::fetchArticlesFromWebFeedID(const std::string& id) {
    return articlesTable_->fetchArticlesFromWebFeedID(id);
}
RBArticles ADArticlesDatabase::fetchArticlesFromWebFeedIDs(const WebFeedIDs& ids) {
    return articlesTable_->fetchArticlesFromWebFeedIDs(ids);
}
RBArticles ADArticlesDatabase::fetchArticlesFromArticleIDs(const ArticleIDs& ids) {
    return articlesTable_->fetchArticlesFromArticleIDs(ids);
}
RBArticles ADArticlesDatabase::fetchUnreadArticlesFromWebFeedIDs(const WebFeedIDs& ids) {
    return articlesTable_->fetchUnreadArticles(ids);
}
RBArticles ADArticlesDatabase::fetchTodayArticlesFromWebFeedIDs(const WebFeedIDs& ids) {
    return articlesTable_->fetchArticlesSince(ids, todayCutoffDate());
}
RBArticles ADArticlesDatabase::fetchStarredArticlesFromWebFeedIDs(const WebFeedIDs& ids) {
    return articlesTable_->fetchStarredArticles(ids);
}
RBArticles ADArticlesDatabase::fetchArticlesMatching(const std::string& text) {
    return articlesTable_->fetchArticlesMatching(text).value_or(RBArticles{});
}
RBArticles ADArticlesDatabase::fetchArticlesMatchingInWebFeeds(const std::string& text, const WebFeedIDs& ids) {
    return articlesTable_->fetchArticlesMatchingInWebFeeds(text, ids);
}
RBArticles ADArticlesDatabase::fetchArticlesMatchingArticleIDs(const std::string& text, const ArticleIDs& ids) {
    return articlesTable_->fetchArticlesMatchingArticleIDs(text, ids);
}
void ADArticlesDatabase::fetchArticlesAsyncFromWebFeedID(const std::string& id, ArticlesCompletion c) {
    articlesTable_->fetchArticlesAsyncFromWebFeedID(id, std::move(c));
}
void ADArticlesDatabase::fetchArticlesAsyncFromWebFeedIDs(const WebFeedIDs& ids, ArticlesCompletion c) {
    articlesTable_->fetchArticlesAsyncFromWebFeedIDs(ids, std::move(c));
}
void ADArticlesDatabase::fetchArticlesAsyncFromArticleIDs(const ArticleIDs& ids, ArticlesCompletion c) {
    articlesTable_->fetchArticlesAsyncFromArticleIDs(ids, std::move(c));
}
void ADArticlesDatabase::fetchUnreadArticlesAsyncFromWebFeedIDs(const WebFeedIDs& ids, ArticlesCompletion c) {
    articlesTable_->fetchUnreadArticlesAsync(ids, std::move(c));
}
void ADArticlesDatabase::fetchTodayArticlesAsyncFromWebFeedIDs(const WebFeedIDs& ids, ArticlesCompletion c) {
    articlesTable_->fetchArticlesSinceAsync(ids, todayCutoffDate(), std::move(c));
}
void ADArticlesDatabase::fetchedStarredArticlesAsyncFromWebFeedIDs(const WebFeedIDs& ids, ArticlesCompletion c) {
    articlesTable_->fetchStarredArticlesAsync(ids, std::move(c));
}
void ADArticlesDatabase::fetchArticlesMatchingAsync(const std::string& text, const WebFeedIDs& ids,
                                                    ArticlesCompletion c) {
    articlesTable_->fetchArticlesMatchingAsync(text, ids, std::move(c));
}
void ADArticlesDatabase::fetchArticlesMatchingWithArticleIDsAsync(const std::string& text, const ArticleIDs& ids,
                                                                  ArticlesCompletion c) {
    articlesTable_->fetchArticlesMatchingWithArticleIDsAsync(text, ids, std::move(c));
}
void ADArticlesDatabase::fetchArticleIDsAsync(const WebFeedIDs& ids, ArticleIDsCompletion c) {
    articlesTable_->fetchArticleIDsAsync(ids, std::move(c));
}
void ADArticlesDatabase::fetchAllArticleIDsAsync(ArticleIDsCompletion c) {
    articlesTable_->fetchAllArticleIDsAsync(std::move(c));
}
void ADArticlesDatabase::fetchUnreadArticleIDsAsync(const WebFeedIDs& ids, ArticleIDsCompletion c) {
    articlesTable_->fetchUnreadArticleIDsAsync(ids, std::move(c));
}
void ADArticlesDatabase::fetchReadArticleIDsAsync(const WebFeedIDs& ids, ArticleIDsCompletion c) {
    articlesTable_->fetchReadArticleIDsAsync(ids, std::move(c));
}
void ADArticlesDatabase::fetchStarredArticleIDsAsync(const WebFeedIDs& ids, ArticleIDsCompletion c) {
    articlesTable_->fetchStarredArticleIDsAsync(ids, std::move(c));
}
void ADArticlesDatabase::fetchUnstarredArticleIDsAsync(const WebFeedIDs& ids, ArticleIDsCompletion c) {
    articlesTable_->fetchUnstarredArticleIDsAsync(ids, std::move(c));
}
void ADArticlesDatabase::fetchArticleIDsForStatusesWithoutArticlesNewerThanCutoffDate(ArticleIDsCompletion c) {
    articlesTable_->fetchArticleIDsForStatusesWithoutArticlesNewerThanCutoffDate(std::move(c));
}

void ADArticlesDatabase::fetchAllUnreadCounts(UnreadCountsBlock block) {
    // A newer count cancels the older one of this database only: with the
    // class-wide name one account's start-up count cancelled another's, whose
    // counts then never arrived.
    std::string name = std::string(FetchAllUnreadCountsOperation::kOperationName) + ":" +
                       std::to_string(reinterpret_cast<std::uintptr_t>(queue_.get()));
    FetchDBDataBaseOperation::CancelOperationName(name);
    auto op = FetchAllUnreadCountsOperation::initDatabaseQueue(queue_);
    op->setName(name);
    op->resultBlock = std::move(block);
    operationQueue_->addOperation(op);
}

void ADArticlesDatabase::fetchUnreadCountFromWebFeedID(const std::string& id,
                                                       std::function<void(DatabaseIntResult)> block) {
    auto op = FetchFeedUnreadCountOperation::initDatabaseQueue(queue_, id, ADArticlesTable::articleCutoffDate());
    op->resultBlock = std::move(block);
    operationQueue_->addOperation(op);
}

void ADArticlesDatabase::fetchUnreadCountsFromWebFeedIDs(const WebFeedIDs& ids, UnreadCountsBlock block) {
    auto op = FetchUnreadCountsForFeedsOperation::initDatabaseQueue(queue_, ids);
    op->resultBlock = std::move(block);
    operationQueue_->addOperation(op);
}

void ADArticlesDatabase::fetchUnreadCountForToday(const WebFeedIDs& ids, IntResultCompletion c) {
    fetchUnreadCount(ids, todayCutoffDate(), std::move(c));
}
void ADArticlesDatabase::fetchUnreadCount(const WebFeedIDs& ids, pf::Date since, IntResultCompletion c) {
    articlesTable_->fetchUnreadCount(ids, since, std::move(c));
}
void ADArticlesDatabase::fetchStarredAndUnreadCount(const WebFeedIDs& ids, IntResultCompletion c) {
    articlesTable_->fetchStarredAndUnreadCount(ids, std::move(c));
}

void ADArticlesDatabase::update(const RBParsedItems& items, const std::string& webFeedID, ChangesCompletion c) {
    articlesTable_->update(items, webFeedID, std::move(c));
}
void ADArticlesDatabase::update(const std::map<std::string, RBParsedItems>& itemsByFeed, bool defaultRead,
                                ChangesCompletion c) {
    articlesTable_->update(itemsByFeed, defaultRead, std::move(c));
}
void ADArticlesDatabase::deleteWithArticleIDs(const ArticleIDs& ids, DatabaseResultCompletion c) {
    articlesTable_->deleteWithArticleIDs(ids, std::move(c));
}
std::optional<std::vector<RBArticleStatusPtr>> ADArticlesDatabase::markArticles(const RBArticles& articles,
                                                                                const RBArticleStatusKey& key,
                                                                                bool flag,
                                                                                std::optional<DatabaseError>* error) {
    return articlesTable_->markArticles(articles, key, flag, error);
}
void ADArticlesDatabase::markAndFetchNew(const ArticleIDs& ids, const RBArticleStatusKey& key, bool flag,
                                         StatusesCompletion c) {
    articlesTable_->markAndFetchNew(ids, key, flag, std::move(c));
}
void ADArticlesDatabase::createStatusesIfNeeded(const ArticleIDs& ids, DatabaseResultCompletion c) {
    articlesTable_->createStatusesIfNeeded(ids, std::move(c));
}

void ADArticlesDatabase::emptyCaches() { articlesTable_->emptyCaches(); }

void ADArticlesDatabase::cleanupDatabaseAtStartup(const WebFeedIDs& subscribed) {
    if (retentionStyle_ == RetentionStyle::SyncSystem) articlesTable_->deleteOldArticles();
    articlesTable_->deleteArticlesNotInSubscribedToFeedIDs(subscribed);
    articlesTable_->deleteOldStatuses();
}

void ADArticlesDatabase::performRetentionPolicyChange() {
    if (retentionStyle_ == RetentionStyle::FeedBased) articlesTable_->markOlderStatusesAsRead();
}

void ADArticlesDatabase::suspend() {
    operationQueue_->setSuspended(true);
    queue_->suspend();
}

void ADArticlesDatabase::resume() {
    queue_->resume();
    operationQueue_->setSuspended(false);
}

void ADArticlesDatabase::cancelOperations() { operationQueue_->cancelAllOperations(); }

void ADArticlesDatabase::cancelAndSuspend() {
    cancelOperations();
    suspend();
}

}  // namespace lunvex
