// The refresh object itself: its clock and stored dates, the process-wide run
// guard, the cancel wrapper and the step chain shared by every run.
#include "app/sources/refresh/RBSourceRefresh.h"

#include <algorithm>

namespace lunvex {

std::shared_ptr<RBSourceRefresh> RBSourceRefresh::create(std::shared_ptr<RBRefreshHost> host, Options options) {
    return std::shared_ptr<RBSourceRefresh>(new RBSourceRefresh(std::move(host), std::move(options)));
}

RBSourceRefresh::RBSourceRefresh(std::shared_ptr<RBRefreshHost> host, Options options)
    : host_(std::move(host)), options_(std::move(options)) {
    lastfetchTime_ = defaults().doubleForKey(kRBLastFetchTimeKey);
    // A missing cycle start, or one in the future, starts the cycle now.
    const double now = this->now();
    auto stored = defaults().objectForKey(kRBBgMaxRefreshDateKey);
    if (stored.isNumber() && stored.doubleValue() <= now) {
        bgMaxRefreshDate_ = pf::Date{stored.doubleValue()};
    } else {
        setBgMaxRefreshDate(pf::Date{now});
    }
}

RBSourceRefresh::~RBSourceRefresh() {
    if (timer_) timer_->invalidate();
    if (observedSettings_) observedSettings_->removeObserver(settingsToken_);
}

double RBSourceRefresh::now() const {
    return options_.clock ? options_.clock() : pf::Date::now().secondsSince1970;
}

pf::UserDefaults& RBSourceRefresh::defaults() const {
    return options_.defaults ? *options_.defaults : *pf::UserDefaults::standard();
}

void RBSourceRefresh::setLastfetchTime(double seconds) {
    lastfetchTime_ = seconds;
    defaults().setDouble(seconds, kRBLastFetchTimeKey);
}

std::optional<pf::Date> RBSourceRefresh::bgMaxRefreshDate() const {
    std::lock_guard lock(mutex_);
    return bgMaxRefreshDate_;
}

void RBSourceRefresh::setBgMaxRefreshDate(const pf::Date& date) {
    {
        std::lock_guard lock(mutex_);
        bgMaxRefreshDate_ = date;
    }
    defaults().setDouble(date.secondsSince1970, kRBBgMaxRefreshDateKey);
    defaults().synchronize();
}

yw::QXSAFECount& RBSourceRefresh::activeLoadingCount() {
    // Never destroyed: a run may still end while the process exits.
    static auto* count = new yw::QXSAFECount;
    return *count;
}

bool RBSourceRefresh::enterRun() {
    auto& count = activeLoadingCount();
    bool entered = false;
    count.inSyn([&](std::int64_t total) {
        if (total > 0) return;
        // Under the counter's guard: the test and the raise are one step.
        count.setTotal(total + 1);
        entered = true;
    });
    return entered;
}

void RBSourceRefresh::leaveRun() { activeLoadingCount().del(); }

void RBSourceRefresh::refuseRun(const RBRefreshStartBlock& start, const RBRefreshCompletion& completion,
                                std::int64_t code) {
    if (start) start(false);
    if (completion) completion(std::nullopt, code, 0, 0, 0);
}

bool RBSourceRefresh::admitRun(const RBRefreshStartBlock& start, const RBRefreshCompletion& completion) {
    if (!enterRun()) {
        refuseRun(start, completion, kRBRefreshInProgress);
        return false;
    }
    if (!host_->dbReadyFinished()) {
        leaveRun();
        refuseRun(start, completion, kRBRefreshDatabaseNotReady);
        return false;
    }
    return true;
}

RBRefreshCancelBlock RBSourceRefresh::wrapCancel(RBRefreshCancelBlock cancel) {
    auto stopped = std::make_shared<std::atomic<bool>>(false);
    std::weak_ptr<RBSourceRefresh> weak = weak_from_this();
    return [stopped, weak, cancel = std::move(cancel)](const RBRssPtr&) {
        if (stopped->load()) return true;
        bool stop = weak.expired() || (cancel && cancel(nullptr));
        if (stop) stopped->store(true);
        return stop;
    };
}

void RBSourceRefresh::sortByPriority(std::vector<BTDBItemPtr>& records) const {
    std::stable_sort(records.begin(), records.end(), [this](const BTDBItemPtr& a, const BTDBItemPtr& b) {
        return host_->downloadPriority(a) < host_->downloadPriority(b);
    });
}

namespace source_refresh_detail {

struct Chain {
    std::shared_ptr<RBRefreshHost> host;
    bool background = false;
    bool manual = false;
    RBRefreshCandidates candidates;
    std::vector<int> order;
    RBRefreshCancelBlock cancel;
    std::function<void(const RBRefreshCounts&)> done;
    RBRefreshCounts counts[3];
};

void runStep(const std::shared_ptr<Chain>& chain, std::size_t at) {
    if (at == chain->order.size()) {
        RBRefreshCounts sum;
        for (const auto& c : chain->counts) {
            sum.items += c.items;
            sum.updateItems += c.updateItems;
            sum.added += c.added;
            if (!sum.title && c.added != 0 && c.title) sum.title = c.title;
        }
        auto done = std::move(chain->done);
        done(sum);
        return;
    }
    const int kind = chain->order[at];
    auto next = [chain, at, kind](const RBRefreshCounts& counts) {
        chain->counts[kind] = counts;
        runStep(chain, at + 1);
    };
    auto& c = chain->candidates;
    switch (kind) {
        case 0:
            chain->host->addRSSSourceDownloadQueue(chain->background, c.records, c.aggregates, chain->manual,
                                                   chain->cancel, next);
            break;
        case 1: chain->host->updateAllAccounts(c.accounts, chain->manual, chain->cancel, next); break;
        default: chain->host->updateInnerNews(c.news, chain->cancel, next); break;
    }
}

}  // namespace source_refresh_detail

void RBSourceRefresh::runSteps(bool background, bool manual, RBRefreshCandidates candidates,
                               const std::vector<int>& order, RBRefreshCancelBlock cancel,
                               std::function<void(const RBRefreshCounts&)> done) {
    auto chain = std::make_shared<source_refresh_detail::Chain>();
    chain->host = host_;
    chain->background = background;
    chain->manual = manual;
    chain->candidates = std::move(candidates);
    chain->order = order;
    chain->cancel = std::move(cancel);
    chain->done = std::move(done);
    source_refresh_detail::runStep(chain, 0);
}

}  // namespace lunvex
