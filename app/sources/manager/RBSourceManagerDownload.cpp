// Source downloads: the manager is the one place that hands sources to the
// update engine. It keeps no download state of its own; the engine's queues
// and the records' download states are asked each time.
#include <algorithm>
#include <mutex>
#include <set>
#include <sys/sysinfo.h>

#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/update/QXAppSiteMg.h"
#include "app/update/QXEItem.h"
#include "corvik/QXDispatch.h"

namespace lunvex {

namespace source_manager_download_detail {

bool idle(std::int64_t state) { return state == 0 || state == 5 || state == 6; }

// 3 or more: at least 1 GiB of physical memory.
std::int64_t memoryLevelFromSystem() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 3;
    const double bytes = static_cast<double>(info.totalram) * info.mem_unit;
    const double gib = bytes / (1024.0 * 1024.0 * 1024.0);
    if (gib >= 4) return 5;
    if (gib >= 2) return 4;
    if (gib >= 1) return 3;
    if (gib >= 0.5) return 2;
    return 1;
}

std::string recordTitle(const RBSourceItemPtr& live, const QXEItemPtr& record) {
    if (live) {
        auto t = live->title();
        if (!t.empty()) return t;
    }
    if (record->name && !record->name->empty()) return *record->name;
    return record->title.value_or("");
}

}  // namespace source_manager_download_detail

namespace dd = source_manager_download_detail;

std::int64_t RBSourceManager::runEnvironmentFor(bool background, std::size_t count, std::int64_t memoryLevel) {
    if (background) return count <= 5 ? 8 : 9;
    if (count <= 20) return memoryLevel >= 3 ? 2 : 8;
    return memoryLevel >= 3 ? 8 : 9;
}

std::int64_t RBSourceManager::deviceTotalMemoryLevel() {
    if (env_.memoryLevel) return env_.memoryLevel();
    static const std::int64_t level = dd::memoryLevelFromSystem();
    return level;
}

bool RBSourceManager::downloadRss(const RBRssPtr& source, bool force, bool manual, DownloadCancel cancel,
                                  DownloadCompletion completion) {
    switch (sourceLeafKind(source)) {
        case RBSourceLeaf::Source:
            if (auto feed = std::dynamic_pointer_cast<RBSourceItem>(source))
                return downloadRssSource(feed, force, manual, std::move(cancel), std::move(completion));
            break;
        case RBSourceLeaf::Aggregate:
            if (auto aggregate = std::dynamic_pointer_cast<RBSourceAggregateItem>(source))
                return downloadRssAggregateSource(aggregate, force, manual, std::move(cancel), std::move(completion));
            break;
        default: break;
    }
    if (completion) completion(source, false, 0, 0);
    return false;
}

bool RBSourceManager::downloadRssSource(const RBSourceItemPtr& source, bool force, bool manual, DownloadCancel cancel,
                                        DownloadCompletion completion) {
    auto refuse = [&] {
        if (completion) completion(source, false, 0, 0);
        return false;
    };
    auto eng = engine();
    if (!source || !eng || !env_.news->dbReadyFinished()) return refuse();
    auto record = engineRecordOfSource(source);
    if (!record) return refuse();
    if (eng->inNormalDownloadQueueForItem(record) && !dd::idle(record->downloadState())) return refuse();
    if (!(force && manual) && !record->shouldBackgroundDownload(0, manual)) return refuse();

    std::weak_ptr<RBSourceManager> weak = std::static_pointer_cast<RBSourceManager>(shared_from_this());
    std::weak_ptr<RBSourceItem> weakSource = source;
    pf::Dictionary info{{"feed", pf::Value(1)},
                        {"force", pf::Value(force ? 1 : 0)},
                        {"manual", pf::Value(manual ? 1 : 0)},
                        {"feeds", pf::Value(1)}};
    corvik::QXDispatch::ASYN_Task([weak, weakSource, eng, record, info, cancel = std::move(cancel),
                                   completion = std::move(completion)] {
        auto self = weak.lock();
        if (!self) return;
        QXDownloadItemBlocks hooks;
        std::weak_ptr<QXEItem> weakRecord = record;
        hooks.onCancel = [weak, weakSource, weakRecord, cancel] {
            auto me = weak.lock();
            if (!me || me->applicationExiting()) return true;
            if (cancel)
                if (auto s = weakSource.lock(); s && cancel(s)) return true;
            auto r = weakRecord.lock();
            return !r || r->isDeletedFromDB();
        };
        hooks.ignoreDelFlag = [](const QXEItemPtr&) { return false; };
        hooks.discoverTopic = [](const QXEItemPtr&, const std::shared_ptr<QXEObject>&, const QXEItemChannelPtr&) {
            return false;
        };
        hooks.discoverItem = [](const QXEItemPtr&, const QXEModelPtr&) { return false; };
        hooks.onEnd = [weakSource, completion](const QXEItemPtr&, std::int64_t, std::int64_t added, bool ok, bool) {
            if (completion) completion(weakSource.lock(), ok, 1, added);
        };
        eng->downloadItem(record, 2, self, info, std::move(hooks));
    });
    return true;
}

