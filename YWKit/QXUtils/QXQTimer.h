#pragma once
// QXQTimer: a timer on the main queue that calls a method of a weakly held
// target. A target that is gone ends the timer at its next tick.
//
// There is no plain initialiser: a timer is made with a target and a method.
#include <functional>
#include <memory>

#include "foundation/dispatch/DispatchSemaphore.h"
#include "foundation/dispatch/DispatchTimerSource.h"

namespace yw {

class QXQTimer;
using QXQTimerPtr = std::shared_ptr<QXQTimer>;

class QXQTimer : public std::enable_shared_from_this<QXQTimer> {
public:
    // The target and its method, bound together: answers false when the
    // target is gone (nothing was called).
    using Selector = std::function<bool(QXQTimer& timer)>;

    // initWithFireTime:interval:target:selector:repeats:
    template <class T>
    static QXQTimerPtr initWithFireTime(double fireTime, double interval, const std::shared_ptr<T>& target,
                                        void (T::*selector)(QXQTimer&), bool repeats) {
        return make(fireTime, interval, bind(target, selector), repeats);
    }
    // timerWithTimeInterval:target:selector:repeats:
    template <class T>
    static QXQTimerPtr timerWithTimeInterval(double interval, const std::shared_ptr<T>& target,
                                             void (T::*selector)(QXQTimer&), bool repeats) {
        return make(interval, interval, bind(target, selector), repeats);
    }
    // The same with an already bound target (for callers holding other kinds of weak references).
    static QXQTimerPtr make(double fireTime, double interval, Selector selector, bool repeats);

    ~QXQTimer();
    QXQTimer(const QXQTimer&) = delete;
    QXQTimer& operator=(const QXQTimer&) = delete;

    void fire();
    void invalidate();
    bool repeats();
    double timeInterval();
    bool isValid();

    QXQTimer(double interval, Selector selector, bool repeats);

private:
    template <class T>
    static Selector bind(const std::shared_ptr<T>& target, void (T::*selector)(QXQTimer&)) {
        std::weak_ptr<T> weak = target;
        return [weak, selector](QXQTimer& timer) {
            auto strong = weak.lock();
            if (!strong) return false;
            ((*strong).*selector)(timer);
            return true;
        };
    }

    bool valid_ = true;
    double timeInterval_;
    bool repeats_;
    Selector target_;
    pf::DispatchTimerSourcePtr source_;
    pf::DispatchSemaphore lock_{1};
};

}  // namespace yw
