// The aggregate's unsubscribe, paged queries and link-prefix replacement;
// the source manager does the work, the aggregate chooses what it passes.
#include <algorithm>

#include "app/feeds/model/QXEFilterStyle.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/settings/Settings.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "corvik/QXDispatch.h"

namespace lunvex {

namespace aggregate_operations_detail {
std::optional<std::vector<QXFConditionEntry>> ownConditions(const QXEAggregatePtr& record) {
    if (!record) return std::nullopt;
    auto set = record->filterStyles();
    return set ? set->dbLoadMFilterConditionList() : std::nullopt;
}
}  // namespace aggregate_operations_detail

using aggregate_operations_detail::ownConditions;

void RBSourceAggregateItem::updateNextCountFromDB() { refreshAsynLoading(); }

bool RBSourceAggregateItem::hasFilterCondition() const {
    auto record = item();
    auto styles = record ? record->filterStyles() : nullptr;
    return styles && !styles->dbLoadFilterConsider().empty();
}

std::int64_t RBSourceAggregateItem::_getAllSourceItemNextCount() const {
    std::int64_t sum = 0;
    for (const auto& member : sourceItems())
        if (auto record = member ? member->item() : nullptr) sum += record->nextMoreCount();
    return sum;
}

void RBSourceAggregateItem::initAsynLoading() {
    auto record = item();
    if (bInitAsynLoading() || (record && record->nextMoreCount() > 0)) return;
    auto mg = sourceManager();
    if (!mg || !markInitAsynLoading()) return;
    auto self = std::static_pointer_cast<RBSourceAggregateItem>(shared_from_this());
    mg->asynInitRSSItemFromDB(self, [self](const RBRssPtr&) {
        if (self->hasFilterCondition()) return;
        if (auto loaded = self->item()) loaded->setNextCount(self->_getAllSourceItemNextCount());
    });
}

void RBSourceAggregateItem::resetDownloadError() {
    for (const auto& member : sourceItems())
        if (member) member->resetDownloadError();
}

void RBSourceAggregateItem::unSubscribe(std::function<void(const RBRssPtr&)> completion) {
    std::weak_ptr<RBSourceAggregateItem> weak = std::static_pointer_cast<RBSourceAggregateItem>(shared_from_this());
    corvik::QXDispatch::ASYN(corvik::QXDispatch::INITIATED(), [weak, completion = std::move(completion)] {
        if (auto self = weak.lock())
            if (self->isSubscribed())
                if (auto mg = self->sourceManager()) mg->deleteSourceItem(self);
        corvik::QXDispatch::ASYN_Main([weak, completion] {
            if (completion) completion(weak.lock());
        });
    });
}

void RBSourceAggregateItem::queryDBModels(std::uint64_t pageSize, const OptInt& modelNid,
                                          std::int64_t currentOrPreOrNext, bool reverseOrder,
                                          const std::optional<std::vector<QXFConditionEntry>>&,
                                          const std::optional<pf::Dictionary>& userInfo,
                                          const RBSourceItem::ItemPageBlock& resultBlock) {
    auto self = std::static_pointer_cast<RBSourceAggregateItem>(shared_from_this());
    auto mg = sourceManager();
    if (!mg) {
        std::vector<std::shared_ptr<QXEModel>> none;
        if (resultBlock) resultBlock(self, modelNid, pageSize, currentOrPreOrNext, none, -1, -1, false);
        return;
    }
    mg->queryDBModels(self, modelNid, pageSize, currentOrPreOrNext, reverseOrder, Settings::set()->getAggModelsFilters(),
                      ownConditions(item()), userInfo,
                      [&](const RBRssPtr& s, bool asked, const OptInt& nid, std::uint64_t size, std::int64_t direction,
                          RBSourceManager::ModelList& page, std::int64_t before, std::int64_t after, bool ran) {
                          if (asked) updateNextCountFromDB();
                          if (resultBlock) resultBlock(s, nid, size, direction, page, before, after, ran);
                      });
}

void RBSourceAggregateItem::queryLastDBModels(std::uint64_t pageSize, bool reverseOrder, bool preOrNext,
                                              const std::optional<std::vector<QXFConditionEntry>>&,
                                              const RBSourceItem::ItemLastPageBlock& resultBlock) {
    auto self = std::static_pointer_cast<RBSourceAggregateItem>(shared_from_this());
    auto mg = sourceManager();
    if (!mg) {
        std::vector<std::shared_ptr<QXEModel>> none;
        if (resultBlock) resultBlock(self, pageSize, none, -1, -1, false);
        return;
    }
    mg->queryLastDBModels(self, pageSize, reverseOrder != preOrNext, Settings::set()->getAggModelsFilters(),
                          ownConditions(item()),
                          RBSourceManager::itemLastPageAnswer(reverseOrder, preOrNext,
                                                              [self] { self->updateNextCountFromDB(); }, resultBlock));
}

std::int64_t RBSourceAggregateItem::replaceUrlPrefix(const std::string& prefix, const std::string& replacement,
                                                     bool feed, bool info, bool article) {
    if (!isSuppertFeedUrlPrefixReplace()) return -1;
    std::int64_t replaced = 0, failed = 0, tried = 0;
    for (const auto& member : sourceItems()) {
        if (!member || !member->isSuppertFeedUrlPrefixReplace()) continue;
        ++tried;
        const auto answer = member->replaceUrlPrefix(prefix, replacement, feed, info, article);
        if (answer > 0) ++replaced;
        if (answer < 0) ++failed;
    }
    if (replaced > 0) return 1;
    // A loop where every member refused reports the failure it is.
    return tried > 0 && failed == tried ? -1 : 0;
}

// ---------------------------------------------------------------- the in-app news

bool RBSourceAggregateItemAppNews::downloading() const {
    auto a = item();
    if (!a) return false;
    const auto state = a->downloadState();
    return state >= 1 && state <= 5;
}

void RBSourceAggregateItemAppNews::initAsynLoading() {
    if (!sourceManager() || !markInitAsynLoading()) return;
    reInitAsynLoading();
}

void RBSourceAggregateItemAppNews::reInitAsynLoading() {
    if (auto mg = sourceManager()) mg->asynInitRSSItemFromDB(std::static_pointer_cast<RBSourceAggregateItemAppNews>(shared_from_this()), {});
}

bool RBSourceAggregateItemAppNews::canSetReaded() const {
    auto a = item();
    return a && a->bSubscribe.has_value();
}

void RBSourceAggregateItemAppNews::subscribeHubView(const std::function<void()>&,
                                                    const std::function<void(const RBRssPtr&)>&,
                                                    const std::function<void(const RBRssPtr&, bool, bool, const OptText&)>&) {
    if (auto mg = sourceManager()) mg->subscribeAppRss();
}

}  // namespace lunvex

