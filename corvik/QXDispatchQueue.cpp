#include "corvik/QXDispatchQueue.h"

#include <exception>

#include "corvik/QXThreadPool.h"

namespace corvik {

namespace {
namespace qx_dispatch_queue_detail {
// The serial queue whose block the calling thread runs.
thread_local const QXDispatchQueue* t_runningSerial = nullptr;

struct RunningScope {
    const QXDispatchQueue* saved;
    explicit RunningScope(const QXDispatchQueue* q) : saved(t_runningSerial) { t_runningSerial = q; }
    ~RunningScope() { t_runningSerial = saved; }
};
}  // namespace qx_dispatch_queue_detail
}  // namespace

QXDispatchQueuePtr QXDispatchQueue::globalQueue() {
    static QXDispatchQueuePtr q = std::make_shared<QXDispatchQueue>(false);
    return q;
}

QXDispatchQueuePtr QXDispatchQueue::initSerial(bool serial) { return std::make_shared<QXDispatchQueue>(serial); }

QXDispatchQueue::QXDispatchQueue(bool serial) : serial_(serial) {}

void QXDispatchQueue::dispatchAsync(pf::Block block) {
    if (!block) return;
    std::lock_guard lk(lock_);
    pendingBlocks_.push_back(std::move(block));
    if (!serial_) {
        dispatchOneBlock();
    } else if (!serialRunning_ && !serialActive_) {
        serialRunning_ = true;
        dispatchOneBlock();
    }
}

bool QXDispatchQueue::runNextSerialLocked(std::unique_lock<std::mutex>& lk) {
    if (serialActive_ || pendingBlocks_.empty()) return false;
    pf::Block block = std::move(pendingBlocks_.front());
    pendingBlocks_.pop_front();
    serialActive_ = true;
    lk.unlock();
    {
        qx_dispatch_queue_detail::RunningScope scope(this);
        try {
            block();
        } catch (...) {
            // The queue goes on with its next block.
        }
        block = nullptr;
    }
    lk.lock();
    serialActive_ = false;
    changed_.notify_all();
    return true;
}

// Called with lock_ held: one pool job that takes the oldest pending block.
void QXDispatchQueue::dispatchOneBlock() {
    std::weak_ptr<QXDispatchQueue> weak = weak_from_this();
    QXThreadPool::shared().addBlock([weak] {
        auto self = weak.lock();
        if (!self) return;
        if (!self->serial_) {
            pf::Block block;
            {
                std::lock_guard lk(self->lock_);
                if (self->pendingBlocks_.empty()) return;
                block = std::move(self->pendingBlocks_.front());
                self->pendingBlocks_.pop_front();
            }
            try {
                block();
            } catch (...) {
                // The worker goes on with the pool's next job.
            }
            return;
        }
        std::unique_lock lk(self->lock_);
        self->serialRunning_ = false;
        // A waiting worker may be running the next block already; it hands
        // the rest back to the pool when it is done.
        self->runNextSerialLocked(lk);
        if (!self->pendingBlocks_.empty() && !self->serialActive_ && !self->serialRunning_) {
            self->serialRunning_ = true;
            self->dispatchOneBlock();
        }
    });
}

void QXDispatchQueue::dispatchSync(pf::Block block) {
    if (!block) return;
    using qx_dispatch_queue_detail::t_runningSerial;
    bool onWorker = QXThreadPool::shared().isWorkerThread();
    if ((!serial_ && onWorker) || (serial_ && t_runningSerial == this)) {
        block();
        return;
    }
    struct Done {
        bool done = false;
        std::exception_ptr failure;
    };
    auto done = std::make_shared<Done>();
    pf::Block wrapped = [&block, done] {
        try {
            block();
        } catch (...) {
            done->failure = std::current_exception();
        }
    };
    std::unique_lock lk(lock_);
    pendingBlocks_.push_back([wrapped = std::move(wrapped), done, this] {
        wrapped();
        std::lock_guard g(lock_);
        done->done = true;
        changed_.notify_all();
    });
    if (!serial_) {
        dispatchOneBlock();
    } else if (onWorker) {
        // Help instead of only waiting: run the queue's blocks in order until
        // ours has run, then hand what is left back to the pool.
        while (!done->done) {
            if (!runNextSerialLocked(lk)) changed_.wait(lk);
        }
        if (!pendingBlocks_.empty() && !serialActive_ && !serialRunning_) {
            serialRunning_ = true;
            dispatchOneBlock();
        }
    } else if (!serialRunning_ && !serialActive_) {
        serialRunning_ = true;
        dispatchOneBlock();
    }
    changed_.wait(lk, [&] { return done->done; });
    lk.unlock();
    if (done->failure) std::rethrow_exception(done->failure);
}

}  // namespace corvik
