#include "corvik/QXDispatchQueue.h"

#include <condition_variable>

#include "corvik/QXThreadPool.h"

namespace corvik {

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
    } else if (!serialRunning_) {
        serialRunning_ = true;
        dispatchOneBlock();
    }
}

// Called with lock_ held: one pool job that takes the oldest pending block.
void QXDispatchQueue::dispatchOneBlock() {
    std::weak_ptr<QXDispatchQueue> weak = weak_from_this();
    QXThreadPool::shared().addBlock([weak] {
        auto self = weak.lock();
        if (!self) return;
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
            // The queue goes on with its next block; the worker reports the rest.
        }
        if (self->serial_) {
            std::lock_guard lk(self->lock_);
            if (!self->pendingBlocks_.empty())
                self->dispatchOneBlock();
            else
                self->serialRunning_ = false;
        }
    });
}

void QXDispatchQueue::dispatchSync(pf::Block block) {
    if (!block) return;
    if (QXThreadPool::shared().isWorkerThread()) {
        block();
        return;
    }
    struct Done {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
    };
    auto done = std::make_shared<Done>();
    dispatchAsync([&block, done] {
        block();
        std::lock_guard lk(done->m);
        done->done = true;
        done->cv.notify_all();
    });
    std::unique_lock lk(done->m);
    done->cv.wait(lk, [&] { return done->done; });
}

}  // namespace corvik
