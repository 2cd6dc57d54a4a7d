#pragma once
// RBAccountDelegate: the interface through which an account reaches its sync
// service, with a base that holds the credentials, the account's metadata,
// the behaviours and the refresh progress. The base answers every service
// operation with a not-supported error, so no caller is left waiting.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/accounts/account/RBAccountMetaData.h"
#include "app/accounts/account/RBRefreshProgress.h"
#include "app/accounts/credentials/RBCredentials.h"
#include "app/accounts/store/model/RBArticle.h"
#include "app/accounts/store/model/RBWebFeed.h"
#include "app/accounts/transport/TransportError.h"

namespace lunvex::accounts {

class RBAccount;
using RBAccountPtr = std::shared_ptr<RBAccount>;

inline constexpr const char* kAccountDelegateErrorDomain = "RBAccountDelegateErrorDomain";

struct RBAccountBehavior {
    bool disallowFeedCopyInRootFolder = false;
    bool disallowFeedInRootFolder = false;
    bool disallowFolderManagement = false;
    bool disallowOPMLImports = false;
    std::int64_t disallowMarkAsUnreadAfterPeriod = 0;
};

// A container is the account itself (no folder) or one of its folders.
using RBContainer = RBFolderPtr;

class RBAccountDelegate {
public:
    using ErrorCompletion = std::function<void(const TransportError&)>;
    using FolderCompletion = std::function<void(RBFolderPtr, const TransportError&)>;
    using FeedCompletion = std::function<void(RBWebFeedPtr, const TransportError&)>;

    RBAccountDelegate() : refreshProgress_(std::make_shared<RBDownloadProgress>(0)) {}
    virtual ~RBAccountDelegate() = default;

    // The not-supported answer of the base's operations.
    static TransportError notSupported();

    RBAccountBehavior& behaviors() { return behaviors_; }
    virtual bool isOPMLImportInProgress() const { return false; }
    virtual std::optional<std::string> server() const { return std::nullopt; }
    virtual std::optional<std::string> serverURL() const { return std::nullopt; }
    const std::shared_ptr<RBDownloadProgress>& refreshProgress() const { return refreshProgress_; }

    const std::optional<RBCredentials>& credentials() const { return credentials_; }
    virtual void setCredentials(std::optional<RBCredentials> credentials) { credentials_ = std::move(credentials); }
    const std::shared_ptr<RBAccountMetaData>& accountMetadata() const { return accountMetadata_; }
    virtual void setAccountMetadata(std::shared_ptr<RBAccountMetaData> metadata) { accountMetadata_ = std::move(metadata); }

    virtual void receiveRemoteNotification(const RBAccountPtr&, const pf::Dictionary&, std::function<void()> completion) {
        if (completion) completion();
    }
    virtual void refreshAll(const RBAccountPtr&, ErrorCompletion completion);
    virtual void sendArticleStatus(const RBAccountPtr&, ErrorCompletion completion);
    virtual void refreshArticleStatusFor(const RBAccountPtr&, ErrorCompletion completion);
    virtual void importOPML(const RBAccountPtr&, const std::string& opmlFile, ErrorCompletion completion);
    virtual void createFolder(const RBAccountPtr&, const std::string& name, FolderCompletion completion);
    virtual void renameFolder(const RBAccountPtr&, const RBFolderPtr&, const std::string& name, ErrorCompletion completion);
    virtual void removeFolder(const RBAccountPtr&, const RBFolderPtr&, ErrorCompletion completion);
    virtual void createWebFeed(const RBAccountPtr&, const std::string& url, const std::optional<std::string>& name,
                               const RBContainer& container, FeedCompletion completion);
    virtual void renameWebFeed(const RBAccountPtr&, const RBWebFeedPtr&, const std::string& name, ErrorCompletion completion);
    virtual void addWebFeed(const RBAccountPtr&, const RBWebFeedPtr&, const RBContainer& container, ErrorCompletion completion);
    virtual void removeWebFeed(const RBAccountPtr&, const RBWebFeedPtr&, const RBContainer& container,
                               ErrorCompletion completion);
    virtual void moveWebFeed(const RBAccountPtr&, const RBWebFeedPtr&, const RBContainer& from, const RBContainer& to,
                             ErrorCompletion completion);
    virtual void restoreWebFeed(const RBAccountPtr&, const RBWebFeedPtr&, const RBContainer& container,
                                ErrorCompletion completion);
    virtual void restoreFolder(const RBAccountPtr&, const RBFolderPtr&, ErrorCompletion completion);
    // Answers the articles whose status changed (nothing for the base).
    virtual std::optional<RBArticles> markArticles(const RBAccountPtr&, const RBArticles&, const RBArticleStatusKey&, bool,
                                                   ErrorCompletion completion);

    virtual void accountDidInitialize(const RBAccountPtr&) {}
    virtual void accountWillBeDeleted(const RBAccountPtr&) {}
    virtual void suspendNetwork() {}
    virtual void suspendDatabase() {}
    virtual void resume() {}
    virtual void cleanCache() {}

private:
    RBAccountBehavior behaviors_;
    std::shared_ptr<RBDownloadProgress> refreshProgress_;
    std::optional<RBCredentials> credentials_;
    std::shared_ptr<RBAccountMetaData> accountMetadata_;
};

}  // namespace lunvex::accounts
