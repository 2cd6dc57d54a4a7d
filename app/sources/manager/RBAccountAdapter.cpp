#include "app/sources/manager/RBAccountAdapter.h"

#include "app/accounts/account/RBAccountError.h"
#include "app/accounts/account/RBAccountNotifications.h"
#include "app/sources/manager/RBSourceMessageOutlet.h"
#include "app/ui/common/foundation/NetworkCheck.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex {

namespace account_adapter_detail {

// The account is the main thread's: work for it goes there (at once when
// already there).
void adapterOnMain(std::function<void()> block) {
    if (pf::DispatchQueue::isMainThread())
        block();
    else
        pf::DispatchQueue::main()->async(std::move(block));
}

std::optional<double> adapterSeconds(const std::optional<pf::Date>& date) {
    if (!date) return std::nullopt;
    return date->secondsSince1970;
}

std::optional<pf::Error> adapterErrorOf(const std::optional<DatabaseError>& error) {
    if (!error) return std::nullopt;
    return error->error;
}

// Domain, code and the readable text only: nothing else of the layer's error
// travels on.
pf::Error adapterPlainError(const std::string& domain, std::int64_t code, const std::optional<std::string>& text) {
    pf::Error e(domain, code);
    if (text) e.userInfo.set(pf::kLocalizedDescriptionKey, pf::Value(*text));
    return e;
}

std::vector<RBAccountArticle> adapterArticlesOf(const RBArticles& articles) {
    std::vector<RBAccountArticle> out;
    out.reserve(articles.size());
    for (const auto& a : articles)
        if (a) out.push_back({a->articleID, a});
    return out;
}

ArticlesCompletion adapterArticlesCompletion(const RBAccountArticlesBlock& completion) {
    return [completion](RBArticles articles, std::optional<DatabaseError> error) {
        if (!completion) return;
        completion(error ? std::vector<RBAccountArticle>{} : adapterArticlesOf(articles), adapterErrorOf(error));
    };
}

pf::Error adapterSuspendedError() { return DatabaseError::suspended().error; }

}  // namespace account_adapter_detail

using namespace account_adapter_detail;

std::shared_ptr<RBAccountAdapter> RBAccountAdapter::make(std::shared_ptr<accounts::RBAccount> account) {
    if (!account) return nullptr;
    std::shared_ptr<RBAccountAdapter> adapter(new RBAccountAdapter(std::move(account)));
    adapter->self_ = adapter;
    adapter->observe(adapter);
    return adapter;
}

RBAccountAdapter::RBAccountAdapter(std::shared_ptr<accounts::RBAccount> account)
    : account_(std::move(account)), accountID_(account_->accountID()) {
    unread_ = account_->unreadCount();
    refreshing_ = account_->refreshInProgress();
}

RBAccountAdapter::~RBAccountAdapter() {
    for (auto token : tokens_) pf::NotificationCenter::defaultCenter().removeObserver(token);
}

void RBAccountAdapter::observe(const std::weak_ptr<RBAccountAdapter>& weak) {
    // Copies for the other threads, kept as the account posts its changes
    // (inline, on the main thread).
    auto& center = pf::NotificationCenter::defaultCenter();
    tokens_.push_back(center.addObserver(accounts::RBAccountNotification::UnreadCountDidChange, account_, nullptr,
                                         [weak](const pf::Notification&) {
                                             if (auto self = weak.lock()) self->unread_ = self->account_->unreadCount();
                                         }));
    for (const char* name : {accounts::RBAccountNotification::AccountRefreshDidBegin,
                             accounts::RBAccountNotification::AccountRefreshDidFinish}) {
        tokens_.push_back(center.addObserver(name, account_, nullptr, [weak](const pf::Notification&) {
            if (auto self = weak.lock()) self->refreshing_ = self->account_->refreshInProgress();
        }));
    }
}

std::optional<RBAccountSyncError> RBAccountAdapter::syncError(bool success, const accounts::TransportError& error) {
    if (success || error.isNoError()) return std::nullopt;
    RBAccountSyncError out;
    const auto all = error.allError();
    out.error = adapterPlainError(all ? all->domain : accounts::kTransportErrorDomain,
                                  all ? all->code : static_cast<std::int64_t>(error.kind()), error.errorDescription());
    if (error.isOtherError() && error.otherError()) {
        const auto& other = error.otherError();
        auto accountError = std::dynamic_pointer_cast<const accounts::RBAccountError>(other);
        const auto wrapped = accountError ? accountError->allError() : std::nullopt;
        out.inner = adapterPlainError(wrapped ? wrapped->domain : other->className(), wrapped ? wrapped->code : 0,
                                      other->errorDescription());
        out.innerIsCredentials = accountError && accountError->isCredentialsError();
    }
    return out;
}

