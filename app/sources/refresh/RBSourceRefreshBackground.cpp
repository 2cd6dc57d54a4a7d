// Background fetches: the feeds not yet refreshed in the current cycle, with
// the kind that goes first rotating from one fetch to the next.
#include <algorithm>

#include "app/settings/Settings.h"
#include "app/sources/refresh/RBFetchResultMessage.h"
#include "app/sources/refresh/RBSourceRefresh.h"
#include "corvik/QXDispatch.h"

namespace lunvex {

namespace source_refresh_background_detail {

// Appends what list lacks of more, in order.
template <class T>
void appendMissing(std::vector<T>& list, const std::vector<T>& more) {
    for (const auto& m : more)
        if (std::find(list.begin(), list.end(), m) == list.end()) list.push_back(m);
}

}  // namespace source_refresh_background_detail

void RBSourceRefresh::backgroundFetchFeedsBlock(RBRefreshStartBlock start, RBRefreshCancelBlock cancel,
                                                RBRefreshCompletion completion) {
    std::weak_ptr<RBSourceRefresh> weak = weak_from_this();
    corvik::QXDispatch::ASYN_MainToBackground([weak, start = std::move(start), cancel = std::move(cancel),
                                               completion = std::move(completion)]() mutable {
        auto self = weak.lock();
        if (!self) {
            if (start) start(false);
            return;
        }
        const bool all = !Settings::set()->bgOnlyUpdateSessionSource();
        self->p_backgroundUpdateTaskFeedData(
            all, false, std::move(start),
            [weak, cancel = std::move(cancel)](const RBRssPtr& source) {
                auto self = weak.lock();
                if (!self || self->host_->isAppWillExit()) return true;
                return cancel ? cancel(source) : false;
            },
            [completion = std::move(completion)](const std::optional<std::string>& title, std::int64_t code,
                                                 std::int64_t items, std::int64_t updateItems, std::uint64_t added) {
                if (added > 0) popFetchResultMessageNotes(title, 0, items, updateItems, added);
                if (completion) completion(title, code, items, updateItems, added);
            });
    });
}

void RBSourceRefresh::cancelBackgroundFetch() { host_->cancelBackgroundDownload(); }

void RBSourceRefresh::forceCleanBackgroundFetch() { host_->forceCleanBackgroundFetch(); }

void RBSourceRefresh::p_backgroundUpdateTaskFeedData(bool all, bool manual, RBRefreshStartBlock start,
                                                     RBRefreshCancelBlock cancel, RBRefreshCompletion completion) {
    // The foreground guard: two runs over the same feeds would fetch and save them twice.
    if (!admitRun(start, completion)) return;
    auto candidates = p_getBackgroundTryAllUpdateItems(all, manual);
    if (candidates.nothingToDo()) {
        leaveRun();
        return refuseRun(start, completion, kRBRefreshEnded);
    }
    sortByPriority(candidates.records);
    auto wrapped = wrapCancel(std::move(cancel));
    if (start) start(true);
    const std::int64_t first = bgRefreshLastType();
    const std::vector<int> order = first == 0 ? std::vector<int>{0, 1, 2}
                                   : first == 1 ? std::vector<int>{1, 2, 0}
                                                : std::vector<int>{2, 0, 1};
    runSteps(true, manual, std::move(candidates), order, std::move(wrapped),
             [completion = std::move(completion)](const RBRefreshCounts& sum) {
                 leaveRun();
                 if (completion) completion(sum.title, kRBRefreshEnded, sum.items, sum.updateItems, sum.added);
             });
}

RBRefreshCandidates RBSourceRefresh::p_getBackgroundTryAllUpdateItems(bool all, bool manual) {
    namespace d = source_refresh_background_detail;
    const std::int64_t last = bgRefreshLastType();
    std::int64_t kind = last <= 2 ? last + 1 : 0;
    auto chosen = p_getBackgroundTaskAllUpdateItems(all, manual, bgMaxRefreshDate());
    if (chosen.records.empty()) {
        // Every feed was refreshed in this cycle: a new one begins now.
        setBgMaxRefreshDate(pf::Date{now()});
        auto again = p_getBackgroundTaskAllUpdateItems(all, manual, bgMaxRefreshDate());
        // Account feeds do not depend on the date: the second choice names
        // them again, and each must run once.
        d::appendMissing(chosen.accounts, again.accounts);
        d::appendMissing(chosen.records, again.records);
        d::appendMissing(chosen.aggregates, again.aggregates);
        if (!chosen.news) chosen.news = again.news;
    }
    for (int pass = 0; pass < 3; ++pass) {
        if (kind == 0 && chosen.records.empty()) kind = 1;
        if (kind == 1 && chosen.accounts.empty()) kind = 2;
        if (kind >= 2 && !chosen.news) kind = 0;
    }
    bgRefreshLastType_ = kind;
    return chosen;
}

RBRefreshCandidates RBSourceRefresh::p_getBackgroundTaskAllUpdateItems(bool all, bool manual,
                                                                       const std::optional<pf::Date>& maxDate) {
    return host_->getAllUpdateItems(all, manual, -1, 1, maxDate);
}

}  // namespace lunvex
