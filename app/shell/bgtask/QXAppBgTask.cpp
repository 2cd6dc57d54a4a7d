#include "app/shell/bgtask/QXAppBgTask.h"

#include "foundation/log/Log.h"

namespace lunvex::shell {

QXAppBgTask::Ptr QXAppBgTask::create(std::string taskId, bool appRefresh, HandleBlock handle,
                                     QXAppBgTaskEnvironment environment) {
    Ptr task(new QXAppBgTask(std::move(taskId), appRefresh, std::move(handle), std::move(environment)));
    task->registerTask();
    return task;
}

QXAppBgTask::QXAppBgTask(std::string taskId, bool appRefresh, HandleBlock handle, QXAppBgTaskEnvironment environment)
    : taskHandleBlock(std::move(handle)), taskId_(std::move(taskId)), isAppRefresh_(appRefresh),
      env_(std::move(environment)) {
    const double after = appRefresh ? 60.0 : 30.0;
    afterTimer = after;
    inBgAfterTimer = after;
}

std::int64_t QXAppBgTask::taskRequestCount() const {
    std::lock_guard g(mutex_);
    return taskRequestCount_;
}
std::optional<pf::Error> QXAppBgTask::lastError() const {
    std::lock_guard g(mutex_);
    return lastError_;
}
BgTaskRequestPtr QXAppBgTask::lastRequest() const {
    std::lock_guard g(mutex_);
    return lastRequest_.lock();
}

void QXAppBgTask::registerTask() {
    std::weak_ptr<QXAppBgTask> weak = weak_from_this();
    const bool ok = env_.platform && env_.platform->registerForTask(taskId_, [weak](const BgSystemTaskPtr& task) {
        auto self = weak.lock();
        if (!self) {
            task->setTaskCompleted(true);
            return;
        }
        self->startRunTask(task, {});
    });
    registerSuccess_ = ok;
    if (!ok) pf::log::write("Task scheduler[" + taskId_ + "] 注册失败");
}

std::int64_t QXAppBgTask::appEnterBgSubmitTaskRequest(bool enteringBackground) {
    if (enteringBackground && env_.applicationIsActive && env_.applicationIsActive()) return -1;
    if (shouldSubmitTask && !shouldSubmitTask(*this)) return -1;
    auto request = std::make_shared<BgTaskRequest>();
    request->identifier = taskId_;
    request->appRefresh = isAppRefresh_;
    if (!isAppRefresh_) {
        request->requiresNetworkConnectivity = requiresNetworkConnectivity;
        request->requiresExternalPower = requiresExternalPower;
    }
    const double offset = enteringBackground ? inBgAfterTimer : afterTimer;
    if (float(offset) > 0.01f) request->earliestBeginDate = env_.clock->now() + offset;
    std::optional<pf::Error> error = env_.platform ? env_.platform->submit(request)
                                                   : pf::Error(kBGTaskSchedulerErrorDomain, kBGTaskSchedulerErrorUnavailable);
    std::int64_t outcome;
    if (!error) {
        std::lock_guard g(mutex_);
        ++taskRequestCount_;
        lastError_.reset();
        lastRequest_ = request;
        tooManyRetried_ = false;
        outcome = 1;
    } else {
        bool cancelAll = false;
        {
            std::lock_guard g(mutex_);
            lastError_ = error;
            if (error->code == kBGTaskSchedulerErrorTooManyPendingTaskRequests && !tooManyRetried_) {
                tooManyRetried_ = true;
                cancelAll = true;
            }
        }
        if (cancelAll) forceCancelAllCourse();
        outcome = 0;
    }
    if (taskRequestState) taskRequestState(*this, outcome == 1, error);
    return outcome;
}

void QXAppBgTask::startRunTask(const BgSystemTaskPtr& running, Completion completion) {
    {
        std::lock_guard g(mutex_);
        tooManyRetried_ = false;
    }
    auto course = QXAppBgTaskCourse::create(env_.clock);
    course->setTask(running);
    course->startRun();
    course->setLastRequestState(appEnterBgSubmitTaskRequest(false));
    if (auto d = delegate.lock()) d->appBgTaskDidStart(*this, course);
    std::weak_ptr<QXAppBgTask> weak = weak_from_this();
    course->setUserCallTaskRunResult([weak, completion](QXAppBgTaskCourse& c, bool result) {
        if (auto self = weak.lock()) self->runResult(c.shared_from_this(), result, completion);
    });
    if (running) {
        std::weak_ptr<QXAppBgTaskCourse> weakCourse = course;
        running->setExpirationHandler([weak, weakCourse] {
            auto self = weak.lock();
            auto c = weakCourse.lock();
            if (self && c) self->expire(c);
        });
    }
    if (taskHandleBlock)
        taskHandleBlock(*this, running, course);
    else
        course->userCallTaskRunResult(true);
}

void QXAppBgTask::completeSystemTask(const QXAppBgTaskCourse::Ptr& course, bool result) {
    // Whoever takes the task out completes it: a report racing the expiry
    // completes it once.
    if (auto task = course->takeTask()) {
        task->setTaskCompleted(result);
        task->setExpirationHandler(nullptr);
    }
}

void QXAppBgTask::resubmitIfStartFailed(const QXAppBgTaskCourse::Ptr& course, bool requireNotExpired) {
    if (!course->isLastCid() || course->lastRequestState() != 0) return;
    if (requireNotExpired && course->isExpiration()) return;
    course->setLastRequestState(appEnterBgSubmitTaskRequest(false));
}

void QXAppBgTask::expire(const QXAppBgTaskCourse::Ptr& course) {
    course->setExpiration(true);
    if (auto d = delegate.lock()) d->appBgTaskDidExpiration(*this, course);
    if (auto end = course->takeTaskShouldEnd()) end(*course);
    if (course->isLastCid() && course->lastRequestState() == 0) {
        course->setLastRequestState(appEnterBgSubmitTaskRequest(false));
        if (course->lastRequestState() == -1) pf::log::write("BGTask[" + taskId_ + "] Expiration request task failed!");
    }
    if (course->isDelay()) {
        // The delay's end completes the task with the reported result.
        course->endDelayRunIOS13();
    } else if (!course->endDate()) {
        completeSystemTask(course, false);
    }
    if (auto task = course->task()) task->setExpirationHandler(nullptr);
}

void QXAppBgTask::runResult(const QXAppBgTaskCourse::Ptr& course, bool result, const Completion& completion) {
    if (!course->markEnded(result)) return;
    if (auto end = course->takeTaskShouldEnd()) end(*course);
    course->takeTaskCleanEnd();
    auto running = course->task();
    const std::uint64_t success = result ? 1 : 0;
    if (running) {
        const auto start = course->startDate();
        const double d = start ? (*start - env_.clock->now()) + 25.0 : 0.0;
        if (start && !course->isExpiration() && !course->isCancelled() && hasExpirationCourse() && d >= 5.0 &&
            course->isLastCid()) {
            std::weak_ptr<QXAppBgTask> weak = weak_from_this();
            course->startDelayIOS13(d, [weak, result, success, completion, running](QXAppBgTaskCourse& c, bool) {
                auto self = weak.lock();
                if (!self) return;
                auto cp = c.shared_from_this();
                if (auto del = self->delegate.lock()) del->appBgTask(*self, success, cp);
                self->resubmitIfStartFailed(cp, true);
                self->completeSystemTask(cp, result);
                if (completion) completion(running, cp, true);
            });
            return;
        }
        if (auto d2 = delegate.lock()) d2->appBgTask(*this, success, course);
        resubmitIfStartFailed(course, false);
        completeSystemTask(course, result);
    } else {
        if (auto d2 = delegate.lock()) d2->appBgTask(*this, success, course);
        resubmitIfStartFailed(course, false);
    }
    if (completion) completion(running, course, true);
    course->setTask(nullptr);
}

bool QXAppBgTask::endCourse(const QXAppBgTaskCourse::Ptr& course) {
    if (!course) return false;
    if (auto end = course->takeTaskShouldEnd()) end(*course);
    bool completed = false;
    if (auto task = course->takeTask()) {
        task->setTaskCompleted(true);
        task->setExpirationHandler(nullptr);
        completed = true;
    }
    course->endDelayRunIOS13();
    return completed;
}

std::vector<QXAppBgTaskCourse::Ptr> QXAppBgTask::allCourse() {
    if (auto d = delegate.lock()) return d->appBgTaskAllCourse(*this);
    return {};
}

bool QXAppBgTask::hasExpirationCourse() {
    if (auto d = delegate.lock()) return d->appBgTaskHasExpirationCourse(*this);
    return false;
}

void QXAppBgTask::forceCancelAllCourse() {
    if (auto d = delegate.lock()) d->appBgTaskCancelAllCourse(*this);
}

}  // namespace lunvex::shell
