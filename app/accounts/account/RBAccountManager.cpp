#include "app/accounts/account/RBAccountManager.h"

#include <algorithm>
#include <filesystem>

#include "YWKit/Category/NS_Category/FileManagerAppFolders.h"
#include "app/accounts/account/RBAccountFolders.h"
#include "app/accounts/account/RBAccountNotifications.h"
#include "app/accounts/credentials/RBCredentialsManager.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/files/FileManager.h"
#include "foundation/log/Log.h"
#include "foundation/value/UUID.h"

namespace lunvex::accounts {

namespace rb_account_manager_detail {
std::string upperUUID() {
    std::string id = pf::uuidString();
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return id;
}

// One step per account; the completion runs on the main queue after the
// last step, or at once when there are no steps.
std::function<void()> countdown(std::size_t steps, std::function<void()> completion) {
    auto finish = [completion] {
        if (completion) pf::DispatchQueue::main()->async(completion);
    };
    if (steps == 0) {
        finish();
        return [] {};
    }
    auto remaining = std::make_shared<std::size_t>(steps);
    return [remaining, finish] {
        if (--*remaining == 0) finish();
    };
}
}  // namespace rb_account_manager_detail

RBAccountManager& RBAccountManager::shared() {
    // Never destroyed: workers may still reach it during exit.
    static auto* manager = new std::shared_ptr<RBAccountManager>([] {
        auto& fm = pf::FileManager::defaultManager();
        return initWithAccountsFolder(yw::appLibraryConfig(fm, "account"));
    }());
    return **manager;
}

std::shared_ptr<RBAccountManager> RBAccountManager::initWithAccountsFolder(const std::string& folder) {
    std::shared_ptr<RBAccountManager> manager(new RBAccountManager());
    manager->accountsFolder_ = folder;
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(folder, ec)) && !std::filesystem::is_directory(folder, ec))
        std::filesystem::remove(folder, ec);
    std::filesystem::create_directories(folder, ec);
    // Deletions a crash interrupted finish now, so those accounts never return.
    removeLeftoverDeletedFolders(folder);
    manager->readAccountsFromDisk();

    std::weak_ptr<RBAccountManager> weak = std::static_pointer_cast<RBAccountManager>(manager->shared_from_this());
    auto& center = pf::NotificationCenter::defaultCenter();
    manager->observers_.push_back(center.addObserver(
        RBAccountNotification::UnreadCountDidChange, nullptr, nullptr, [weak](const pf::Notification& note) {
            if (auto self = weak.lock(); self && std::dynamic_pointer_cast<RBAccount>(note.object)) self->updateUnreadCount();
        }));
    manager->observers_.push_back(center.addObserver(
        RBAccountNotification::UnreadCountDidInitialize, nullptr, nullptr, [weak](const pf::Notification& note) {
            auto self = weak.lock();
            if (!self || !std::dynamic_pointer_cast<RBAccount>(note.object)) return;
            if (self->isUnreadCountsInitialized())
                pf::NotificationCenter::defaultCenter().post(RBAccountNotification::UnreadCountDidInitialize, self);
        }));
    manager->observers_.push_back(center.addObserver(RBAccountNotification::AccountStateDidChange, nullptr, nullptr,
                                                     [weak](const pf::Notification&) {
                                                         if (auto self = weak.lock()) self->updateUnreadCount();
                                                     }));
    pf::DispatchQueue::main()->async([weak] {
        if (auto self = weak.lock()) self->updateUnreadCount();
    });
    return manager;
}

RBAccountManager::~RBAccountManager() {
    for (auto token : observers_) pf::NotificationCenter::defaultCenter().removeObserver(token);
}

void RBAccountManager::readAccountsFromDisk() {
    std::string error;
    auto specs = scanAccountsFolder(accountsFolder_, &error);
    if (!error.empty()) {
        pf::log::write("Error reading Accounts folder: " + error);
        return;
    }
    for (const auto& spec : specs)
        if (auto account = RBAccount::initWithFolder(spec.folderPath, spec.type, spec.accountID))
            accountsDictionary_[spec.accountID] = account;
}

std::shared_ptr<RBAccount> RBAccountManager::existingAccountWith(const std::string& accountID) const {
    auto it = accountsDictionary_.find(accountID);
    return it == accountsDictionary_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<RBAccount>> RBAccountManager::accounts() const {
    std::vector<std::shared_ptr<RBAccount>> out;
    for (const auto& [id, account] : accountsDictionary_) out.push_back(account);
    return out;
}

std::vector<std::shared_ptr<RBAccount>> RBAccountManager::activeAccounts() const {
    std::vector<std::shared_ptr<RBAccount>> out;
    for (const auto& [id, account] : accountsDictionary_)
        if (account->isActive()) out.push_back(account);
    return out;
}

std::vector<std::shared_ptr<RBAccount>> RBAccountManager::unActiveAccounts() const {
    std::vector<std::shared_ptr<RBAccount>> out;
    for (const auto& [id, account] : accountsDictionary_)
        if (!account->isActive()) out.push_back(account);
    return out;
}

std::vector<std::shared_ptr<RBAccount>> RBAccountManager::sorted(std::vector<std::shared_ptr<RBAccount>> out) {
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->nameForDisplay() < b->nameForDisplay(); });
    return out;
}
std::vector<std::shared_ptr<RBAccount>> RBAccountManager::sortedAccounts() const { return sorted(accounts()); }
std::vector<std::shared_ptr<RBAccount>> RBAccountManager::sortedActiveAccounts() const { return sorted(activeAccounts()); }
std::vector<std::shared_ptr<RBAccount>> RBAccountManager::sortedUnActiveAccounts() const {
    return sorted(unActiveAccounts());
}

