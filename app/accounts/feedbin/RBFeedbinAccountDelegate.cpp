#include "app/accounts/feedbin/RBFeedbinAccountDelegate.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "app/accounts/account/RBAccount.h"
#include "app/accounts/account/RBAccountError.h"
#include "app/accounts/account/RBCoalescingQueue.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"

namespace lunvex::accounts {

namespace rb_feedbin_delegate_detail {
std::mutex settingsMutex;
std::string& baseURLSetting() {
    static std::string url = kFeedbinDefaultBaseURL;
    return url;
}

template <class F>
void laterForFeedbin(F f) {
    pf::DispatchQueue::main()->async(std::move(f));
}

std::string folderName(const RBFolderPtr& folder) { return folder && folder->name ? *folder->name : ""; }
}  // namespace rb_feedbin_delegate_detail
using namespace rb_feedbin_delegate_detail;

std::string RBFeedbinSettings::baseURL() {
    std::lock_guard lock(settingsMutex);
    return baseURLSetting();
}
void RBFeedbinSettings::setBaseURL(std::string url) {
    std::lock_guard lock(settingsMutex);
    baseURLSetting() = std::move(url);
}

double RBFeedbinAccountDelegate::importPollInterval = 15.0;
int RBFeedbinAccountDelegate::importPollLimit = 40;

RBFeedbinAccountDelegate::RBFeedbinAccountDelegate(const std::string& dataFolder, std::shared_ptr<RBTransport> transport) {
    behaviors().disallowFeedCopyInRootFolder = true;
    syncDatabase_ = SDBSyncDatabase::initWithDatabaseFilePath((std::filesystem::path(dataFolder) / "Sync.sqlite3").string());
    caller_ = std::make_shared<RBFeedbinAPICaller>(transport ? std::move(transport) : RBTransport::Transport());
    if (auto url = pf::URL::parse(RBFeedbinSettings::baseURL())) caller_->feedbinBaseURL = *url;
}

TransportError RBFeedbinAccountDelegate::invalidParameter() {
    return TransportError::CUSTOMLocal(std::string(kFeedbinAccountDelegateErrorDomain),
                                       std::string("There was an invalid parameter passed."), 1);
}
TransportError RBFeedbinAccountDelegate::unknown() {
    return TransportError::CUSTOMLocal(std::string(kFeedbinAccountDelegateErrorDomain),
                                       std::string("One or more requests to the service failed."), 2);
}

std::optional<std::string> RBFeedbinAccountDelegate::server() const {
    auto url = pf::URL::parse(RBFeedbinSettings::baseURL());
    return url ? url->host() : std::nullopt;
}

void RBFeedbinAccountDelegate::setCredentials(std::optional<RBCredentials> credentials) {
    RBAccountDelegate::setCredentials(credentials);
    if (caller_) caller_->credentials = std::move(credentials);
}

void RBFeedbinAccountDelegate::setAccountMetadata(std::shared_ptr<RBAccountMetaData> metadata) {
    RBAccountDelegate::setAccountMetadata(metadata);
    if (caller_) caller_->accountMetadata = metadata;
}

void RBFeedbinAccountDelegate::validateCredentials(
    std::shared_ptr<RBTransport> transport, const RBCredentials& credentials,
    std::function<void(std::optional<RBCredentials>, const TransportError&)> completion) {
    auto caller = std::make_shared<RBFeedbinAPICaller>(std::move(transport));
    if (auto url = pf::URL::parse(RBFeedbinSettings::baseURL())) caller->feedbinBaseURL = *url;
    caller->credentials = credentials;
    caller->validateCredentials([caller, credentials, completion](std::optional<RBCredentials> valid, const TransportError& e) {
        (void)caller;  // kept alive until it answers
        completion(valid ? valid : std::optional<RBCredentials>(credentials), e);
    });
}

void RBFeedbinAccountDelegate::accountDidInitialize(const RBAccountPtr& account) {
    if (auto credentials = account->retrieveCredentials(0)) setCredentials(credentials);
}

void RBFeedbinAccountDelegate::accountWillBeDeleted(const RBAccountPtr&) {
    if (caller_) caller_->suspend();
    caller_.reset();
    syncDatabase_.reset();
}

void RBFeedbinAccountDelegate::suspendNetwork() {
    if (caller_) caller_->suspend();
}
void RBFeedbinAccountDelegate::suspendDatabase() {
    if (syncDatabase_) syncDatabase_->suspend();
}
void RBFeedbinAccountDelegate::resume() {
    if (caller_) caller_->resume();
    if (syncDatabase_) syncDatabase_->resume();
}
void RBFeedbinAccountDelegate::cleanCache() {
    if (caller_) caller_->cleanAllConditionalGet();
}

// ---- folder relationship map ------------------------------------------------

void RBFeedbinAccountDelegate::saveFolderRelationship(const RBWebFeedPtr& feed, const std::string& name,
                                                      const std::string& id) {
    auto map = feed->metadata->folderRelationship();
    if (map) {
        if (id.empty()) map->erase(name);
        else (*map)[name] = id;
        feed->metadata->setFolderRelationship(map);
    } else if (!id.empty()) {
        feed->metadata->setFolderRelationship(std::map<std::string, std::string>{{name, id}});
    }
}

void RBFeedbinAccountDelegate::clearFolderRelationship(const RBWebFeedPtr& feed, const std::string& name) {
    auto map = feed->metadata->folderRelationship();
    if (!map) return;
    map->erase(name);
    feed->metadata->setFolderRelationship(map);
}

void RBFeedbinAccountDelegate::renameFolderRelationship(const RBAccountPtr& account, const std::string& from,
                                                        const std::string& to) {
    for (const auto& feed : account->flattenedWebFeeds()) {
        auto map = feed->metadata->folderRelationship();
        if (!map) continue;
        auto it = map->find(from);
        std::optional<std::string> value;
        if (it != map->end()) {
            value = it->second;
            map->erase(it);
        }
        if (value) (*map)[to] = *value;
        else map->erase(to);
        feed->metadata->setFolderRelationship(map);
    }
}

// ---- refresh ----------------------------------------------------------------

void RBFeedbinAccountDelegate::refreshAll(const RBAccountPtr& account, ErrorCompletion completion) {
    // A second refresh while one runs waits for the running one's result.
    refreshWaiters_.push_back(std::move(completion));
    if (refreshWaiters_.size() > 1) return;
    if (!caller_) return finishRefresh(TransportError::SUSPENDED(), account->accountID());
    refreshProgress()->addToNumberOfTasksAndRemaining(5);
    std::weak_ptr<RBAccount> weakAccount = account;
    auto weak = weakSelf();
    std::string accountID = account->accountID();
    refreshAccount(account, [weak, weakAccount, accountID](bool ok, const TransportError& error) {
        auto self = weak.lock();
        auto account = weakAccount.lock();
        if (!self) return;
        if (!ok || !account) return self->finishRefresh(error.isNoError() ? TransportError::NODATA() : error, accountID);
        self->refreshArticlesAndStatuses(account, [weak, accountID](const TransportError& error) {
            if (auto self = weak.lock()) self->finishRefresh(error, accountID);
        });
    });
}

void RBFeedbinAccountDelegate::finishRefresh(const TransportError& error, const std::string& accountID) {
    auto waiters = std::move(refreshWaiters_);
    refreshWaiters_.clear();
    TransportError result = error.isNoError() ? TransportError::NOERROR() : RBAccountError::wrappedTransport(error, accountID);
    auto progress = refreshProgress();
    laterForFeedbin([waiters, result, progress] {
        if (!result.isNoError()) {
            progress->clear();
            progress->setNumberRemaining(0);
        }
        for (const auto& waiter : waiters)
            if (waiter) waiter(result);
    });
}

void RBFeedbinAccountDelegate::refreshAccount(const RBAccountPtr& account,
                                              std::function<void(bool, const TransportError&)> completion) {
    auto weak = weakSelf();
    std::weak_ptr<RBAccount> weakAccount = account;
    caller_->retrieveTags([weak, weakAccount, completion](std::optional<std::vector<RBFeedbinTag>> tags,
                                                          const TransportError& error) {
        auto self = weak.lock();
        if (!self || !self->caller_ || !error.isNoError()) return completion(false, error);
        self->refreshProgress()->completeTask();
        self->caller_->retrieveSubscriptions([weak, weakAccount, completion, tags](
                                                 std::optional<std::vector<RBFeedbinSubscription>> subscriptions,
                                                 const TransportError& error) {
            auto self = weak.lock();
            auto account = weakAccount.lock();
            if (!self || !account || !self->caller_ || !error.isNoError()) return completion(false, error);
            self->forceExpireFolderFeedRelationship(account, tags);
            self->refreshProgress()->completeTask();
            self->caller_->retrieveTaggings([weak, weakAccount, completion, tags, subscriptions](
                                                std::optional<std::vector<RBFeedbinTagging>> taggings,
                                                const TransportError& error) {
                auto self = weak.lock();
                auto account = weakAccount.lock();
                if (!self || !account || !error.isNoError()) return completion(false, error);
                RBBatchUpdate::shared().perform([&] {
                    self->syncFolders(account, tags);
                    self->syncFeeds(account, subscriptions);
                    self->syncFeedFolderRelationship(account, taggings);
                });
                self->refreshProgress()->completeTask();
                completion(true, TransportError::NOERROR());
            });
        });
    });
}

void RBFeedbinAccountDelegate::forceExpireFolderFeedRelationship(const RBAccountPtr& account,
                                                                 const std::optional<std::vector<RBFeedbinTag>>& tags) {
    if (!tags) return;
    std::set<std::string> names;
    for (const auto& folder : account->folders()) names.insert(folderName(folder));
    for (const auto& tag : *tags)
        if (tag.name && !names.count(*tag.name)) {
            if (auto metadata = accountMetadata()) metadata->setConditionalGetInfo(std::nullopt, RBConditionalGetKeys::taggings);
            return;
        }
}

void RBFeedbinAccountDelegate::syncFolders(const RBAccountPtr& account, const std::optional<std::vector<RBFeedbinTag>>& tags) {
    if (!tags) return;
    std::vector<std::string> tagNames;
    for (const auto& tag : *tags)
        if (tag.name) tagNames.push_back(*tag.name);
    auto has = [&](const std::string& name) { return std::find(tagNames.begin(), tagNames.end(), name) != tagNames.end(); };
    for (const auto& folder : std::vector<RBFolderPtr>(account->folders())) {
        if (has(folderName(folder))) continue;
        for (const auto& feed : std::vector<RBWebFeedPtr>(folder->topLevelWebFeeds)) {
            account->addWebFeed(feed);
            clearFolderRelationship(feed, folderName(folder));
        }
        account->removeFolder(folder);
    }
    std::set<std::string> existing;
    for (const auto& folder : account->folders()) existing.insert(folderName(folder));
    for (const auto& name : tagNames)
        if (!existing.count(name)) account->ensureFolder(name);
}

void RBFeedbinAccountDelegate::syncFeeds(const RBAccountPtr& account,
                                         const std::optional<std::vector<RBFeedbinSubscription>>& subscriptions) {
    if (!subscriptions) return;
    std::set<std::string> ids;
    for (const auto& s : *subscriptions)
        if (s.feedID) ids.insert(std::to_string(*s.feedID));
    auto gone = [&](const RBWebFeedPtr& feed) { return !feed->webFeedID() || !ids.count(*feed->webFeedID()); };
    for (const auto& folder : std::vector<RBFolderPtr>(account->folders()))
        for (const auto& feed : std::vector<RBWebFeedPtr>(folder->topLevelWebFeeds))
            if (gone(feed)) account->removeWebFeed(feed, folder);
    std::vector<RBWebFeedPtr> topGone;
    for (const auto& feed : account->topLevelWebFeeds())
        if (gone(feed)) topGone.push_back(feed);
    account->removeWebFeeds(topGone);

    std::vector<const RBFeedbinSubscription*> fresh;
    for (const auto& s : *subscriptions) {
        if (!s.feedID) continue;
        if (auto feed = account->existingWebFeedID(std::to_string(*s.feedID))) {
            feed->name = s.name;
            feed->metadata->setEditedName(std::nullopt);
            feed->metadata->setHomePageURL(s.homePageURL);
            feed->metadata->setExternalID(s.subscriptionID ? std::optional<std::string>(std::to_string(*s.subscriptionID))
                                                           : std::nullopt);
            feed->metadata->setFaviconURL(s.jsonFeed ? s.jsonFeed->favicon : std::nullopt);
            feed->metadata->setIconURL(s.jsonFeed ? s.jsonFeed->icon : std::nullopt);
        } else {
            fresh.push_back(&s);
        }
    }
    for (const auto* s : fresh) {
        auto feed = account->createWebFeed(s->name, s->url.value_or(""), std::to_string(*s->feedID), s->homePageURL);
        if (s->subscriptionID) feed->metadata->setExternalID(std::to_string(*s->subscriptionID));
        account->addWebFeed(feed);
    }
}

void RBFeedbinAccountDelegate::syncFeedFolderRelationship(const RBAccountPtr& account,
                                                          const std::optional<std::vector<RBFeedbinTagging>>& taggings) {
    if (!taggings) return;
    std::map<std::string, RBFolderPtr> index;
    for (const auto& folder : account->folders()) index.emplace(folderName(folder), folder);
    std::map<std::string, std::vector<const RBFeedbinTagging*>> groups;
    for (const auto& t : *taggings) groups[t.name.value_or("")].push_back(&t);
    for (const auto& [name, group] : groups) {
        auto found = index.find(name);
        if (found == index.end()) {
            pf::log::write("[" + name + "] folder is nil");
            continue;
        }
        const auto& folder = found->second;
        std::set<std::string> ids;
        for (const auto* t : group)
            if (t->feedID) ids.insert(std::to_string(*t->feedID));
        for (const auto& feed : std::vector<RBWebFeedPtr>(folder->topLevelWebFeeds)) {
            if (feed->webFeedID() && ids.count(*feed->webFeedID())) continue;
            account->removeWebFeed(feed, folder);
            clearFolderRelationship(feed, name);
            account->addWebFeed(feed);
        }
        std::set<std::string> present;
        for (const auto& feed : folder->topLevelWebFeeds)
            if (feed->webFeedID()) present.insert(*feed->webFeedID());
        for (const auto* t : group) {
            if (!t->feedID || present.count(std::to_string(*t->feedID))) continue;
            auto feed = account->existingWebFeedID(std::to_string(*t->feedID));
            if (!feed) continue;
            if (t->taggingID) saveFolderRelationship(feed, name, std::to_string(*t->taggingID));
            account->addWebFeed(feed, folder);
            present.insert(std::to_string(*t->feedID));
        }
    }
    std::set<std::string> tagged;
    for (const auto& t : *taggings)
        if (t.feedID) tagged.insert(std::to_string(*t.feedID));
    if (tagged.empty()) return;
    std::vector<RBWebFeedPtr> top;
    for (const auto& feed : account->topLevelWebFeeds())
        if (feed->webFeedID() && tagged.count(*feed->webFeedID())) top.push_back(feed);
    account->removeWebFeeds(top);
}

}  // namespace lunvex::accounts
