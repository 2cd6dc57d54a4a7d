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
        if (completion) completion(error ? std::vector<RBAccountArticle>{} : adapterArticlesOf(articles), adapterErrorOf(error));
    };
}

pf::Error adapterSuspendedError() { return DatabaseError::suspended().error; }

}  // namespace account_adapter_detail

using namespace account_adapter_detail;

std::shared_ptr<RBAccountAdapter> RBAccountAdapter::make(std::shared_ptr<accounts::RBAccount> account) {
    if (!account) return nullptr;
    std::shared_ptr<RBAccountAdapter> adapter(new RBAccountAdapter(std::move(account)));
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

void RBAccountAdapter::setActive(bool on) {
    // Read back at once by the caller, so it waits for the main thread.
    auto account = account_;
    pf::DispatchQueue::main()->sync([account, on] { account->setActive(on); });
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
    const auto metadata = account_->accountMetadata();
    return metadata ? metadata->othersObjectForKey(key) : pf::Value::null();
}

void RBAccountAdapter::setOthersObject(const pf::Value& value, const std::string& key) {
    // A change marks the account's file for saving, which the main thread does.
    auto account = account_;
    pf::DispatchQueue::main()->sync([account, value, key] {
        if (const auto& metadata = account->accountMetadata()) metadata->setOthersObject(value, key);
    });
}

std::optional<pf::Date> RBAccountAdapter::createDate() const {
    const auto metadata = account_->accountMetadata();
    return metadata ? metadata->createDate() : std::nullopt;
}

void RBAccountAdapter::setCreateDate(const std::optional<pf::Date>& date) {
    auto account = account_;
    pf::DispatchQueue::main()->sync([account, date] {
        if (const auto& metadata = account->accountMetadata()) metadata->setCreateDate(date);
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
            if (completion) completion(error ? RBAccountArticleIDs{} : ids.value_or(ArticleIDs{}), adapterErrorOf(error));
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
            account->fetchArticlesAsync(RBFetchType::FolderType(box->folder, false), adapterArticlesCompletion(completion));
            return;
        }
        const auto& database = account->database();
        if (!database) {
            if (completion) completion({}, adapterSuspendedError());
            return;
        }
        database->fetchArticlesAsyncFromWebFeedIDs(account->flattenedWebFeedIDs(), adapterArticlesCompletion(completion));
    });
}

void RBAccountAdapter::mark(StatusCall call, const RBAccountArticleIDs& ids, const RBAccountIDsBlock& completion) {
    if (ids.empty()) {
        if (completion) completion({}, std::nullopt);
        return;
    }
    auto account = account_;
    adapterOnMain([account, call, ids, completion] {
        ((*account).*call)(ids, [ids, completion](ArticleIDs, std::optional<DatabaseError> error) {
            if (completion) completion(ids, adapterErrorOf(error));
        });
    });
}

void RBAccountAdapter::markAsRead(const RBAccountArticleIDs& ids, const RBAccountIDsBlock& completion) {
    mark(&accounts::RBAccount::markAsRead, ids, completion);
}

void RBAccountAdapter::markAsUnread(const RBAccountArticleIDs& ids, const RBAccountIDsBlock& completion) {
    mark(&accounts::RBAccount::markAsUnread, ids, completion);
}

void RBAccountAdapter::markAsStarred(const RBAccountArticleIDs& ids, const RBAccountIDsBlock& completion) {
    mark(&accounts::RBAccount::markAsStarred, ids, completion);
}

void RBAccountAdapter::markAsUnstarred(const RBAccountArticleIDs& ids, const RBAccountIDsBlock& completion) {
    mark(&accounts::RBAccount::markAsUnstarred, ids, completion);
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
