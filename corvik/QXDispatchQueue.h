#pragma once
// QXDispatchQueue: a serial or concurrent queue of blocks run by the
// three-thread QXThreadPool. One concurrent queue, globalQueue(), serves the
// whole process.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "foundation/dispatch/Block.h"

namespace corvik {

class QXDispatchQueue;
using QXDispatchQueuePtr = std::shared_ptr<QXDispatchQueue>;

class QXDispatchQueue : public std::enable_shared_from_this<QXDispatchQueue> {
public:
    static QXDispatchQueuePtr globalQueue();
    // initSerial:
    static QXDispatchQueuePtr initSerial(bool serial);
    explicit QXDispatchQueue(bool serial);

    bool isSerial() const { return serial_; }
    void dispatchAsync(pf::Block block);
    // Waits until the block has run; an exception it throws is rethrown here.
    // On a serial queue the block keeps its place in the queue's order. A pool
    // worker that waits runs the queue's next blocks itself, so waiting workers
    // never starve the pool; called from a block of the same serial queue it
    // runs inline. On the concurrent queue a pool worker runs it inline.
    void dispatchSync(pf::Block block);

private:
    void dispatchOneBlock();
    // Runs the oldest pending block of a serial queue when no other block of it
    // runs; called and returning with lock_ held. False when nothing was run.
    bool runNextSerialLocked(std::unique_lock<std::mutex>& lk);

    const bool serial_;
    bool serialRunning_ = false;  // a pool job of this serial queue is waiting or running
    bool serialActive_ = false;   // a block of this serial queue is running now
    std::deque<pf::Block> pendingBlocks_;
    std::mutex lock_;
    std::condition_variable changed_;
};

}  // namespace corvik
