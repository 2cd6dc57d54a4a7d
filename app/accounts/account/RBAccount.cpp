#include "app/accounts/account/RBAccount.h"

#include <filesystem>

#include "app/accounts/account/RBAccountError.h"
#include "app/accounts/account/RBAccountFolders.h"
#include "app/accounts/account/RBAccountFiles.h"
#include "app/accounts/account/RBAccountNotifications.h"
#include "app/accounts/credentials/RBCredentialsManager.h"
#include "app/accounts/feedbin/RBFeedbinAccountDelegate.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"

namespace lunvex::accounts {

std::optional<std::string> RBAccountTypeDesc(std::int64_t type) {
    switch (type) {
    case kAccountTypeFeedly: return std::string("Feedly");
    case kAccountTypeFeedbin: return std::string("Feedbin");
    case kAccountTypeFeedWrangler: return std::string("FeedWrangler");
    case kAccountTypeNewsBlur: return std::string("NewsBlur");
    case kAccountTypeFreshRSS: return std::string("FreshRSS");
    default: return std::nullopt;
    }
}

std::optional<std::string> RBAccountTypeIcon(std::int64_t type) {
    if (type == kAccountTypeFeedbin) return std::string("a_t_Feedbin");
    return std::nullopt;
}

std::vector<std::int64_t> RBAccountTypeSuppertList() { return {kAccountTypeFeedbin}; }

std::shared_ptr<RBAccount> RBAccount::initWithFolder(const std::string& folder, std::int64_t type,
                                                     const std::string& accountID,
                                                     std::shared_ptr<RBTransport> transport) {
    auto typeName = RBAccountTypeDesc(type);
    if (!typeName) return nullptr;
    std::shared_ptr<RBAccount> account(new RBAccount());
    account->defaultName_ = *typeName;
    if (type == kAccountTypeFeedbin)
        account->delegate_ = std::make_shared<RBFeedbinAccountDelegate>(folder, std::move(transport));
    account->setAccountMetadata(std::make_shared<RBAccountMetaData>());
    account->accountID_ = accountID;
    account->type_ = type;
    account->dataFolder_ = folder;
    account->database_ = ADArticlesDatabase::initWithDatabaseFilePath(
        (std::filesystem::path(folder) / "data.db").string(), accountID, RetentionStyle::SyncSystem);
    account->subscribe();
    account->accountMetadataFile().load();
    account->webFeedMetadataFile().load();
    account->opmlFile().load();
    // Start-up work that needs the loaded tree runs after this pass of the loop.
    pf::DispatchQueue::main()->async([account] {
        if (account->isDeleted_ || !account->database_) return;
        account->database_->cleanupDatabaseAtStartup(account->flattenedWebFeedIDs());
        account->fetchAllUnreadCounts();
    });
    if (account->delegate_) {
        account->delegate_->accountDidInitialize(account);
        account->delegate_->cleanCache();
    }
    return account;
}

RBAccount::~RBAccount() {
    for (auto token : observers_) pf::NotificationCenter::defaultCenter().removeObserver(token);
}

void RBAccount::subscribe() {
    auto& center = pf::NotificationCenter::defaultCenter();
    std::weak_ptr<RBAccount> weak = self();
    auto main = pf::DispatchQueue::main();
    observers_.push_back(center.addObserver(RBAccountNotification::DownloadProgressDidChange, nullptr, nullptr,
                                            [weak](const pf::Notification& note) {
                                                if (auto self = weak.lock()) self->downloadProgressDidChange(note);
                                            }));
    observers_.push_back(center.addObserver(RBAccountNotification::BatchUpdateDidPerform, nullptr, nullptr,
                                            [weak](const pf::Notification&) {
                                                if (auto self = weak.lock()) self->batchUpdateDidPerform();
                                            }));
    observers_.push_back(center.addObserver(RBAccountNotification::ChildrenDidChange, nullptr, nullptr,
                                            [weak](const pf::Notification& note) {
                                                auto self = weak.lock();
                                                if (!self) return;
                                                // Any account's change marks this tree as well.
                                                if (std::dynamic_pointer_cast<RBAccount>(note.object)) {
                                                    self->structureDidChange();
                                                    self->updateUnreadCount();
                                                }
                                            }));
}

std::string RBAccount::defaultName() const { return defaultName_.empty() ? "On This Computer" : defaultName_; }

std::string RBAccount::nameForDisplay() const {
    if (auto n = name(); n && !n->empty()) return *n;
    if (auto u = username(); u && !u->empty()) return *u;
    return defaultName();
}

void RBAccount::setChangedSelectorStr(const std::string& value) {
    willChangeValueForKey("changedSelectorStr");
    changedSelectorStr_ = value;
    didChangeValueForKey("changedSelectorStr");
}

void RBAccount::setAccountMetadata(std::shared_ptr<RBAccountMetaData> metadata) {
    accountMetadata_ = std::move(metadata);
    std::weak_ptr<RBAccount> weak;
    if (!weak_from_this().expired()) weak = self();
    accountMetadata_->didChangeKey = [weak](const std::string& key) {
        auto self = weak.lock();
        if (!self) return;
        self->accountMetadataFile().markAsDirty();
        self->setChangedSelectorStr(key);
    };
    if (delegate_ && delegate_->accountMetadata() != accountMetadata_) delegate_->setAccountMetadata(accountMetadata_);
}

std::shared_ptr<RBDownloadProgress> RBAccount::refreshProgress() const {
    return delegate_ ? delegate_->refreshProgress() : nullptr;
}

std::optional<RBCredentials> RBAccount::credentials() const {
    return delegate_ ? delegate_->credentials() : std::nullopt;
}

RBAccountMetaDataFile& RBAccount::accountMetadataFile() {
    if (!accountMetadataFile_)
        accountMetadataFile_ = std::make_shared<RBAccountMetaDataFile>(
            (std::filesystem::path(dataFolder_) / "Settings.plist").string(), self());
    return *accountMetadataFile_;
}

RBWebFeedMetadataFile& RBAccount::webFeedMetadataFile() {
    if (!webFeedMetadataFile_)
        webFeedMetadataFile_ = std::make_shared<RBWebFeedMetadataFile>(
            (std::filesystem::path(dataFolder_) / "FeedMetadata.plist").string(), self());
    return *webFeedMetadataFile_;
}

RBOPMLFile& RBAccount::opmlFile() {
    if (!opmlFile_)
        opmlFile_ = std::make_shared<RBOPMLFile>((std::filesystem::path(dataFolder_) / "Subscriptions.opml").string(),
                                                 self());
    return *opmlFile_;
}

// ---- credentials ------------------------------------------------------------

bool RBAccount::storeCredentials(const RBCredentials& credentials) {
    setUsername(credentials.username);
    auto server = delegate_ ? delegate_->server() : std::nullopt;
    if (!server) return false;
    if (RBCredentialsManager::storeCredentials(credentials, *server) != kSecSuccess) return false;
    delegate_->setCredentials(credentials);
    return true;
}

std::optional<RBCredentials> RBAccount::retrieveCredentials(std::int64_t type) {
    auto user = username();
    auto server = delegate_ ? delegate_->server() : std::nullopt;
    if (!user || user->empty() || !server) return std::nullopt;
    return RBCredentialsManager::retrieveCredentials(type, *server, *user, [](std::int64_t status) {
        if (status != kSecItemNotFound) pf::log::write("retrieveCredentials error:" + std::to_string(status));
    });
}

bool RBAccount::removeCredentials(std::int64_t type) {
    auto user = username();
    auto server = delegate_ ? delegate_->server() : std::nullopt;
    if (!user || user->empty() || !server) return false;
    return RBCredentialsManager::removeCredentials(type, *server, *user) == kSecSuccess;
}

// ---- delegate hand-offs -----------------------------------------------------

void RBAccount::validateCredentials(const RBCredentials& credentials, std::int64_t type,
                                    std::function<void(std::optional<RBCredentials>, std::optional<pf::Error>)> completion) {
    if (type != kAccountTypeFeedbin) return completion(credentials, std::nullopt);
    RBFeedbinAccountDelegate::validateCredentials(
        RBTransport::webserviceTransport(), credentials,
        [completion](std::optional<RBCredentials> valid, const TransportError& error) {
            completion(std::move(valid), error.isNoError() ? std::nullopt : error.allError());
        });
}

void RBAccount::receiveRemoteNotification(const pf::Dictionary& userInfo, std::function<void()> completion) {
    if (!delegate_) {
        if (completion) completion();
        return;
    }
    delegate_->receiveRemoteNotification(self(), userInfo, std::move(completion));
}

void RBAccount::refreshAll(std::function<void(bool, const TransportError&)> completion) {
    if (!delegate_) {
        if (completion) pf::DispatchQueue::main()->async([completion] { completion(false, RBAccountDelegate::notSupported()); });
        return;
    }
    delegate_->refreshAll(self(), [completion](const TransportError& error) {
        if (completion) completion(error.isNoError(), error);
    });
}

void RBAccount::syncArticleStatus(std::function<void(bool, std::optional<pf::Error>)> completion) {
    if (!delegate_) {
        if (completion) completion(false, RBAccountDelegate::notSupported().allError());
        return;
    }
    std::weak_ptr<RBAccount> weak = self();
    delegate_->sendArticleStatus(self(), [weak, completion](const TransportError& sent) {
        auto self = weak.lock();
        if (!sent.isNoError() || !self) {
            if (completion) completion(false, sent.allError());
            return;
        }
        self->delegate_->refreshArticleStatusFor(self, [completion](const TransportError& refreshed) {
            if (completion) completion(refreshed.isNoError(), refreshed.allError());
        });
    });
}

void RBAccount::importOPML(const std::string& file, CompletionWithError completion) {
    if (!delegate_) {
        if (completion) completion(RBAccountDelegate::notSupported().allError());
        return;
    }
    if (delegate_->isOPMLImportInProgress()) {
        if (completion) completion(RBAccountError::opmlImportInProgress()->allError());
        return;
    }
    std::weak_ptr<RBAccount> weak = self();
    delegate_->importOPML(self(), file, [weak, completion](const TransportError& imported) {
        auto self = weak.lock();
        auto wrapped = [&](const TransportError& e) -> std::optional<pf::Error> {
            auto error = RBAccountError::wrappedTransportError(e, self ? self->accountID_ : "");
            return error ? error->allError() : std::nullopt;
        };
        if (!imported.isNoError() || !self) {
            if (completion) completion(wrapped(imported));
            return;
        }
        self->accountMetadata_->setLastArticleFetchStartTime(std::nullopt);
        self->delegate_->refreshAll(self, [completion](const TransportError& refreshed) {
            auto error = RBAccountError::wrappedTransportError(refreshed, "");
            if (completion) completion(refreshed.isNoError() || !error ? std::nullopt : error->allError());
        });
    });
}

void RBAccount::suspendNetwork() {
    if (delegate_) delegate_->suspendNetwork();
}

void RBAccount::suspendDatabase() {
    if (database_) database_->cancelAndSuspend();
    if (delegate_) delegate_->suspendDatabase();
    save();
}

void RBAccount::resumeDatabaseAndDelegate() {
    if (database_) database_->resume();
    if (delegate_) delegate_->resume();
}

void RBAccount::resume() { fetchAllUnreadCounts(); }

void RBAccount::save() {
    accountMetadataFile().save();
    webFeedMetadataFile().save();
    opmlFile().save();
}

void RBAccount::prepareForDeletion() {
    if (delegate_) delegate_->accountWillBeDeleted(self());
    accountMetadataFile_.reset();
    webFeedMetadataFile_.reset();
    opmlFile_.reset();
    if (database_) database_->cancelAndSuspend();
    database_.reset();
}

// ---- refresh state ----------------------------------------------------------

void RBAccount::downloadProgressDidChange(const pf::Notification& note) {
    auto progress = std::dynamic_pointer_cast<RBDownloadProgress>(note.object);
    if (!progress) {
        pf::log::write("downloadProgressDidChange notification not RBDownloadProgress class object;");
        return;
    }
    if (progress != refreshProgress()) return;  // another account's
    if (progress->isWorking() != refreshInProgress_) setRefreshInProgress(progress->isWorking());
    pf::NotificationCenter::defaultCenter().post(RBAccountNotification::AccountRefreshProgressDidChange, self());
}

void RBAccount::setRefreshInProgress(bool value) {
    if (value == refreshInProgress_) return;
    refreshInProgress_ = value;
    if (value) {
        pf::log::write("[RBAccount]accountRefreshDidBegin[" + accountID_ + "]");
        pf::NotificationCenter::defaultCenter().post(RBAccountNotification::AccountRefreshDidBegin, self());
        setChangedSelectorStr("accountRefreshDidBegin");
    } else {
        pf::log::write("[RBAccount]accountRefreshDidEnd[" + accountID_ + "]");
        pf::NotificationCenter::defaultCenter().post(RBAccountNotification::AccountRefreshDidFinish, self());
        opmlFile().markAsDirty();
        setChangedSelectorStr("accountRefreshDidEnd");
    }
}

}  // namespace lunvex::accounts
