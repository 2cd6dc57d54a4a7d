#pragma once
// pf::DispatchTimerSource: a timer whose handler runs on a queue.
//
// Like the platform's timer source it starts suspended; resume() arms it.
// Firings that come while the handler is still queued or the source is
// suspended merge into one (pendingCount() tells how many merged), so a
// handler never runs twice at once.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "foundation/dispatch/DispatchQueue.h"

namespace pf {

class DispatchTimerSource;
using DispatchTimerSourcePtr = std::shared_ptr<DispatchTimerSource>;

class DispatchTimerSource : public std::enable_shared_from_this<DispatchTimerSource> {
public:
    static DispatchTimerSourcePtr create(DispatchQueuePtr queue);
    ~DispatchTimerSource();

    // First firing after startSeconds, then every intervalSeconds
    // (0 or less: fires once). The leeway is accepted and ignored.
    void setTimer(double startSeconds, double intervalSeconds, double leewaySeconds = 0);
    void setEventHandler(Block handler);
    void setCancelHandler(Block handler);

    void resume();
    void suspend();
    // Stops the timer for good; the cancel handler runs on the queue.
    void cancel();
    bool isCancelled() const;
    // Firings merged into the handler call now running (or last run).
    std::uint64_t lastFiringCount() const;

    explicit DispatchTimerSource(DispatchQueuePtr queue);

private:
    void arm();
    void fired(std::uint64_t generation);
    void deliver();

    DispatchQueuePtr queue_;
    mutable std::mutex mutex_;
    Block handler_;
    Block cancelHandler_;
    double start_ = 0;
    double interval_ = 0;
    std::uint64_t generation_ = 0;  // changes whenever the schedule changes
    std::uint64_t timerId_ = 0;
    std::chrono::steady_clock::time_point nextFire_{};
    int suspendCount_ = 1;
    bool cancelled_ = false;
    bool configured_ = false;
    bool deliveryQueued_ = false;
    std::uint64_t pending_ = 0;
    std::uint64_t lastCount_ = 0;
};

}  // namespace pf
