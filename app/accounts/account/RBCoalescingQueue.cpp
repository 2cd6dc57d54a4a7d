#include "app/accounts/account/RBCoalescingQueue.h"

#include <glib.h>

#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"

namespace lunvex::accounts {

struct RBCoalescingQueue::State : std::enable_shared_from_this<RBCoalescingQueue::State> {
    struct Call {
        std::weak_ptr<void> target;
        std::string selector;
        std::function<void()> block;
        int code = -1;
    };
    std::string name;
    double interval = 0.05, maxInterval = 2.0;
    bool paused = false;
    bool performedOnce = false;
    std::chrono::steady_clock::time_point lastCallTime;
    guint timer = 0;
    std::vector<Call> calls;

    void invalidateTimer() {
        if (timer) g_source_remove(timer);
        timer = 0;
    }

    void restartTimer() {
        invalidateTimer();
        // The source holds the state weakly: a queue that is gone never fires.
        auto* weak = new std::weak_ptr<State>(weak_from_this());
        timer = g_timeout_add_full(
            G_PRIORITY_DEFAULT, static_cast<guint>(interval * 1000.0),
            [](gpointer data) -> gboolean {
                if (auto self = static_cast<std::weak_ptr<State>*>(data)->lock()) {
                    self->timer = 0;
                    self->fire();
                }
                return G_SOURCE_REMOVE;
            },
            weak, [](gpointer data) { delete static_cast<std::weak_ptr<State>*>(data); });
    }

    void fire() {
        lastCallTime = std::chrono::steady_clock::now();
        performedOnce = true;
        performAll();
    }

    void performAll() {
        if (paused) return;
        std::vector<Call> now;
        now.swap(calls);
        for (auto& call : now) perform(std::move(call));
    }

    static void perform(Call call) {
        auto block = [call] {
            if (call.target.expired() || !call.block) {
                pf::log::write("not perform");
                return;
            }
            call.block();
        };
        if (call.code < 1) block();
        else if (call.code == 3) pf::DispatchQueue::main()->async(block);
        else pf::DispatchQueue::global(pf::QoS::Default)->async(block);
    }
};

RBCoalescingQueue::RBCoalescingQueue(std::string name, double interval, double maxInterval)
    : state_(std::make_shared<State>()) {
    state_->name = std::move(name);
    state_->interval = interval;
    state_->maxInterval = maxInterval;
}

RBCoalescingQueue::~RBCoalescingQueue() { state_->invalidateTimer(); }

RBCoalescingQueue& RBCoalescingQueue::standard() {
    static RBCoalescingQueue queue("Standard", 0.05, 0.1);
    return queue;
}

void RBCoalescingQueue::addTarget(std::weak_ptr<void> target, const std::string& selector, std::function<void()> call,
                                  int code) {
    auto& s = *state_;
    s.restartTimer();
    bool duplicate = false;
    for (const auto& pending : s.calls)
        if (pending.selector == selector && !pending.target.owner_before(target) && !target.owner_before(pending.target) &&
            pending.code == code)
            duplicate = true;
    if (!duplicate) s.calls.push_back(State::Call{std::move(target), selector, std::move(call), code});
    // A queue quiet for longer than its maximum interval performs at once.
    if (s.performedOnce &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - s.lastCallTime).count() > s.maxInterval) {
        s.invalidateTimer();
        s.fire();
    }
}

void RBCoalescingQueue::performCallsImmediately() { state_->performAll(); }
void RBCoalescingQueue::setPaused(bool paused) { state_->paused = paused; }
bool RBCoalescingQueue::isPaused() const { return state_->paused; }
std::size_t RBCoalescingQueue::pendingCount() const { return state_->calls.size(); }
const std::string& RBCoalescingQueue::name() const { return state_->name; }

}  // namespace lunvex::accounts
