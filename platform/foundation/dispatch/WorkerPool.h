#pragma once
// The process-wide pool of worker threads behind every non-main queue.
//
// Threads are made on demand and leave after a while idle. Up to the number
// of processors (at least 4) a thread is started as soon as work waits; past
// that a watchdog adds one only when queued work has made no progress for a
// short while, so blocks that wait on each other cannot starve the pool.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

#include "foundation/dispatch/Block.h"

namespace pf::detail {

class WorkerPool {
public:
    static WorkerPool& shared();
    void submit(Block job);
    std::size_t threadCount() const;

private:
    WorkerPool();
    void workerLoop();
    void watchdogLoop();
    void startThreadLocked();

    mutable std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable watchdogWake_;
    std::deque<Block> jobs_;
    std::size_t threads_ = 0;
    std::size_t idle_ = 0;
    std::size_t softLimit_;
    std::size_t hardLimit_ = 512;
    unsigned long long taken_ = 0;  // jobs dequeued so far, for the watchdog
};

}  // namespace pf::detail
