#pragma once
// QXThreadPool: a first-in-first-out pool of at most three worker threads,
// made on demand and never ending. QXDispatchQueue hands its blocks to the
// one process-wide pool.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

#include "foundation/dispatch/Block.h"

namespace corvik {

class QXThreadPool {
public:
    QXThreadPool();
    // The pool behind QXDispatchQueue.
    static QXThreadPool& shared();

    void addBlock(pf::Block block);

    // Whether the calling thread is one of this pool's workers.
    bool isWorkerThread() const;

    std::size_t threadCount() const;
    std::size_t activeThreadCount() const;
    std::size_t threadCountLimit() const { return threadCountLimit_; }

private:
    void workerThreadLoop();

    mutable std::mutex lock_;
    std::condition_variable condition_;
    std::size_t threadCount_ = 0;
    std::size_t activeThreadCount_ = 0;
    const std::size_t threadCountLimit_ = 3;
    std::deque<pf::Block> blocks_;
};

}  // namespace corvik
