// RBAccount: the tree of folders and web feeds, its caches, the per-feed
// metadata, the OPML load and text, and the edits handed to the delegate.
#include <algorithm>

#include "app/accounts/account/RBAccount.h"
#include "app/accounts/account/RBAccountFiles.h"
#include "app/accounts/account/RBAccountNotifications.h"
#include "app/accounts/account/RBOPMLWriter.h"
#include "app/accounts/store/model/LocalizedCompare.h"
#include "app/feeds/opml/RBOPMLNormalizer.h"
#include "foundation/log/Log.h"

namespace lunvex::accounts {

namespace rb_account_tree_detail {
template <class T>
bool containsPtr(const std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}
template <class T>
bool erasePtr(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}
std::optional<pf::Error> errorOf(const TransportError& e) {
    if (e.isNoError()) return std::nullopt;
    return e.allError();
}
RBOPMLFeedLine feedLine(const RBWebFeed& feed) {
    return RBOPMLFeedLine{feed.editedName(), feed.name, feed.homePageURL(), feed.url};
}
}  // namespace rb_account_tree_detail
using namespace rb_account_tree_detail;

const std::vector<RBWebFeedPtr>& RBAccount::flattenedWebFeeds() {
    if (flattenedWebFeedsNeedUpdate_) {
        std::vector<RBWebFeedPtr> all = topLevelWebFeeds_;
        for (const auto& folder : folders_)
            for (const auto& feed : folder->topLevelWebFeeds)
                if (!containsPtr(all, feed)) all.push_back(feed);
        flattenedWebFeeds_ = std::move(all);
        flattenedWebFeedsNeedUpdate_ = false;
    }
    return flattenedWebFeeds_;
}

std::set<std::string> RBAccount::flattenedWebFeedIDs() {
    std::set<std::string> ids;
    for (const auto& feed : flattenedWebFeeds())
        if (feed->webFeedID()) ids.insert(*feed->webFeedID());
    return ids;
}

void RBAccount::rebuildWebFeedDictionaries() {
    std::map<std::string, RBWebFeedPtr> byID, byExternal;
    for (const auto& feed : flattenedWebFeeds()) {
        if (feed->webFeedID()) byID[*feed->webFeedID()] = feed;
        if (feed->externalID()) byExternal[*feed->externalID()] = feed;
    }
    idToWebFeed_ = std::move(byID);
    externalIDToWebFeed_ = std::move(byExternal);
    webFeedDictionariesNeedUpdate_ = false;
}

std::vector<RBFolderPtr> RBAccount::sortedFolders() const {
    auto sorted = folders_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const RBFolderPtr& a, const RBFolderPtr& b) {
        return localizedStandardCompare(a->nameForDisplay(), b->nameForDisplay()) < 0;
    });
    return sorted;
}

void RBAccount::structureDidChange() {
    if (!isDeleted_) opmlFile().markAsDirty();
    flattenedWebFeedsNeedUpdate_ = true;
    webFeedDictionariesNeedUpdate_ = true;
}

void RBAccount::postChildrenDidChange() {
    pf::NotificationCenter::defaultCenter().post(RBAccountNotification::ChildrenDidChange, self());
}

void RBAccount::addWebFeed(const RBWebFeedPtr& feed) {
    if (!feed) return;
    if (!containsPtr(topLevelWebFeeds_, feed)) topLevelWebFeeds_.push_back(feed);
    structureDidChange();
    postChildrenDidChange();
}

void RBAccount::removeWebFeed(const RBWebFeedPtr& feed) {
    erasePtr(topLevelWebFeeds_, feed);
    structureDidChange();
    postChildrenDidChange();
}

void RBAccount::removeWebFeeds(const std::vector<RBWebFeedPtr>& feeds) {
    if (feeds.empty()) return;
    for (const auto& feed : feeds) erasePtr(topLevelWebFeeds_, feed);
    structureDidChange();
    postChildrenDidChange();
}

void RBAccount::addFeedIfNotInAnyFolder(const RBWebFeedPtr& feed) {
    if (!containsPtr(flattenedWebFeeds(), feed)) addWebFeed(feed);
}

void RBAccount::addFolder(const RBFolderPtr& folder) {
    if (!folder || containsPtr(folders_, folder)) return;
    folders_.push_back(folder);
    postChildrenDidChange();
    structureDidChange();
}

void RBAccount::removeFolder(const RBFolderPtr& folder) {
    erasePtr(folders_, folder);
    structureDidChange();
    postChildrenDidChange();
}

RBFolderPtr RBAccount::ensureFolder(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto existing = existingFolderWithName(name)) return existing;
    auto folder = std::make_shared<RBFolder>(name);
    folders_.push_back(folder);
    structureDidChange();
    postChildrenDidChange();
    return folder;
}