// Keys of the pending copies that are no extra key ("config_..." and the
// other extra keys never begin with a space).
namespace account_adapter_detail {
constexpr const char* kPendingActive = " isActive";
constexpr const char* kPendingCreateDate = " createDate";
}  // namespace account_adapter_detail

void RBAccountAdapter::storeOnMain(const std::string& key, const pf::Value& value,
                                   std::function<void(accounts::RBAccount&)> write) {
    if (pf::DispatchQueue::isMainThread()) {
        {
            std::lock_guard lock(pendingMutex_);
            pending_.erase(key);
        }
        write(*account_);
        return;
    }
    auto self = self_.lock();
    if (!self) return;
    std::uint64_t serial = 0;
    {
        std::lock_guard lock(pendingMutex_);
        serial = ++serial_;
        pending_[key] = Pending{value, serial};
    }
    pf::DispatchQueue::main()->async([self, key, serial, write = std::move(write)] {
        {
            // A later change of the key, on either thread, stands instead.
            std::lock_guard lock(self->pendingMutex_);
            auto it = self->pending_.find(key);
            if (it == self->pending_.end() || it->second.serial != serial) return;
        }
        write(*self->account_);
        std::lock_guard lock(self->pendingMutex_);
        auto it = self->pending_.find(key);
        if (it != self->pending_.end() && it->second.serial == serial) self->pending_.erase(it);
    });
}

std::optional<pf::Value> RBAccountAdapter::pendingValue(const std::string& key) const {
    std::lock_guard lock(pendingMutex_);
    auto it = pending_.find(key);
    if (it == pending_.end()) return std::nullopt;
    return it->second.value;
}

bool RBAccountAdapter::isActive() const {
    if (auto pending = pendingValue(kPendingActive)) return pending->boolValue();
    return account_->isActive();
}

void RBAccountAdapter::setActive(bool on) {
    storeOnMain(kPendingActive, pf::Value(on), [on](accounts::RBAccount& account) { account.setActive(on); });
}

RBAccountRefreshFacts RBAccountAdapter::refreshFacts() const {
    RBAccountRefreshFacts facts;
    const auto metadata = account_->accountMetadata();
    if (metadata) {
        facts.startUDate = adapterSeconds(metadata->lastArticleFetchStartTime());
        facts.lastUDate = adapterSeconds(metadata->lastArticleFetchEndTime());
    }
    facts.haveWiFi = qx_haveWiFi(*account_);
    facts.haveWWAN = qx_haveWWAN(*account_);
    return facts;
}

std::int64_t RBAccountAdapter::unreadCount() const {
    return pf::DispatchQueue::isMainThread() ? account_->unreadCount() : unread_.load();
}

bool RBAccountAdapter::refreshInProgress() const {
    return pf::DispatchQueue::isMainThread() ? account_->refreshInProgress() : refreshing_.load();
}

std::optional<std::string> RBAccountAdapter::serverURL() const {
    const auto& delegate = account_->delegate();
    return delegate ? delegate->serverURL() : std::nullopt;
}

std::optional<double> RBAccountAdapter::lastReadArticleTime() const {
    const auto metadata = account_->accountMetadata();
    return metadata ? adapterSeconds(metadata->lastReadArticleTime()) : std::nullopt;
}

pf::Value RBAccountAdapter::othersObjectForKey(const std::string& key) const {
    if (auto pending = pendingValue(key)) return *pending;
    const auto metadata = account_->accountMetadata();
    return metadata ? metadata->othersObjectForKey(key) : pf::Value::null();
}

void RBAccountAdapter::setOthersObject(const pf::Value& value, const std::string& key) {
    // A change marks the account's file for saving, which is the main thread's.
    storeOnMain(key, value, [value, key](accounts::RBAccount& account) {
        if (const auto& metadata = account.accountMetadata()) metadata->setOthersObject(value, key);
    });
}

std::optional<pf::Date> RBAccountAdapter::createDate() const {
    if (auto pending = pendingValue(kPendingCreateDate))
        return pending->isDate() ? std::optional<pf::Date>(pending->asDate()) : std::nullopt;
    const auto metadata = account_->accountMetadata();
    return metadata ? metadata->createDate() : std::nullopt;
}

