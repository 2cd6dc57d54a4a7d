#pragma once
// QXDispatchQueue: a serial or concurrent queue of blocks run by the
// three-thread QXThreadPool. One concurrent queue, globalQueue(), serves the
// whole process.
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
    // Waits until the block has run. Called from one of the pool's own workers
    // it runs the block inline: waiting there could leave the pool without a
    // free worker for good.
    void dispatchSync(pf::Block block);

private:
    void dispatchOneBlock();

    const bool serial_;
    bool serialRunning_ = false;
    std::deque<pf::Block> pendingBlocks_;
    std::mutex lock_;
};

}  // namespace corvik
