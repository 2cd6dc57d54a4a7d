#include "YWKit/QXUtils/QXQTimer.h"

#include "foundation/dispatch/DispatchQueue.h"

namespace yw {

QXQTimer::QXQTimer(double interval, Selector selector, bool repeats)
    : timeInterval_(interval), repeats_(repeats), target_(std::move(selector)) {}

QXQTimerPtr QXQTimer::make(double fireTime, double interval, Selector selector, bool repeats) {
    auto timer = std::make_shared<QXQTimer>(interval, std::move(selector), repeats);
    auto source = pf::DispatchTimerSource::create(pf::DispatchQueue::main());
    source->setTimer(fireTime, interval, 0);
    std::weak_ptr<QXQTimer> weak = timer;
    source->setEventHandler([weak] {
        if (auto self = weak.lock()) self->fire();
    });
    timer->source_ = source;
    source->resume();
    return timer;
}

QXQTimer::~QXQTimer() { invalidate(); }

void QXQTimer::fire() {
    lock_.wait();
    if (!valid_) {
        lock_.signal();
        return;
    }
    Selector target = target_;
    bool repeats = repeats_;
    lock_.signal();
    // The target is called outside the lock; it may invalidate the timer.
    bool alive = target && target(*this);
    if (alive && repeats) return;
    invalidate();
}

void QXQTimer::invalidate() {
    lock_.wait();
    if (valid_) {
        if (source_) source_->cancel();
        source_.reset();
        target_ = nullptr;
        valid_ = false;
    }
    lock_.signal();
}

bool QXQTimer::repeats() {
    lock_.wait();
    bool r = repeats_;
    lock_.signal();
    return r;
}

double QXQTimer::timeInterval() {
    lock_.wait();
    double t = timeInterval_;
    lock_.signal();
    return t;
}

bool QXQTimer::isValid() {
    lock_.wait();
    bool v = valid_;
    lock_.signal();
    return v;
}

}  // namespace yw
