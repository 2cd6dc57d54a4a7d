#include "foundation/dispatch/DispatchQueue.h"

#include <glib.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <exception>
#include <thread>

#include "foundation/dispatch/RunLoop.h"
#include "foundation/dispatch/TimerScheduler.h"
#include "foundation/dispatch/WorkerPool.h"

namespace pf {

namespace {

thread_local DispatchQueue* t_current = nullptr;

// Recorded during static initialisation, which runs on the process's main thread.
const std::thread::id g_mainThread = std::this_thread::get_id();

// How many blocks a serial queue runs in a row before it yields its worker
// (or, for the main queue, the GLib loop).
constexpr int kDrainBudget = 64;
constexpr auto kMainSliceBudget = std::chrono::milliseconds(8);

struct CurrentQueueScope {
    DispatchQueue* saved;
    explicit CurrentQueueScope(DispatchQueue* q) : saved(t_current) { t_current = q; }
    ~CurrentQueueScope() { t_current = saved; }
};

}  // namespace

// A queue that the factory functions can construct.
class DispatchQueueAccess : public DispatchQueue {
public:
    DispatchQueueAccess(std::string label, int width, QoS qos, bool isGlobal, bool isMain)
        : DispatchQueue(std::move(label), width, qos, isGlobal, isMain) {}
};

DispatchQueue::DispatchQueue(std::string label, int width, QoS qos, bool isGlobal, bool isMain)
    : label_(std::move(label)), width_(width), qos_(qos), isGlobal_(isGlobal), isMain_(isMain) {}

DispatchQueue::~DispatchQueue() = default;

DispatchQueuePtr DispatchQueue::create(std::string label, Attr attr, QoS qos) {
    return std::make_shared<DispatchQueueAccess>(std::move(label), attr == Attr::Serial ? 1 : INT_MAX, qos, false,
                                                 false);
}

// The process-wide queues are never destroyed: singletons torn down at exit
// may still post to them from their destructors.
DispatchQueuePtr DispatchQueue::main() {
    static const auto* q = new DispatchQueuePtr(
        std::make_shared<DispatchQueueAccess>("lunvex.main-queue", 1, QoS::UserInteractive, false, true));
    return *q;
}

DispatchQueuePtr DispatchQueue::global(QoS qos) {
    auto make = [](const char* label, QoS q) {
        return new DispatchQueuePtr(std::make_shared<DispatchQueueAccess>(label, INT_MAX, q, true, false));
    };
    static const auto* interactive = make("lunvex.root.user-interactive-qos", QoS::UserInteractive);
    static const auto* initiated = make("lunvex.root.user-initiated-qos", QoS::UserInitiated);
    static const auto* def = make("lunvex.root.default-qos", QoS::Default);
    static const auto* utility = make("lunvex.root.utility-qos", QoS::Utility);
    static const auto* background = make("lunvex.root.background-qos", QoS::Background);
    switch (qos) {
        case QoS::UserInteractive: return *interactive;
        case QoS::UserInitiated: return *initiated;
        case QoS::Utility: return *utility;
        case QoS::Background: return *background;
        default: return *def;
    }
}

bool DispatchQueue::isMainThread() { return std::this_thread::get_id() == g_mainThread; }

DispatchQueue* DispatchQueue::current() {
    if (t_current) return t_current;
    if (isMainThread()) return main().get();
    return nullptr;
}

DispatchQueuePtr DispatchQueue::currentPtr() {
    DispatchQueue* q = current();
    return q ? q->shared_from_this() : nullptr;
}

void DispatchQueue::async(Block block) {
    if (block) enqueue(Item{std::move(block), false});
}

void DispatchQueue::barrierAsync(Block block) {
    if (block) enqueue(Item{std::move(block), !isGlobal_});
}

namespace {
// Waits for a block handed to another queue.
struct Waiter {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    void finish() {
        std::lock_guard lk(m);
        done = true;
        cv.notify_all();
    }
    void wait() {
        std::unique_lock lk(m);
        cv.wait(lk, [this] { return done; });
    }
};
}  // namespace

void DispatchQueue::sync(Block block) { syncItem(std::move(block), false); }

void DispatchQueue::barrierSync(Block block) { syncItem(std::move(block), !isGlobal_); }

void DispatchQueue::syncItem(Block block, bool barrier) {
    if (!block) return;
    if (current() == this) {
        block();
        return;
    }
    auto w = std::make_shared<Waiter>();
    std::exception_ptr failure;
    // The waiter is released however the block ends; what it threw goes to the caller.
    enqueue(Item{[&block, &failure, w] {
                     try {
                         block();
                     } catch (...) {
                         failure = std::current_exception();
                     }
                     w->finish();
                 },
                 barrier});
    w->wait();
    if (failure) std::rethrow_exception(failure);
}

void DispatchQueue::after(double seconds, Block block) {
    if (!block) return;
    auto self = shared_from_this();
    if (seconds <= 0) seconds = 0;
    auto when = detail::TimerScheduler::Clock::now() +
                std::chrono::nanoseconds(static_cast<long long>(seconds * 1e9));
    detail::TimerScheduler::shared().schedule(when, [self, b = std::move(block)]() mutable { self->async(std::move(b)); });
}

void DispatchQueue::suspend() {
    std::lock_guard lk(mutex_);
    ++suspendCount_;
}

void DispatchQueue::resume() {
    std::unique_lock lk(mutex_);
    if (suspendCount_ > 0) --suspendCount_;
    pumpLocked(lk);
}

bool DispatchQueue::isSuspended() const {
    std::lock_guard lk(mutex_);
    return suspendCount_ > 0;
}

void DispatchQueue::enqueue(Item item) {
    std::unique_lock lk(mutex_);
    items_.push_back(std::move(item));
    pumpLocked(lk);
}

// Starts as many waiting blocks as the queue's width and barriers allow.
void DispatchQueue::pumpLocked(std::unique_lock<std::mutex>&) {
    while (suspendCount_ == 0 && !items_.empty() && !barrierRunning_) {
        Item& front = items_.front();
        if (front.barrier) {
            if (running_ > 0) break;
            barrierRunning_ = true;
        } else if (running_ >= width_) {
            break;
        }
        Item item = std::move(front);
        items_.pop_front();
        ++running_;
        launch(std::move(item));
    }
}

namespace {
struct MainJob {
    std::function<void()> run;
};
// GLib's context lock hands a job to the main thread, but ThreadSanitizer
// cannot see inside GLib; taking this lock on both sides makes the hand-over
// visible to it (and costs nothing measurable).
std::mutex g_mainHandoff;

gboolean runMainJob(gpointer data) {
    { std::lock_guard lk(g_mainHandoff); }
    static_cast<MainJob*>(data)->run();
    return G_SOURCE_REMOVE;
}
void freeMainJob(gpointer data) {
    { std::lock_guard lk(g_mainHandoff); }
    delete static_cast<MainJob*>(data);
}
}  // namespace

void DispatchQueue::launch(Item item) {
    auto self = shared_from_this();
    if (isMain_) {
        // An idle source on the main thread's default context; GLib wakes the
        // loop when it is attached from another thread.
        MainJob* job;
        {
            std::lock_guard lk(g_mainHandoff);
            job = new MainJob{[self, it = std::make_shared<Item>(std::move(item))]() mutable {
                                  self->drain(std::move(*it));
                              }};
        }
        GSource* src = g_idle_source_new();
        g_source_set_priority(src, G_PRIORITY_DEFAULT);
        g_source_set_callback(src, runMainJob, job, freeMainJob);
        g_source_attach(src, RunLoop::mainContext());
        g_source_unref(src);
        return;
    }
    detail::WorkerPool::shared().submit(
        [self, it = std::make_shared<Item>(std::move(item))]() mutable { self->drain(std::move(*it)); });
}

void DispatchQueue::runOne(Item& item) {
    try {
        item.block();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pf: uncaught exception in a block of queue %s: %s\n", label_.c_str(), e.what());
    } catch (...) {
        std::fprintf(stderr, "pf: uncaught exception in a block of queue %s\n", label_.c_str());
    }
    item.block = nullptr;
}

// Runs one block and, for a serial queue, goes on with the next ones while
// the budget lasts, so a busy serial queue does not hop threads per block.
void DispatchQueue::drain(Item first) {
    CurrentQueueScope scope(this);
    Item item = std::move(first);
    int budget = kDrainBudget;
    auto sliceStart = std::chrono::steady_clock::now();
    for (;;) {
        runOne(item);
        std::unique_lock lk(mutex_);
        --running_;
        if (item.barrier) barrierRunning_ = false;
        bool withinSlice = !isMain_ || std::chrono::steady_clock::now() - sliceStart < kMainSliceBudget;
        if (width_ == 1 && --budget > 0 && withinSlice && suspendCount_ == 0 && !items_.empty()) {
            item = std::move(items_.front());
            items_.pop_front();
            ++running_;
            continue;
        }
        pumpLocked(lk);
        return;
    }
}

}  // namespace pf
