#pragma once
// RBAccount: one sync account: its type, ID and folder with its files, its
// metadata and credentials, its sync delegate, its article database, the
// tree of folders and web feeds the service reports, and the unread counts.
// Used on the main thread only; the database and the delegate answer there.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/accounts/account/RBAccountDelegate.h"
#include "app/accounts/account/RBAccountFolders.h"
#include "app/accounts/account/RBAccountMetaData.h"
#include "app/accounts/account/RBIdentifier.h"
#include "app/accounts/store/ADArticlesDatabase.h"
#include "app/accounts/store/model/RBWebFeed.h"
#include "app/accounts/store/model/RBFetchType.h"
#include "app/feeds/opml/RBOPMLItem.h"
#include "foundation/notification/NotificationCenter.h"
#include "foundation/object/Object.h"

namespace lunvex::accounts {

class RBTransport;
class RBAccountMetaDataFile;
class RBWebFeedMetadataFile;
class RBOPMLFile;

inline constexpr std::int64_t kAccountTypeFeedly = 16;
inline constexpr std::int64_t kAccountTypeFeedWrangler = 18;
inline constexpr std::int64_t kAccountTypeNewsBlur = 19;
inline constexpr std::int64_t kAccountTypeFreshRSS = 20;

// The type's name, or nothing for a type no account has.
std::optional<std::string> RBAccountTypeDesc(std::int64_t type);
std::optional<std::string> RBAccountTypeIcon(std::int64_t type);
std::vector<std::int64_t> RBAccountTypeSuppertList();

class RBAccount : public pf::Object, public RBWebFeedMetadataDelegate {
public:
    using CompletionWithError = std::function<void(std::optional<pf::Error>)>;

    // Nothing for a type outside 16 to 20. The account loads its files at once
    // and starts its deferred start-up work on the main queue.
    static std::shared_ptr<RBAccount> initWithFolder(const std::string& folder, std::int64_t type,
                                                     const std::string& accountID,
                                                     std::shared_ptr<RBTransport> transport = nullptr);
    ~RBAccount() override;
    std::string className() const override { return "RBAccount"; }

    // ---- identity, files and life cycle -------------------------------------
    const std::string& dataFolder() const { return dataFolder_; }
    const std::string& accountID() const { return accountID_; }
    std::int64_t type() const { return type_; }
    std::string defaultName() const;
    std::optional<std::string> name() const { return accountMetadata_->name(); }
    void setName(std::optional<std::string> name) { accountMetadata_->setName(std::move(name)); }
    std::optional<std::string> username() const { return accountMetadata_->username(); }
    void setUsername(std::optional<std::string> username) { accountMetadata_->setUsername(std::move(username)); }
    std::string nameForDisplay() const;
    bool isActive() const { return accountMetadata_->isActive(); }
    void setActive(bool active) { accountMetadata_->setActive(active); }
    std::optional<std::string> externalID() const { return accountMetadata_->externalID(); }
    void setExternalID(std::optional<std::string> id) { accountMetadata_->setExternalID(std::move(id)); }
    bool isDeleted() const { return isDeleted_; }
    void setIsDeleted(bool deleted) { isDeleted_ = deleted; }
    bool refreshInProgress() const { return refreshInProgress_; }
    const std::string& changedSelectorStr() const { return changedSelectorStr_; }
    // Announced on every call, also for the same text.
    void setChangedSelectorStr(const std::string& value);

    // Made on first use from the account ID.
    const std::shared_ptr<RBContainerIdentifier>& containerID() {
        if (!containerID_) containerID_ = RBContainerIdentifier::initWithAccountID(accountID_);
        return containerID_;
    }
    const std::shared_ptr<RBAccountDelegate>& delegate() const { return delegate_; }
    const std::shared_ptr<ADArticlesDatabase>& database() const { return database_; }
    const std::shared_ptr<RBAccountMetaData>& accountMetadata() const { return accountMetadata_; }
    void setAccountMetadata(std::shared_ptr<RBAccountMetaData> metadata);
    void resetAccountMetadata(std::shared_ptr<RBAccountMetaData> metadata) { setAccountMetadata(std::move(metadata)); }
    std::shared_ptr<RBDownloadProgress> refreshProgress() const;
    std::optional<RBCredentials> credentials() const;

    RBAccountMetaDataFile& accountMetadataFile();
    RBWebFeedMetadataFile& webFeedMetadataFile();
    RBOPMLFile& opmlFile();

    // Credentials, under the delegate's server and the user name.
    bool storeCredentials(const RBCredentials& credentials);
    std::optional<RBCredentials> retrieveCredentials(std::int64_t type);
    bool removeCredentials(std::int64_t type);

