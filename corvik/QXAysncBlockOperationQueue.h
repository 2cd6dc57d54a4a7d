#pragma once
// QXAysncBlockOperationQueue: an operation queue that accepts only
// QXAsyncBlockOperation, numbers each one, counts those accepted and running,
// and reports the end of each operation and of the batch.
//
// The four inherited add operations drop what they are given; the only ways in
// are addAsyncOperation and addAsyncOperations. The per-operation report
// (opsFinished) and the batch report (currentQueueFinished) run on the thread
// that ended the operation, after the counters' locker is released. A counted
// operation that is cancelled ends there too: it is reported and leaves the
// count once, so the batch report still comes exactly once, when the last
// accepted operation has ended.
//
// Make queues with create() (or std::make_shared): the operations' hooks hold
// the queue weakly and do nothing for a queue that is not shared.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "corvik/QXAsyncBlockOperation.h"
#include "corvik/QXAysncSLocker.h"
#include "foundation/operation/Operation.h"

namespace corvik {

class QXAysncBlockOperationQueue;
using QXAysncBlockOperationQueuePtr = std::shared_ptr<QXAysncBlockOperationQueue>;

class QXAysncBlockOperationQueue : public pf::OperationQueue {
public:
    using BatchBlock = std::function<void()>;
    using OperationBlock = std::function<void(QXBaseOperation& operation)>;

    QXAysncBlockOperationQueue();
    static QXAysncBlockOperationQueuePtr create();
    std::string className() const override { return "QXAysncBlockOperationQueue"; }

    // Takes a QXAsyncBlockOperation not yet numbered by a queue; anything
    // else is dropped without a word.
    void addAsyncOperation(const pf::OperationPtr& operation);
    void addAsyncOperations(const std::vector<pf::OperationPtr>& operations);

    // Resumes a suspended queue; otherwise nothing.
    void runOps();
    // Runs currentQueueFinished when set; derived queues may do more.
    virtual void finishedExeCurrentQueueOps();

    // Dropped: this queue runs only what addAsyncOperation(s) numbered.
    void addOperation(pf::OperationPtr) override {}
    void addOperations(std::vector<pf::OperationPtr>, bool) override {}
    void addOperationWithBlock(pf::Block) override {}
    void addBarrierBlock(pf::Block) override {}

    BatchBlock currentQueueFinished() const;
    void setCurrentQueueFinished(BatchBlock block);
    OperationBlock opsFinished() const;
    void setOpsFinished(OperationBlock block);

    // The counters, read under the locker.
    std::uint64_t uuid() const;
    std::int64_t queueTotal() const;
    std::int64_t runingCount() const;
    const QXAysncSLockerPtr& locker() const { return locker_; }

private:
    // Installs the counting hooks; nullptr when the operation is refused.
    QXAsyncBlockOperationPtr prepare_addOperation(const pf::OperationPtr& operation);

    QXAysncSLockerPtr locker_;
    std::uint64_t uuid_ = 0;        // under locker_
    std::int64_t queueTotal_ = 0;   // under locker_
    std::int64_t runingCount_ = 0;  // under locker_

    mutable std::mutex blocksMutex_;
    BatchBlock currentQueueFinished_;
    OperationBlock opsFinished_;
};

}  // namespace corvik
