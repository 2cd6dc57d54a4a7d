// An account feed's article reads and marks, its web feeds and folders, and
// its activation and removal: each goes to the bound account.
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/sources/manager/RBSourceCommonItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/common/foundation/NetworkCheck.h"
#include "corvik/QXDispatch.h"

namespace lunvex {

namespace common_item_articles_detail {
OptText errorText(const std::optional<pf::Error>& error) {
    if (!error) return std::nullopt;
    return error->localizedDescription();
}

RBSourceCommonItem::IDSet idsOf(const std::vector<RBAccountArticle>& articles) {
    RBSourceCommonItem::IDSet ids;
    for (const auto& a : articles) ids.insert(a.articleID);
    return ids;
}
}  // namespace common_item_articles_detail

using namespace common_item_articles_detail;

void RBSourceCommonItem::initAsynLoading() {
    if (bInitAsynLoading_.load() || !bsubscribe()) return;
    if (auto account = acc(); account && account->refreshInProgress()) bInitAsynLoading_ = true;
    if (iInitAsynDBLoading_.load() != 0) {
        private_initAsynLoading();
        return;
    }
    std::weak_ptr<RBSourceCommonItem> weak = std::static_pointer_cast<RBSourceCommonItem>(shared_from_this());
    private_refreshAsynLoading([weak] {
        if (auto self = weak.lock()) self->private_initAsynLoading();
    });
}

void RBSourceCommonItem::private_refreshAsynLoading(std::function<void()> completion) {
    if (iInitAsynDBLoading_.load() % 2 != 0) {
        if (completion) completion();
        return;
    }
    ++iInitAsynDBLoading_;
    std::weak_ptr<RBSourceCommonItem> weak = std::static_pointer_cast<RBSourceCommonItem>(shared_from_this());
    corvik::QXDispatch::ASYN_After(0.5, [weak, completion] {
        auto self = weak.lock();
        auto account = self ? self->acc() : nullptr;
        auto ended = [weak, completion](const std::vector<RBAccountArticle>&, const std::optional<pf::Error>&) {
            if (auto alive = weak.lock()) ++alive->iInitAsynDBLoading_;
            if (completion) completion();
        };
        if (account)
            account->fetchUnreadArticles(ended);
        else
            ended({}, std::nullopt);
    });
}

void RBSourceCommonItem::private_initAsynLoading() {
    if (!qx_haveNet(*this) || bInitAsynLoading_.load()) return;
    bInitAsynLoading_ = autoDownloadData(true, false, [] { return false; }, nullptr);
}

void RBSourceCommonItem::cancelDownload() {
    if (auto mg = sourceManager()) mg->cancelDownloadRss(selfPtr());
}

void RBSourceCommonItem::asynMakeRead(bool read, MakeReadBlock resultBlock) {
    std::shared_ptr<RBBaseSource> self = selfPtr();
    auto account = acc();
    if (!read || !account) {
        if (resultBlock) resultBlock(self, read, 0, false);
        return;
    }
    std::weak_ptr<RBBaseSource> weak = self;
    account->fetchUnreadArticleIDs([weak, account, resultBlock](const RBAccountArticleIDs& ids,
                                                                const std::optional<pf::Error>& error) {
        if (error) {
            if (resultBlock) resultBlock(weak.lock(), true, 0, false);
            return;
        }
        if (ids.empty()) {
            if (resultBlock) resultBlock(weak.lock(), true, 0, true);
            return;
        }
        const auto count = static_cast<std::int64_t>(ids.size());
        account->markAsRead(ids, [weak, count, resultBlock](const RBAccountArticleIDs&,
                                                             const std::optional<pf::Error>& markError) {
            if (resultBlock) resultBlock(weak.lock(), true, count, !markError);
        });
    });
}

void RBSourceCommonItem::queryDBModelsKeyword(const std::string& keyword, const OptInt& modelNid,
                                              std::uint64_t pageSize, std::int64_t currentOrPreOrNext,
                                              bool reverseOrder, std::int64_t filterSet,
                                              const std::optional<pf::Value>& otherFilter,
                                              const std::function<bool(const std::string&)>& cancel,
                                              const KeywordBlock& resultBlock) {
    queryDBModelsKeyword(keyword, IDSet{}, modelNid, pageSize, currentOrPreOrNext, reverseOrder, filterSet,
                         otherFilter, cancel, resultBlock);
}

void RBSourceCommonItem::queryDBModelsKeyword(const std::string& keyword, const IDSet& webFeedIDs,
                                              const OptInt& modelNid, std::uint64_t pageSize,
                                              std::int64_t currentOrPreOrNext, bool, std::int64_t,
                                              const std::optional<pf::Value>&,
                                              const std::function<bool(const std::string&)>&,
                                              const KeywordBlock& resultBlock) {
    std::shared_ptr<RBBaseSource> self = selfPtr();
    auto account = acc();
    if (currentOrPreOrNext != 0 || !account) {
        if (resultBlock) resultBlock(keyword, self, modelNid, pageSize, currentOrPreOrNext, {}, 0, 0, false);
        return;
    }
    std::weak_ptr<RBBaseSource> weak = self;
    const std::optional<RBAccountArticleIDs> feeds =
        webFeedIDs.empty() ? std::nullopt : std::optional<RBAccountArticleIDs>(webFeedIDs);
    account->fetchArticlesMatching(keyword, feeds,
                                   [weak, keyword, modelNid, pageSize, resultBlock](
                                       const std::vector<RBAccountArticle>& articles,
                                       const std::optional<pf::Error>& error) {
                                       if (!resultBlock) return;
                                       static const std::vector<RBAccountArticle> none;
                                       resultBlock(keyword, weak.lock(), modelNid, pageSize, 0,
                                                   error ? none : articles, 0, 0, !error);
                                   });
}

void RBSourceCommonItem::markAsRead(const IDSet& ids, bool flag, const IDSetBlock& completion) {
    auto account = acc();
    if (!account) {
        if (completion) completion(ids, false);
        return;
    }
    auto done = [completion](const RBAccountArticleIDs& given, const std::optional<pf::Error>& error) {
        if (completion) completion(given, !error);
    };
    if (flag)
        account->markAsRead(ids, done);
    else
        account->markAsUnread(ids, done);
}

void RBSourceCommonItem::markAsStarred(const IDSet& ids, bool flag, const IDSetBlock& completion) {
    auto account = acc();
    if (!account) {
        if (completion) completion(ids, false);
        return;
    }
    auto done = [completion](const RBAccountArticleIDs& given, const std::optional<pf::Error>& error) {
        if (completion) completion(given, !error);
    };
    if (flag)
        account->markAsStarred(ids, done);
    else
        account->markAsUnstarred(ids, done);
}

void RBSourceCommonItem::deleteArticleIDs(const IDSet& ids, const IDSetBlock& completion) {
    auto account = acc();
    if (!account) {
        if (completion) completion({}, false);
        return;
    }
    account->deleteArticleIDs(ids, [ids, completion](const std::optional<pf::Error>& error) {
        if (!completion) return;
        if (error)
            completion({}, false);
        else
            completion(ids, true);
    });
}

void RBSourceCommonItem::createWebFeed(const std::string& url, const OptText& name, const pf::ObjectPtr& folder,
                                       const FeedFolderBlock& completion) {
    auto account = acc();
    if (!account) {
        if (completion) completion(nullptr, folder, false, std::nullopt);
        return;
    }
    account->createWebFeed(url, name, folder, [folder, completion](const pf::ObjectPtr& feed,
                                                                   const std::optional<pf::Error>& error) {
        if (completion) completion(feed, folder, !error, errorText(error));
    });
}

void RBSourceCommonItem::deleteFeed(const pf::ObjectPtr& feed, const pf::ObjectPtr& folder,
                                    const FeedFolderBlock& completion) {
    auto account = acc();
    if (!feed || !account) {
        if (completion) completion(nullptr, folder, false, std::nullopt);
        return;
    }
    account->removeWebFeed(feed, folder, [feed, folder, completion](const std::optional<pf::Error>& error) {
        if (completion) completion(feed, folder, !error, errorText(error));
    });
}

void RBSourceCommonItem::markAsReadFeed(const pf::ObjectPtr& feed, const pf::ObjectPtr& folder,
                                        const FeedFolderBlock& completion) {
    auto account = acc();
    if ((!feed && !folder) || !account) {
        if (completion) completion(nullptr, nullptr, false, std::nullopt);
        return;
    }
    auto markAll = [account, feed, folder, completion](const std::vector<RBAccountArticle>& articles,
                                                       const std::optional<pf::Error>& fetchError) {
        auto finish = [feed, folder, completion](bool ok) {
            if (!completion) return;
            corvik::QXDispatch::ASYN_Main([feed, folder, completion, ok] { completion(feed, folder, ok, std::nullopt); });
        };
        if (fetchError) {
            finish(false);
            return;
        }
        account->markAsRead(idsOf(articles), [finish](const RBAccountArticleIDs&, const std::optional<pf::Error>& e) {
            finish(!e);
        });
    };
    if (feed)
        account->fetchUnreadArticlesForWebFeed(feed, markAll);
    else
        account->fetchArticlesForContainer(folder, markAll);
}

void RBSourceCommonItem::subscribeHubView(const std::weak_ptr<ActivationHud>& controller,
                                          const std::function<bool()>&, ActivationAddBlock addBlock,
                                          ActivationFinishedBlock finished) {
    std::weak_ptr<RBSourceCommonItem> weak = std::static_pointer_cast<RBSourceCommonItem>(shared_from_this());
    if (subscribeDoing_.exchange(true)) {
        if (auto hud = controller.lock()) hud->hudInfo(yw::localized("请稍后..."));
        corvik::QXDispatch::ASYN_Main([weak, finished] {
            if (finished) finished(weak.lock(), true, false, false);
        });
        return;
    }
    if (auto hud = controller.lock()) hud->hudWait();
    corvik::QXDispatch::ASYN_UIBg([weak] {
        auto self = weak.lock();
        if (!self) return;
        if (auto mg = self->sourceManager()) mg->activeSubscribedCommonSourceItem(true, false, self);
    });
    corvik::QXDispatch::ASYN_After(0.3, [weak, controller, addBlock] {
        if (addBlock) addBlock(weak.lock(), true, false, true, true);
        if (auto hud = controller.lock()) hud->hudTextSuccess();
    });
    corvik::QXDispatch::ASYN_After(0.8, [weak, controller, finished] {
        if (auto hud = controller.lock()) hud->hudDismiss();
        auto self = weak.lock();
        if (self) self->subscribeDoing_ = false;
        if (finished) finished(self, false, true, self && self->bsubscribe());
    });
}

void RBSourceCommonItem::unSubscribe(const std::function<void(const RBRssPtr&)>& block) {
    std::weak_ptr<RBSourceCommonItem> weak = std::static_pointer_cast<RBSourceCommonItem>(shared_from_this());
    corvik::QXDispatch::ASYN_UIBg([weak, block] {
        if (auto self = weak.lock())
            if (auto mg = self->sourceManager()) mg->removeSubscribedCommonSourceItem(self);
        corvik::QXDispatch::ASYN_After(0.3, [weak, block] {
            if (block) block(weak.lock());
        });
    });
}

std::optional<pf::Date> RBSourceCommonItem::config_createDate() const {
    auto account = acc();
    return account ? account->createDate() : std::nullopt;
}

void RBSourceCommonItem::setConfig_createDate(const std::optional<pf::Date>& date) {
    auto account = acc();
    if (!account) return;
    const auto current = account->createDate();
    const bool same = current.has_value() == date.has_value() &&
                      (!date || current->secondsSince1970 == date->secondsSince1970);
    if (!same) account->setCreateDate(date);
}

std::optional<pf::Date> RBSourceCommonItem::config_lastUDate() const {
    auto account = acc();
    if (!account) return std::nullopt;
    const auto end = account->refreshFacts().lastUDate;
    return end ? std::optional<pf::Date>(pf::Date{*end}) : std::nullopt;
}

std::optional<pf::Date> RBSourceCommonItem::config_startUDate() const {
    auto account = acc();
    if (!account) return std::nullopt;
    const auto start = account->refreshFacts().startUDate;
    return start ? std::optional<pf::Date>(pf::Date{*start}) : std::nullopt;
}

}  // namespace lunvex