void RBAccountAdapter::setCreateDate(const std::optional<pf::Date>& date) {
    storeOnMain(kPendingCreateDate, date ? pf::Value(*date) : pf::Value::null(),
                [date](accounts::RBAccount& account) {
                    if (const auto& metadata = account.accountMetadata()) metadata->setCreateDate(date);
                });
}

std::optional<pf::graphics::Image> RBAccountAdapter::accountTypeIcon() const {
    if (!pf::DispatchQueue::isMainThread()) return std::nullopt;
    auto name = accounts::RBAccountTypeIcon(account_->type());
    auto outlet = sourceMessageOutlet();
    if (!name || !outlet) return std::nullopt;
    auto image = outlet->namedImage(*name);
    if (!image || image->isNull()) return std::nullopt;
    return image;
}

std::uint64_t RBAccountAdapter::addChangedSelectorObserver(ChangedKeyObserver observer) {
    if (!observer) return 0;
    return account_->addObserver("changedSelectorStr", [observer](pf::Object& object, const pf::KeyChange&) {
        observer(static_cast<accounts::RBAccount&>(object).changedSelectorStr());
    });
}

void RBAccountAdapter::removeChangedSelectorObserver(std::uint64_t token) {
    if (token) account_->removeObserver(token);
}

void RBAccountAdapter::refreshAll(std::function<void(const std::optional<RBAccountSyncError>&)> completion) {
    auto account = account_;
    adapterOnMain([account, completion] {
        account->refreshAll([completion](bool success, const accounts::TransportError& error) {
            if (completion) completion(syncError(success, error));
        });
    });
}

void RBAccountAdapter::fetchUnreadArticles(const RBAccountArticlesBlock& completion) {
    auto account = account_;
    adapterOnMain([account, completion] {
        account->fetchArticlesAsync(RBFetchType::FetchTypeUnread(), adapterArticlesCompletion(completion));
    });
}

void RBAccountAdapter::fetchArticlesMatching(const std::string& text,
                                             const std::optional<RBAccountArticleIDs>& webFeedIDs,
                                             const RBAccountArticlesBlock& completion) {
    auto account = account_;
    adapterOnMain([account, text, webFeedIDs, completion] {
        if (!webFeedIDs) {
            account->fetchArticlesAsync(RBFetchType::SearchType(text), adapterArticlesCompletion(completion));
            return;
        }
        const auto& database = account->database();
        if (!database) {
            if (completion) completion({}, adapterSuspendedError());
            return;
        }
        database->fetchArticlesMatchingAsync(text, *webFeedIDs, adapterArticlesCompletion(completion));
    });
}

void RBAccountAdapter::fetchUnreadArticleIDs(const RBAccountIDsBlock& completion) {
    auto account = account_;
    adapterOnMain([account, completion] {
        account->fetchUnreadArticleIDs([completion](std::optional<ArticleIDs> ids, std::optional<DatabaseError> error) {
            if (!completion) return;
            completion(error ? RBAccountArticleIDs{} : ids.value_or(ArticleIDs{}), adapterErrorOf(error));
        });
    });
}

void RBAccountAdapter::fetchUnreadArticlesForWebFeed(const pf::ObjectPtr& feed,
                                                     const RBAccountArticlesBlock& completion) {
    auto box = std::dynamic_pointer_cast<RBAccountWebFeedBox>(feed);
    if (!box || !box->feed) {
        if (completion) completion({}, unsupported());
        return;
    }
    auto account = account_;
    adapterOnMain([account, box, completion] {
        const auto& database = account->database();
        if (!database) {
            if (completion) completion({}, adapterSuspendedError());
            return;
        }
        const auto& id = box->feed->webFeedID();
        if (!id) {
            if (completion) completion({}, std::nullopt);
            return;
        }
        database->fetchUnreadArticlesAsyncFromWebFeedIDs(WebFeedIDs{*id}, adapterArticlesCompletion(completion));
    });
}

