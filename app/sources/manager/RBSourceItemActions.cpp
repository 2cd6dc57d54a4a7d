// The feed source's active part: downloads, paging and marks go through the
// source manager that registered it; the interval rules are the record's.
#include <algorithm>

#include "app/feeds/model/QXEFilterStyle.h"
#include "app/feeds/model/QXEModel.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/settings/Settings.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/sources/manager/RSpotlightCenter.h"
#include "app/update/QXEItem.h"
#include "corvik/QXDispatch.h"
#include "foundation/notification/NotificationCenter.h"
#include "foundation/value/Date.h"

namespace lunvex {

namespace source_item_actions_detail {
// The source's own condition list when its filter set has one, else the caller's.
std::optional<std::vector<QXFConditionEntry>> ownOrOther(const BTDBItemPtr& record,
                                                         const std::optional<std::vector<QXFConditionEntry>>& other) {
    if (record)
        if (auto set = record->filterStyles())
            if (auto own = set->dbLoadMFilterConditionList(); own && !own->empty()) return own;
    return other;
}
// Watched by the article lists, which drop the rows that are gone.
constexpr const char* kArticleDestroyNotification = "__RBSourceItemArticleDestoryNotification__";
}  // namespace source_item_actions_detail

namespace sia = source_item_actions_detail;

OptText RBSourceItem::spotlightUUID() const {
    auto sid = dbIdString();
    return sid.empty() ? OptText() : OptText(sid);
}

bool RBSourceItem::spotlightEnable() const {
    auto record = item();
    auto styles = record ? record->configStyles() : nullptr;
    return styles && styles->enableSpotlight;
}

void RBSourceItem::setSpotlightEnable(bool on) {
    auto record = item();
    auto styles = record ? record->configStyles() : nullptr;
    if (!styles || styles->enableSpotlight == on) return;
    auto& center = RSpotlightCenter::Center();
    auto uuid = spotlightUUID();
    if (styles->enableSpotlight && uuid) center.removeRssSourceFromCSSearch(*uuid, nullptr);
    styles->enableSpotlight = on;
    record->saveConfigStyles();
    if (on && uuid && bsubscribe()) center.addRssSourceToCSSearch(*uuid, title(), subTitle());
}

void RBSourceItem::removeToSpotlightAllModes(std::function<void(std::int64_t)> block) {
    RSpotlightCenter::Center().removeRssAllModelsFromCSSearch(spotlightUUID().value_or(""), block);
}

void RBSourceItem::setSourceManager(std::weak_ptr<RBSourceManager> manager) { manager_.set(std::move(manager)); }

std::shared_ptr<RBSourceManager> RBSourceItem::sourceManager() const { return manager_.get().lock(); }

void RBSourceItem::resetDownloadError() {
    auto record = std::dynamic_pointer_cast<QXEItem>(item());
    if (!record) return;
    const auto before = record->othersJSONString();
    record->resetDownloadError();
    if (record->othersJSONString() == before) return;
    auto mg = sourceManager();
    if (!mg || !mg->news()) return;
    // The screen's clear-error button calls this on the main thread.
    corvik::QXDispatch::ASYN_UIBg([record, news = mg->news()] { record->saveOthersToDb(*news); });
}

bool RBSourceItem::downloading() const {
    auto record = std::dynamic_pointer_cast<QXEItem>(item());
    if (!record) return false;
    const auto state = record->downloadState();
    if (state < 1 || state > 5) return false;
    auto self = std::static_pointer_cast<RBSourceItem>(std::const_pointer_cast<pf::Object>(shared_from_this()));
    auto mg = sourceManager();
    if (!mg || !mg->inDownloadQueueForItem(self)) record->setDownloadState(0);
    return true;
}

bool RBSourceItem::shouldDownload(std::int64_t kind) {
    auto record = RBSourceManager::engineRecordOfSource(std::static_pointer_cast<RBSourceItem>(shared_from_this()));
    return record && record->shouldDownload(kind);
}

bool RBSourceItem::shouldBackgroundDownload(std::int64_t downloadType, bool manual) {
    auto record = RBSourceManager::engineRecordOfSource(std::static_pointer_cast<RBSourceItem>(shared_from_this()));
    return record && record->shouldBackgroundDownload(downloadType, manual);
}

std::int64_t RBSourceItem::downloadPriority() {
    auto record = RBSourceManager::engineRecordOfSource(std::static_pointer_cast<RBSourceItem>(shared_from_this()));
    return record ? record->downloadPriority() : 0;
}

bool RBSourceItem::autoDownloadData(bool force, bool manual, std::function<bool(const RBRssPtr&)> cancel,
                                    ItemDownloadCompletion completion) {
    auto self = std::static_pointer_cast<RBSourceItem>(shared_from_this());
    auto record = RBSourceManager::engineRecordOfSource(self);
    auto mg = sourceManager();
    if (!record || !mg) return false;
    if (!force && !record->shouldDownload(manual ? 2 : 1)) return false;
    const auto state = record->downloadState();
    if (state >= 2 && state <= 5) return false;
    // The network state is the engine's to judge: a closed network fails the run.
    return mg->downloadRss(self, force, manual, std::move(cancel),
                           [completion = std::move(completion)](const RBRssPtr& s, bool ok, std::int64_t feeds,
                                                                std::int64_t added) {
                               if (completion) completion(s, ok, feeds, added, std::nullopt);
                           });
}

std::int64_t RBSourceItem::replaceUrlPrefix(const std::string& prefix, const std::string& replacement, bool feed,
                                           bool info, bool article) {
    auto record = RBSourceManager::engineRecordOfSource(std::static_pointer_cast<RBSourceItem>(shared_from_this()));
    auto mg = sourceManager();
    if (!record || !mg || !mg->news()) return -1;
    return record->replaceUrlPrefix(*mg->news(), prefix, replacement, feed, info, article);
}

void RBSourceItem::cancelDownload() {
    if (auto mg = sourceManager()) mg->cancelDownloadRss(std::static_pointer_cast<RBSourceItem>(shared_from_this()));
}

void RBSourceItem::doSession() {
    std::weak_ptr<RBSourceItem> weak = std::static_pointer_cast<RBSourceItem>(shared_from_this());
    corvik::QXDispatch::ASYN_Task([weak] {
        auto self = weak.lock();
        auto mg = self ? self->sourceManager() : nullptr;
        if (!mg) return;
        const double now = pf::Date::now().secondsSince1970;
        // The manager stores the date in the record when the row took it.
        mg->tryItemFlsessionDate(self, now);
    });
}

void RBSourceItem::queryDBModels(std::uint64_t pageSize, const OptInt& modelNid, std::int64_t currentOrPreOrNext,
                                 bool reverseOrder, const std::optional<std::vector<QXFConditionEntry>>& otherFilter,
                                 const std::optional<pf::Dictionary>& userInfo, const ItemPageBlock& resultBlock) {
    auto mg = sourceManager();
    auto self = std::static_pointer_cast<RBSourceItem>(shared_from_this());
    if (!mg) {
        std::vector<std::shared_ptr<QXEModel>> none;
        if (resultBlock) resultBlock(self, modelNid, pageSize, currentOrPreOrNext, none, -1, -1, false);
        return;
    }
    mg->queryDBModels(self, modelNid, pageSize, currentOrPreOrNext, reverseOrder, Settings::set()->getModelsFilters(),
                      sia::ownOrOther(item(), otherFilter), userInfo,
                      [&](const RBRssPtr& s, bool asked, const OptInt& nid, std::uint64_t size, std::int64_t direction,
                          RBSourceManager::ModelList& page, std::int64_t before, std::int64_t after, bool ran) {
                          // A query that ran may have moved the list's marks: recount first.
                          if (asked) updateNextCountFromDB();
                          if (resultBlock) resultBlock(s, nid, size, direction, page, before, after, ran);
                      });
}

void RBSourceItem::queryLastDBModels(std::uint64_t pageSize, bool reverseOrder, bool preOrNext,
                                     const std::optional<std::vector<QXFConditionEntry>>& otherFilter,
                                     const ItemLastPageBlock& resultBlock) {
    auto mg = sourceManager();
    auto self = std::static_pointer_cast<RBSourceItem>(shared_from_this());
    if (!mg) {
        std::vector<std::shared_ptr<QXEModel>> none;
        if (resultBlock) resultBlock(self, pageSize, none, 0, 0, false);
        return;
    }
    mg->queryLastDBModels(self, pageSize, reverseOrder != preOrNext, Settings::set()->getModelsFilters(),
                          sia::ownOrOther(item(), otherFilter),
                          RBSourceManager::itemLastPageAnswer(reverseOrder, preOrNext,
                                                              [self] { self->updateNextCountFromDB(); }, resultBlock));
}

void RBSourceItem::asynMakeRead(bool readed, MakeReadBlock resultBlock) {
    auto self = std::static_pointer_cast<RBSourceItem>(shared_from_this());
    auto mg = sourceManager();
    if (!mg || !item() || bMarkReadedDoing_.exchange(true)) {
        if (resultBlock) corvik::QXDispatch::ASYN_Main([self, readed, resultBlock] { resultBlock(self, readed, -1, false); });
        return;
    }
    std::weak_ptr<RBSourceItem> weak = self;
    mg->batchModelsMarkToReaded(
        readed, self,
        [weak, resultBlock](const RBRssPtr& source, bool ok, std::int64_t count, bool done,
                            const std::optional<std::vector<std::int64_t>>&, const OptInt& more) {
            auto me = weak.lock();
            if (!me) return;
            if (source.get() != me.get()) {
                corvik::QXDispatch::ASYN_Main([me] { me->bMarkReadedDoing_ = false; });
                return;
            }
            if (done) {
                auto record = me->item();
                if (ok && count > 0) {
                    if (record) record->setNextCount(0);
                } else if (ok && count == 0) {
                    if (more || (record && record->nextMoreCount() > 0)) me->updateNextCountFromDB();
                } else if (!ok && count >= 0) {
                    me->updateNextCountFromDB();
                }
            }
            // Released with the answer on the main queue: a mark asked before
            // the answer came is turned away.
            corvik::QXDispatch::ASYN_Main([me, resultBlock, source, ok, count, done] {
                me->bMarkReadedDoing_ = false;
                if (resultBlock) resultBlock(source, ok, count, done);
            });
        });
}

std::int64_t RBSourceItem::deleteArticle(std::int64_t option, const DeleteBlock& block) {
    auto record = item();
    auto mg = sourceManager();
    std::shared_ptr<QXNewsManager> news = mg ? mg->news() : nullptr;
    std::int64_t deleted = -1, remaining = -1, unaccessed = -1, unread = -1;
    if (record && news) {
        deleted = news->deleteArticle(option, record,
                                      [&](std::int64_t, std::int64_t, std::int64_t r, std::int64_t u, std::int64_t a) {
                                          remaining = r;
                                          unread = u;
                                          unaccessed = a;
                                      });
        if (deleted > 0) {
            if (option != 0 && remaining != 0) news->refreshInitItemNextCount(record);
            else record->sendKVONextMoreCount();
            setChangedSelectorStr(std::string("deleteArticle:fromDB:"));
        }
    }
    if (block) block(deleted, remaining, unaccessed, unread);
    return deleted;
}

void RBSourceItem::asynDeleteArticle(std::int64_t option, DeleteBlock block) {
    std::weak_ptr<RBSourceItem> weak = std::static_pointer_cast<RBSourceItem>(shared_from_this());
    corvik::QXDispatch::ASYN_UIBg([weak, option, block = std::move(block)] {
        std::int64_t deleted = -1, remaining = -1, unaccessed = -1, unread = -1;
        if (auto self = weak.lock()) {
            deleted = self->deleteArticle(option, [&](std::int64_t, std::int64_t r, std::int64_t a, std::int64_t u) {
                remaining = r;
                unaccessed = a;
                unread = u;
            });
            if (deleted > 0) {
                pf::Dictionary info{{"object", pf::Value(pf::ObjectPtr(self))},
                                    {"option", pf::Value(static_cast<long long>(option))},
                                    {"delCount", pf::Value(static_cast<long long>(deleted))},
                                    {"remainingCount", pf::Value(static_cast<long long>(remaining))},
                                    {"unaccess", pf::Value(static_cast<long long>(unaccessed))},
                                    {"unread", pf::Value(static_cast<long long>(unread))}};
                pf::NotificationCenter::defaultCenter().post(kRBSourceItemArticleFitNotification, nullptr, info);
                corvik::QXDispatch::ASYN_Task([info] {
                    pf::NotificationCenter::defaultCenter().post(sia::kArticleDestroyNotification, nullptr, info);
                });
            }
        }
        if (block)
            corvik::QXDispatch::ASYN_Main([block, deleted, remaining, unaccessed, unread] {
                block(deleted, remaining, unaccessed, unread);
            });
    });
}

}  // namespace lunvex