void RBAccount::addWebFeed(const RBWebFeedPtr& feed, const RBFolderPtr& folder) {
    if (!folder) return addWebFeed(feed);
    if (!containsPtr(folder->topLevelWebFeeds, feed)) folder->topLevelWebFeeds.push_back(feed);
    structureDidChange();
}

void RBAccount::removeWebFeed(const RBWebFeedPtr& feed, const RBFolderPtr& folder) {
    if (!folder) return removeWebFeed(feed);
    erasePtr(folder->topLevelWebFeeds, feed);
    structureDidChange();
}

RBWebFeedPtr RBAccount::existingWebFeedID(const std::string& webFeedID) {
    if (webFeedDictionariesNeedUpdate_ || flattenedWebFeedsNeedUpdate_) rebuildWebFeedDictionaries();
    auto it = idToWebFeed_.find(webFeedID);
    return it == idToWebFeed_.end() ? nullptr : it->second;
}

RBWebFeedPtr RBAccount::existingWebFeedExternalID(const std::string& externalID) {
    if (webFeedDictionariesNeedUpdate_ || flattenedWebFeedsNeedUpdate_) rebuildWebFeedDictionaries();
    auto it = externalIDToWebFeed_.find(externalID);
    return it == externalIDToWebFeed_.end() ? nullptr : it->second;
}

RBWebFeedPtr RBAccount::existingWebFeedURL(const std::string& url) {
    for (const auto& feed : flattenedWebFeeds())
        if (feed->url && *feed->url == url) return feed;
    return nullptr;
}

RBFolderPtr RBAccount::existingFolderWithName(const std::string& name) const {
    for (const auto& folder : folders_)
        if (folder->name && *folder->name == name) return folder;
    return nullptr;
}

std::vector<RBContainer> RBAccount::existingContainersWithWebFeed(const RBWebFeedPtr& feed) const {
    std::vector<RBContainer> out;
    if (!feed) return out;
    if (containsPtr(topLevelWebFeeds_, feed)) out.push_back(nullptr);
    for (const auto& folder : folders_)
        if (containsPtr(folder->topLevelWebFeeds, feed)) out.push_back(folder);
    return out;
}

bool RBAccount::isInAnyFolder(const RBWebFeedPtr& feed) const {
    for (const auto& folder : folders_)
        if (containsPtr(folder->topLevelWebFeeds, feed)) return true;
    return false;
}

// ---- feed metadata ----------------------------------------------------------

RBWebFeedMetadataPtr RBAccount::webFeedMetadataFromFeedURL(const std::string& url, const std::string& webFeedID) {
    auto it = webFeedMetadata_.find(url);
    if (it != webFeedMetadata_.end()) {
        it->second->setDelegate(std::static_pointer_cast<RBWebFeedMetadataDelegate>(self()));
        return it->second;
    }
    auto metadata = std::make_shared<RBWebFeedMetadata>(webFeedID);
    metadata->setDelegate(std::static_pointer_cast<RBWebFeedMetadataDelegate>(self()));
    webFeedMetadata_[url] = metadata;
    return metadata;
}

RBWebFeedPtr RBAccount::createWebFeed(const std::optional<std::string>& name, const std::string& url,
                                      const std::string& webFeedID, const std::optional<std::string>& homePageURL) {
    auto metadata = webFeedMetadataFromFeedURL(url, webFeedID);
    metadata->setWebFeedID(webFeedID);
    auto feed = std::make_shared<RBWebFeed>(accountID_, url, metadata);
    feed->name = name;
    metadata->setHomePageURL(homePageURL);
    return feed;
}

void RBAccount::clearWebFeedMetadata(const RBWebFeedPtr& feed) {
    if (feed && feed->url) webFeedMetadata_.erase(*feed->url);
}

void RBAccount::resetWebFeedMetadata(std::map<std::string, RBWebFeedMetadataPtr> metadata) {
    for (auto& [url, value] : metadata) value->setDelegate(std::static_pointer_cast<RBWebFeedMetadataDelegate>(self()));
    webFeedMetadata_ = std::move(metadata);
}

void RBAccount::webFeedMetadata(RBWebFeedMetadata&, const std::string&) {
    webFeedMetadataFile().markAsDirty();
    webFeedDictionariesNeedUpdate_ = true;  // an external ID may have changed
}

// ---- OPML -------------------------------------------------------------------

void RBAccount::loadOPMLItems(const std::vector<RBOPMLItemPtr>& items) {
    addOPMLItems(RBOPMLNormalizer::normalizeFromItems(items));
    setChangedSelectorStr("loadOPMLItems:");
}

