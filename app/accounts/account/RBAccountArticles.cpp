// RBAccount: article fetches, articles brought in by the delegate, statuses
// and the unread counts of the feeds and of the account.
#include <algorithm>

#include "app/accounts/account/RBAccount.h"
#include "app/accounts/account/RBAccountNotifications.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::accounts {

namespace rb_account_articles_detail {
pf::Value idList(const std::set<std::string>& ids) {
    pf::Array list;
    for (const auto& id : ids) list.emplace_back(id);
    return pf::Value(list);
}
}  // namespace rb_account_articles_detail
using namespace rb_account_articles_detail;

RBArticles RBAccount::fetchArticles(const RBFetchType& type) {
    if (!database_) return {};
    switch (type.fetchType) {
    case RBFetchType::Starred: return fetchStarredArticles();
    case RBFetchType::Unread: return fetchUnreadArticles();
    case RBFetchType::Today: return database_->fetchTodayArticlesFromWebFeedIDs(flattenedWebFeedIDs());
    case RBFetchType::Folder: {
        if (!type.folder) return {};
        WebFeedIDs ids;
        for (const auto& feed : type.folder->topLevelWebFeeds)
            if (feed->webFeedID()) ids.insert(*feed->webFeedID());
        auto articles = type.readFilter ? database_->fetchUnreadArticlesFromWebFeedIDs(ids)
                                        : database_->fetchArticlesFromWebFeedIDs(ids);
        std::map<std::string, std::int64_t> counts;
        for (const auto& a : articles)
            if (a->webFeedID && a->status && !a->status->read()) ++counts[*a->webFeedID];
        for (const auto& feed : type.folder->topLevelWebFeeds)
            if (feed->webFeedID()) setUnreadCount(counts[*feed->webFeedID()], *feed);
        return articles;
    }
    case RBFetchType::WebFeed: return type.webFeed ? fetchArticlesWebFeed(type.webFeed) : RBArticles{};
    case RBFetchType::ArticleIDs: return type.articleIDs ? fetchArticlesFromArticleIDs(*type.articleIDs) : RBArticles{};
    case RBFetchType::Search: return type.search ? database_->fetchArticlesMatching(*type.search) : RBArticles{};
    case RBFetchType::SearchWithArticleIDs:
        return type.search && type.searchWithArticleIDs
                   ? database_->fetchArticlesMatchingArticleIDs(*type.search, *type.searchWithArticleIDs)
                   : RBArticles{};
    default: return {};
    }
}

RBArticles RBAccount::fetchUnreadArticles() {
    if (!database_) return {};
    auto articles = database_->fetchUnreadArticlesFromWebFeedIDs(flattenedWebFeedIDs());
    std::map<std::string, std::int64_t> counts;
    for (const auto& a : articles)
        if (a->webFeedID && a->status && !a->status->read()) ++counts[*a->webFeedID];
    for (const auto& feed : flattenedWebFeeds())
        if (feed->webFeedID()) setUnreadCount(counts[*feed->webFeedID()], *feed);
    return articles;
}

RBArticles RBAccount::fetchStarredArticles() {
    return database_ ? database_->fetchStarredArticlesFromWebFeedIDs(flattenedWebFeedIDs()) : RBArticles{};
}

RBArticles RBAccount::fetchArticlesWebFeed(const RBWebFeedPtr& feed) {
    if (!database_ || !feed->webFeedID()) return {};
    auto articles = database_->fetchArticlesFromWebFeedID(*feed->webFeedID());
    std::int64_t unread = 0;
    for (const auto& a : articles)
        if (a->webFeedID == feed->webFeedID() && a->status && !a->status->read()) ++unread;
    setUnreadCount(unread, *feed);
    return articles;
}

RBArticles RBAccount::fetchArticlesFromArticleIDs(const ArticleIDs& ids) {
    return database_ ? database_->fetchArticlesFromArticleIDs(ids) : RBArticles{};
}

void RBAccount::validateUnreadCounts(const std::vector<RBWebFeedPtr>& feeds, const RBArticles& articles) {
    std::map<std::string, std::int64_t> counts;
    for (const auto& a : articles)
        if (a->webFeedID && a->status && !a->status->read()) ++counts[*a->webFeedID];
    for (const auto& feed : feeds)
        if (feed->webFeedID()) setUnreadCount(counts[*feed->webFeedID()], *feed);
}

