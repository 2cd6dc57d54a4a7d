#include "YWKit/QXUtils/QXTimer.h"

#include <cstdio>
#include <functional>
#include <sstream>
#include <thread>

#include "YWKit/QXUtils/QXQueueLabel.h"
#include "foundation/log/Log.h"
#include "foundation/value/Date.h"

namespace yw {

namespace {
// Clock readings of the timer thread and the caller may differ by a hair.
double skipTolerance(double interval) {
    double t = interval * 0.05;
    return t < 0.001 ? t : 0.001;
}
}  // namespace

QXTimer::QXTimer(pf::DispatchQueuePtr queue, double interval, bool repeats, HandleBlock block)
    : repeats_(repeats), timer_queue_(std::move(queue)), interval_(interval), block_(std::move(block)) {}

QXTimerPtr QXTimer::initWithQueue(pf::DispatchQueuePtr queue, double interval, bool repeats, HandleBlock block) {
    return std::make_shared<QXTimer>(std::move(queue), interval, repeats, std::move(block));
}

QXTimerPtr QXTimer::initWithTimeInterval(double interval, bool repeats, HandleBlock block) {
    return initWithQueue(nullptr, interval, repeats, std::move(block));
}

QXTimerPtr QXTimer::init() { return initWithQueue(nullptr, 1.0, true, nullptr); }

QXTimer::~QXTimer() {
    {
        std::lock_guard lk(mutex_);
        block_ = nullptr;
    }
    invalidate();
    std::lock_guard lk(mutex_);
    timer_source_.reset();
    timer_queue_.reset();
    name_.clear();
}

pf::DispatchQueuePtr QXTimer::timer_queue() {
    std::lock_guard lk(mutex_);
    if (!timer_queue_) timer_queue_ = pf::DispatchQueue::create(QXQueueLabelWithUUID("qx_timer_queue_"));
    if (!timer_queue_) timer_queue_ = pf::DispatchQueue::global(pf::QoS::Default);
    return timer_queue_;
}

pf::DispatchTimerSourcePtr QXTimer::timer_source() const {
    std::lock_guard lk(mutex_);
    return timer_source_;
}

std::uint64_t QXTimer::timerVal() const { return static_cast<std::uint64_t>(interval_.load() * 1e9); }

std::string QXTimer::name() const {
    std::lock_guard lk(mutex_);
    return name_;
}

void QXTimer::setName(std::string name) {
    std::lock_guard lk(mutex_);
    name_ = std::move(name);
}

QXTimer::HandleBlock QXTimer::TimerHandleBlock() const {
    std::lock_guard lk(mutex_);
    return block_;
}

void QXTimer::setTimerHandleBlock(HandleBlock block) {
    std::lock_guard lk(mutex_);
    block_ = std::move(block);
}

bool QXTimer::makeSetUp() {
    if (isend_) return false;
    auto queue = timer_queue();
    std::lock_guard lk(mutex_);
    if (timer_source_ && setUp_) return false;
    setUp_ = true;
    timer_source_ = pf::DispatchTimerSource::create(queue);
    gridStart_ = pf::Date::now().secondsSince1970;
    timer_source_->setTimer(0, static_cast<double>(timerVal()) / 1e9, 0);
    std::weak_ptr<QXTimer> weak = weak_from_this();
    timer_source_->setEventHandler([weak] {
        if (auto self = weak.lock()) self->timerHandle();
    });
    return true;
}

void QXTimer::timerHandle() {
    if (cancelled_) {
        std::ostringstream thread;
        thread << std::this_thread::get_id();
        char self[32];
        std::snprintf(self, sizeof self, "%p", static_cast<void*>(this));
        pf::log::write("[<QXTimer: " + std::string(self) + ">][" + name() + "]Timer not release... <thread: " +
                       thread.str() + ">");
    }
    if (isend_) return;
    double started = startInterval_;
    if (started > 1.0) {
        double elapsed = pf::Date::now().secondsSince1970 - started;
        if (interval_ - elapsed > skipTolerance(interval_)) return;
    }
    startInterval_ = 0;
    performTimerCallBack();
}

void QXTimer::performTimerCallBack() {
    if (!repeats_) cancel();
    HandleBlock block = TimerHandleBlock();
    if (block) block(*this);
}

void QXTimer::start() {
    if (isend_) return;
    bool laidGrid = makeSetUp();
    std::lock_guard lk(mutex_);
    if (!issuspend_ || isend_ || !timer_source_) return;
    // A first start counts from the grid it just laid, so its first tick one
    // interval later is not lost to the time the set-up took.
    startInterval_ = laidGrid ? gridStart_ : pf::Date::now().secondsSince1970;
    issuspend_ = false;
    cancelled_ = false;
    timer_source_->resume();
}

void QXTimer::fire() {
    if (isend_) return;
    makeSetUp();
    std::unique_lock lk(mutex_);
    if (isend_ || !timer_source_) return;
    if (issuspend_) {
        issuspend_ = false;
        cancelled_ = false;
        startInterval_ = 0;
        timer_source_->resume();
        return;
    }
    startInterval_ = pf::Date::now().secondsSince1970;
    auto queue = timer_queue_;
    lk.unlock();
    std::weak_ptr<QXTimer> weak = weak_from_this();
    queue->async([weak] {
        if (auto self = weak.lock()) {
            if (!self->isend_) self->performTimerCallBack();
        }
    });
}

void QXTimer::suspend() {
    std::lock_guard lk(mutex_);
    if (isend_ || !setUp_ || issuspend_ || !timer_source_) return;
    issuspend_ = true;
    timer_source_->suspend();
}

void QXTimer::cancel() {
    std::lock_guard lk(mutex_);
    if (setUp_ && !cancelled_ && timer_source_) timer_source_->cancel();
    cancelled_ = true;
}

void QXTimer::invalidate() {
    std::lock_guard lk(mutex_);
    isend_ = true;
    if (!setUp_) return;
    setUp_ = false;
    cancelled_ = true;
    if (!timer_source_) return;
    if (issuspend_) {
        issuspend_ = false;
        timer_source_->resume();
    }
    timer_source_->setCancelHandler([] {});
    timer_source_->cancel();
}

}  // namespace yw
