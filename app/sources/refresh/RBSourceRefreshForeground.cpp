// The refresh timer, the foreground run and the home list's main refresh.
#include "app/settings/Settings.h"
#include "app/sources/refresh/RBFetchResultMessage.h"
#include "app/sources/refresh/RBSourceRefresh.h"
#include "corvik/QXDispatch.h"

namespace lunvex {

void RBSourceRefresh::startStep(double timerDelay) {
    if (started_.exchange(true)) return;
    std::weak_ptr<RBSourceRefresh> weak = weak_from_this();
    auto settings = Settings::set();
    auto token = settings->addObserver("autoFetchFeeds", [weak](pf::Object&, const pf::KeyChange&) {
        if (auto self = weak.lock()) self->autoFetchFeedsDidChange();
    });
    {
        std::lock_guard lock(mutex_);
        observedSettings_ = settings;
        settingsToken_ = token;
    }
    corvik::QXDispatch::ASYN_After(timerDelay, [weak] {
        // An exit within the delay keeps the timer away.
        auto self = weak.lock();
        if (self && !self->host_->isAppWillExit()) self->autoStartFetchFeedsTimer();
    });
}

void RBSourceRefresh::appWillExit() {
    autoStopFetchFeedsTimer();
    forceCleanBackgroundFetch();
    cancelBackgroundFetch();
}

void RBSourceRefresh::autoStartFetchFeedsTimer() {
    auto settings = Settings::set();
    if (settings->autoFetchFeeds() < 1) {
        autoStopFetchFeedsTimer();
        return;
    }
    const double refresh = settings->autoFetchFeedsTime(), check = settings->autoFetchFeedsCheckTime();
    if (refresh < 1 || check < 1) return;
    yw::QXTimerPtr timer;
    {
        std::lock_guard lock(mutex_);
        if (timer_) {
            // An existing timer keeps the period it was made with.
            if (timer_->issuspend()) timer_->start();
            return;
        }
        const double period = options_.timerPeriod ? options_.timerPeriod(check) : check;
        std::weak_ptr<RBSourceRefresh> weak = weak_from_this();
        timer_ = yw::QXTimer::initWithQueue(nullptr, period, true, [weak](yw::QXTimer& ticking) {
            auto self = weak.lock();
            if (self && self->mfetchTimer().get() == &ticking) self->handleFetchTimer(ticking);
        });
        timer_->setName("RBSourceRefresh.fetchTimer");
        timer = timer_;
    }
    timer->fire();
}

void RBSourceRefresh::autoStopFetchFeedsTimer() {
    yw::QXTimerPtr timer;
    {
        std::lock_guard lock(mutex_);
        timer = std::move(timer_);
        timer_.reset();
    }
    if (timer) timer->invalidate();
    fetchCount_ = 0;
    fetchValidCount_ = 0;
    fetchInvalidCount_ = 0;
}

void RBSourceRefresh::autoFetchFeedsDidChange() {
    autoStopFetchFeedsTimer();
    if (Settings::set()->autoFetchFeeds() < 1) {
        setLastfetchTime(0);
        return;
    }
    autoStartFetchFeedsTimer();
}

yw::QXTimerPtr RBSourceRefresh::mfetchTimer() const {
    std::lock_guard lock(mutex_);
    return timer_;
}

void RBSourceRefresh::handleFetchTimer(yw::QXTimer&) {
    const double now = this->now();
    const double interval = Settings::set()->autoFetchFeedsTime();
    if (interval < 0.1) return;
    if (now - lastfetchTime() < interval) return;
    if (host_->appInBackground()) return;
    if (!host_->netChecked()) return;
    if (host_->netNoOpen()) return;
    if (!host_->haveNet()) return;
    if (!host_->dbReadyFinished()) return;
    if (activeLoadingCount().value() > 0) return;
    if (host_->isPauseFetchTask()) return;
    ++fetchCount_;
    std::weak_ptr<RBSourceRefresh> weak = weak_from_this();
    fetchAllFeed(
        false, true,
        [weak](bool started) {
            if (auto self = weak.lock()) ++(started ? self->fetchValidCount_ : self->fetchInvalidCount_);
        },
        [weak](const RBRssPtr&) {
            auto self = weak.lock();
            return !self || self->host_->isAppWillExit() || self->host_->isPauseFetchTask();
        },
        [weak, now](const std::optional<std::string>&, std::int64_t code, std::int64_t, std::int64_t updateItems,
                    std::uint64_t added) {
            // A refresh that brought nothing leaves the time, so the next tick tries again.
            auto self = weak.lock();
            if (self && code == kRBRefreshEnded && (updateItems > 0 || added != 0)) self->setLastfetchTime(now);
        });
}

void RBSourceRefresh::fetchAllFeed(bool manual, bool alert, RBRefreshStartBlock start, RBRefreshCancelBlock cancel,
                                   RBRefreshCompletion completion) {
    std::weak_ptr<RBSourceRefresh> weak = weak_from_this();
    corvik::QXDispatch::ASYN_Background([weak, manual, alert, start = std::move(start), cancel = std::move(cancel),
                                         completion = std::move(completion)]() mutable {
        auto self = weak.lock();
        if (!self) {
            if (start) start(false);
            return;
        }
        const bool all = !Settings::set()->bgOnlyUpdateSessionSource();
        self->pv_foregroundAutoUpdateFeeds(
            all, manual, std::move(start), std::move(cancel),
            [manual, alert, completion = std::move(completion)](const std::optional<std::string>& title,
                                                                 std::int64_t code, std::int64_t items,
                                                                 std::int64_t updateItems, std::uint64_t added) {
                if (added > 0 && alert) popFetchResultMessageNotes(title, manual ? 2 : 1, items, updateItems, added);
                if (completion) completion(title, code, items, updateItems, added);
            });
    });
}

void RBSourceRefresh::cancelFetchAllFeed() { host_->cancelBackgroundLoopDownload(); }

void RBSourceRefresh::pv_foregroundAutoUpdateFeeds(bool all, bool manual, RBRefreshStartBlock start,
                                                   RBRefreshCancelBlock cancel, RBRefreshCompletion completion) {
    if (!admitRun(start, completion)) return;
    auto candidates = p_getForegroundAllUpdateItems(all, manual);
    if (candidates.nothingToDo()) {
        // Lowered before the completion, so that it may start the next run.
        leaveRun();
        return refuseRun(start, completion, kRBRefreshNothingDue);
    }
    if (start) start(true);
    sortByPriority(candidates.records);
    runSteps(false, manual, std::move(candidates), {0, 1, 2}, wrapCancel(std::move(cancel)),
             [completion = std::move(completion)](const RBRefreshCounts& sum) {
                 leaveRun();
                 if (completion) completion(sum.title, kRBRefreshEnded, sum.items, sum.updateItems, sum.added);
             });
}

RBRefreshCandidates RBSourceRefresh::p_getForegroundAllUpdateItems(bool all, bool manual) {
    return host_->getAllUpdateItems(all, manual, 0, 1, std::nullopt);
}

std::optional<pf::Date> RBSourceRefresh::lastMainRefreshDate() {
    std::lock_guard lock(mutex_);
    if (!mainRefresh_) {
        auto stored = Settings::set()->lastUpdateRssSourceDate();
        if (stored.isNumber()) mainRefresh_ = pf::Date{stored.doubleValue()};
    }
    return mainRefresh_;
}

bool RBSourceRefresh::shouldMainHomeRefresh() {
    auto last = lastMainRefreshDate();
    return !last || last->secondsSince1970 <= now() - kMainRefreshSpacing;
}

bool RBSourceRefresh::mainHomeRefresh(std::function<void()> block) {
    auto later = [](double delay, const std::function<void()>& b) {
        if (b) corvik::QXDispatch::ASYN_After(delay, b);
    };
    auto last = lastMainRefreshDate();
    if (last && last->secondsSince1970 > now() - kMainRefreshSpacing) {
        Settings::set()->setLastUpdateRssSourceDate(pf::Value(last->secondsSince1970));
        later(kRefusedBlockDelay, block);
        return false;
    }
    std::weak_ptr<RBSourceRefresh> weak = weak_from_this();
    fetchAllFeed(
        true, true,
        [weak, block, later](bool started) {
            auto self = weak.lock();
            if (!started || !self) return;
            const double now = self->now();
            {
                std::lock_guard lock(self->mutex_);
                self->mainRefresh_ = pf::Date{now};
            }
            Settings::set()->setLastUpdateRssSourceDate(pf::Value(now));
            later(kStartedBlockDelay, block);
        },
        [weak](const RBRssPtr&) {
            auto self = weak.lock();
            return !self || self->host_->isAppWillExit();
        },
        [weak, block, later](const std::optional<std::string>&, std::int64_t code, std::int64_t, std::int64_t,
                             std::uint64_t) {
            if (code == kRBRefreshEnded) return;
            auto self = weak.lock();
            if (self) {
                auto date = self->lastMainRefreshDate();
                Settings::set()->setLastUpdateRssSourceDate(pf::Value(date ? date->secondsSince1970 : 0.0));
            }
            later(kRefusedBlockDelay, block);
        });
    return true;
}

}  // namespace lunvex