void RBAccountAdapter::fetchArticlesForContainer(const pf::ObjectPtr& container,
                                                 const RBAccountArticlesBlock& completion) {
    auto box = std::dynamic_pointer_cast<RBAccountFolderBox>(container);
    if (container && (!box || !box->folder)) {
        if (completion) completion({}, unsupported());
        return;
    }
    auto account = account_;
    adapterOnMain([account, box, completion] {
        if (box) {
            account->fetchArticlesAsync(RBFetchType::FolderType(box->folder, false),
                                        adapterArticlesCompletion(completion));
            return;
        }
        const auto& database = account->database();
        if (!database) {
            if (completion) completion({}, adapterSuspendedError());
            return;
        }
        database->fetchArticlesAsyncFromWebFeedIDs(account->flattenedWebFeedIDs(),
                                                   adapterArticlesCompletion(completion));
    });
}

void RBAccountAdapter::mark(StatusCall call, bool recount, const RBAccountArticleIDs& ids,
                            const RBAccountIDsBlock& completion) {
    if (ids.empty()) {
        if (completion) completion({}, std::nullopt);
        return;
    }
    std::weak_ptr<accounts::RBAccount> weak = account_;
    auto account = account_;
    adapterOnMain([weak, account, call, recount, ids, completion] {
        ((*account).*call)(ids, [weak, recount, ids, completion](ArticleIDs, std::optional<DatabaseError> error) {
            // The account recounts only for statuses it had to create; marks
            // of known articles change the counts as well.
            if (recount && !error)
                if (auto alive = weak.lock()) alive->fetchAllUnreadCounts();
            if (completion) completion(ids, adapterErrorOf(error));
        });
    });
}

void RBAccountAdapter::markAsRead(const RBAccountArticleIDs& ids, const RBAccountIDsBlock& completion) {
    mark(&accounts::RBAccount::markAsRead, true, ids, completion);
}

void RBAccountAdapter::markAsUnread(const RBAccountArticleIDs& ids, const RBAccountIDsBlock& completion) {
    mark(&accounts::RBAccount::markAsUnread, true, ids, completion);
}

void RBAccountAdapter::markAsStarred(const RBAccountArticleIDs& ids, const RBAccountIDsBlock& completion) {
    mark(&accounts::RBAccount::markAsStarred, false, ids, completion);
}

void RBAccountAdapter::markAsUnstarred(const RBAccountArticleIDs& ids, const RBAccountIDsBlock& completion) {
    mark(&accounts::RBAccount::markAsUnstarred, false, ids, completion);
}

void RBAccountAdapter::deleteArticleIDs(const RBAccountArticleIDs& ids, const RBAccountErrorBlock& completion) {
    if (ids.empty()) {
        if (completion) completion(std::nullopt);
        return;
    }
    auto account = account_;
    adapterOnMain([account, ids, completion] {
        const auto& database = account->database();
        if (!database) {
            if (completion) completion(adapterSuspendedError());
            return;
        }
        database->deleteWithArticleIDs(ids, [completion](std::optional<DatabaseError> error) {
            if (completion) completion(adapterErrorOf(error));
        });
    });
}

void RBAccountAdapter::createWebFeed(const std::string& url, const std::optional<std::string>& name,
                                     const pf::ObjectPtr& container, const RBAccountFeedBlock& completion) {
    auto box = std::dynamic_pointer_cast<RBAccountFolderBox>(container);
    if (container && !box) {
        if (completion) completion(nullptr, unsupported());
        return;
    }
    auto account = account_;
    adapterOnMain([account, url, name, box, completion] {
        account->createWebFeed(url, name, box ? box->folder : nullptr,
                               [completion](RBWebFeedPtr feed, std::optional<pf::Error> error) {
                                   if (!completion) return;
                                   pf::ObjectPtr made;
                                   if (feed) made = std::make_shared<RBAccountWebFeedBox>(std::move(feed));
                                   completion(made, error);
                               });
    });
}

void RBAccountAdapter::removeWebFeed(const pf::ObjectPtr& feed, const pf::ObjectPtr& container,
                                     const RBAccountErrorBlock& completion) {
    auto feedBox = std::dynamic_pointer_cast<RBAccountWebFeedBox>(feed);
    auto folderBox = std::dynamic_pointer_cast<RBAccountFolderBox>(container);
    if (!feedBox || !feedBox->feed || (container && !folderBox)) {
        if (completion) completion(unsupported());
        return;
    }
    auto account = account_;
    adapterOnMain([account, feedBox, folderBox, completion] {
        account->removeWebFeed(feedBox->feed, folderBox ? folderBox->folder : nullptr,
                               [completion](std::optional<pf::Error> error) {
                                   if (completion) completion(error);
                               });
    });
}

}  // namespace lunvex