bool RBSourceManager::downloadRssAggregateSource(const RBSourceAggregateItemPtr& aggregate, bool force, bool manual,
                                                 DownloadCancel cancel, DownloadCompletion completion) {
    auto refuse = [&] {
        if (completion) completion(aggregate, false, 0, 0);
        return false;
    };
    auto eng = engine();
    if (!aggregate || !eng || !env_.news->dbReadyFinished()) return refuse();
    std::weak_ptr<RBSourceAggregateItem> weakAggregate = aggregate;

    if (aggregate->isAppInnerNews()) {
        if (eng->isLoadingNewsCategory()) return false;
        std::function<bool()> newsCancel = [weakAggregate, cancel] {
            auto a = weakAggregate.lock();
            return cancel && a && cancel(a);
        };
        eng->loadAllNewsCategory(force, newsCancel, [weakAggregate, completion](std::int64_t added) {
            if (completion) completion(weakAggregate.lock(), added > 0, 1, added);
        });
        return true;
    }

    auto record = aggregate->item();
    const OptInt groupId = record ? record->aggid : std::nullopt;
    if (groupId && eng->inGroupDownloadQueueForGroupId(groupId)) return refuse();

    std::vector<QXEItemPtr> records;
    const std::int64_t kind = manual ? 2 : (force ? 3 : 1);
    for (const auto& member : aggregate->sourceItems()) {
        auto r = engineRecordOfSource(member);
        if (!r || !r->shouldDownload(kind) || eng->inNormalDownloadQueueForItem(r)) continue;
        const auto state = r->downloadState();
        if (!(dd::idle(state) || state == 1)) continue;
        if (!r->shouldBackgroundDownload(2, manual)) continue;
        records.push_back(r);
    }
    if (records.empty()) return refuse();
    std::stable_sort(records.begin(), records.end(), [](const QXEItemPtr& a, const QXEItemPtr& b) {
        return static_cast<std::uint64_t>(a->downloadPriority()) < static_cast<std::uint64_t>(b->downloadPriority());
    });

    pf::Dictionary info;
    if (groupId)
        info = pf::Dictionary{{"group", pf::Value(1)},
                              {"groupid", pf::Value(*groupId)},
                              {"force", pf::Value(force ? 1 : 0)},
                              {"manual", pf::Value(manual ? 1 : 0)},
                              {"feeds", pf::Value(static_cast<std::int64_t>(records.size()))}};
    std::weak_ptr<RBSourceManager> weak = std::static_pointer_cast<RBSourceManager>(shared_from_this());
    corvik::QXDispatch::ASYN_Task([weak, weakAggregate, eng, records, info, cancel = std::move(cancel),
                                   completion = std::move(completion)] {
        auto self = weak.lock();
        if (!self) return;
        if (auto a = weakAggregate.lock()) a->reflushUpdateDate();
        QXDownloadCategoryBlocks hooks;
        hooks.onCancel = [weak, weakAggregate, cancel] {
            auto me = weak.lock();
            if (!me || me->applicationExiting()) return true;
            auto a = weakAggregate.lock();
            return cancel && a && cancel(a);
        };
        hooks.ignoreDelFlag = [](const QXEItemPtr&) { return false; };
        hooks.onEnd = [weakAggregate, completion](const std::vector<QXEItemPtr>&, const std::vector<QXEItemPtr>&,
                                                  bool ok, bool, std::int64_t, std::int64_t savedFeeds,
                                                  std::int64_t savedArticles) {
            if (completion) completion(weakAggregate.lock(), ok, savedFeeds, savedArticles);
        };
        eng->downloadSameCategoryItems(records, 2, self, info, std::move(hooks));
    });
    return true;
}