void RBAccount::fetchArticlesAsync(const RBFetchType& type, ArticlesCompletion completion) {
    if (!database_) return completion({}, DatabaseError::suspended());
    std::weak_ptr<RBAccount> weak = self();
    auto validating = [weak, completion](std::vector<RBWebFeedPtr> feeds) {
        return [weak, completion, feeds](RBArticles articles, std::optional<DatabaseError> error) {
            if (auto self = weak.lock(); self && !error) self->validateUnreadCounts(feeds, articles);
            completion(std::move(articles), std::move(error));
        };
    };
    auto idsOf = [](const std::vector<RBWebFeedPtr>& feeds) {
        WebFeedIDs ids;
        for (const auto& f : feeds)
            if (f->webFeedID()) ids.insert(*f->webFeedID());
        return ids;
    };
    switch (type.fetchType) {
    case RBFetchType::Starred:
        return database_->fetchedStarredArticlesAsyncFromWebFeedIDs(flattenedWebFeedIDs(), completion);
    case RBFetchType::Unread:
        return database_->fetchUnreadArticlesAsyncFromWebFeedIDs(flattenedWebFeedIDs(), validating(flattenedWebFeeds()));
    case RBFetchType::Today:
        return database_->fetchTodayArticlesAsyncFromWebFeedIDs(flattenedWebFeedIDs(), completion);
    case RBFetchType::Folder: {
        if (!type.folder) return completion({}, std::nullopt);
        auto feeds = type.folder->topLevelWebFeeds;
        if (type.readFilter) return database_->fetchUnreadArticlesAsyncFromWebFeedIDs(idsOf(feeds), validating(feeds));
        return database_->fetchArticlesAsyncFromWebFeedIDs(idsOf(feeds), validating(feeds));
    }
    case RBFetchType::WebFeed:
        if (!type.webFeed || !type.webFeed->webFeedID()) return completion({}, std::nullopt);
        return database_->fetchArticlesAsyncFromWebFeedID(*type.webFeed->webFeedID(), validating({type.webFeed}));
    case RBFetchType::ArticleIDs:
        return database_->fetchArticlesAsyncFromArticleIDs(type.articleIDs.value_or(ArticleIDs{}), completion);
    case RBFetchType::Search:
        return database_->fetchArticlesMatchingAsync(type.search.value_or(""), flattenedWebFeedIDs(), completion);
    case RBFetchType::SearchWithArticleIDs:
        return database_->fetchArticlesMatchingWithArticleIDsAsync(type.search.value_or(""),
                                                                   type.searchWithArticleIDs.value_or(ArticleIDs{}), completion);
    default: return;
    }
}

void RBAccount::fetchUnreadArticleIDs(ArticleIDsCompletion completion) {
    if (!database_) return completion(std::nullopt, DatabaseError::suspended());
    database_->fetchUnreadArticleIDsAsync(flattenedWebFeedIDs(), std::move(completion));
}

void RBAccount::fetchStarredArticleIDs(ArticleIDsCompletion completion) {
    if (!database_) return completion(std::nullopt, DatabaseError::suspended());
    database_->fetchStarredArticleIDsAsync(flattenedWebFeedIDs(), std::move(completion));
}

void RBAccount::fetchArticleIDsForStatusesWithoutArticlesNewerThanCutoffDate(ArticleIDsCompletion completion) {
    if (!database_) return completion(std::nullopt, DatabaseError::suspended());
    database_->fetchArticleIDsForStatusesWithoutArticlesNewerThanCutoffDate(std::move(completion));
}

// ---- bringing in articles ---------------------------------------------------

void RBAccount::updateWebFeedIDsAndItems(const std::map<std::string, RBParsedItems>& items, bool defaultRead,
                                         std::function<void(std::optional<DatabaseError>)> completion) {
    if (items.empty()) return completion(std::nullopt);
    if (!database_) return completion(DatabaseError::suspended());
    std::weak_ptr<RBAccount> weak = self();
    database_->update(items, defaultRead,
                      [weak, completion](std::optional<ADArticleChanges> changes, std::optional<DatabaseError> error) {
                          if (changes && !error) {
                              if (auto self = weak.lock()) self->sendNotificationAbout(*changes);
                              completion(std::nullopt);
                          } else {
                              completion(error ? error : DatabaseError::make(DatabaseQueueErrorCode::Statement,
                                                                             "The articles could not be stored."));
                          }
                      });
}

