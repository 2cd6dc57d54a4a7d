#include "app/shell/bgtask/QXAppBgTaskCourse.h"

namespace lunvex::shell {

namespace {
std::atomic<std::int64_t> gCourseCounter{0};
}  // namespace

QXAppBgTaskCourse::Ptr QXAppBgTaskCourse::create(BgTaskClockPtr clock) {
    return Ptr(new QXAppBgTaskCourse(std::move(clock)));
}

QXAppBgTaskCourse::QXAppBgTaskCourse(BgTaskClockPtr clock) : clock_(std::move(clock)) {
    cid_ = gCourseCounter.fetch_add(1);
}

QXAppBgTaskCourse::~QXAppBgTaskCourse() {
    if (delayEndTimer_) clock_->cancel(delayEndTimer_);
    if (timer_) clock_->cancel(timer_);
}

std::int64_t QXAppBgTaskCourse::courseCounter() { return gCourseCounter.load(); }

bool QXAppBgTaskCourse::resultSuccess() const {
    std::lock_guard g(mutex_);
    return resultSuccess_;
}
bool QXAppBgTaskCourse::isExpiration() const {
    std::lock_guard g(mutex_);
    return expiration_;
}
void QXAppBgTaskCourse::setExpiration(bool expired) {
    std::lock_guard g(mutex_);
    if (expired && !expiration_) expirationDate_ = clock_->now();
    expiration_ = expired;
}
bool QXAppBgTaskCourse::isCancelled() const {
    std::lock_guard g(mutex_);
    return cancelled_;
}
void QXAppBgTaskCourse::setCancelled(bool cancelled) {
    std::lock_guard g(mutex_);
    cancelled_ = cancelled;
}
bool QXAppBgTaskCourse::isDelay() const {
    std::lock_guard g(mutex_);
    return isDelay_;
}
std::int64_t QXAppBgTaskCourse::lastRequestState() const {
    std::lock_guard g(mutex_);
    return lastRequestState_;
}
void QXAppBgTaskCourse::setLastRequestState(std::int64_t state) {
    std::lock_guard g(mutex_);
    lastRequestState_ = state;
}
std::optional<double> QXAppBgTaskCourse::startDate() const {
    std::lock_guard g(mutex_);
    return startDate_;
}
std::optional<double> QXAppBgTaskCourse::endDate() const {
    std::lock_guard g(mutex_);
    return endDate_;
}
std::optional<double> QXAppBgTaskCourse::expirationDate() const {
    std::lock_guard g(mutex_);
    return expirationDate_;
}
double QXAppBgTaskCourse::delayEndInterval() const {
    std::lock_guard g(mutex_);
    return delayEndInterval_;
}
double QXAppBgTaskCourse::timeout() const {
    std::lock_guard g(mutex_);
    return timeout_;
}
void QXAppBgTaskCourse::setTimeout(double seconds) {
    std::lock_guard g(mutex_);
    timeout_ = seconds;
}

void QXAppBgTaskCourse::setTaskShouldEnd(Hook hook) {
    std::lock_guard g(mutex_);
    taskShouldEnd_ = std::move(hook);
}
QXAppBgTaskCourse::Hook QXAppBgTaskCourse::takeTaskShouldEnd() {
    std::lock_guard g(mutex_);
    return std::exchange(taskShouldEnd_, nullptr);
}
void QXAppBgTaskCourse::setTaskCleanEnd(Hook hook) {
    std::lock_guard g(mutex_);
    taskCleanEnd_ = std::move(hook);
}
QXAppBgTaskCourse::Hook QXAppBgTaskCourse::takeTaskCleanEnd() {
    std::lock_guard g(mutex_);
    return std::exchange(taskCleanEnd_, nullptr);
}
void QXAppBgTaskCourse::setExpirationBlock(Hook hook) {
    std::lock_guard g(mutex_);
    expirationBlock_ = std::move(hook);
}
QXAppBgTaskCourse::Hook QXAppBgTaskCourse::takeExpirationBlock() {
    std::lock_guard g(mutex_);
    return std::exchange(expirationBlock_, nullptr);
}
void QXAppBgTaskCourse::setUserCallTaskRunResult(ResultHook hook) {
    std::lock_guard g(mutex_);
    userCallTaskRunResult_ = std::move(hook);
}
void QXAppBgTaskCourse::userCallTaskRunResult(bool result) {
    ResultHook hook;
    {
        std::lock_guard g(mutex_);
        hook = userCallTaskRunResult_;
    }
    if (hook) hook(*this, result);
}

BgSystemTaskPtr QXAppBgTaskCourse::task() const {
    std::lock_guard g(mutex_);
    return task_;
}
void QXAppBgTaskCourse::setTask(BgSystemTaskPtr task) {
    std::lock_guard g(mutex_);
    task_ = std::move(task);
}
BgSystemTaskPtr QXAppBgTaskCourse::takeTask() {
    std::lock_guard g(mutex_);
    return std::exchange(task_, nullptr);
}

bool QXAppBgTaskCourse::isExEnd() const {
    std::lock_guard g(mutex_);
    return startDate_ && endDate_;
}
bool QXAppBgTaskCourse::isCancelledEnd() const {
    std::lock_guard g(mutex_);
    return startDate_ && endDate_ && cancelled_;
}
double QXAppBgTaskCourse::exTimeInterval() const {
    std::lock_guard g(mutex_);
    if (!startDate_) return 0;
    if (endDate_) return *endDate_ - *startDate_;
    if (expirationDate_) return *expirationDate_ - *startDate_;
    return clock_->now() - *startDate_;
}
bool QXAppBgTaskCourse::isLastCid() const { return cid_ + 1 == gCourseCounter.load(); }

std::string QXAppBgTaskCourse::exceptionString() const {
    std::lock_guard g(mutex_);
    const bool ended = endDate_.has_value();
    if (!startDate_) return "任务没有开始";
    if (cancelled_) return ended ? "取消执行完成" : "取消执行,未完成";
    if (expiration_) return ended ? "过期执行完成" : "过期执行,未完成";
    return ended ? "执行完成" : "正在执行的任务";
}

void QXAppBgTaskCourse::startRun() {
    std::lock_guard g(mutex_);
    startDate_ = clock_->now();
    if (timeout_ > 1.0) {
        std::weak_ptr<QXAppBgTaskCourse> weak = weak_from_this();
        timer_ = clock_->schedule(timeout_, [weak] {
            auto self = weak.lock();
            if (!self) return;
            {
                std::lock_guard g2(self->mutex_);
                self->timer_ = 0;
            }
            self->setExpiration(true);
            if (auto block = self->takeExpirationBlock()) block(*self);
        });
    }
}

void QXAppBgTaskCourse::startDelayIOS13(double seconds, DelayEndBlock block) {
    endDelayRunIOS13();
    if (!(float(seconds) > 0.1f)) {
        if (block) block(*this, false);
        return;
    }
    std::lock_guard g(mutex_);
    delayEndInterval_ = seconds;
    delayEndBlock_ = std::move(block);
    isDelay_ = true;
    std::weak_ptr<QXAppBgTaskCourse> weak = weak_from_this();
    delayEndTimer_ = clock_->schedule(seconds, [weak] {
        auto self = weak.lock();
        if (!self) return;
        DelayEndBlock b;
        {
            std::lock_guard g2(self->mutex_);
            self->delayEndTimer_ = 0;
            self->isDelay_ = false;
            b = std::exchange(self->delayEndBlock_, nullptr);
        }
        if (b) b(*self, false);
    });
}

void QXAppBgTaskCourse::endDelayRunIOS13() {
    DelayEndBlock block;
    std::uint64_t timer = 0;
    {
        std::lock_guard g(mutex_);
        if (!delayEndTimer_) return;
        timer = std::exchange(delayEndTimer_, 0);
        isDelay_ = false;
        block = std::exchange(delayEndBlock_, nullptr);
    }
    clock_->cancel(timer);
    if (block) block(*this, true);
}

bool QXAppBgTaskCourse::forceEnd() {
    {
        std::lock_guard g(mutex_);
        cancelled_ = true;
    }
    setExpiration(true);
    if (auto clean = takeTaskCleanEnd()) clean(*this);
    ResultHook hook;
    {
        std::lock_guard g(mutex_);
        hook = std::exchange(userCallTaskRunResult_, nullptr);
    }
    if (hook) hook(*this, false);
    std::lock_guard g(mutex_);
    if (!endDate_) endDate_ = clock_->now();
    return true;
}

bool QXAppBgTaskCourse::markEnded(bool result) {
    std::lock_guard g(mutex_);
    if (endDate_) return false;
    endDate_ = clock_->now();
    resultSuccess_ = result;
    return true;
}

}  // namespace lunvex::shell
