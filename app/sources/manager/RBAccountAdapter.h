#pragma once
// RBAccountAdapter: a sync account of the accounts layer as the account feed
// sees it. That account lives on the main thread: its metadata (which keeps
// its own lock) is read on any thread, the unread count and the refresh
// state off the main thread come from copies kept on it, and every change,
// sync, fetch and mark is handed to the main thread. Completions run there.
// A change made off the main thread is never waited for (the caller may hold
// a lock the main thread wants): it reads back at once from a pending copy
// until the main thread has stored it.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/accounts/account/RBAccount.h"
#include "app/sources/manager/RBAccountInterface.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex {

// A web feed of a sync account, as the account screens hand it around.
class RBAccountWebFeedBox : public pf::Object {
public:
    explicit RBAccountWebFeedBox(RBWebFeedPtr f) : feed(std::move(f)) {}
    std::string className() const override { return "RBAccountWebFeedBox"; }
    const RBWebFeedPtr feed;
};

// A folder of a sync account; no folder stands for the account itself.
class RBAccountFolderBox : public pf::Object {
public:
    explicit RBAccountFolderBox(RBFolderPtr f) : folder(std::move(f)) {}
    std::string className() const override { return "RBAccountFolderBox"; }
    const RBFolderPtr folder;
};

class RBAccountAdapter : public RBAccount {
public:
    // Made on the main thread; none without an account.
    static std::shared_ptr<RBAccountAdapter> make(std::shared_ptr<accounts::RBAccount> account);
    ~RBAccountAdapter() override;
    RBAccountAdapter(const RBAccountAdapter&) = delete;
    RBAccountAdapter& operator=(const RBAccountAdapter&) = delete;

    const std::shared_ptr<accounts::RBAccount>& account() const { return account_; }

    // A sync's outcome as the account feed reads it: none for success (or an
    // error that reports none); a wrapped error is the inner one, which is a
    // credentials error when the service refused the user's login.
    static std::optional<RBAccountSyncError> syncError(bool success, const accounts::TransportError& error);

    std::string accountID() const override { return accountID_; }
    std::string nameForDisplay() const override { return account_->nameForDisplay(); }
    bool isActive() const override;
    void setActive(bool on) override;
    RBAccountRefreshFacts refreshFacts() const override;
    std::int64_t unreadCount() const override;
    std::optional<std::string> serverURL() const override;
    std::optional<double> lastReadArticleTime() const override;
    pf::Value othersObjectForKey(const std::string& key) const override;
    void setOthersObject(const pf::Value& value, const std::string& key) override;
    void refreshAll(std::function<void(const std::optional<RBAccountSyncError>&)> completion) override;
    bool refreshInProgress() const override;

    std::optional<std::string> name() const override { return account_->name(); }
    std::optional<std::string> username() const override { return account_->username(); }
    std::optional<std::string> defaultName() const override { return account_->defaultName(); }
    // The account type's image from the application's resources (main thread only).
    std::optional<pf::graphics::Image> accountTypeIcon() const override;
    std::optional<pf::Date> createDate() const override;
    void setCreateDate(const std::optional<pf::Date>& date) override;

    pf::ObjectPtr notificationObject() const override { return account_; }
    std::uint64_t addChangedSelectorObserver(ChangedKeyObserver observer) override;
    void removeChangedSelectorObserver(std::uint64_t token) override;

    void fetchUnreadArticles(const RBAccountArticlesBlock& completion) override;
    void fetchArticlesMatching(const std::string& text, const std::optional<RBAccountArticleIDs>& webFeedIDs,
                               const RBAccountArticlesBlock& completion) override;
    void fetchUnreadArticleIDs(const RBAccountIDsBlock& completion) override;
    // The feed is an RBAccountWebFeedBox.
    void fetchUnreadArticlesForWebFeed(const pf::ObjectPtr& feed, const RBAccountArticlesBlock& completion) override;
    // The container is an RBAccountFolderBox, or none for all the account's feeds.
    void fetchArticlesForContainer(const pf::ObjectPtr& container, const RBAccountArticlesBlock& completion) override;
    void markAsRead(const RBAccountArticleIDs& ids, const RBAccountIDsBlock& completion) override;
    void markAsUnread(const RBAccountArticleIDs& ids, const RBAccountIDsBlock& completion) override;
    void markAsStarred(const RBAccountArticleIDs& ids, const RBAccountIDsBlock& completion) override;
    void markAsUnstarred(const RBAccountArticleIDs& ids, const RBAccountIDsBlock& completion) override;
    void deleteArticleIDs(const RBAccountArticleIDs& ids, const RBAccountErrorBlock& completion) override;
    // The new feed comes as an RBAccountWebFeedBox.
    void createWebFeed(const std::string& url, const std::optional<std::string>& name, const pf::ObjectPtr& container,
                       const RBAccountFeedBlock& completion) override;
    void removeWebFeed(const pf::ObjectPtr& feed, const pf::ObjectPtr& container,
                       const RBAccountErrorBlock& completion) override;

private:
    explicit RBAccountAdapter(std::shared_ptr<accounts::RBAccount> account);
    void observe(const std::weak_ptr<RBAccountAdapter>& weak);
    // The account's own statuses call: the IDs given and an error or none;
    // with recount the unread counts are fetched again after it.
    using StatusCall = void (accounts::RBAccount::*)(
        const ArticleIDs&, std::function<void(ArticleIDs, std::optional<DatabaseError>)>);
    void mark(StatusCall call, bool recount, const RBAccountArticleIDs& ids, const RBAccountIDsBlock& completion);

    // Stores a change made off the main thread on it, in order; a change
    // made there since wins.
    void storeOnMain(const std::string& key, const pf::Value& value, std::function<void(accounts::RBAccount&)> write);
    std::optional<pf::Value> pendingValue(const std::string& key) const;

    std::weak_ptr<RBAccountAdapter> self_;
    std::shared_ptr<accounts::RBAccount> account_;
    const std::string accountID_;
    struct Pending {
        pf::Value value;
        std::uint64_t serial = 0;
    };
    mutable std::mutex pendingMutex_;
    std::map<std::string, Pending> pending_;  // by extra key, or "isActive" / "createDate"
    std::uint64_t serial_ = 0;
    std::atomic<std::int64_t> unread_{0};
    std::atomic<bool> refreshing_{false};
    std::vector<pf::NotificationCenter::Token> tokens_;
};

}  // namespace lunvex
