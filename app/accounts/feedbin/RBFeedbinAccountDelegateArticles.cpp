// RBFeedbinAccountDelegate: marking, sending pending statuses, merging the
// service's unread and starred lists, and fetching entries.
#include <set>

#include "app/accounts/account/RBAccount.h"
#include "app/accounts/account/RBCoalescingQueue.h"
#include "app/accounts/feedbin/RBFeedbinAccountDelegate.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"

namespace lunvex::accounts {

namespace rb_feedbin_articles_detail {
// Joins side-by-side requests; every answer arrives on the main thread.
struct Join {
    int remaining = 0;
    bool failed = false;
    std::function<void(bool failed)> done;
    void leave() {
        if (--remaining == 0 && done) {
            auto d = std::move(done);
            done = nullptr;
            bool f = failed;
            pf::DispatchQueue::main()->async([d, f] { d(f); });
        }
    }
};

TransportError otherFrom(const DatabaseError& error) { return TransportError::OTHERError(error.error); }
}  // namespace rb_feedbin_articles_detail
using namespace rb_feedbin_articles_detail;

std::optional<RBArticles> RBFeedbinAccountDelegate::markArticles(const RBAccountPtr& account, const RBArticles& articles,
                                                                 const RBArticleStatusKey& key, bool flag,
                                                                 ErrorCompletion completion) {
    if (syncDatabase_) {
        std::vector<SDBSyncStatus> statuses;
        for (const auto& a : articles) statuses.push_back(SDBSyncStatus::initWithArticleID(a->articleID, key.rawValue.value_or(""), flag));
        syncDatabase_->insertStatuses(statuses);
        auto weak = weakSelf();
        std::weak_ptr<RBAccount> weakAccount = account;
        syncDatabase_->selectPendingCount([weak, weakAccount, completion](DatabaseIntResult r) {
            if (r.code <= 100) return;
            auto self = weak.lock();
            auto account = weakAccount.lock();
            if (!self || !account) return;
            self->sendArticleStatus(account, [completion](const TransportError& e) {
                if (completion) completion(e);
            });
        });
    }
    return account->updateArticles(articles, key, flag);
}

void RBFeedbinAccountDelegate::sendArticleStatus(const RBAccountPtr&, ErrorCompletion completion) {
    if (!syncDatabase_ || !caller_) return pf::DispatchQueue::main()->async([completion] { completion(TransportError::SUSPENDED()); });
    auto weak = weakSelf();
    syncDatabase_->selectForProcessing(std::nullopt, [weak, completion](SyncStatusesResult result) {
        auto self = weak.lock();
        if (!self || !self->caller_) return completion(TransportError::SUSPENDED());
        if (result.error) return completion(otherFrom(*result.error));
        std::vector<SDBSyncStatus> readTrue, readFalse, starredTrue, starredFalse;
        for (const auto& s : result.status.value_or(std::vector<SDBSyncStatus>{})) {
            if (s.key.isRead()) (s.flag ? readTrue : readFalse).push_back(s);
            else if (s.key.isStarred()) (s.flag ? starredTrue : starredFalse).push_back(s);
        }
        auto join = std::make_shared<Join>();
        join->remaining = 4;
        join->done = [completion](bool failed) { completion(failed ? unknown() : TransportError::NOERROR()); };
        auto caller = self->caller_;
        auto one = [join](const TransportError& e) {
            if (!e.isNoError()) join->failed = true;
            join->leave();
        };
        self->sendArticleStatuses(readFalse, [caller](auto ids, auto c) { caller->createUnreadEntries(ids, c); }, one);
        self->sendArticleStatuses(readTrue, [caller](auto ids, auto c) { caller->deleteUnreadEntries(ids, c); }, one);
        self->sendArticleStatuses(starredTrue, [caller](auto ids, auto c) { caller->createStarredEntries(ids, c); }, one);
        self->sendArticleStatuses(starredFalse, [caller](auto ids, auto c) { caller->deleteStarredEntries(ids, c); }, one);
    });
}

void RBFeedbinAccountDelegate::sendArticleStatuses(
    const std::vector<SDBSyncStatus>& statuses,
    std::function<void(const std::vector<std::int64_t>&, RBFeedbinAPICaller::ErrorCompletion)> apiCall,
    ErrorCompletion completion) {
    if (statuses.empty()) return completion(TransportError::NOERROR());
    std::vector<std::string> ids;
    std::set<std::string> seen;
    for (const auto& s : statuses)
        if (seen.insert(s.articleID).second) ids.push_back(s.articleID);
    auto chunks = chunkedIntoSize(ids, 100);
    auto join = std::make_shared<Join>();
    join->remaining = static_cast<int>(chunks.size());
    join->done = [completion](bool failed) { completion(failed ? unknown() : TransportError::NOERROR()); };
    auto database = syncDatabase_;
    for (const auto& chunk : chunks) {
        std::set<std::string> inChunk(chunk.begin(), chunk.end());
        std::vector<SDBSyncStatus> rows;
        for (const auto& s : statuses)
            if (inChunk.count(s.articleID)) rows.push_back(s);
        std::vector<std::int64_t> numbers;
        for (const auto& id : chunk) numbers.push_back(std::strtoll(id.c_str(), nullptr, 10));
        apiCall(numbers, [join, rows, database](const TransportError& e) {
            if (e.isNoError()) {
                database->deleteSelectedForProcessing(rows, [join](std::optional<DatabaseError>) { join->leave(); });
            } else {
                // Unsent: pending again for the next send.
                join->failed = true;
                database->resetSelectedForProcessing(rows, [join](std::optional<DatabaseError>) { join->leave(); });
            }
        });
    }
}

void RBFeedbinAccountDelegate::refreshArticleStatusFor(const RBAccountPtr& account, ErrorCompletion completion) {
    if (!caller_) return pf::DispatchQueue::main()->async([completion] { completion(TransportError::SUSPENDED()); });
    auto join = std::make_shared<Join>();
    join->remaining = 2;
    join->done = [completion](bool failed) { completion(failed ? unknown() : TransportError::NOERROR()); };
    auto weak = weakSelf();
    std::weak_ptr<RBAccount> weakAccount = account;
    auto merge = [weak, weakAccount, join](bool starred) {
        return [weak, weakAccount, join, starred](std::optional<std::vector<std::int64_t>> ids, const TransportError& e) {
            if (!e.isNoError()) {
                join->failed = true;
            } else if (auto self = weak.lock()) {
                if (auto account = weakAccount.lock()) self->syncArticleState(account, ids, starred);
            }
            join->leave();
        };
    };
    caller_->retrieveUnreadEntries(merge(false));
    caller_->retrieveStarredEntries(merge(true));
}

void RBFeedbinAccountDelegate::syncArticleState(const RBAccountPtr& account,
                                                const std::optional<std::vector<std::int64_t>>& ids, bool starred) {
    if (!ids || !syncDatabase_) return;
    std::weak_ptr<RBAccount> weakAccount = account;
    auto serviceIDs = *ids;
    auto onPending = [weakAccount, serviceIDs, starred](SyncStatusArticleIDsResult pending) {
        if (!pending.articleIDs) {
            std::string what = pending.error ? pending.error->error.localizedDescription() : "";
            pf::log::write(starred ? "Sync Article starred Status failed: " + what + "."
                                   : "Sync Article Read Status failed: " + what + ".");
            return;
        }
        auto account = weakAccount.lock();
        if (!account) return;
        std::set<std::string> service;
        for (auto id : serviceIDs) {
            std::string text = std::to_string(id);
            if (!pending.articleIDs->count(text)) service.insert(text);
        }
        auto pendingIDs = *pending.articleIDs;
        auto onLocal = [weakAccount, service, pendingIDs, starred](std::optional<ArticleIDs> local, std::optional<DatabaseError>) {
            auto account = weakAccount.lock();
            if (!account) return;
            if (!local) {
                pf::log::write(starred ? "fetch starred articleIDs is nil" : "fetch Unread ArticleIDs is nil");
                return;
            }
            ArticleIDs add, remove;
            for (const auto& id : service)
                if (!local->count(id)) add.insert(id);
            for (const auto& id : *local)
                if (!service.count(id) && !pendingIDs.count(id)) remove.insert(id);
            auto log = [](std::string ok, std::string failed) {
                return [ok, failed](ArticleIDs, std::optional<DatabaseError> e) { pf::log::write(e ? failed : ok); };
            };
            if (starred) {
                account->markAsStarred(add, log("mark starred ArticleIDs success", "mark as starred ArticleIDs failed"));
                account->markAsUnstarred(remove, log("mark unStarred ArticleIDs success", "mark as unStarred ArticleIDs failed"));
            } else {
                account->markAsUnread(add, log("mark Unread ArticleIDs success", "mark as Unread ArticleIDs failed"));
                account->markAsRead(remove, log("mark read ArticleIDs success", "mark as read ArticleIDs failed"));
            }
        };
        if (starred) account->fetchStarredArticleIDs(onLocal);
        else account->fetchUnreadArticleIDs(onLocal);
    };
    if (starred) syncDatabase_->selectPendingStarredStatusArticleIDs(onPending);
    else syncDatabase_->selectPendingReadStatusArticleIDs(onPending);
}

void RBFeedbinAccountDelegate::refreshArticlesAndStatuses(const RBAccountPtr& account, ErrorCompletion completion) {
    auto weak = weakSelf();
    std::weak_ptr<RBAccount> weakAccount = account;
    auto step = [weak, weakAccount, completion](auto next) {
        return [weak, weakAccount, completion, next](const TransportError& e) {
            auto self = weak.lock();
            auto account = weakAccount.lock();
            if (!e.isNoError()) return completion(e);
            if (!self || !account) return completion(TransportError::SUSPENDED());
            next(self, account);
        };
    };
    auto fourth = step([completion](auto, auto) { pf::DispatchQueue::main()->async([completion] { completion(TransportError::NOERROR()); }); });
    auto third = step([fourth](auto self, auto account) { self->refreshMissingArticles(account, fourth); });
    auto second = step([third](auto self, auto account) { self->refreshArticles(account, third); });
    auto first = step([second](auto self, auto account) { self->refreshArticleStatusFor(account, second); });
    sendArticleStatus(account, first);
}

void RBFeedbinAccountDelegate::refreshArticles(const RBAccountPtr& account, ErrorCompletion completion) {
    auto weak = weakSelf();
    std::weak_ptr<RBAccount> weakAccount = account;
    caller_->retrieveEntriesFromLastArticleFetch([weak, weakAccount, completion](
                                                     std::optional<std::vector<RBFeedbinEntry>> entries,
                                                     std::optional<std::string> next, std::optional<pf::Date> date,
                                                     std::optional<std::int64_t> lastPage, const TransportError& e) {
        auto self = weak.lock();
        auto account = weakAccount.lock();
        if (!entries && !next && !date && !lastPage) return completion(e);
        if (!e.isNoError()) return completion(e);
        if (!self || !account) return completion(TransportError::SUSPENDED());
        if (lastPage && *lastPage > 0) self->refreshProgress()->addToNumberOfTasksAndRemaining(*lastPage - 1);
        self->processEntries(account, entries.value_or(std::vector<RBFeedbinEntry>{}),
                             [weak, weakAccount, completion, next, date](std::optional<DatabaseError> stored) {
                                 if (stored) return completion(otherFrom(*stored));
                                 auto self = weak.lock();
                                 auto account = weakAccount.lock();
                                 if (!self || !account) return completion(TransportError::SUSPENDED());
                                 self->refreshProgress()->completeTask();
                                 self->refreshArticles(account, next, date, completion);
                             });
    });
}

void RBFeedbinAccountDelegate::refreshArticles(const RBAccountPtr& account, const std::optional<std::string>& pageURL,
                                               std::optional<pf::Date> updateFetchDate, ErrorCompletion completion) {
    if (!pageURL) {
        if (updateFetchDate) {
            if (auto metadata = accountMetadata()) {
                metadata->setLastArticleFetchStartTime(updateFetchDate);
                metadata->setLastArticleFetchEndTime(pf::Date::now());
            }
        }
        refreshProgress()->completeTask();
        return completion(TransportError::NOERROR());
    }
    if (!caller_) return completion(TransportError::SUSPENDED());
    auto weak = weakSelf();
    std::weak_ptr<RBAccount> weakAccount = account;
    caller_->retrieveEntriesFromPageUrl(*pageURL, [weak, weakAccount, completion, updateFetchDate](
                                                      std::optional<std::vector<RBFeedbinEntry>> entries,
                                                      std::optional<std::string> next, const TransportError& e) {
        if (!e.isNoError()) return completion(e);
        auto self = weak.lock();
        auto account = weakAccount.lock();
        if (!self || !account) return completion(TransportError::SUSPENDED());
        self->processEntries(account, entries.value_or(std::vector<RBFeedbinEntry>{}),
                             [weak, weakAccount, completion, next, updateFetchDate](std::optional<DatabaseError> stored) {
                                 auto self = weak.lock();
                                 auto account = weakAccount.lock();
                                 if (!self || !account) return completion(TransportError::SUSPENDED());
                                 self->refreshProgress()->completeTask();
                                 // The storage error itself, not "suspended": the screens show what failed.
                                 if (stored) return completion(otherFrom(*stored));
                                 self->refreshArticles(account, next, updateFetchDate, completion);
                             });
    });
}

void RBFeedbinAccountDelegate::refreshMissingArticles(const RBAccountPtr& account, ErrorCompletion completion) {
    auto weak = weakSelf();
    std::weak_ptr<RBAccount> weakAccount = account;
    account->fetchArticleIDsForStatusesWithoutArticlesNewerThanCutoffDate(
        [weak, weakAccount, completion](std::optional<ArticleIDs> ids, std::optional<DatabaseError> error) {
            auto self = weak.lock();
            auto account = weakAccount.lock();
            if (!self || !account || !self->caller_) return completion(TransportError::SUSPENDED());
            if (!ids) {
                self->refreshProgress()->completeTask();
                if (error && error->isSuspended) return completion(TransportError::SUSPENDED());
                return completion(error ? otherFrom(*error) : TransportError::NODATA());
            }
            std::vector<std::int64_t> numbers;
            for (const auto& id : *ids) numbers.push_back(std::strtoll(id.c_str(), nullptr, 10));
            auto chunks = chunkedIntoSize(numbers, 100);
            if (chunks.empty()) {
                self->refreshProgress()->completeTask();
                return completion(TransportError::NOERROR());
            }
            auto join = std::make_shared<Join>();
            join->remaining = static_cast<int>(chunks.size());
            join->done = [weak, completion](bool failed) {
                if (auto self = weak.lock()) self->refreshProgress()->completeTask();
                completion(failed ? unknown() : TransportError::NOERROR());
            };
            for (const auto& chunk : chunks) {
                self->caller_->retrieveEntriesFromArticleIDs(chunk, [weak, weakAccount, join](
                                                                        std::optional<std::vector<RBFeedbinEntry>> entries,
                                                                        const TransportError& e) {
                    auto self = weak.lock();
                    auto account = weakAccount.lock();
                    if (!e.isNoError() || !self || !account) {
                        join->failed = true;
                        return join->leave();
                    }
                    self->processEntries(account, entries.value_or(std::vector<RBFeedbinEntry>{}),
                                         [join](std::optional<DatabaseError> stored) {
                                             if (stored) join->failed = true;
                                             join->leave();
                                         });
                });
            }
        });
}

RBParsedItems RBFeedbinAccountDelegate::mapEntriesToParsedItems(const std::vector<RBFeedbinEntry>& entries) {
    RBParsedItems items;
    for (const auto& entry : entries) {
        if (!entry.articleID) continue;
        std::string id = std::to_string(*entry.articleID);
        std::optional<std::string> feedURL = entry.feedID ? std::optional<std::string>(std::to_string(*entry.feedID)) : std::nullopt;
        std::optional<std::string> authorURL, avatarURL;
        if (entry.jsonFeed && entry.jsonFeed->jsonFeedAuthor) {
            authorURL = entry.jsonFeed->jsonFeedAuthor->url;
            avatarURL = entry.jsonFeed->jsonFeedAuthor->avatarURL;
        }
        std::vector<RBParsedAuthorPtr> authors{std::make_shared<RBParsedAuthor>(entry.authorName, authorURL, avatarURL, std::nullopt)};
        std::optional<pf::Date> published = entry.datePublished ? parseFeedbinDate(*entry.datePublished) : std::nullopt;
        items.push_back(std::make_shared<RBParsedItem>(id, id, feedURL, entry.url, entry.title, std::nullopt,
                                                       entry.contentHTML, std::nullopt, entry.summary, entry.imageUrl,
                                                       std::nullopt, published, std::nullopt, std::move(authors),
                                                       std::set<std::string>{}));
    }
    return items;
}

void RBFeedbinAccountDelegate::processEntries(const RBAccountPtr& account, const std::vector<RBFeedbinEntry>& entries,
                                              std::function<void(std::optional<DatabaseError>)> completion) {
    std::map<std::string, RBParsedItems> byFeed;
    for (auto& item : mapEntriesToParsedItems(entries))
        if (item->feedURL) byFeed[*item->feedURL].push_back(item);
    account->updateWebFeedIDsAndItems(byFeed, true, std::move(completion));
}

}  // namespace lunvex::accounts
