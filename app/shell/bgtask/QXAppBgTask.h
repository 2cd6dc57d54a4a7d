#pragma once
// One registered background task with its submission rules. The platform
// calls the launch handler on a queue of its own; submissions and the run's
// bookkeeping may come from any thread (the task's own state is locked). The
// manager is held weakly as the delegate.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/bgtask/BgTaskPlatform.h"
#include "app/shell/bgtask/QXAppBgTaskCourse.h"

namespace lunvex::shell {

class QXAppBgTask;

class QXAppBgTaskDeleagte {
public:
    virtual ~QXAppBgTaskDeleagte() = default;
    virtual void appBgTaskDidStart(QXAppBgTask& task, const QXAppBgTaskCourse::Ptr& course) = 0;
    virtual void appBgTaskDidExpiration(QXAppBgTask& task, const QXAppBgTaskCourse::Ptr& course) = 0;
    // appBgTask:didCompletion:taskCourse: (success 1 or 0)
    virtual void appBgTask(QXAppBgTask& task, std::uint64_t success, const QXAppBgTaskCourse::Ptr& course) = 0;
    virtual std::vector<QXAppBgTaskCourse::Ptr> appBgTaskAllCourse(QXAppBgTask& task) = 0;
    virtual bool appBgTaskHasExpirationCourse(QXAppBgTask& task) = 0;
    virtual void appBgTaskCancelAllCourse(QXAppBgTask& task) = 0;
};

// What a task needs of its surroundings.
struct QXAppBgTaskEnvironment {
    BgTaskPlatformPtr platform;
    BgTaskClockPtr clock;
    std::function<bool()> applicationIsActive;
    // Runs work on the utility queue (inline in tests).
    std::function<void(std::function<void()>)> utility;
};

class QXAppBgTask : public std::enable_shared_from_this<QXAppBgTask> {
public:
    using Ptr = std::shared_ptr<QXAppBgTask>;
    using HandleBlock = std::function<void(QXAppBgTask& task, const BgSystemTaskPtr& running,
                                           const QXAppBgTaskCourse::Ptr& course)>;
    using ShouldSubmit = std::function<bool(QXAppBgTask& task)>;
    using RequestState = std::function<void(QXAppBgTask& task, bool submitted, const std::optional<pf::Error>& error)>;
    using Completion = std::function<void(const BgSystemTaskPtr& running, const QXAppBgTaskCourse::Ptr& course, bool finished)>;

    // Made and registered with the platform at once.
    static Ptr create(std::string taskId, bool appRefresh, HandleBlock handle, QXAppBgTaskEnvironment environment);

    const std::string& taskId() const { return taskId_; }
    bool isAppRefresh() const { return isAppRefresh_; }
    bool registerSuccess() const { return registerSuccess_; }

    // Configuration (set before the first submission).
    bool requiresNetworkConnectivity = false;
    bool requiresExternalPower = true;
    double inBgAfterTimer = 0;
    double afterTimer = 0;
    ShouldSubmit shouldSubmitTask;
    RequestState taskRequestState;
    HandleBlock taskHandleBlock;
    std::weak_ptr<QXAppBgTaskDeleagte> delegate;

    std::int64_t taskRequestCount() const;
    std::optional<pf::Error> lastError() const;
    BgTaskRequestPtr lastRequest() const;

    void registerTask();
    void startRunTask(const BgSystemTaskPtr& running, Completion completion);
    // 1 submitted, 0 failed, -1 not submitted.
    std::int64_t appEnterBgSubmitTaskRequest(bool enteringBackground);
    void appToBackgroundRun() { appEnterBgSubmitTaskRequest(true); }
    bool endCourse(const QXAppBgTaskCourse::Ptr& course);
    std::vector<QXAppBgTaskCourse::Ptr> allCourse();
    bool hasExpirationCourse();
    void forceCancelAllCourse();
    void cancelTaskRequest() {}
    const QXAppBgTaskEnvironment& environment() const { return env_; }

private:
    QXAppBgTask(std::string taskId, bool appRefresh, HandleBlock handle, QXAppBgTaskEnvironment environment);
    void runResult(const QXAppBgTaskCourse::Ptr& course, bool result, const Completion& completion);
    void expire(const QXAppBgTaskCourse::Ptr& course);
    void resubmitIfStartFailed(const QXAppBgTaskCourse::Ptr& course, bool requireNotExpired);
    void completeSystemTask(const QXAppBgTaskCourse::Ptr& course, bool result);

    std::string taskId_;
    bool isAppRefresh_;
    QXAppBgTaskEnvironment env_;
    std::atomic<bool> registerSuccess_{false};
    mutable std::mutex mutex_;
    std::int64_t taskRequestCount_ = 0;
    std::optional<pf::Error> lastError_;
    std::weak_ptr<BgTaskRequest> lastRequest_;
    // The cancel-all after "too many pending requests" re-submits once per run.
    bool tooManyRetried_ = false;
};

}  // namespace lunvex::shell
