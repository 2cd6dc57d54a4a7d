#pragma once
// RBAccountManager: owns every sync account for the life of the process. It
// loads the account folders at start-up, creates and deletes accounts, keeps
// the unread total of the active accounts, saves them all, and fans work out
// to them. Main thread only (its one-time creation is guarded).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/accounts/account/RBAccount.h"

namespace lunvex::accounts {

class RBAccountManager : public pf::Object {
public:
    static constexpr std::int64_t kDeleteOK = 0;
    static constexpr std::int64_t kDeleteRefreshing = -1;
    static constexpr std::int64_t kDeleteFolderFailed = -9;

    // The manager on the "account" folder of the configuration folder.
    static RBAccountManager& shared();
    // A manager on this folder (prepares it, loads the accounts).
    static std::shared_ptr<RBAccountManager> initWithAccountsFolder(const std::string& folder);
    ~RBAccountManager() override;
    std::string className() const override { return "RBAccountManager"; }

    const std::string& accountsFolder() const { return accountsFolder_; }
    std::shared_ptr<RBAccount> existingAccountWith(const std::string& accountID) const;
    std::vector<std::shared_ptr<RBAccount>> accounts() const;
    std::vector<std::shared_ptr<RBAccount>> activeAccounts() const;
    std::vector<std::shared_ptr<RBAccount>> unActiveAccounts() const;
    // Ascending by display name, literal comparison.
    std::vector<std::shared_ptr<RBAccount>> sortedAccounts() const;
    std::vector<std::shared_ptr<RBAccount>> sortedActiveAccounts() const;
    std::vector<std::shared_ptr<RBAccount>> sortedUnActiveAccounts() const;
    // The first active account whose display name ends with the text.
    std::shared_ptr<RBAccount> existingActiveAccountForDisplayName(const std::string& text) const;

    std::shared_ptr<RBAccount> createAccountType(std::int64_t type);
    std::int64_t deleteAccount(const std::shared_ptr<RBAccount>& account);

    std::int64_t unreadCount() const { return unreadCount_; }
    void updateUnreadCount();
    bool isUnreadCountsInitialized();
    bool refreshInProgress() const;

    void saveAll();
    bool isSuspended() const { return isSuspended_; }
    void emptyCaches();
    void suspendNetworkAll();
    void suspendDatabaseAll();
    void resumeAll();
    // Each active account; the completion runs on the main queue once all reported.
    void refreshAll(std::function<void(const TransportError&)> errorHandler, std::function<void()> completion);
    void syncArticleStatusAll(std::function<void()> completion);
    void receiveRemoteNotification(const pf::Dictionary& userInfo, std::function<void()> completion);
    bool anyAccountHasAtLeastOneFeed() const;
    bool anyAccountHasFeedWithURL(const std::string& url) const;
    RBArticles fetchArticles(const RBFetchType& fetchType) const;

private:
    RBAccountManager() = default;
    void readAccountsFromDisk();
    static std::vector<std::shared_ptr<RBAccount>> sorted(std::vector<std::shared_ptr<RBAccount>> accounts);
    void setUnreadCount(std::int64_t count);

    std::string accountsFolder_;
    std::map<std::string, std::shared_ptr<RBAccount>> accountsDictionary_;
    std::int64_t unreadCount_ = 0;
    bool unreadCountsInitialized_ = false;
    bool isSuspended_ = false;
    std::vector<pf::NotificationCenter::Token> observers_;
};

}  // namespace lunvex::accounts
