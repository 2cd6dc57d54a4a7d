#include "foundation/dispatch/DispatchTimerSource.h"

#include "foundation/dispatch/TimerScheduler.h"

namespace pf {

using Clock = detail::TimerScheduler::Clock;

DispatchTimerSourcePtr DispatchTimerSource::create(DispatchQueuePtr queue) {
    return std::make_shared<DispatchTimerSource>(queue ? std::move(queue) : DispatchQueue::global(QoS::Default));
}

DispatchTimerSource::DispatchTimerSource(DispatchQueuePtr queue) : queue_(std::move(queue)) {}

DispatchTimerSource::~DispatchTimerSource() {
    if (timerId_) detail::TimerScheduler::shared().cancel(timerId_);
}

void DispatchTimerSource::setTimer(double startSeconds, double intervalSeconds, double) {
    std::lock_guard lk(mutex_);
    if (cancelled_) return;
    start_ = startSeconds < 0 ? 0 : startSeconds;
    interval_ = intervalSeconds;
    configured_ = true;
    ++generation_;
    if (timerId_) detail::TimerScheduler::shared().cancel(timerId_);
    timerId_ = 0;
    nextFire_ = Clock::now() + std::chrono::nanoseconds(static_cast<long long>(start_ * 1e9));
    arm();
}

void DispatchTimerSource::setEventHandler(Block handler) {
    std::lock_guard lk(mutex_);
    handler_ = std::move(handler);
}

void DispatchTimerSource::setCancelHandler(Block handler) {
    std::lock_guard lk(mutex_);
    cancelHandler_ = std::move(handler);
}

// Called with mutex_ held: schedules the next firing. The timer keeps running
// while the source is suspended; firings then wait in pending_.
void DispatchTimerSource::arm() {
    if (!configured_ || cancelled_ || timerId_) return;
    std::weak_ptr<DispatchTimerSource> weak = weak_from_this();
    std::uint64_t gen = generation_;
    timerId_ = detail::TimerScheduler::shared().schedule(nextFire_, [weak, gen] {
        if (auto self = weak.lock()) self->fired(gen);
    });
}

void DispatchTimerSource::fired(std::uint64_t generation) {
    std::lock_guard lk(mutex_);
    if (generation != generation_ || cancelled_) return;
    timerId_ = 0;
    ++pending_;
    if (interval_ > 0) {
        auto step = std::chrono::nanoseconds(static_cast<long long>(interval_ * 1e9));
        auto now = Clock::now();
        nextFire_ += step;
        // Missed periods are not replayed one by one; they merge into this firing.
        while (nextFire_ <= now) {
            nextFire_ += step;
            ++pending_;
        }
        arm();
    } else {
        configured_ = false;
    }
    if (suspendCount_ == 0 && !deliveryQueued_) {
        deliveryQueued_ = true;
        auto self = shared_from_this();
        queue_->async([self] { self->deliver(); });
    }
}

void DispatchTimerSource::deliver() {
    Block handler;
    {
        std::lock_guard lk(mutex_);
        deliveryQueued_ = false;
        if (cancelled_ || suspendCount_ > 0 || pending_ == 0) return;
        lastCount_ = pending_;
        pending_ = 0;
        handler = handler_;
    }
    if (handler) handler();
}

void DispatchTimerSource::resume() {
    std::lock_guard lk(mutex_);
    if (cancelled_ || suspendCount_ == 0) return;
    if (--suspendCount_ > 0) return;
    arm();
    if (pending_ > 0 && !deliveryQueued_) {
        deliveryQueued_ = true;
        auto self = shared_from_this();
        queue_->async([self] { self->deliver(); });
    }
}

void DispatchTimerSource::suspend() {
    std::lock_guard lk(mutex_);
    if (!cancelled_) ++suspendCount_;
}

void DispatchTimerSource::cancel() {
    Block cancelHandler;
    {
        std::lock_guard lk(mutex_);
        if (cancelled_) return;
        cancelled_ = true;
        ++generation_;
        if (timerId_) detail::TimerScheduler::shared().cancel(timerId_);
        timerId_ = 0;
        cancelHandler = std::move(cancelHandler_);
        handler_ = nullptr;
    }
    if (cancelHandler) queue_->async(std::move(cancelHandler));
}

bool DispatchTimerSource::isCancelled() const {
    std::lock_guard lk(mutex_);
    return cancelled_;
}

std::uint64_t DispatchTimerSource::lastFiringCount() const {
    std::lock_guard lk(mutex_);
    return lastCount_;
}

}  // namespace pf