void RBSourceManager::cancelDownloadRss(const RBRssPtr& source) {
    auto eng = engine();
    if (!eng) return;
    auto cancelFeed = [&](const RBSourceItemPtr& feed) {
        // Only a feed that is downloading: its state says so and the engine holds it.
        auto record = feed ? std::dynamic_pointer_cast<QXEItem>(feed->item()) : nullptr;
        if (!record) return;
        const auto state = record->downloadState();
        if (state >= 1 && state <= 5 && eng->inDownloadQueueForItem(record)) eng->cancelDownloadForItem(record);
    };
    if (auto feed = std::dynamic_pointer_cast<RBSourceItem>(source)) {
        cancelFeed(feed);
    } else if (auto aggregate = std::dynamic_pointer_cast<RBSourceAggregateItem>(source)) {
        if (aggregate->isAppInnerNews()) {
            eng->cancelLoadAllNewsCategory();
            return;
        }
        for (const auto& member : aggregate->sourceItems()) cancelFeed(member);
    }
}

namespace source_manager_download_detail {
QXEItemPtr engineRecord(const RBSourceItemPtr& source) {
    return source ? std::dynamic_pointer_cast<QXEItem>(source->item()) : nullptr;
}
}  // namespace source_manager_download_detail

bool RBSourceManager::inDownloadQueueForItem(const RBSourceItemPtr& source) {
    auto eng = engine();
    auto r = dd::engineRecord(source);
    return eng && r && eng->inDownloadQueueForItem(r);
}

bool RBSourceManager::inNormalDownloadQueueForItem(const RBSourceItemPtr& source) {
    auto eng = engine();
    auto r = dd::engineRecord(source);
    return eng && r && eng->inNormalDownloadQueueForItem(r);
}

bool RBSourceManager::inBackgroundDownloadQueueForItem(const RBSourceItemPtr& source) {
    auto eng = engine();
    auto r = dd::engineRecord(source);
    return eng && r && eng->inBackgroundDownloadQueueForItem(r);
}

bool RBSourceManager::inBackgroundLoopDownloadQueueForItem(const RBSourceItemPtr& source) {
    auto eng = engine();
    auto r = dd::engineRecord(source);
    return eng && r && eng->inBackgroundLoopDownloadQueueForItem(r);
}

bool RBSourceManager::inGroupIdDownloadQueueForItem(std::optional<std::int64_t> groupId,
                                                    const RBSourceItemPtr& source) {
    auto eng = engine();
    auto r = dd::engineRecord(source);
    return eng && r && eng->inGroupIdDownloadQueueForItem(groupId, r);
}

bool RBSourceManager::inGroupDownloadQueueForGroupId(std::optional<std::int64_t> groupId) {
    auto eng = engine();
    return eng && eng->inGroupDownloadQueueForGroupId(groupId);
}

std::shared_ptr<QXDownloadQueueHandle> RBSourceManager::p_addRSSSourceDownloadQueue(
    bool background, const std::vector<QXEItemPtr>& items, const std::vector<RBSourceAggregateItemPtr>& aggregates,
    bool manual, DownloadCancel cancel, StepCompletion completion) {
    auto eng = engine();
    if (!eng) {
        if (completion) completion(std::nullopt, 0, false, 0, 0, 0);
        return nullptr;
    }
    const std::int64_t environment = runEnvironmentFor(background, items.size(), deviceTotalMemoryLevel());
    pf::Dictionary info{{"background", pf::Value(background ? 1 : 0)},
                        {"force", pf::Value(0)},
                        {"manual", pf::Value(manual ? 1 : 0)},
                        {"feeds", pf::Value(static_cast<std::int64_t>(items.size()))}};
    const double start = pf::Date::now().secondsSince1970;
    // Shared by the blocks of this step only.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    std::weak_ptr<RBSourceManager> weak = std::static_pointer_cast<RBSourceManager>(shared_from_this());

    QXDownloadCategoryBlocks hooks;
    hooks.onCancel = [cancelled, cancel] {
        if (cancelled->load()) return true;
        if (!cancel) return false;
        const bool answer = cancel(nullptr);
        if (answer) cancelled->store(true);
        return answer;
    };
    hooks.itemCancel = [weak, cancelled, cancel, background](const QXEItemPtr& record) {
        if (!record || record->isDeletedFromDB() || !record->bSubscribe) return true;
        if (!cancel) return false;
        auto self = weak.lock();
        RBRssPtr live = self ? self->getSourceItemFromItem(record) : nullptr;
        if (!background) return cancel(live);
        if (cancelled->load()) return true;
        const bool answer = cancel(live);
        if (answer) cancelled->store(true);
        return answer;
    };
    hooks.ignoreDelFlag = [](const QXEItemPtr&) { return false; };
    hooks.onEnd = [weak, cancelled, aggregates, start, completion](
                      const std::vector<QXEItemPtr>& runItems, const std::vector<QXEItemPtr>& updated, bool,
                      bool wasCancelled, std::int64_t given, std::int64_t savedFeeds, std::int64_t savedArticles) {
        auto self = weak.lock();
        if (wasCancelled) cancelled->store(true);
        if (!cancelled->load() && !aggregates.empty()) {
            std::set<const RBSourceAggregateItem*> refreshed;
            std::vector<RBSourceAggregateItemPtr> toRefresh;
            for (const auto& record : updated) {
                auto last = record ? record->lastDownloadDate() : std::nullopt;
                if (!last || last->secondsSince1970 <= start) continue;
                for (const auto& aggregate : aggregates) {
                    if (!aggregate || refreshed.count(aggregate.get())) continue;
                    bool member = false;
                    for (const auto& m : aggregate->sourceItems())
                        if (m && m->item() == record) member = true;
                    if (!member) continue;
                    toRefresh.push_back(aggregate);
                    refreshed.insert(aggregate.get());
                    break;
                }
            }
            // The update date is written to the database: off the main thread.
            if (!toRefresh.empty())
                corvik::QXDispatch::ASYN_Task([toRefresh] {
                    for (const auto& a : toRefresh) a->reflushUpdateDate();
                });
        }
        OptText title;
        if (savedArticles >= 1) {
            QXEItemPtr first = !updated.empty() ? updated.front() : (!runItems.empty() ? runItems.front() : nullptr);
            if (first) title = dd::recordTitle(self ? self->getSourceItemFromItem(first) : nullptr, first);
        }
        if (completion) completion(title, 0, cancelled->load(), given, savedFeeds, savedArticles);
    };
    return eng->downloadSameCategoryItems(items, environment, shared_from_this(), info, std::move(hooks));
}

