#pragma once
// RBSourceRefresh: the refresh side of the source manager. The refresh timer
// ticks on its own serial queue at the check interval of "autoFetchFeeds" and
// refreshes once the refresh interval has passed since the last timer refresh
// that brought news; the home list asks for main refreshes; the shell's
// background-task scheduler asks for background fetches, which rotate the
// kind that goes first. One run at a time in the process: every run takes the
// process-wide activeLoadingCount (test and raise in one step under its
// guard), so a second run answers code 1 and a tick does nothing while one
// runs. Runs work on background queues; completions run where the last step
// ends; blocks hold this object weakly. Thread-safe.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "YWKit/QXUtils/QXSAFECount.h"
#include "YWKit/QXUtils/QXTimer.h"
#include "app/sources/refresh/RBRefreshHost.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/object/Object.h"

namespace lunvex {

inline constexpr const char* kRBBgMaxRefreshDateKey = "_k_bgMaxRefreshDate_";
inline constexpr const char* kRBLastFetchTimeKey = "sc_lastfetchTime_";

class RBSourceRefresh : public std::enable_shared_from_this<RBSourceRefresh> {
public:
    struct Options {
        // Seconds since 1970; the wall clock when empty.
        std::function<double()> clock;
        // The timer's real period for a check interval (identity when empty).
        std::function<double(double checkInterval)> timerPeriod;
        // Where the cycle start and the last timer refresh are kept (the standard defaults when null).
        std::shared_ptr<pf::UserDefaults> defaults;
    };

    static std::shared_ptr<RBSourceRefresh> create(std::shared_ptr<RBRefreshHost> host, Options options = {});
    // The process-wide refresh over the shared source manager, made on first
    // use and never destroyed (the shell's timers and tasks call it).
    static RBSourceRefresh& shared();
    ~RBSourceRefresh();
    RBSourceRefresh(const RBSourceRefresh&) = delete;
    RBSourceRefresh& operator=(const RBSourceRefresh&) = delete;

    // ---- the source manager's start step
    // Follows "autoFetchFeeds" from now on and starts the timer timerDelay
    // seconds later on the main queue. Once; later calls do nothing.
    void startStep(double timerDelay = kStartTimerDelay);
    // The application exits: the timer stops, the background runs are
    // dropped, then cancelled.
    void appWillExit();

    // ---- the refresh timer
    void autoStartFetchFeedsTimer();
    void autoStopFetchFeedsTimer();
    // "autoFetchFeeds" changed: the timer stops and starts again; a value
    // below 1 also sets lastfetchTime to 0 and leaves it stopped.
    void autoFetchFeedsDidChange();
    void handleFetchTimer(yw::QXTimer& timer);
    yw::QXTimerPtr mfetchTimer() const;
    std::int64_t fetchCount() const { return fetchCount_.load(); }
    std::int64_t fetchValidCount() const { return fetchValidCount_.load(); }
    std::int64_t fetchInvalidCount() const { return fetchInvalidCount_.load(); }
    // The last timer refresh that brought something, seconds since 1970.
    double lastfetchTime() const { return lastfetchTime_.load(); }
    void setLastfetchTime(double seconds);

    // ---- foreground runs
    // Returns at once; the run goes on on the background queue.
    void fetchAllFeed(bool manual, bool alert, RBRefreshStartBlock start, RBRefreshCancelBlock cancel,
                      RBRefreshCompletion completion);
    void cancelFetchAllFeed();
    std::optional<pf::Date> lastMainRefreshDate();
    bool shouldMainHomeRefresh();
    // Answers whether a refresh was started; block runs once on the main queue
    // (5 s after a run started, 2 s after one was refused).
    bool mainHomeRefresh(std::function<void()> block);
    void pv_foregroundAutoUpdateFeeds(bool all, bool manual, RBRefreshStartBlock start, RBRefreshCancelBlock cancel,
                                      RBRefreshCompletion completion);
    RBRefreshCandidates p_getForegroundAllUpdateItems(bool all, bool manual);
    // The process-wide count of runs in progress (0 or 1).
    static yw::QXSAFECount& activeLoadingCount();

    // ---- background fetches
    // Inline when called off the main thread, else on the background queue.
    void backgroundFetchFeedsBlock(RBRefreshStartBlock start, RBRefreshCancelBlock cancel,
                                   RBRefreshCompletion completion);
    void cancelBackgroundFetch();
    void forceCleanBackgroundFetch();
    void p_backgroundUpdateTaskFeedData(bool all, bool manual, RBRefreshStartBlock start, RBRefreshCancelBlock cancel,
                                        RBRefreshCompletion completion);
    RBRefreshCandidates p_getBackgroundTryAllUpdateItems(bool all, bool manual);
    RBRefreshCandidates p_getBackgroundTaskAllUpdateItems(bool all, bool manual,
                                                          const std::optional<pf::Date>& maxDate);
    std::optional<pf::Date> bgMaxRefreshDate() const;
    void setBgMaxRefreshDate(const pf::Date& date);
    // 0 feeds, 1 account feeds, 2 or 3 in-app news went first last time.
    std::int64_t bgRefreshLastType() const { return bgRefreshLastType_.load(); }

    static constexpr double kStartTimerDelay = 5;
    static constexpr double kMainRefreshSpacing = 60;
    static constexpr double kRefusedBlockDelay = 2;
    static constexpr double kStartedBlockDelay = 5;

private:
    RBSourceRefresh(std::shared_ptr<RBRefreshHost> host, Options options);
    double now() const;
    pf::UserDefaults& defaults() const;
    // Test and raise of the guard in one step: false when a run is in progress.
    static bool enterRun();
    static void leaveRun();
    // A run refused: start told false, the completion told the code with no counts.
    static void refuseRun(const RBRefreshStartBlock& start, const RBRefreshCompletion& completion, std::int64_t code);
    // Raises the guard once no run is in progress and the database is ready;
    // otherwise refuses the run and answers false.
    bool admitRun(const RBRefreshStartBlock& start, const RBRefreshCompletion& completion);
    // The caller's cancel, asked without a source and sticky once true.
    RBRefreshCancelBlock wrapCancel(RBRefreshCancelBlock cancel);
    // The three steps in order (0 feeds, 1 accounts, 2 news), counts summed,
    // the title kept by feeds, else accounts, else news.
    void runSteps(bool background, bool manual, RBRefreshCandidates candidates, const std::vector<int>& order,
                  RBRefreshCancelBlock cancel, std::function<void(const RBRefreshCounts&)> done);
    void sortByPriority(std::vector<BTDBItemPtr>& records) const;

    std::shared_ptr<RBRefreshHost> host_;
    Options options_;
    mutable std::mutex mutex_;
    yw::QXTimerPtr timer_;                 // under mutex_
    std::optional<pf::Date> mainRefresh_;  // under mutex_
    std::optional<pf::Date> bgMaxRefreshDate_;  // under mutex_
    std::atomic<std::int64_t> fetchCount_{0}, fetchValidCount_{0}, fetchInvalidCount_{0};
    std::atomic<double> lastfetchTime_{0};
    std::atomic<std::int64_t> bgRefreshLastType_{0};
    std::atomic<bool> started_{false};
    std::shared_ptr<pf::Object> observedSettings_;  // under mutex_
    std::uint64_t settingsToken_ = 0;              // under mutex_
};

}  // namespace lunvex
