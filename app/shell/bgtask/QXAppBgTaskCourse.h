#pragma once
// One run of a background task. The run's work reports through
// userCallTaskRunResult (only the first report counts), and hears the end,
// expiry or cancel through its hooks. Every field is guarded by the course's
// own lock; hooks are taken out under it and called after it is released.
// Timers (own timeout, end delay) run on the clock's thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/shell/bgtask/BgTaskPlatform.h"

namespace lunvex::shell {

class QXAppBgTaskCourse : public std::enable_shared_from_this<QXAppBgTaskCourse> {
public:
    using Ptr = std::shared_ptr<QXAppBgTaskCourse>;
    using Hook = std::function<void(QXAppBgTaskCourse&)>;
    using ResultHook = std::function<void(QXAppBgTaskCourse&, bool result)>;
    using DelayEndBlock = std::function<void(QXAppBgTaskCourse&, bool endedEarly)>;

    static Ptr create(BgTaskClockPtr clock);
    ~QXAppBgTaskCourse();
    QXAppBgTaskCourse(const QXAppBgTaskCourse&) = delete;
    QXAppBgTaskCourse& operator=(const QXAppBgTaskCourse&) = delete;

    std::int64_t cid() const { return cid_; }
    // The process-wide counter of courses made so far.
    static std::int64_t courseCounter();

    bool resultSuccess() const;
    bool isExpiration() const;
    void setExpiration(bool expired);
    bool isCancelled() const;
    void setCancelled(bool cancelled);
    bool isDelay() const;
    std::int64_t lastRequestState() const;
    void setLastRequestState(std::int64_t state);
    std::optional<double> startDate() const;
    std::optional<double> endDate() const;
    std::optional<double> expirationDate() const;
    double delayEndInterval() const;
    double timeout() const;
    void setTimeout(double seconds);
    std::atomic<std::int64_t>& endCount() { return endCount_; }
    std::uint64_t state() const { return 0; }

    void setTaskShouldEnd(Hook hook);
    Hook takeTaskShouldEnd();
    void setTaskCleanEnd(Hook hook);
    Hook takeTaskCleanEnd();
    void setExpirationBlock(Hook hook);
    Hook takeExpirationBlock();
    void setUserCallTaskRunResult(ResultHook hook);
    // The work's report: calls userCallTaskRunResult with the result.
    void userCallTaskRunResult(bool result);

    BgSystemTaskPtr task() const;
    void setTask(BgSystemTaskPtr task);
    // Takes the system task out (once): the one who gets it completes it.
    BgSystemTaskPtr takeTask();

    bool isExEnd() const;
    bool isCancelledEnd() const;
    double exTimeInterval() const;
    bool isLastCid() const;
    std::string exceptionString() const;

    void startRun();
    void startDelayIOS13(double seconds, DelayEndBlock block);
    void endDelayRunIOS13();
    bool forceEnd();

    // The first report sets the end (answers true); later ones answer false.
    bool markEnded(bool result);

private:
    explicit QXAppBgTaskCourse(BgTaskClockPtr clock);
    BgTaskClockPtr clock_;
    mutable std::recursive_mutex mutex_;
    std::int64_t cid_ = 0;
    bool resultSuccess_ = false, expiration_ = false, cancelled_ = false, isDelay_ = false;
    std::int64_t lastRequestState_ = -1;
    std::optional<double> startDate_, endDate_, expirationDate_;
    double delayEndInterval_ = 0, timeout_ = 0;
    std::atomic<std::int64_t> endCount_{0};
    Hook taskShouldEnd_, taskCleanEnd_, expirationBlock_;
    ResultHook userCallTaskRunResult_;
    BgSystemTaskPtr task_;
    std::uint64_t timer_ = 0, delayEndTimer_ = 0;
    DelayEndBlock delayEndBlock_;
};

}  // namespace lunvex::shell