void RBSourceManager::p_updateInnerNews(const std::shared_ptr<RBSourceAggregateItemAppNews>& news,
                                        DownloadCancel cancel, StepCompletion completion) {
    auto eng = engine();
    OptText title = news ? OptText(news->title()) : std::nullopt;
    if (!news || !eng || !news->bsubscribe() || (cancel && cancel(news))) {
        if (completion) completion(title, 0, false, 0, 0, 0);
        return;
    }
    std::weak_ptr<RBSourceAggregateItemAppNews> weakNews = news;
    std::function<bool()> newsCancel = [weakNews, cancel] {
        auto n = weakNews.lock();
        return cancel && n && cancel(n);
    };
    eng->loadAllNewsCategory(false, newsCancel, [title, completion](std::int64_t added) {
        if (completion) completion(title, 0, false, 1, added > 0 ? 1 : 0, added);
    });
}

void RBSourceManager::p_updateAllAccounts(const std::vector<RBSourceCommonItemPtr>& accounts, bool manual,
                                          DownloadCancel cancel, StepCompletion completion) {
    if (accounts.empty() || (cancel && cancel(accounts.front()))) {
        if (completion) completion(std::nullopt, 0, false, 0, 0, 0);
        return;
    }
    // Shared by the answers of this step only; the last answer ends it.
    struct Step {
        std::mutex m;
        std::size_t waiting = 0;
        std::int64_t runs = 0, updated = 0, added = 0;
        std::vector<std::string> titles;
        StepCompletion completion;
    };
    auto step = std::make_shared<Step>();
    step->waiting = accounts.size();
    step->completion = std::move(completion);
    auto leave = [step] {
        std::unique_lock lock(step->m);
        if (--step->waiting > 0) return;
        OptText title = step->titles.empty() ? OptText() : OptText(step->titles.front());
        auto runs = step->runs, updated = step->updated, added = step->added;
        auto done = step->completion;
        lock.unlock();
        if (done)
            corvik::QXDispatch::ASYN_Main(
                [done, title, runs, updated, added] { done(title, 0, false, runs, updated, added); });
    };
    for (const auto& account : accounts) {
        const bool started =
            account && account->autoDownloadData(false, manual, nullptr,
                                                 [step, leave](const RBRssPtr& source, bool ok, std::int64_t,
                                                               std::int64_t added, const OptText&) {
                                                     {
                                                         std::lock_guard lock(step->m);
                                                         if (added > 0) {
                                                             step->added += added;
                                                             ++step->updated;
                                                             ++step->runs;
                                                             if (source && !source->title().empty())
                                                                 step->titles.push_back(source->title());
                                                         } else if (ok) {
                                                             ++step->runs;
                                                         }
                                                     }
                                                     leave();
                                                 });
        if (!started) leave();
    }
}

void RBSourceManager::setApplicationExiting(bool exiting) { exiting_ = exiting; }

}  // namespace lunvex
