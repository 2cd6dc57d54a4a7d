#pragma once
// RBFeedbinAccountDelegate: the sync delegate of a Feedbin account. It talks
// to the service only through its API caller, keeps unsent read and starred
// changes in the account's "Sync.sqlite3" and edits the account's tree only
// through the account's local operations: a tag is a folder of the same
// name, a subscription a web feed, a tagging a feed's place in a folder.
// Used on the main thread; every answer it waits for arrives there.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/accounts/account/RBAccountDelegate.h"
#include "app/accounts/feedbin/RBFeedbinAPICaller.h"
#include "app/accounts/store/SDBSyncDatabase.h"

namespace lunvex::accounts {

inline constexpr const char* kFeedbinAccountDelegateErrorDomain = "RBFeedbinAccountDelegateErrorDomain";

// The service the Feedbin accounts talk to (a setting; the API's address by
// default). The keychain service of the credentials is its host.
class RBFeedbinSettings {
public:
    static std::string baseURL();
    static void setBaseURL(std::string url);
    static std::string serverURL() { return "https://feedbin.com/"; }
};

class RBFeedbinAccountDelegate : public RBAccountDelegate,
                                 public std::enable_shared_from_this<RBFeedbinAccountDelegate> {
public:
    RBFeedbinAccountDelegate(const std::string& dataFolder, std::shared_ptr<RBTransport> transport);

    static TransportError invalidParameter();
    static TransportError unknown();
    // A second page size and import poll are not settings; tests shorten the poll.
    static double importPollInterval;
    static int importPollLimit;

    std::optional<std::string> server() const override;
    std::optional<std::string> serverURL() const override { return RBFeedbinSettings::serverURL(); }
    bool isOPMLImportInProgress() const override { return isOPMLImportInProgress_; }
    void setCredentials(std::optional<RBCredentials> credentials) override;
    void setAccountMetadata(std::shared_ptr<RBAccountMetaData> metadata) override;
    const std::shared_ptr<RBFeedbinAPICaller>& caller() const { return caller_; }
    const std::shared_ptr<SDBSyncDatabase>& syncDatabase() const { return syncDatabase_; }

    static void validateCredentials(std::shared_ptr<RBTransport> transport, const RBCredentials& credentials,
                                    std::function<void(std::optional<RBCredentials>, const TransportError&)> completion);

    void refreshAll(const RBAccountPtr& account, ErrorCompletion completion) override;
    void sendArticleStatus(const RBAccountPtr& account, ErrorCompletion completion) override;
    void refreshArticleStatusFor(const RBAccountPtr& account, ErrorCompletion completion) override;
    void importOPML(const RBAccountPtr& account, const std::string& opmlFile, ErrorCompletion completion) override;
    void createFolder(const RBAccountPtr& account, const std::string& name, FolderCompletion completion) override;
    void renameFolder(const RBAccountPtr& account, const RBFolderPtr& folder, const std::string& name,
                      ErrorCompletion completion) override;
    void removeFolder(const RBAccountPtr& account, const RBFolderPtr& folder, ErrorCompletion completion) override;
    void createWebFeed(const RBAccountPtr& account, const std::string& url, const std::optional<std::string>& name,
                       const RBContainer& container, FeedCompletion completion) override;
    void renameWebFeed(const RBAccountPtr& account, const RBWebFeedPtr& feed, const std::string& name,
                       ErrorCompletion completion) override;
    void addWebFeed(const RBAccountPtr& account, const RBWebFeedPtr& feed, const RBContainer& container,
                    ErrorCompletion completion) override;
    void removeWebFeed(const RBAccountPtr& account, const RBWebFeedPtr& feed, const RBContainer& container,
                       ErrorCompletion completion) override;
    void moveWebFeed(const RBAccountPtr& account, const RBWebFeedPtr& feed, const RBContainer& from,
                     const RBContainer& to, ErrorCompletion completion) override;
    void restoreWebFeed(const RBAccountPtr& account, const RBWebFeedPtr& feed, const RBContainer& container,
                        ErrorCompletion completion) override;
    void restoreFolder(const RBAccountPtr& account, const RBFolderPtr& folder, ErrorCompletion completion) override;
    std::optional<RBArticles> markArticles(const RBAccountPtr& account, const RBArticles& articles,
                                           const RBArticleStatusKey& key, bool flag, ErrorCompletion completion) override;

    void accountDidInitialize(const RBAccountPtr& account) override;
    void accountWillBeDeleted(const RBAccountPtr& account) override;
    void suspendNetwork() override;
    void suspendDatabase() override;
    void resume() override;
    void cleanCache() override;

    // Steps of a refresh (public for the tests of each step).
    void syncFolders(const RBAccountPtr& account, const std::optional<std::vector<RBFeedbinTag>>& tags);
    void syncFeeds(const RBAccountPtr& account, const std::optional<std::vector<RBFeedbinSubscription>>& subscriptions);
    void syncFeedFolderRelationship(const RBAccountPtr& account, const std::optional<std::vector<RBFeedbinTagging>>& taggings);
    void refreshArticles(const RBAccountPtr& account, const std::optional<std::string>& pageURL,
                         std::optional<pf::Date> updateFetchDate, ErrorCompletion completion);
    void refreshMissingArticles(const RBAccountPtr& account, ErrorCompletion completion);
    void processEntries(const RBAccountPtr& account, const std::vector<RBFeedbinEntry>& entries,
                        std::function<void(std::optional<DatabaseError>)> completion);
    static RBParsedItems mapEntriesToParsedItems(const std::vector<RBFeedbinEntry>& entries);

    static void saveFolderRelationship(const RBWebFeedPtr& feed, const std::string& folderName, const std::string& id);
    static void clearFolderRelationship(const RBWebFeedPtr& feed, const std::string& folderName);
    static void renameFolderRelationship(const RBAccountPtr& account, const std::string& from, const std::string& to);

private:
    void refreshAccount(const RBAccountPtr& account, std::function<void(bool, const TransportError&)> completion);
    void forceExpireFolderFeedRelationship(const RBAccountPtr& account, const std::optional<std::vector<RBFeedbinTag>>& tags);
    void refreshArticlesAndStatuses(const RBAccountPtr& account, ErrorCompletion completion);
    void refreshArticles(const RBAccountPtr& account, ErrorCompletion completion);
    void sendArticleStatuses(const std::vector<SDBSyncStatus>& statuses,
                             std::function<void(const std::vector<std::int64_t>&, RBFeedbinAPICaller::ErrorCompletion)> apiCall,
                             ErrorCompletion completion);
    void syncArticleState(const RBAccountPtr& account, const std::optional<std::vector<std::int64_t>>& ids, bool starred);
    void finishRefresh(const TransportError& error, const std::string& accountID);
    void createFeed(const RBAccountPtr& account, const RBFeedbinSubscription& subscription,
                    const std::optional<std::string>& name, const RBContainer& container, FeedCompletion completion);
    void decideBestFeedChoice(const RBAccountPtr& account, const std::optional<std::string>& name,
                              const RBContainer& container, const std::vector<RBFeedbinSubscriptionChoice>& choices,
                              FeedCompletion completion);
    void initialFeedDownload(const RBAccountPtr& account, const RBWebFeedPtr& feed, FeedCompletion completion);
    void deleteTagging(const RBAccountPtr& account, const RBWebFeedPtr& feed, const RBContainer& container,
                       ErrorCompletion completion);
    void deleteSubscription(const RBAccountPtr& account, const RBWebFeedPtr& feed, const RBContainer& container,
                            ErrorCompletion completion);
    void checkImportResult(std::int64_t importID, std::function<void(bool, const TransportError&)> completion);
    std::weak_ptr<RBFeedbinAccountDelegate> weakSelf() { return weak_from_this(); }

    std::shared_ptr<RBFeedbinAPICaller> caller_;
    std::shared_ptr<SDBSyncDatabase> syncDatabase_;
    bool isOPMLImportInProgress_ = false;
    // The completions waiting for the running refresh (the first is its own).
    std::vector<ErrorCompletion> refreshWaiters_;
};

}  // namespace lunvex::accounts
