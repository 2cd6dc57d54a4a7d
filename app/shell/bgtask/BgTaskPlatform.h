#pragma once
// What the background task scheduler needs of the platform: a clock with
// one-shot timers, the system task handed to a launched run, and the
// scheduler that accepts registrations and requests. The desktop has no
// system scheduler: InProcessBgTaskScheduler runs the requests on timers of
// the running process. All types are thread-safe; timer blocks run on the
// thread the clock delivers them on (the main loop for the GLib clock).
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/error/Error.h"

namespace lunvex::shell {

inline constexpr const char* kBGTaskSchedulerErrorDomain = "BGTaskSchedulerErrorDomain";
inline constexpr std::int64_t kBGTaskSchedulerErrorUnavailable = 1;
inline constexpr std::int64_t kBGTaskSchedulerErrorTooManyPendingTaskRequests = 2;
inline constexpr std::int64_t kBGTaskSchedulerErrorNotPermitted = 3;

class BgTaskClock {
public:
    virtual ~BgTaskClock() = default;
    // Seconds since 1970.
    virtual double now() = 0;
    // A one-shot timer; answers a token for cancel (never 0).
    virtual std::uint64_t schedule(double seconds, std::function<void()> block) = 0;
    virtual void cancel(std::uint64_t token) = 0;
};
using BgTaskClockPtr = std::shared_ptr<BgTaskClock>;

// Timers on the process's main GLib context.
BgTaskClockPtr glibBgTaskClock();

// A clock that only moves when a test advances it; due timers fire inside
// advance, in time order, on the advancing thread.
class ManualBgTaskClock : public BgTaskClock {
public:
    explicit ManualBgTaskClock(double start = 1'000'000.0) : now_(start) {}
    double now() override;
    std::uint64_t schedule(double seconds, std::function<void()> block) override;
    void cancel(std::uint64_t token) override;
    void advance(double seconds);
    std::size_t pendingTimers() const;

private:
    struct Timer {
        double due;
        std::uint64_t token;
        std::function<void()> block;
    };
    mutable std::mutex mutex_;
    double now_;
    std::uint64_t next_ = 1;
    std::vector<Timer> timers_;
};

// The platform's task of one launch.
class BgSystemTask {
public:
    virtual ~BgSystemTask() = default;
    virtual std::string identifier() const = 0;
    virtual void setTaskCompleted(bool success) = 0;
    // Called when the platform takes the run's time back; nullptr clears it.
    virtual void setExpirationHandler(std::function<void()> handler) = 0;
};
using BgSystemTaskPtr = std::shared_ptr<BgSystemTask>;

struct BgTaskRequest {
    std::string identifier;
    bool appRefresh = true;
    bool requiresNetworkConnectivity = false;
    bool requiresExternalPower = false;
    std::optional<double> earliestBeginDate;  // seconds since 1970
};
using BgTaskRequestPtr = std::shared_ptr<BgTaskRequest>;

class BgTaskPlatform {
public:
    virtual ~BgTaskPlatform() = default;
    using LaunchHandler = std::function<void(const BgSystemTaskPtr& task)>;
    virtual bool registerForTask(const std::string& identifier, LaunchHandler handler) = 0;
    // nullopt when the request was accepted.
    virtual std::optional<pf::Error> submit(const BgTaskRequestPtr& request) = 0;
    virtual void cancel(const std::string& identifier) = 0;
    virtual void cancelAll() = 0;
    virtual std::vector<BgTaskRequestPtr> pendingRequests() = 0;
};
using BgTaskPlatformPtr = std::shared_ptr<BgTaskPlatform>;

}  // namespace lunvex::shell