    // Type 17 asks the service; every other type answers at once.
    static void validateCredentials(const RBCredentials& credentials, std::int64_t type,
                                    std::function<void(std::optional<RBCredentials>, std::optional<pf::Error>)> completion);
    void receiveRemoteNotification(const pf::Dictionary& userInfo, std::function<void()> completion);
    // success is true for no error or one that counts as success.
    void refreshAll(std::function<void(bool success, const TransportError& error)> completion);
    void syncArticleStatus(std::function<void(bool success, std::optional<pf::Error> error)> completion);
    void importOPML(const std::string& opmlFile, CompletionWithError completion);
    void suspendNetwork();
    void suspendDatabase();
    void resumeDatabaseAndDelegate();
    void resume();
    void save();
    void prepareForDeletion();

    // ---- feeds and folders --------------------------------------------------
    const std::vector<RBWebFeedPtr>& topLevelWebFeeds() const { return topLevelWebFeeds_; }
    const std::vector<RBFolderPtr>& folders() const { return folders_; }
    bool hasAtLeastOneWebFeed() const { return !topLevelWebFeeds_.empty(); }
    const std::vector<RBWebFeedPtr>& flattenedWebFeeds();
    std::set<std::string> flattenedWebFeedIDs();
    std::vector<RBFolderPtr> sortedFolders() const;

    void addWebFeed(const RBWebFeedPtr& feed);
    void removeWebFeed(const RBWebFeedPtr& feed);
    void removeWebFeeds(const std::vector<RBWebFeedPtr>& feeds);
    void addFeedIfNotInAnyFolder(const RBWebFeedPtr& feed);
    void addFolder(const RBFolderPtr& folder);
    void removeFolder(const RBFolderPtr& folder);
    RBFolderPtr ensureFolder(const std::string& name);
    // Folder edits made directly on a folder's feed list go through these.
    void addWebFeed(const RBWebFeedPtr& feed, const RBFolderPtr& folder);
    void removeWebFeed(const RBWebFeedPtr& feed, const RBFolderPtr& folder);
    void structureDidChange();

    RBWebFeedPtr existingWebFeedID(const std::string& webFeedID);
    RBWebFeedPtr existingWebFeedExternalID(const std::string& externalID);
    RBWebFeedPtr existingWebFeedURL(const std::string& url);
    RBFolderPtr existingFolderWithName(const std::string& name) const;
    std::vector<RBContainer> existingContainersWithWebFeed(const RBWebFeedPtr& feed) const;
    bool isInAnyFolder(const RBWebFeedPtr& feed) const;

    RBWebFeedMetadataPtr webFeedMetadataFromFeedURL(const std::string& url, const std::string& webFeedID);
    RBWebFeedPtr createWebFeed(const std::optional<std::string>& name, const std::string& url,
                               const std::string& webFeedID, const std::optional<std::string>& homePageURL);
    void clearWebFeedMetadata(const RBWebFeedPtr& feed);
    void resetWebFeedMetadata(std::map<std::string, RBWebFeedMetadataPtr> metadata);
    const std::map<std::string, RBWebFeedMetadataPtr>& webFeedMetadata() const { return webFeedMetadata_; }
    void webFeedMetadata(RBWebFeedMetadata& metadata, const std::string& changedKey) override;

    void loadOPMLItems(const std::vector<RBOPMLItemPtr>& items);
    void addOPMLItems(const std::vector<RBOPMLItemPtr>& items);
    // The body of "Subscriptions.opml".
    std::string opmlDocument();

    // Edits handed to the sync delegate (completion on the main queue).
    void addWebFeed(const RBWebFeedPtr& feed, const RBContainer& container, CompletionWithError completion);
    void createWebFeed(const std::string& url, const std::optional<std::string>& name, const RBContainer& container,
                       std::function<void(RBWebFeedPtr, std::optional<pf::Error>)> completion);
    void removeWebFeed(const RBWebFeedPtr& feed, const RBContainer& from, CompletionWithError completion);
    void moveWebFeed(const RBWebFeedPtr& feed, const RBContainer& from, const RBContainer& to,
                     CompletionWithError completion);
    void renameWebFeed(const RBWebFeedPtr& feed, const std::string& name, CompletionWithError completion);
    void addFolder(const std::string& name, std::function<void(RBFolderPtr, std::optional<pf::Error>)> completion);
    void removeFolder(const RBFolderPtr& folder, CompletionWithError completion);
    void renameFolder(const RBFolderPtr& folder, const std::string& name, CompletionWithError completion);

