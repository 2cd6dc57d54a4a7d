#pragma once
// QXESimpleWorkerThread: a thread that keeps a run loop (its own GLib main
// context, pushed as the thread's default) alive until it is cancelled, so
// blocks and run-loop timers can be sent to it.
#include <glib.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <deque>
#include <thread>

#include "foundation/dispatch/Block.h"

namespace yw {

class QXESimpleWorkerThread;
using QXESimpleWorkerThreadPtr = std::shared_ptr<QXESimpleWorkerThread>;

class QXESimpleWorkerThread : public std::enable_shared_from_this<QXESimpleWorkerThread> {
public:
    enum State : int { New = 0, Starting = 1, Running = 2, Stopping = 3, Finished = 4 };

    static QXESimpleWorkerThreadPtr init();
    virtual ~QXESimpleWorkerThread();
    QXESimpleWorkerThread(const QXESimpleWorkerThread&) = delete;
    QXESimpleWorkerThread& operator=(const QXESimpleWorkerThread&) = delete;

    // Starts the thread; only a new thread starts.
    void start();
    void cancel();
    // cancel, then (unless called on the worker) waits until the worker has left its run loop.
    void stop();

    void setName(const std::string& name);
    std::string name() const;
    bool isCancelled() const;
    bool isExecuting() const;
    bool isFinished() const;
    int state() const;

    // Sets the calling thread's system name (cut to the 15 bytes the system keeps).
    static void setThreadDebuggerName(const std::string& name);

    bool isCurrentThread() const;
    // Queues the block on the worker's run loop, waiting for it when asked.
    // Answers false (the block is dropped) when no run loop is running.
    // A wait also ends when the worker finishes without running the block.
    bool performBlock(pf::Block block, bool waitUntilDone);

    QXESimpleWorkerThread() = default;

protected:
    virtual void main();

private:
    struct Waiter;
    struct Pending {
        pf::Block block;
        std::shared_ptr<Waiter> waiter;
    };
    void releaseRunLoopLocked();
    // Runs the blocks queued so far (on the worker).
    void drainPending();
    // Ends the waits of blocks that will never run.
    void dropPendingLocked();

    mutable std::mutex runLock_;
    std::condition_variable stateChanged_;
    GMainContext* runLoop_ = nullptr;
    int state_ = New;
    bool cancelled_ = false;
    std::atomic<bool> executing_{false};
    std::atomic<bool> finished_{false};
    std::thread::id threadId_;
    std::string name_;
    std::deque<Pending> pending_;  // guarded by runLock_
};

}  // namespace yw
