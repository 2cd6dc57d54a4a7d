// RBFeedbinAccountDelegate: folders, feeds and OPML import. The service is
// asked first; the account's tree changes only when it agreed.
#include <fstream>

#include "app/accounts/account/RBAccount.h"
#include "app/accounts/account/RBAccountError.h"
#include "app/accounts/feedbin/RBFeedbinAccountDelegate.h"
#include "app/feeds/opml/RBFeedSpecifier.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"

namespace lunvex::accounts {

namespace rb_feedbin_feeds_detail {
template <class F>
void onMain(F f) {
    pf::DispatchQueue::main()->async(std::move(f));
}
std::string nameOf(const RBFolderPtr& folder) { return folder && folder->name ? *folder->name : ""; }
TransportError wrapped(const TransportError& e, const RBAccountPtr& account) {
    return RBAccountError::wrappedTransport(e, account ? account->accountID() : "");
}
// Joins side-by-side requests whose answers arrive on the main thread.
struct Group {
    int entered = 1;  // the one of the starter, left by finish()
    std::function<void()> done;
    void enter() { ++entered; }
    void leave() {
        if (--entered == 0 && done) {
            auto d = std::move(done);
            done = nullptr;
            onMain(d);
        }
    }
};
}  // namespace rb_feedbin_feeds_detail
using namespace rb_feedbin_feeds_detail;

// ---- folders ----------------------------------------------------------------

void RBFeedbinAccountDelegate::createFolder(const RBAccountPtr& account, const std::string& name,
                                            FolderCompletion completion) {
    if (auto folder = account->ensureFolder(name)) return completion(folder, TransportError::NOERROR());
    completion(nullptr, invalidParameter());
}

void RBFeedbinAccountDelegate::renameFolder(const RBAccountPtr& account, const RBFolderPtr& folder,
                                            const std::string& name, ErrorCompletion completion) {
    if (folder->topLevelWebFeeds.empty()) {
        folder->name = name;
        account->structureDidChange();
        return completion(TransportError::NOERROR());
    }
    if (!caller_) return completion(TransportError::SUSPENDED());
    std::string old = nameOf(folder);
    refreshProgress()->addToNumberOfTasksAndRemaining(1);
    auto progress = refreshProgress();
    caller_->renameTag(old, name, [account, folder, old, name, completion, progress](const TransportError& e) {
        progress->completeTask();
        onMain([=] {
            if (!e.isNoError()) return completion(wrapped(e, account));
            renameFolderRelationship(account, old, name);
            folder->name = name;
            account->structureDidChange();
            completion(TransportError::NOERROR());
        });
    });
}

void RBFeedbinAccountDelegate::removeFolder(const RBAccountPtr& account, const RBFolderPtr& folder,
                                            ErrorCompletion completion) {
    if (folder->topLevelWebFeeds.empty()) {
        account->removeFolder(folder);
        return completion(TransportError::NOERROR());
    }
    if (!caller_) return completion(TransportError::SUSPENDED());
    auto group = std::make_shared<Group>();
    auto failed = std::make_shared<std::optional<TransportError>>();
    auto progress = refreshProgress();
    std::string name = nameOf(folder);
    for (const auto& feed : std::vector<RBWebFeedPtr>(folder->topLevelWebFeeds)) {
        auto map = feed->metadata->folderRelationship();
        auto answer = [group, failed, progress](const TransportError& e, std::function<void()> onSuccess) {
            progress->completeTask();
            if (e.isNoError()) {
                onMain(onSuccess);
            } else {
                auto error = e.allError();
                pf::log::write("Remove feed error: " + (error ? error->localizedDescription() : std::string()) + ".");
                if (!*failed) *failed = e;
            }
            group->leave();
        };
        if (!map || map->size() < 2) {
            if (!feed->externalID()) continue;
            group->enter();
            progress->addToNumberOfTasksAndRemaining(1);
            caller_->deleteSubscription(*feed->externalID(), [answer, account, feed](const TransportError& e) {
                answer(e, [account, feed] { account->clearWebFeedMetadata(feed); });
            });
        } else {
            auto it = map->find(name);
            if (it == map->end()) continue;
            progress->addToNumberOfTasksAndRemaining(1);
            group->enter();
            caller_->deleteTagging(it->second, [answer, feed, name](const TransportError& e) {
                answer(e, [feed, name] { clearFolderRelationship(feed, name); });
            });
        }
    }
    group->done = [account, folder, failed, completion] {
        // A folder whose service requests failed stays, so nothing is lost
        // that the service still holds; the failure is reported.
        if (*failed) return completion(wrapped(**failed, account));
        account->removeFolder(folder);
        completion(TransportError::NOERROR());
    };
    group->leave();
}

void RBFeedbinAccountDelegate::restoreFolder(const RBAccountPtr& account, const RBFolderPtr& folder,
                                             ErrorCompletion completion) {
    auto group = std::make_shared<Group>();
    for (const auto& feed : std::vector<RBWebFeedPtr>(folder->topLevelWebFeeds)) {
        account->removeWebFeed(feed, folder);
        group->enter();
        restoreWebFeed(account, feed, folder, [group](const TransportError&) { group->leave(); });
    }
    group->done = [account, folder, completion] {
        account->addFolder(folder);
        completion(TransportError::NOERROR());
    };
    group->leave();
}

// ---- feeds ------------------------------------------------------------------

void RBFeedbinAccountDelegate::createWebFeed(const RBAccountPtr& account, const std::string& url,
                                             const std::optional<std::string>& name, const RBContainer& container,
                                             FeedCompletion completion) {
    if (!caller_) return onMain([completion] { completion(nullptr, TransportError::SUSPENDED()); });
    refreshProgress()->addToNumberOfTasksAndRemaining(1);
    auto weak = weakSelf();
    caller_->createSubscription(url, [weak, account, name, container, completion](
                                         std::optional<RBCreateSubscriptionResult> result, const TransportError& e) {
        auto self = weak.lock();
        if (self) self->refreshProgress()->completeTask();
        if (!e.isNoError() || !self) return onMain([=] { completion(nullptr, wrapped(e, account)); });
        if (!result) return onMain([completion] { completion(nullptr, TransportError::NOERROR()); });
        if (result->isCreated() && result->created())
            return self->createFeed(account, *result->created(), name, container, completion);
        if (result->isMultipleChoice())
            return self->decideBestFeedChoice(account, name, container, result->multipleChoice(), completion);
        if (result->alreadySubscribed())
            return onMain([completion] { completion(nullptr, TransportError::OTHER(RBAccountError::createErrorAlreadySubscribed())); });
        if (result->notFound())
            return onMain([completion] { completion(nullptr, TransportError::OTHER(RBAccountError::createErrorNotFound())); });
        onMain([completion] { completion(nullptr, TransportError::NOERROR()); });
    });
}

void RBFeedbinAccountDelegate::decideBestFeedChoice(const RBAccountPtr& account, const std::optional<std::string>& name,
                                                    const RBContainer& container,
                                                    const std::vector<RBFeedbinSubscriptionChoice>& choices,
                                                    FeedCompletion completion) {
    std::vector<RBFeedSpecifierPtr> candidates;
    for (const auto& choice : choices)
        candidates.push_back(std::make_shared<RBFeedSpecifier>(
            choice.name, choice.url, choice.url ? RBFeedSpecifierSource::UserEntered() : RBFeedSpecifierSource::HTMLLink()));
    auto best = RBFeedSpecifier::bestFeed(candidates);
    if (best && best->urlString)
        for (const auto& choice : choices)
            if (choice.url && *choice.url == *best->urlString)
                return createWebFeed(account, *choice.url, name, container, completion);
    onMain([completion] { completion(nullptr, invalidParameter()); });
}

void RBFeedbinAccountDelegate::createFeed(const RBAccountPtr& account, const RBFeedbinSubscription& s,
                                          const std::optional<std::string>& name, const RBContainer& container,
                                          FeedCompletion completion) {
    auto weak = weakSelf();
    onMain([weak, account, s, name, container, completion] {
        auto self = weak.lock();
        if (!self) return completion(nullptr, TransportError::SUSPENDED());
        auto feed = account->createWebFeed(s.name, s.url.value_or(""), std::to_string(s.feedID.value_or(0)), s.homePageURL);
        if (s.subscriptionID) feed->metadata->setExternalID(std::to_string(*s.subscriptionID));
        feed->metadata->setIconURL(s.jsonFeed ? s.jsonFeed->icon : std::nullopt);
        feed->metadata->setFaviconURL(s.jsonFeed ? s.jsonFeed->favicon : std::nullopt);
        auto custom = [](const std::optional<pf::Error>& e) {
            return e ? TransportError::CUSTOM(e->domain, e->code, e->userInfo) : TransportError::NODATA();
        };
        account->addWebFeed(feed, container, [weak, account, feed, name, completion, custom](std::optional<pf::Error> e) {
            auto self = weak.lock();
            if (e) return completion(nullptr, custom(e));
            if (!self) return completion(nullptr, TransportError::SUSPENDED());
            auto download = [weak, account, feed, completion] {
                if (auto self = weak.lock()) self->initialFeedDownload(account, feed, completion);
                else completion(feed, TransportError::SUSPENDED());
            };
            if (!name) return download();
            account->renameWebFeed(feed, *name, [download, completion, custom](std::optional<pf::Error> e) {
                if (e) return completion(nullptr, custom(e));
                download();
            });
        });
    });
}

void RBFeedbinAccountDelegate::initialFeedDownload(const RBAccountPtr& account, const RBWebFeedPtr& feed,
                                                   FeedCompletion completion) {
    if (!caller_) return completion(feed, TransportError::SUSPENDED());
    refreshProgress()->addToNumberOfTasksAndRemaining(4);
    auto weak = weakSelf();
    caller_->retrieveEntriesFromFeedID(feed->webFeedID().value_or(""), [weak, account, feed, completion](
                                                                          std::optional<std::vector<RBFeedbinEntry>> entries,
                                                                          std::optional<std::string> next, const TransportError&) {
        auto self = weak.lock();
        if (!self) return completion(feed, TransportError::SUSPENDED());
        self->refreshProgress()->completeTask();
        self->processEntries(account, entries.value_or(std::vector<RBFeedbinEntry>{}), [weak, account, feed, completion, next](
                                                                                           std::optional<DatabaseError> stored) {
            auto self = weak.lock();
            if (stored) return completion(feed, wrapped(TransportError::OTHERError(stored->error), account));
            if (!self) return completion(feed, TransportError::SUSPENDED());
            self->refreshArticleStatusFor(account, [weak, account, feed, completion, next](const TransportError& e) {
                auto self = weak.lock();
                if (!e.isNoError() || !self) return completion(feed, e);
                self->refreshProgress()->completeTask();
                self->refreshArticles(account, next, std::nullopt, [weak, account, feed, completion](const TransportError& e) {
                    auto self = weak.lock();
                    if (!e.isNoError() || !self) return completion(feed, e);
                    self->refreshProgress()->completeTask();
                    self->refreshMissingArticles(account, [feed, completion](const TransportError& e) {
                        if (!e.isNoError()) return completion(feed, e);
                        onMain([feed, completion] { completion(feed, TransportError::NOERROR()); });
                    });
                });
            });
        });
    });
}

void RBFeedbinAccountDelegate::renameWebFeed(const RBAccountPtr& account, const RBWebFeedPtr& feed,
                                             const std::string& name, ErrorCompletion completion) {
    if (!feed->externalID()) return completion(invalidParameter());
    if (!caller_) return completion(TransportError::SUSPENDED());
    refreshProgress()->addToNumberOfTasksAndRemaining(1);
    auto progress = refreshProgress();
    caller_->renameSubscription(*feed->externalID(), name, [account, feed, name, completion, progress](const TransportError& e) {
        progress->completeTask();
        onMain([=] {
            if (!e.isNoError()) return completion(wrapped(e, account));
            feed->metadata->setEditedName(name);
            account->structureDidChange();
            completion(TransportError::NOERROR());
        });
    });
}

void RBFeedbinAccountDelegate::addWebFeed(const RBAccountPtr& account, const RBWebFeedPtr& feed,
                                          const RBContainer& container, ErrorCompletion completion) {
    if (!container) {
        return onMain([account, feed, completion] {
            account->addFeedIfNotInAnyFolder(feed);
            completion(TransportError::NOERROR());
        });
    }
    if (!caller_) return completion(TransportError::SUSPENDED());
    refreshProgress()->addToNumberOfTasksAndRemaining(1);
    auto progress = refreshProgress();
    std::int64_t feedID = std::strtoll(feed->webFeedID().value_or("0").c_str(), nullptr, 10);
    std::string name = nameOf(container);
    caller_->createTagging(feedID, name, [account, feed, container, name, completion, progress](
                                             std::optional<std::int64_t> taggingID, const TransportError& e) {
        progress->completeTask();
        onMain([=] {
            if (!taggingID || !e.isNoError())
                return completion(wrapped(e.isNoError() ? TransportError::NODATA() : e, account));
            saveFolderRelationship(feed, name, std::to_string(*taggingID));
            account->removeWebFeed(feed);
            account->addWebFeed(feed, container);
            completion(TransportError::NOERROR());
        });
    });
}

void RBFeedbinAccountDelegate::removeWebFeed(const RBAccountPtr& account, const RBWebFeedPtr& feed,
                                             const RBContainer& container, ErrorCompletion completion) {
    auto map = feed->metadata->folderRelationship();
    if (map && map->size() > 1) return deleteTagging(account, feed, container, completion);
    deleteSubscription(account, feed, container, completion);
}

void RBFeedbinAccountDelegate::deleteTagging(const RBAccountPtr& account, const RBWebFeedPtr& feed,
                                             const RBContainer& container, ErrorCompletion completion) {
    std::string name = nameOf(container);
    auto map = feed->metadata->folderRelationship();
    auto it = map ? map->find(name) : decltype(map->find(name)){};
    if (!container || !map || it == map->end()) {
        if (!container) account->removeWebFeed(feed);
        return completion(TransportError::NOERROR());
    }
    if (!caller_) return completion(TransportError::SUSPENDED());
    refreshProgress()->addToNumberOfTasksAndRemaining(1);
    auto progress = refreshProgress();
    caller_->deleteTagging(it->second, [account, feed, container, name, completion, progress](const TransportError& e) {
        progress->completeTask();
        onMain([=] {
            if (!e.isNoError()) return completion(wrapped(e, account));
            clearFolderRelationship(feed, name);
            account->removeWebFeed(feed, container);
            account->addFeedIfNotInAnyFolder(feed);
            completion(TransportError::NOERROR());
        });
    });
}

void RBFeedbinAccountDelegate::deleteSubscription(const RBAccountPtr& account, const RBWebFeedPtr& feed,
                                                  const RBContainer&, ErrorCompletion completion) {
    if (!feed->externalID()) return completion(invalidParameter());
    if (!caller_) return completion(TransportError::SUSPENDED());
    refreshProgress()->addToNumberOfTasksAndRemaining(1);
    auto progress = refreshProgress();
    caller_->deleteSubscription(*feed->externalID(), [account, feed, completion, progress](const TransportError& e) {
        progress->completeTask();
        onMain([=] {
            if (!e.isNoError()) return completion(wrapped(e, account));
            account->clearWebFeedMetadata(feed);
            account->removeWebFeed(feed);
            for (const auto& folder : account->folders()) account->removeWebFeed(feed, folder);
            completion(TransportError::NOERROR());
        });
    });
}

void RBFeedbinAccountDelegate::moveWebFeed(const RBAccountPtr& account, const RBWebFeedPtr& feed, const RBContainer& from,
                                           const RBContainer& to, ErrorCompletion completion) {
    if (!from) return addWebFeed(account, feed, to, completion);
    auto weak = weakSelf();
    deleteTagging(account, feed, from, [weak, account, feed, to, completion](const TransportError& e) {
        auto self = weak.lock();
        if (!e.isNoError() || !self) return completion(e);
        self->addWebFeed(account, feed, to, completion);
    });
}

void RBFeedbinAccountDelegate::restoreWebFeed(const RBAccountPtr& account, const RBWebFeedPtr& feed,
                                              const RBContainer& container, ErrorCompletion completion) {
    if (auto existing = account->existingWebFeedURL(feed->url.value_or(""))) {
        return account->addWebFeed(existing, container, [completion](std::optional<pf::Error> e) {
            completion(e ? TransportError::OTHERError(*e) : TransportError::NOERROR());
        });
    }
    createWebFeed(account, feed->url.value_or(""), feed->name, container, [completion](RBWebFeedPtr made, const TransportError& e) {
        completion(made ? TransportError::NOERROR() : e);
    });
}

// ---- OPML import ------------------------------------------------------------

void RBFeedbinAccountDelegate::importOPML(const RBAccountPtr& account, const std::string& opmlFile,
                                          ErrorCompletion completion) {
    std::ifstream in(opmlFile, std::ios::binary);
    if (!in) return completion(TransportError::NODATA());
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!caller_) return completion(TransportError::SUSPENDED());
    isOPMLImportInProgress_ = true;
    refreshProgress()->addToNumberOfTasksAndRemaining(1);
    auto weak = weakSelf();
    caller_->importOPML(pf::Data(std::string_view(bytes)), [weak, account, completion](
                                                               std::optional<RBFeedbinImportResult> result, const TransportError& e) {
        auto self = weak.lock();
        if (!self) return completion(TransportError::SUSPENDED());
        self->refreshProgress()->completeTask();
        self->isOPMLImportInProgress_ = false;
        if (!e.isNoError() || !result) return onMain([=] { completion(wrapped(e, account)); });
        if (result->complete) return onMain([completion] { completion(TransportError::NOERROR()); });
        self->isOPMLImportInProgress_ = true;
        self->checkImportResult(result->importResultID, [completion](bool ok, const TransportError& e) {
            completion(ok ? TransportError::NOERROR() : e);
        });
    });
}

