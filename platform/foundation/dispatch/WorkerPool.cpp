#include "foundation/dispatch/WorkerPool.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

namespace pf::detail {

using namespace std::chrono_literals;

WorkerPool& WorkerPool::shared() {
    // Never destroyed: detached workers may still run during exit.
    static WorkerPool* pool = new WorkerPool();
    return *pool;
}

WorkerPool::WorkerPool() {
    unsigned n = std::thread::hardware_concurrency();
    softLimit_ = n < 4 ? 4 : n;
    std::thread([this] { watchdogLoop(); }).detach();
}

std::size_t WorkerPool::threadCount() const {
    std::lock_guard lk(mutex_);
    return threads_;
}

void WorkerPool::submit(Block job) {
    std::lock_guard lk(mutex_);
    jobs_.push_back(std::move(job));
    if (idle_ >= jobs_.size()) {
        workAvailable_.notify_one();
    } else if (threads_ < softLimit_) {
        startThreadLocked();
    } else {
        if (idle_ > 0) workAvailable_.notify_one();
        watchdogWake_.notify_one();
    }
}

void WorkerPool::startThreadLocked() {
    ++threads_;
    std::thread([this] { workerLoop(); }).detach();
}

void WorkerPool::workerLoop() {
    std::unique_lock lk(mutex_);
    for (;;) {
        ++idle_;
        bool woke = workAvailable_.wait_for(lk, 10s, [this] { return !jobs_.empty(); });
        --idle_;
        if (!woke) {
            --threads_;
            return;
        }
        Block job = std::move(jobs_.front());
        jobs_.pop_front();
        ++taken_;
        lk.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "pf: uncaught exception in a dispatched block: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "pf: uncaught exception in a dispatched block\n");
        }
        job = nullptr;
        lk.lock();
    }
}

void WorkerPool::watchdogLoop() {
    std::unique_lock lk(mutex_);
    for (;;) {
        watchdogWake_.wait(lk, [this] { return !jobs_.empty(); });
        unsigned long long before = taken_;
        watchdogWake_.wait_for(lk, 20ms);
        if (!jobs_.empty() && taken_ == before && idle_ == 0 && threads_ < hardLimit_) startThreadLocked();
    }
}

}  // namespace pf::detail