    // ---- articles, statuses and unread counts -------------------------------
    RBArticles fetchArticles(const RBFetchType& fetchType);
    RBArticles fetchUnreadArticles();
    RBArticles fetchStarredArticles();
    RBArticles fetchArticlesWebFeed(const RBWebFeedPtr& feed);
    RBArticles fetchArticlesFromArticleIDs(const ArticleIDs& ids);
    // The asynchronous forms answer on the main queue; fetches of a feed, a
    // folder or the unread articles correct the feeds' unread counts.
    void fetchArticlesAsync(const RBFetchType& fetchType, ArticlesCompletion completion);
    void fetchUnreadArticleIDs(ArticleIDsCompletion completion);
    void fetchStarredArticleIDs(ArticleIDsCompletion completion);
    void fetchArticleIDsForStatusesWithoutArticlesNewerThanCutoffDate(ArticleIDsCompletion completion);

    void updateWebFeedIDsAndItems(const std::map<std::string, RBParsedItems>& items, bool defaultRead,
                                  std::function<void(std::optional<DatabaseError>)> completion);
    std::optional<RBArticles> updateArticles(const RBArticles& articles, const RBArticleStatusKey& key, bool flag);
    std::optional<RBArticles> markArticles(const RBArticles& articles, const RBArticleStatusKey& key, bool flag);
    void markAndFetchNew(const ArticleIDs& ids, const RBArticleStatusKey& key, bool flag,
                         std::function<void(ArticleIDs, std::optional<DatabaseError>)> completion);
    void markAsRead(const ArticleIDs& ids, std::function<void(ArticleIDs, std::optional<DatabaseError>)> completion);
    void markAsUnread(const ArticleIDs& ids, std::function<void(ArticleIDs, std::optional<DatabaseError>)> completion);
    void markAsStarred(const ArticleIDs& ids, std::function<void(ArticleIDs, std::optional<DatabaseError>)> completion);
    void markAsUnstarred(const ArticleIDs& ids, std::function<void(ArticleIDs, std::optional<DatabaseError>)> completion);

    std::int64_t unreadCountForWebFeed(const RBWebFeed& feed) const;
    void setUnreadCount(std::int64_t count, const RBWebFeed& feed);
    std::int64_t unreadCount() const { return unreadCount_; }
    void setUnreadCount(std::int64_t count);
    void updateUnreadCount();
    void updateUnreadCountsFor(const std::vector<RBWebFeedPtr>& feeds, std::function<void()> completion = nullptr);
    void fetchAllUnreadCounts(std::function<void()> completion = nullptr);
    bool fetchingAllUnreadCounts() const { return fetchingAllUnreadCounts_; }
    bool isUnreadCountsInitialized() const { return isUnreadCountsInitialized_; }
    void emptyCaches();

private:
    RBAccount() = default;
    void subscribe();
    void setRefreshInProgress(bool value);
    void downloadProgressDidChange(const pf::Notification& note);
    void batchUpdateDidPerform();
    void rebuildWebFeedDictionaries();
    void processUnreadCounts(const UnreadCounts& counts, const std::vector<RBWebFeedPtr>& feeds);
    void validateUnreadCounts(const std::vector<RBWebFeedPtr>& feeds, const RBArticles& articles);
    void noteStatusesForArticlesDidChange(const RBArticles& articles);
    void noteStatusesForArticleIDsDidChange(const ArticleIDs& ids);
    void sendNotificationAbout(const ADArticleChanges& changes);
    void postChildrenDidChange();
    std::shared_ptr<RBAccount> self() { return std::static_pointer_cast<RBAccount>(shared_from_this()); }

    std::string dataFolder_, accountID_, defaultName_;
    std::int64_t type_ = 0;
    std::shared_ptr<RBAccountDelegate> delegate_;
    std::shared_ptr<ADArticlesDatabase> database_;
    std::shared_ptr<RBAccountMetaData> accountMetadata_;
    std::shared_ptr<RBAccountMetaDataFile> accountMetadataFile_;
    std::shared_ptr<RBWebFeedMetadataFile> webFeedMetadataFile_;
    std::shared_ptr<RBOPMLFile> opmlFile_;
    std::shared_ptr<RBContainerIdentifier> containerID_;
    bool isDeleted_ = false, refreshInProgress_ = false;
    std::string changedSelectorStr_;
    std::vector<pf::NotificationCenter::Token> observers_;

    std::map<std::string, RBWebFeedMetadataPtr> webFeedMetadata_;
    std::vector<RBWebFeedPtr> topLevelWebFeeds_;
    std::vector<RBFolderPtr> folders_;
    std::vector<RBWebFeedPtr> flattenedWebFeeds_;
    bool flattenedWebFeedsNeedUpdate_ = true, webFeedDictionariesNeedUpdate_ = true;
    std::map<std::string, RBWebFeedPtr> idToWebFeed_, externalIDToWebFeed_;

    std::map<std::string, std::int64_t> unreadCounts_;
    std::int64_t unreadCount_ = 0;
    bool fetchingAllUnreadCounts_ = false, isUnreadCountsInitialized_ = false;
};

}  // namespace lunvex::accounts