void RBAccount::addOPMLItems(const std::vector<RBOPMLItemPtr>& items) {
    auto feedFrom = [this](const RBOPMLFeedSpecifierPtr& spec) -> RBWebFeedPtr {
        const std::string url = spec->feedURL().value_or("");
        auto metadata = webFeedMetadataFromFeedURL(url, url);
        auto feed = std::make_shared<RBWebFeed>(accountID_, url, metadata);
        if (spec->title() && !feed->name) feed->name = spec->title();
        return feed;
    };
    for (const auto& item : items) {
        if (auto spec = item->feedSpecifier()) {
            addWebFeed(feedFrom(spec));
            continue;
        }
        auto title = item->titleFromAttributes();
        if (!title) continue;
        auto folder = ensureFolder(*title);
        if (!folder) continue;
        const auto& external = item->attributes.get("zav_externalID");
        folder->externalID = external.isString() ? std::optional<std::string>(external.asString()) : std::nullopt;
        for (const auto& child : item->children()) {
            if (auto spec = child->feedSpecifier()) {
                addWebFeed(feedFrom(spec), folder);
            } else {
                pf::log::write("sub folder ....");
            }
        }
    }
}

std::string RBAccount::opmlDocument() {
    std::vector<RBOPMLFeedLine> top;
    for (const auto& feed : webFeedSorted(topLevelWebFeeds_)) top.push_back(feedLine(*feed));
    std::vector<RBOPMLFolderBlock> blocks;
    for (const auto& folder : sortedFolders()) {
        RBOPMLFolderBlock block{folder->name, folder->externalID, {}};
        auto feeds = folder->topLevelWebFeeds;
        std::stable_sort(feeds.begin(), feeds.end(), [](const RBWebFeedPtr& a, const RBWebFeedPtr& b) {
            return localizedStandardCompare(a->nameForDisplay(), b->nameForDisplay()) < 0;
        });
        for (const auto& feed : feeds) block.feeds.push_back(feedLine(*feed));
        blocks.push_back(std::move(block));
    }
    return subscriptionsOPMLString(nameForDisplay(), top, blocks);
}

// ---- edits through the delegate -----------------------------------------------

void RBAccount::addWebFeed(const RBWebFeedPtr& feed, const RBContainer& container, CompletionWithError completion) {
    if (!delegate_) return completion ? completion(RBAccountDelegate::notSupported().allError()) : void();
    delegate_->addWebFeed(self(), feed, container, [completion](const TransportError& e) {
        if (completion) completion(errorOf(e));
    });
}

void RBAccount::createWebFeed(const std::string& url, const std::optional<std::string>& name, const RBContainer& container,
                              std::function<void(RBWebFeedPtr, std::optional<pf::Error>)> completion) {
    if (!delegate_) return completion ? completion(nullptr, RBAccountDelegate::notSupported().allError()) : void();
    delegate_->createWebFeed(self(), url, name, container, [completion](RBWebFeedPtr feed, const TransportError& e) {
        if (completion) completion(std::move(feed), errorOf(e));
    });
}

void RBAccount::removeWebFeed(const RBWebFeedPtr& feed, const RBContainer& from, CompletionWithError completion) {
    if (!delegate_) return completion ? completion(RBAccountDelegate::notSupported().allError()) : void();
    delegate_->removeWebFeed(self(), feed, from, [completion](const TransportError& e) {
        if (completion) completion(errorOf(e));
    });
}

void RBAccount::moveWebFeed(const RBWebFeedPtr& feed, const RBContainer& from, const RBContainer& to,
                            CompletionWithError completion) {
    if (!delegate_) return completion ? completion(RBAccountDelegate::notSupported().allError()) : void();
    delegate_->moveWebFeed(self(), feed, from, to, [completion](const TransportError& e) {
        if (completion) completion(errorOf(e));
    });
}

void RBAccount::renameWebFeed(const RBWebFeedPtr& feed, const std::string& name, CompletionWithError completion) {
    if (!delegate_) return completion ? completion(RBAccountDelegate::notSupported().allError()) : void();
    delegate_->renameWebFeed(self(), feed, name, [completion](const TransportError& e) {
        if (completion) completion(errorOf(e));
    });
}

void RBAccount::addFolder(const std::string& name, std::function<void(RBFolderPtr, std::optional<pf::Error>)> completion) {
    if (!delegate_) return completion ? completion(nullptr, RBAccountDelegate::notSupported().allError()) : void();
    delegate_->createFolder(self(), name, [completion](RBFolderPtr folder, const TransportError& e) {
        if (completion) completion(std::move(folder), errorOf(e));
    });
}

void RBAccount::removeFolder(const RBFolderPtr& folder, CompletionWithError completion) {
    if (!delegate_) return completion ? completion(RBAccountDelegate::notSupported().allError()) : void();
    delegate_->removeFolder(self(), folder, [completion](const TransportError& e) {
        if (completion) completion(errorOf(e));
    });
}

void RBAccount::renameFolder(const RBFolderPtr& folder, const std::string& name, CompletionWithError completion) {
    if (!delegate_) return completion ? completion(RBAccountDelegate::notSupported().allError()) : void();
    delegate_->renameFolder(self(), folder, name, [completion](const TransportError& e) {
        if (completion) completion(errorOf(e));
    });
}

}  // namespace lunvex::accounts
