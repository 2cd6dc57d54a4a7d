#pragma once
// QXTimer: a repeating or one-shot timer on its own serial queue (or a given
// one). Made suspended; start() arms it, fire() calls back at once. Its
// source holds it weakly, so releasing the last reference stops it, also
// while it runs.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/dispatch/DispatchTimerSource.h"

namespace yw {

class QXTimer;
using QXTimerPtr = std::shared_ptr<QXTimer>;

class QXTimer : public std::enable_shared_from_this<QXTimer> {
public:
    using HandleBlock = std::function<void(QXTimer& timer)>;

    // initWithQueue:timeInterval:repeats:block: (queue may be null).
    static QXTimerPtr initWithQueue(pf::DispatchQueuePtr queue, double interval, bool repeats, HandleBlock block);
    // initWithTimeInterval:repeats:block:
    static QXTimerPtr initWithTimeInterval(double interval, bool repeats, HandleBlock block);
    // init: 1.0 s, repeating, no block.
    static QXTimerPtr init();

    ~QXTimer();
    QXTimer(const QXTimer&) = delete;
    QXTimer& operator=(const QXTimer&) = delete;

    void start();
    void fire();
    void suspend();
    void cancel();
    void invalidate();

    // The given queue, or a private serial one made on first use.
    pf::DispatchQueuePtr timer_queue();
    pf::DispatchTimerSourcePtr timer_source() const;
    // The interval in nanoseconds.
    std::uint64_t timerVal() const;

    std::string name() const;
    void setName(std::string name);
    bool issuspend() const { return issuspend_; }
    bool cancelled() const { return cancelled_; }
    bool setUp() const { return setUp_; }
    bool isend() const { return isend_; }
    double interval() const { return interval_; }
    void setInterval(double seconds) { interval_ = seconds; }
    bool repeats() const { return repeats_; }
    void setRepeats(bool r) { repeats_ = r; }
    HandleBlock TimerHandleBlock() const;
    void setTimerHandleBlock(HandleBlock block);
    double startInterval() const { return startInterval_; }
    void setStartInterval(double t) { startInterval_ = t; }

    QXTimer(pf::DispatchQueuePtr queue, double interval, bool repeats, HandleBlock block);

private:
    // Answers whether this call laid the tick grid.
    bool makeSetUp();
    void timerHandle();
    void performTimerCallBack();

    // Plain fields of the platform form, guarded here because the timer
    // queue reads them too.
    mutable std::mutex mutex_;
    std::atomic<bool> issuspend_{true};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> setUp_{false};
    std::atomic<bool> isend_{false};
    std::atomic<bool> repeats_{true};
    std::string name_;
    pf::DispatchQueuePtr timer_queue_;
    pf::DispatchTimerSourcePtr timer_source_;
    std::atomic<double> interval_{1.0};
    HandleBlock block_;
    std::atomic<double> startInterval_{0};
    double gridStart_ = 0;  // wall-clock time of the grid's first deadline
};

}  // namespace yw
