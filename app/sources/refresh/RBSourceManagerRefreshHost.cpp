#include "app/sources/refresh/RBSourceManagerRefreshHost.h"

#include <algorithm>

#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/ui/common/foundation/NetworkCheck.h"
#include "app/update/QXAppSiteMg.h"
#include "app/update/QXEItem.h"

namespace lunvex {

namespace manager_refresh_host_detail {

// Download states that count as idle.
bool idleState(std::int64_t state) { return state == 0 || state == 5 || state == 6; }

}  // namespace manager_refresh_host_detail

RBSourceManagerRefreshHost::RBSourceManagerRefreshHost(std::shared_ptr<RBSourceManager> manager)
    : manager_(std::move(manager)) {}

bool RBSourceManagerRefreshHost::dbReadyFinished() const {
    auto manager = manager_.lock();
    return manager && manager->news() && manager->news()->dbReadyFinished();
}

bool RBSourceManagerRefreshHost::netChecked() const {
    auto manager = manager_.lock();
    return manager && qx_NetChecked(*manager);
}

bool RBSourceManagerRefreshHost::netNoOpen() const {
    auto manager = manager_.lock();
    return !manager || qx_NetNoOpen(*manager);
}

bool RBSourceManagerRefreshHost::haveNet() const {
    auto manager = manager_.lock();
    return manager && qx_haveNet(*manager);
}

std::uint64_t RBSourceManagerRefreshHost::downloadPriority(const BTDBItemPtr& record) const {
    auto item = std::dynamic_pointer_cast<QXEItem>(record);
    // Compared as unsigned numbers, as the engine does.
    return item ? static_cast<std::uint64_t>(item->downloadPriority()) : 0;
}

bool RBSourceManagerRefreshHost::takeFeed(const RBSourceItemPtr& source, bool manual, std::int64_t option,
                                          std::int64_t type, const std::optional<pf::Date>& maxDate,
                                          TakenRecords& taken) {
    namespace d = manager_refresh_host_detail;
    if (!source || !source->bsubscribe()) return false;
    auto record = RBSourceManager::engineRecordOfSource(source);
    if (!record) return false;
    if (!manual && !record->autoUpdate()) return false;
    if (!record->shouldDownload(option) || !record->shouldBackgroundDownload(type, manual)) return false;
    if (maxDate) {
        auto last = record->lastDownloadDate();
        if (last && !(last->secondsSince1970 < maxDate->secondsSince1970)) return false;
    }
    auto manager = manager_.lock();
    auto engine = manager ? manager->engine() : nullptr;
    bool take = false;
    if (d::idleState(record->downloadState())) {
        take = option == -1 || !(engine && engine->inNormalDownloadQueueForItem(record));
    } else if (engine && engine->inDownloadQueueForItem(record)) {
        return false;
    } else {
        // A busy state no run holds is stale.
        record->setDownloadState(0);
        take = true;
    }
    if (!take) return false;
    // A set beside the list: thousands of feeds must not be searched once each.
    if (taken.seen.insert(record.get()).second) taken.records.push_back(record);
    return true;
}

bool RBSourceManagerRefreshHost::takeAccount(const RBSourceCommonItemPtr& account, bool manual, std::int64_t option,
                                             std::int64_t type) const {
    return account && account->isActive() && (account->autoUpdate() || manual) && account->shouldDownload(option) &&
           account->shouldBackgroundDownload(type, manual) && !account->downloading();
}

RBRefreshCandidates RBSourceManagerRefreshHost::getAllUpdateItems(bool all, bool manual, std::int64_t option,
                                                                  std::int64_t type,
                                                                  const std::optional<pf::Date>& maxDate) {
    RBRefreshCandidates out;
    auto manager = manager_.lock();
    if (!manager) return out;
    TakenRecords taken{out.records, {}};
    auto addAccount = [&](const RBSourceCommonItemPtr& account) {
        if (takeAccount(account, manual, option, type) &&
            std::find(out.accounts.begin(), out.accounts.end(), account) == out.accounts.end()) {
            out.accounts.push_back(account);
        }
    };
    if (all) {
        // The lists are copies taken under the manager's locks.
        const auto sources = manager->sourceItemList();
        taken.seen.reserve(sources.size());
        for (const auto& source : sources) takeFeed(source, manual, option, type, maxDate, taken);
        auto news = manager->appNewsAggregateItem();
        if (news && news->bsubscribe()) {
            auto record = news->item();
            if (manual || (record && record->autoUpdate())) out.news = news;
        }
        for (const auto& account : manager->sourceCommonItemList()) addAccount(account);
        return out;
    }
    // The home sessions: pinned first, then the others; never the in-app news.
    for (const auto& id : manager->sesstionDbIdStrings()) {
        auto source = manager->getSourceItemFromRSSId(id);
        if (!source) continue;
        if (auto feed = std::dynamic_pointer_cast<RBSourceItem>(source)) {
            takeFeed(feed, manual, option, type, maxDate, taken);
        } else if (std::dynamic_pointer_cast<RBSourceAggregateItemAppNews>(source)) {
            out.news.reset();
        } else if (auto aggregate = std::dynamic_pointer_cast<RBSourceAggregateItem>(source)) {
            auto record = aggregate->item();
            if (!manual && !(record && record->autoUpdate())) continue;
            bool any = false;
            for (const auto& member : aggregate->sourceItems())
                any = takeFeed(member, manual, option, type, maxDate, taken) || any;
            if (any) out.aggregates.push_back(aggregate);
        } else if (auto account = std::dynamic_pointer_cast<RBSourceCommonItem>(source)) {
            addAccount(account);
        }
    }
    return out;
}

namespace manager_refresh_host_detail {

// The manager's step result as the refresh counts it.
RBSourceManager::StepCompletion countsTo(RBRefreshStepDone done) {
    return [done = std::move(done)](const OptText& title, std::int64_t, bool, std::int64_t items,
                                    std::int64_t updateItems, std::int64_t added) {
        RBRefreshCounts counts;
        counts.items = items;
        counts.updateItems = updateItems;
        counts.added = added > 0 ? static_cast<std::uint64_t>(added) : 0;
        counts.title = title;
        done(counts);
    };
}

}  // namespace manager_refresh_host_detail

void RBSourceManagerRefreshHost::addRSSSourceDownloadQueue(bool background, const std::vector<BTDBItemPtr>& records,
                                                           const std::vector<RBSourceAggregateItemPtr>& aggregates,
                                                           bool manual, RBRefreshCancelBlock cancel,
                                                           RBRefreshStepDone done) {
    namespace d = manager_refresh_host_detail;
    auto manager = manager_.lock();
    std::vector<QXEItemPtr> items;
    for (const auto& r : records)
        if (auto item = std::dynamic_pointer_cast<QXEItem>(r)) items.push_back(item);
    if (!manager || items.empty() || (cancel && cancel(nullptr))) return done({});
    // The manager picks the run environment: a background run of more than
    // five feeds goes to a private serial queue.
    manager->p_addRSSSourceDownloadQueue(background, items, aggregates, manual, std::move(cancel),
                                         d::countsTo(std::move(done)));
}

void RBSourceManagerRefreshHost::updateAllAccounts(const std::vector<RBSourceCommonItemPtr>& accounts, bool manual,
                                                   RBRefreshCancelBlock cancel, RBRefreshStepDone done) {
    auto manager = manager_.lock();
    if (!manager || accounts.empty()) return done({});
    manager->p_updateAllAccounts(accounts, manual, std::move(cancel),
                                 manager_refresh_host_detail::countsTo(std::move(done)));
}

void RBSourceManagerRefreshHost::updateInnerNews(const std::shared_ptr<RBSourceAggregateItemAppNews>& news,
                                                 RBRefreshCancelBlock cancel, RBRefreshStepDone done) {
    auto manager = manager_.lock();
    if (!news || !manager) return done({});
    manager->p_updateInnerNews(news, std::move(cancel), manager_refresh_host_detail::countsTo(std::move(done)));
}

void RBSourceManagerRefreshHost::cancelBackgroundLoopDownload() {
    if (auto manager = manager_.lock())
        if (auto engine = manager->engine()) engine->cancelBackgroundLoopDownload();
}

void RBSourceManagerRefreshHost::cancelBackgroundDownload() {
    if (auto manager = manager_.lock())
        if (auto engine = manager->engine()) engine->cancelBackgroundDownload();
}

void RBSourceManagerRefreshHost::forceCleanBackgroundFetch() {
    if (auto manager = manager_.lock())
        if (auto engine = manager->engine()) engine->forceCleanBackgroundFetch();
}

}  // namespace lunvex