namespace lunvex {

std::int64_t RBSourceAggregateItemAppNews::deleteArticle(QXNewsManager& news, std::int64_t type,
                                                         const DeleteBlock& block) {
    auto record = item();
    std::int64_t remaining = -1, unaccessed = -1, unread = -1, deleted = 0;
    if (record) {
        auto add = [](std::int64_t& counter, std::int64_t value) {
            if (value <= 0) return;
            if (counter < 0) counter = 0;
            counter += value;
        };
        news.deleteArticleFromAppNews(type, record,
                                      [&](std::int64_t, std::int64_t d, std::int64_t r, std::int64_t u, std::int64_t a) {
                                          if (d > 0) deleted += d;
                                          add(remaining, r);
                                          add(unaccessed, a);
                                          add(unread, u);
                                      });
        if (deleted > 0) news.queryInnerNewsNextMoreCount();
    }
    if (block) block(-1, remaining, unaccessed, unread);
    return -1;
}

void RBSourceAggregateItemAppNews::asynDeleteArticle(std::shared_ptr<QXNewsManager> news, std::int64_t type,
                                                     DeleteBlock block) {
    std::weak_ptr<RBSourceAggregateItemAppNews> weak =
        std::static_pointer_cast<RBSourceAggregateItemAppNews>(shared_from_this());
    corvik::QXDispatch::ASYN(corvik::QXDispatch::INITIATED(), [weak, news = std::move(news), type, block = std::move(block)] {
        std::int64_t answer = -1, remaining = -1, unaccessed = -1, unread = -1;
        if (auto self = weak.lock(); self && news)
            answer = self->deleteArticle(*news, type, [&](std::int64_t, std::int64_t r, std::int64_t a, std::int64_t u) {
                remaining = r;
                unaccessed = a;
                unread = u;
            });
        corvik::QXDispatch::ASYN_Main([block, answer, remaining, unaccessed, unread] {
            if (block) block(answer, remaining, unaccessed, unread);
        });
    });
}

}  // namespace lunvex