void RBAccount::sendNotificationAbout(const ADArticleChanges& changes) {
    std::vector<RBWebFeedPtr> feeds;
    auto collect = [&](const std::optional<RBArticles>& articles) {
        if (!articles) return;
        for (const auto& a : *articles)
            if (a->webFeedID)
                if (auto feed = existingWebFeedID(*a->webFeedID); feed && std::find(feeds.begin(), feeds.end(), feed) == feeds.end())
                    feeds.push_back(feed);
    };
    collect(changes.mNewArticles);
    collect(changes.updatedArticles);
    bool hasNew = changes.mNewArticles && !changes.mNewArticles->empty();
    bool hasUpdated = changes.updatedArticles && !changes.updatedArticles->empty();
    bool hasDeleted = changes.deletedArticles && !changes.deletedArticles->empty();
    if (hasNew || hasDeleted) updateUnreadCountsFor(feeds);
    if (!hasNew && !hasUpdated) return;
    pf::Dictionary info;
    auto ids = [](const RBArticles& articles) {
        pf::Array list;
        for (const auto& a : articles) list.emplace_back(a->articleID);
        return pf::Value(list);
    };
    if (hasNew) info.set(RBAccountUserInfoKey::newArticles, ids(*changes.mNewArticles));
    if (hasUpdated) info.set(RBAccountUserInfoKey::updatedArticles, ids(*changes.updatedArticles));
    pf::Array feedIDs;
    for (const auto& f : feeds) feedIDs.emplace_back(f->webFeedID().value_or(""));
    info.set(RBAccountUserInfoKey::webFeeds, pf::Value(feedIDs));
    pf::NotificationCenter::defaultCenter().post(RBAccountNotification::AccountDidDownloadArticles, self(), info);
}

// ---- statuses ---------------------------------------------------------------

std::optional<RBArticles> RBAccount::updateArticles(const RBArticles& articles, const RBArticleStatusKey& key, bool flag) {
    if (articles.empty() || !database_) return std::nullopt;
    std::optional<DatabaseError> error;
    auto statuses = database_->markArticles(articles, key, flag, &error);
    if (!statuses) return std::nullopt;
    std::set<std::string> changed;
    for (const auto& s : *statuses) changed.insert(s->articleID);
    RBArticles out;
    for (const auto& a : articles)
        if (changed.count(a->articleID)) out.push_back(a);
    noteStatusesForArticlesDidChange(out);
    return out;
}

std::optional<RBArticles> RBAccount::markArticles(const RBArticles& articles, const RBArticleStatusKey& key, bool flag) {
    if (!delegate_) return std::nullopt;
    return delegate_->markArticles(self(), articles, key, flag, nullptr);
}

void RBAccount::markAndFetchNew(const ArticleIDs& ids, const RBArticleStatusKey& key, bool flag,
                                std::function<void(ArticleIDs, std::optional<DatabaseError>)> completion) {
    if (ids.empty()) return completion({}, std::nullopt);
    if (!database_) return completion(ids, DatabaseError::suspended());
    std::weak_ptr<RBAccount> weak = self();
    database_->markAndFetchNew(ids, key, flag,
                               [weak, ids, completion](std::optional<ArticleIDs> created, std::optional<DatabaseError> error) {
                                   if (!error && created && !created->empty())
                                       if (auto self = weak.lock()) self->noteStatusesForArticleIDsDidChange(*created);
                                   completion(ids, error);
                               });
}

void RBAccount::markAsRead(const ArticleIDs& ids, std::function<void(ArticleIDs, std::optional<DatabaseError>)> c) {
    markAndFetchNew(ids, RBArticleStatusKey::Read(), true, std::move(c));
}
void RBAccount::markAsUnread(const ArticleIDs& ids, std::function<void(ArticleIDs, std::optional<DatabaseError>)> c) {
    markAndFetchNew(ids, RBArticleStatusKey::Read(), false, std::move(c));
}
void RBAccount::markAsStarred(const ArticleIDs& ids, std::function<void(ArticleIDs, std::optional<DatabaseError>)> c) {
    markAndFetchNew(ids, RBArticleStatusKey::Starred(), true, std::move(c));
}
void RBAccount::markAsUnstarred(const ArticleIDs& ids, std::function<void(ArticleIDs, std::optional<DatabaseError>)> c) {
    markAndFetchNew(ids, RBArticleStatusKey::Starred(), false, std::move(c));
}

void RBAccount::noteStatusesForArticlesDidChange(const RBArticles& articles) {
    if (articles.empty()) return;
    std::vector<RBWebFeedPtr> feeds;
    std::set<std::string> ids;
    for (const auto& a : articles) {
        ids.insert(a->articleID);
        if (a->webFeedID)
            if (auto feed = existingWebFeedID(*a->webFeedID); feed && std::find(feeds.begin(), feeds.end(), feed) == feeds.end())
                feeds.push_back(feed);
    }
    updateUnreadCountsFor(feeds);
    pf::Dictionary info;
    info.set(RBAccountUserInfoKey::articleIDs, idList(ids));
    pf::NotificationCenter::defaultCenter().post(RBAccountNotification::StatusesDidChange, self(), info);
}

