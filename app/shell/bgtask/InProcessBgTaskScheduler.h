#pragma once
// The desktop's stand-in for the system task scheduler: registered
// identifiers from a permitted list, at most one pending request per
// identifier (a new one replaces it), a bound on pending requests (error 2
// beyond it). A due request launches only while the application is not
// active: its handler runs on the launch queue (inline without one), and
// the run expires after the kind's time budget. Thread-safe.
#include <map>
#include <mutex>
#include <set>

#include "app/shell/bgtask/BgTaskPlatform.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::shell {

class InProcessBgTaskScheduler : public BgTaskPlatform, public std::enable_shared_from_this<InProcessBgTaskScheduler> {
public:
    struct Options {
        std::vector<std::string> permittedIdentifiers;
        std::size_t maxPendingRequests = 10;
        double refreshBudget = 30.0;       // seconds a refresh run may take
        double processingBudget = 600.0;   // seconds a processing run may take
        pf::DispatchQueuePtr launchQueue;  // nullptr: inline on the clock's thread
    };
    InProcessBgTaskScheduler(Options options, BgTaskClockPtr clock);

    bool registerForTask(const std::string& identifier, LaunchHandler handler) override;
    std::optional<pf::Error> submit(const BgTaskRequestPtr& request) override;
    void cancel(const std::string& identifier) override;
    void cancelAll() override;
    std::vector<BgTaskRequestPtr> pendingRequests() override;

    // Due requests wait while the application is active.
    void setApplicationActive(bool active);
    // Tests: how often launched tasks were completed, by identifier.
    std::int64_t completedCount(const std::string& identifier) const;
    std::int64_t launchCount(const std::string& identifier) const;

private:
    struct Pending {
        BgTaskRequestPtr request;
        std::uint64_t timer = 0;
        bool due = false;
    };
    class Task;
    void becameDue(const std::string& identifier, const BgTaskRequestPtr& request);
    void launch(const std::string& identifier, const BgTaskRequestPtr& request);
    void taskCompleted(const std::string& identifier);

    Options options_;
    BgTaskClockPtr clock_;
    mutable std::mutex mutex_;
    std::map<std::string, LaunchHandler> handlers_;
    std::map<std::string, Pending> pending_;
    std::map<std::string, std::int64_t> completed_, launched_;
    bool active_ = true;
};

}  // namespace lunvex::shell
