#include "app/shell/bgtask/InProcessBgTaskScheduler.h"

#include <algorithm>

namespace lunvex::shell {

class InProcessBgTaskScheduler::Task : public BgSystemTask {
public:
    Task(std::weak_ptr<InProcessBgTaskScheduler> owner, std::string identifier)
        : owner_(std::move(owner)), identifier_(std::move(identifier)) {}
    std::string identifier() const override { return identifier_; }
    void setTaskCompleted(bool) override {
        {
            std::lock_guard g(mutex_);
            ++completions_;
            expiration_ = nullptr;
        }
        if (auto owner = owner_.lock()) owner->taskCompleted(identifier_);
    }
    void setExpirationHandler(std::function<void()> handler) override {
        std::lock_guard g(mutex_);
        expiration_ = std::move(handler);
    }
    // The platform takes the time back: the handler runs once, unless the
    // run was completed first.
    void expire() {
        std::function<void()> handler;
        {
            std::lock_guard g(mutex_);
            if (completions_ > 0) return;
            handler = std::move(expiration_);
            expiration_ = nullptr;
        }
        if (handler) handler();
    }

private:
    std::weak_ptr<InProcessBgTaskScheduler> owner_;
    std::string identifier_;
    std::mutex mutex_;
    std::function<void()> expiration_;
    int completions_ = 0;
};

InProcessBgTaskScheduler::InProcessBgTaskScheduler(Options options, BgTaskClockPtr clock)
    : options_(std::move(options)), clock_(std::move(clock)) {}

bool InProcessBgTaskScheduler::registerForTask(const std::string& identifier, LaunchHandler handler) {
    const auto& permitted = options_.permittedIdentifiers;
    if (std::find(permitted.begin(), permitted.end(), identifier) == permitted.end()) return false;
    std::lock_guard g(mutex_);
    if (handlers_.count(identifier)) return false;
    handlers_[identifier] = std::move(handler);
    return true;
}

std::optional<pf::Error> InProcessBgTaskScheduler::submit(const BgTaskRequestPtr& request) {
    if (!request) return pf::Error::make(kBGTaskSchedulerErrorDomain, kBGTaskSchedulerErrorUnavailable, "no request");
    std::uint64_t replacedTimer = 0;
    {
        std::lock_guard g(mutex_);
        if (!handlers_.count(request->identifier))
            return pf::Error::make(kBGTaskSchedulerErrorDomain, kBGTaskSchedulerErrorNotPermitted,
                                   "the identifier is not registered");
        auto it = pending_.find(request->identifier);
        if (it == pending_.end() && pending_.size() >= options_.maxPendingRequests)
            return pf::Error::make(kBGTaskSchedulerErrorDomain, kBGTaskSchedulerErrorTooManyPendingTaskRequests,
                                   "too many pending requests");
        if (it != pending_.end()) replacedTimer = it->second.timer;
        pending_[request->identifier] = Pending{request, 0, false};
    }
    if (replacedTimer) clock_->cancel(replacedTimer);
    const double now = clock_->now();
    const double delay = request->earliestBeginDate ? std::max(0.0, *request->earliestBeginDate - now) : 0.0;
    std::weak_ptr<InProcessBgTaskScheduler> weak = weak_from_this();
    const std::string identifier = request->identifier;
    const std::uint64_t timer = clock_->schedule(delay, [weak, identifier, request] {
        if (auto self = weak.lock()) self->becameDue(identifier, request);
    });
    {
        std::lock_guard g(mutex_);
        auto it = pending_.find(identifier);
        // Still this request (not fired, replaced or cancelled meanwhile).
        if (it != pending_.end() && it->second.request == request && !it->second.due) it->second.timer = timer;
    }
    return std::nullopt;
}

void InProcessBgTaskScheduler::becameDue(const std::string& identifier, const BgTaskRequestPtr& request) {
    {
        std::lock_guard g(mutex_);
        auto it = pending_.find(identifier);
        if (it == pending_.end() || it->second.request != request) return;
        it->second.timer = 0;
        if (active_) {
            it->second.due = true;  // launches at the next background entry
            return;
        }
        pending_.erase(it);
    }
    launch(identifier, request);
}

void InProcessBgTaskScheduler::launch(const std::string& identifier, const BgTaskRequestPtr& request) {
    LaunchHandler handler;
    {
        std::lock_guard g(mutex_);
        auto it = handlers_.find(identifier);
        if (it == handlers_.end()) return;
        handler = it->second;
        ++launched_[identifier];
    }
    auto task = std::make_shared<Task>(weak_from_this(), identifier);
    const double budget = request->appRefresh ? options_.refreshBudget : options_.processingBudget;
    clock_->schedule(budget, [task] { task->expire(); });
    if (options_.launchQueue)
        options_.launchQueue->async([handler, task] { handler(task); });
    else
        handler(task);
}

void InProcessBgTaskScheduler::taskCompleted(const std::string& identifier) {
    std::lock_guard g(mutex_);
    ++completed_[identifier];
}

void InProcessBgTaskScheduler::cancel(const std::string& identifier) {
    std::uint64_t timer = 0;
    {
        std::lock_guard g(mutex_);
        auto it = pending_.find(identifier);
        if (it == pending_.end()) return;
        timer = it->second.timer;
        pending_.erase(it);
    }
    if (timer) clock_->cancel(timer);
}

void InProcessBgTaskScheduler::cancelAll() {
    std::vector<std::uint64_t> timers;
    {
        std::lock_guard g(mutex_);
        for (auto& [id, p] : pending_)
            if (p.timer) timers.push_back(p.timer);
        pending_.clear();
    }
    for (auto t : timers) clock_->cancel(t);
}

std::vector<BgTaskRequestPtr> InProcessBgTaskScheduler::pendingRequests() {
    std::lock_guard g(mutex_);
    std::vector<BgTaskRequestPtr> out;
    for (auto& [id, p] : pending_) out.push_back(p.request);
    return out;
}

void InProcessBgTaskScheduler::setApplicationActive(bool active) {
    std::vector<BgTaskRequestPtr> due;
    {
        std::lock_guard g(mutex_);
        active_ = active;
        if (active) return;
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (it->second.due) {
                due.push_back(it->second.request);
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& r : due) launch(r->identifier, r);
}

std::int64_t InProcessBgTaskScheduler::completedCount(const std::string& identifier) const {
    std::lock_guard g(mutex_);
    auto it = completed_.find(identifier);
    return it == completed_.end() ? 0 : it->second;
}

std::int64_t InProcessBgTaskScheduler::launchCount(const std::string& identifier) const {
    std::lock_guard g(mutex_);
    auto it = launched_.find(identifier);
    return it == launched_.end() ? 0 : it->second;
}

}  // namespace lunvex::shell