void RBAccount::noteStatusesForArticleIDsDidChange(const ArticleIDs& ids) {
    fetchAllUnreadCounts();
    pf::Dictionary info;
    if (!ids.empty()) info.set(RBAccountUserInfoKey::articleIDs, idList(ids));
    pf::NotificationCenter::defaultCenter().post(RBAccountNotification::StatusesDidChange, self(), info);
}

// ---- unread counts ----------------------------------------------------------

std::int64_t RBAccount::unreadCountForWebFeed(const RBWebFeed& feed) const {
    if (!feed.webFeedID()) return 0;
    auto it = unreadCounts_.find(*feed.webFeedID());
    return it == unreadCounts_.end() ? 0 : it->second;
}

void RBAccount::setUnreadCount(std::int64_t count, const RBWebFeed& feed) {
    if (!feed.webFeedID()) return;
    auto& stored = unreadCounts_[*feed.webFeedID()];
    if (stored == count) return;
    stored = count;
    // A feed's change recounts the account (feeds post no notices of their own).
    updateUnreadCount();
}

void RBAccount::setUnreadCount(std::int64_t count) {
    if (count == unreadCount_) return;
    unreadCount_ = count;
    setChangedSelectorStr("unreadCount");
    pf::NotificationCenter::defaultCenter().post(RBAccountNotification::UnreadCountDidChange, self());
}

void RBAccount::updateUnreadCount() {
    if (fetchingAllUnreadCounts_) return;
    std::int64_t total = 0;
    for (const auto& feed : flattenedWebFeeds()) total += unreadCountForWebFeed(*feed);
    setUnreadCount(total);
}

void RBAccount::updateUnreadCountsFor(const std::vector<RBWebFeedPtr>& feeds, std::function<void()> completion) {
    if (feeds.empty() || !database_) {
        if (completion) completion();
        return;
    }
    std::weak_ptr<RBAccount> weak = self();
    if (feeds.size() == 1) {
        auto feed = feeds.front();
        database_->fetchUnreadCountFromWebFeedID(feed->webFeedID().value_or(""), [weak, feed, completion](DatabaseIntResult r) {
            if (auto self = weak.lock(); self && !r.error) self->setUnreadCount(r.code, *feed);
            if (completion) completion();
        });
        return;
    }
    if (feeds.size() <= 9) {
        WebFeedIDs ids;
        for (const auto& f : feeds)
            if (f->webFeedID()) ids.insert(*f->webFeedID());
        database_->fetchUnreadCountsFromWebFeedIDs(ids, [weak, feeds, completion](std::optional<UnreadCounts> counts,
                                                                                  std::optional<DatabaseError>) {
            if (!counts) return;
            if (auto self = weak.lock()) self->processUnreadCounts(*counts, feeds);
            if (completion) completion();
        });
        return;
    }
    fetchAllUnreadCounts(std::move(completion));
}

void RBAccount::fetchAllUnreadCounts(std::function<void()> completion) {
    if (!database_) {
        if (completion) completion();
        return;
    }
    fetchingAllUnreadCounts_ = true;
    std::weak_ptr<RBAccount> weak = self();
    database_->fetchAllUnreadCounts([weak, completion](std::optional<UnreadCounts> counts, std::optional<DatabaseError>) {
        auto self = weak.lock();
        if (self && counts) {
            self->processUnreadCounts(*counts, self->flattenedWebFeeds());
            self->fetchingAllUnreadCounts_ = false;
            self->updateUnreadCount();
            if (!self->isUnreadCountsInitialized_) {
                self->isUnreadCountsInitialized_ = true;
                pf::NotificationCenter::defaultCenter().post(RBAccountNotification::UnreadCountDidInitialize, self);
            }
        } else if (self) {
            // A failed count completes and does not leave the total frozen.
            self->fetchingAllUnreadCounts_ = false;
        }
        if (completion) completion();
    });
}

void RBAccount::processUnreadCounts(const UnreadCounts& counts, const std::vector<RBWebFeedPtr>& feeds) {
    bool saved = fetchingAllUnreadCounts_;
    fetchingAllUnreadCounts_ = true;  // one recount at the end, not one per feed
    for (const auto& feed : feeds) {
        if (!feed->webFeedID()) continue;
        auto it = counts.find(*feed->webFeedID());
        setUnreadCount(it == counts.end() ? 0 : it->second, *feed);
    }
    fetchingAllUnreadCounts_ = saved;
    updateUnreadCount();
}

void RBAccount::emptyCaches() {
    if (database_) database_->emptyCaches();
}

void RBAccount::batchUpdateDidPerform() {
    flattenedWebFeedsNeedUpdate_ = true;
    rebuildWebFeedDictionaries();
    updateUnreadCount();
}

}  // namespace lunvex::accounts