std::shared_ptr<RBAccount> RBAccountManager::existingActiveAccountForDisplayName(const std::string& text) const {
    for (const auto& account : activeAccounts()) {
        std::string name = account->nameForDisplay();
        if (name.size() >= text.size() && name.compare(name.size() - text.size(), text.size(), text) == 0) return account;
    }
    return nullptr;
}

std::shared_ptr<RBAccount> RBAccountManager::createAccountType(std::int64_t type) {
    if (accountsFolder_.empty() || !RBAccountTypeDesc(type)) return nullptr;
    std::string accountID = rb_account_manager_detail::upperUUID();
    std::string path = (std::filesystem::path(accountsFolder_) / accountFolderName(type, accountID)).string();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && !std::filesystem::create_directories(path, ec)) return nullptr;
    auto account = RBAccount::initWithFolder(path, type, accountID);
    if (!account) return nullptr;
    accountsDictionary_[accountID] = account;
    pf::Dictionary info;
    info.set(RBAccountUserInfoKey::account, pf::Value(std::static_pointer_cast<pf::Object>(account)));
    pf::NotificationCenter::defaultCenter().post(RBAccountNotification::UserDidAddAccount, shared_from_this(), info);
    return account;
}

std::int64_t RBAccountManager::deleteAccount(const std::shared_ptr<RBAccount>& account) {
    if (!account) return kDeleteFolderFailed;
    if (account->refreshInProgress()) return kDeleteRefreshing;
    // The secret goes with the account.
    account->removeCredentials(0);
    account->prepareForDeletion();
    accountsDictionary_.erase(account->accountID());
    account->setActive(false);
    account->setIsDeleted(true);
    if (!removeAccountFolder(account->dataFolder())) return kDeleteFolderFailed;
    updateUnreadCount();
    pf::Dictionary info;
    info.set(RBAccountUserInfoKey::account, pf::Value(std::static_pointer_cast<pf::Object>(account)));
    pf::NotificationCenter::defaultCenter().post(RBAccountNotification::UserDidDeleteAccount, shared_from_this(), info);
    return kDeleteOK;
}

void RBAccountManager::setUnreadCount(std::int64_t count) {
    if (count == unreadCount_) return;
    unreadCount_ = count;
    pf::NotificationCenter::defaultCenter().post(RBAccountNotification::UnreadCountDidChange, shared_from_this());
}

void RBAccountManager::updateUnreadCount() {
    std::int64_t total = 0;
    for (const auto& account : activeAccounts()) total += account->unreadCount();
    setUnreadCount(total);
}

bool RBAccountManager::isUnreadCountsInitialized() {
    if (unreadCountsInitialized_) return true;
    for (const auto& [id, account] : accountsDictionary_)
        if (!account->isUnreadCountsInitialized()) return false;
    unreadCountsInitialized_ = true;
    return true;
}

bool RBAccountManager::refreshInProgress() const {
    for (const auto& account : activeAccounts())
        if (account->refreshInProgress()) return true;
    return false;
}

void RBAccountManager::saveAll() {
    for (const auto& account : accounts()) account->save();
}

void RBAccountManager::emptyCaches() {
    for (const auto& account : accounts()) account->emptyCaches();
}

void RBAccountManager::suspendNetworkAll() {
    isSuspended_ = true;
    for (const auto& account : accounts()) account->suspendNetwork();
}

void RBAccountManager::suspendDatabaseAll() {
    isSuspended_ = true;
    for (const auto& account : accounts()) account->suspendDatabase();
}

void RBAccountManager::resumeAll() {
    isSuspended_ = false;
    for (const auto& account : accounts()) {
        account->resumeDatabaseAndDelegate();
        account->resume();
    }
}

void RBAccountManager::syncArticleStatusAll(std::function<void()> completion) {
    auto active = activeAccounts();
    auto step = rb_account_manager_detail::countdown(active.size(), std::move(completion));
    for (const auto& account : active) account->syncArticleStatus([step](bool, std::optional<pf::Error>) { step(); });
}

void RBAccountManager::receiveRemoteNotification(const pf::Dictionary& userInfo, std::function<void()> completion) {
    auto active = activeAccounts();
    auto step = rb_account_manager_detail::countdown(active.size(), std::move(completion));
    for (const auto& account : active) {
        if (account->delegate()) account->delegate()->receiveRemoteNotification(account, userInfo, step);
        else step();
    }
}

bool RBAccountManager::anyAccountHasAtLeastOneFeed() const {
    for (const auto& account : activeAccounts())
        if (account->hasAtLeastOneWebFeed()) return true;
    return false;
}

bool RBAccountManager::anyAccountHasFeedWithURL(const std::string& url) const {
    for (const auto& account : activeAccounts())
        if (account->existingWebFeedURL(url)) return true;
    return false;
}

RBArticles RBAccountManager::fetchArticles(const RBFetchType& fetchType) const {
    RBArticles out;
    for (const auto& account : activeAccounts()) {
        auto articles = account->fetchArticles(fetchType);
        out.insert(out.end(), articles.begin(), articles.end());
    }
    return out;
}

void RBAccountManager::refreshAll(std::function<void(const TransportError&)> errorHandler, std::function<void()> completion) {
    auto active = activeAccounts();
    auto step = rb_account_manager_detail::countdown(active.size(), std::move(completion));
    for (const auto& account : active)
        account->refreshAll([step, errorHandler](bool ok, const TransportError& error) {
            if (!ok && errorHandler) errorHandler(error);
            step();
        });
}

}  // namespace lunvex::accounts
