#include "YWKit/QXUtils/QXESimpleWorkerThread.h"

#include <pthread.h>

#include <chrono>

namespace yw {

QXESimpleWorkerThreadPtr QXESimpleWorkerThread::init() { return std::make_shared<QXESimpleWorkerThread>(); }

QXESimpleWorkerThread::~QXESimpleWorkerThread() {
    if (isExecuting() && !isCurrentThread()) stop();
    std::lock_guard lk(runLock_);
    releaseRunLoopLocked();
    dropPendingLocked();
}

void QXESimpleWorkerThread::releaseRunLoopLocked() {
    if (runLoop_) {
        g_main_context_unref(runLoop_);
        runLoop_ = nullptr;
    }
}

void QXESimpleWorkerThread::start() {
    std::lock_guard lk(runLock_);
    if (state_ != New) return;
    state_ = Starting;
    // The running thread keeps its object alive, as the platform's thread does.
    std::thread([self = shared_from_this()] {
        {
            std::lock_guard lk(self->runLock_);
            self->threadId_ = std::this_thread::get_id();
        }
        self->executing_ = true;
        self->main();
        self->finished_ = true;
        self->executing_ = false;
    }).detach();
}

void QXESimpleWorkerThread::main() {
    GMainContext* context = nullptr;
    {
        std::lock_guard lk(runLock_);
        if (state_ != Starting) return;
        runLoop_ = g_main_context_new();
        context = g_main_context_ref(runLoop_);
        state_ = Running;
    }
    stateChanged_.notify_all();
    g_main_context_push_thread_default(context);
    setThreadDebuggerName(name());
    for (;;) {
        {
            std::lock_guard lk(runLock_);
            if (cancelled_ || state_ != Running) break;
        }
        // One pass: returns after the first event, or after a second at most.
        GSource* limit = g_timeout_source_new(1000);
        g_source_set_callback(limit, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr, nullptr);
        g_source_attach(limit, context);
        g_main_context_iteration(context, TRUE);
        g_source_destroy(limit);
        g_source_unref(limit);
    }
    g_main_context_pop_thread_default(context);
    {
        std::lock_guard lk(runLock_);
        releaseRunLoopLocked();
        state_ = Finished;
        dropPendingLocked();
    }
    g_main_context_unref(context);
    stateChanged_.notify_all();
}

void QXESimpleWorkerThread::cancel() {
    {
        std::lock_guard lk(runLock_);
        cancelled_ = true;
        switch (state_) {
            case New:
            case Starting: state_ = Finished; break;
            case Running:
                if (executing_) {
                    state_ = Stopping;
                    // Woken under the lock: the worker lets go of the loop only
                    // under it, and frees it on its own thread afterwards.
                    if (runLoop_) g_main_context_wakeup(runLoop_);
                } else {
                    releaseRunLoopLocked();
                    state_ = Finished;
                    dropPendingLocked();
                }
                break;
            default: break;
        }
    }
    stateChanged_.notify_all();
}

void QXESimpleWorkerThread::stop() {
    cancel();
    if (isCurrentThread()) return;
    {
        std::unique_lock lk(runLock_);
        stateChanged_.wait(lk, [this] { return state_ == Finished; });
    }
    while (isExecuting()) std::this_thread::sleep_for(std::chrono::microseconds(10));
}

void QXESimpleWorkerThread::setName(const std::string& name) {
    if (isExecuting() && !isCurrentThread()) {
        performBlock([name] { setThreadDebuggerName(name); }, true);
    } else if (isCurrentThread()) {
        setThreadDebuggerName(name);
    }
    std::lock_guard lk(runLock_);
    name_ = name;
}

std::string QXESimpleWorkerThread::name() const {
    std::lock_guard lk(runLock_);
    return name_;
}

bool QXESimpleWorkerThread::isCancelled() const {
    std::lock_guard lk(runLock_);
    return cancelled_ || state_ == Stopping;
}

bool QXESimpleWorkerThread::isExecuting() const {
    if (executing_) return true;
    std::lock_guard lk(runLock_);
    return state_ == Starting && !finished_;
}

bool QXESimpleWorkerThread::isFinished() const {
    if (finished_) return !executing_;
    if (isExecuting()) return false;
    std::lock_guard lk(runLock_);
    return state_ == Finished;
}

int QXESimpleWorkerThread::state() const {
    std::lock_guard lk(runLock_);
    return state_;
}

void QXESimpleWorkerThread::setThreadDebuggerName(const std::string& name) {
    // The kernel keeps 15 bytes; cut on a UTF-8 character boundary.
    std::string cut = name.substr(0, 15);
    while (!cut.empty() && name.size() > cut.size() && (static_cast<unsigned char>(name[cut.size()]) & 0xC0) == 0x80)
        cut.pop_back();
    pthread_setname_np(pthread_self(), cut.c_str());
}

bool QXESimpleWorkerThread::isCurrentThread() const {
    std::lock_guard lk(runLock_);
    return threadId_ == std::this_thread::get_id();
}

struct QXESimpleWorkerThread::Waiter {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    void finish() {
        {
            std::lock_guard lk(m);
            done = true;
        }
        cv.notify_all();
    }
};

void QXESimpleWorkerThread::dropPendingLocked() {
    for (auto& p : pending_)
        if (p.waiter) p.waiter->finish();
    pending_.clear();
}

void QXESimpleWorkerThread::drainPending() {
    std::deque<Pending> ready;
    {
        std::lock_guard lk(runLock_);
        ready.swap(pending_);
    }
    for (auto& p : ready) {
        if (p.block) p.block();
        if (p.waiter) p.waiter->finish();
    }
}

bool QXESimpleWorkerThread::performBlock(pf::Block block, bool waitUntilDone) {
    if (!block) return false;
    if (waitUntilDone && isCurrentThread()) {
        block();
        return true;
    }
    auto waiter = waitUntilDone ? std::make_shared<Waiter>() : nullptr;
    {
        // The blocks travel through our own lock; the loop source only wakes the worker.
        std::lock_guard lk(runLock_);
        if (!runLoop_ || state_ != Running) return false;
        pending_.push_back(Pending{std::move(block), waiter});
        GSource* source = g_idle_source_new();
        g_source_set_priority(source, G_PRIORITY_DEFAULT);
        g_source_set_callback(
            source,
            [](gpointer self) -> gboolean {
                static_cast<QXESimpleWorkerThread*>(self)->drainPending();
                return G_SOURCE_REMOVE;
            },
            this, nullptr);
        g_source_attach(source, runLoop_);
        g_source_unref(source);
    }
    if (waiter) {
        std::unique_lock lk(waiter->m);
        waiter->cv.wait(lk, [&] { return waiter->done; });
    }
    return true;
}

}  // namespace yw
