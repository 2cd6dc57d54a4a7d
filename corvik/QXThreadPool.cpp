#include "corvik/QXThreadPool.h"

#include <cstdio>
#include <exception>
#include <thread>

namespace corvik {

namespace {
thread_local const QXThreadPool* t_workerOf = nullptr;
}

QXThreadPool::QXThreadPool() = default;

QXThreadPool& QXThreadPool::shared() {
    // Never destroyed: its workers live for the rest of the process.
    static QXThreadPool* pool = new QXThreadPool();
    return *pool;
}

void QXThreadPool::addBlock(pf::Block block) {
    if (!block) return;
    std::lock_guard lk(lock_);
    blocks_.push_back(std::move(block));
    std::size_t idle = threadCount_ - activeThreadCount_;
    if (blocks_.size() > idle && threadCount_ < threadCountLimit_) {
        ++threadCount_;
        std::thread([this] { workerThreadLoop(); }).detach();
    }
    condition_.notify_one();
}

bool QXThreadPool::isWorkerThread() const { return t_workerOf == this; }

std::size_t QXThreadPool::threadCount() const {
    std::lock_guard lk(lock_);
    return threadCount_;
}

std::size_t QXThreadPool::activeThreadCount() const {
    std::lock_guard lk(lock_);
    return activeThreadCount_;
}

void QXThreadPool::workerThreadLoop() {
    t_workerOf = this;
    std::unique_lock lk(lock_);
    for (;;) {
        condition_.wait(lk, [this] { return !blocks_.empty(); });
        pf::Block block = std::move(blocks_.front());
        blocks_.pop_front();
        ++activeThreadCount_;
        lk.unlock();
        try {
            block();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "QXThreadPool: uncaught exception: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "QXThreadPool: uncaught exception\n");
        }
        block = nullptr;
        lk.lock();
        --activeThreadCount_;
    }
}

}  // namespace corvik