void RBFeedbinAccountDelegate::checkImportResult(std::int64_t importID,
                                                 std::function<void(bool, const TransportError&)> completion) {
    // Polls until the service reports the import complete, at most
    // importPollLimit times, then gives up with a time-out error.
    struct Poll {
        int polls = 0;
        std::function<void()> tick;
    };
    auto poll = std::make_shared<Poll>();
    auto weak = weakSelf();
    auto finish = [weak, completion](bool ok, const TransportError& e) {
        if (auto self = weak.lock()) {
            self->refreshProgress()->completeTask();
            self->isOPMLImportInProgress_ = false;
        }
        onMain([=] { completion(ok, e); });
    };
    std::weak_ptr<Poll> weakPoll = poll;
    poll->tick = [weak, weakPoll, importID, finish] {
        auto self = weak.lock();
        auto poll = weakPoll.lock();
        if (!self || !poll || !self->caller_) return finish(false, TransportError::SUSPENDED());
        self->caller_->retrieveOPMLImportResult(importID, [poll, finish](std::optional<RBFeedbinImportResult> result,
                                                                         const TransportError& e) {
            if (!e.isNoError()) return finish(false, e);
            if (result && result->complete) return finish(true, TransportError::NOERROR());
            if (++poll->polls >= importPollLimit)
                return finish(false, TransportError::CUSTOMLocal(std::string(kFeedbinAccountDelegateErrorDomain),
                                                                 std::string("The OPML import did not finish in time."), 3));
            pf::DispatchQueue::main()->after(importPollInterval, [poll] { poll->tick(); });
        });
    };
    refreshProgress()->addToNumberOfTasksAndRemaining(1);
    pf::DispatchQueue::main()->after(importPollInterval, [poll] { poll->tick(); });
}

}  // namespace lunvex::accounts
