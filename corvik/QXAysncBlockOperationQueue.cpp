#include "corvik/QXAysncBlockOperationQueue.h"

namespace corvik {

namespace {
QXAysncBlockOperationQueuePtr lockQueue(const std::weak_ptr<pf::Object>& weak) {
    return std::static_pointer_cast<QXAysncBlockOperationQueue>(weak.lock());
}
}  // namespace

QXAysncBlockOperationQueue::QXAysncBlockOperationQueue() : locker_(std::make_shared<QXAysncSLocker>()) {}

QXAysncBlockOperationQueuePtr QXAysncBlockOperationQueue::create() {
    return std::make_shared<QXAysncBlockOperationQueue>();
}

QXAsyncBlockOperationPtr QXAysncBlockOperationQueue::prepare_addOperation(const pf::OperationPtr& operation) {
    auto op = std::dynamic_pointer_cast<QXAsyncBlockOperation>(operation);
    // A finished operation would never start again, and never leave the count.
    if (!op || op->isFinished() || !op->claimNumber()) return nullptr;

    std::weak_ptr<pf::Object> weakQueue = weak_from_this();
    // Whether the start hook counted this operation as running; under the locker.
    auto started = std::make_shared<bool>(false);
    op->set_startRunOps([weakQueue, started](QXBaseOperation&) {
        auto q = lockQueue(weakQueue);
        if (!q) return;
        q->locker_->lock([&] {
            ++q->runingCount_;
            *started = true;
        });
    });
    op->set_endRunOps([weakQueue, started](QXBaseOperation& ended) {
        auto q = lockQueue(weakQueue);
        if (!q) return;
        bool batchDone = false;
        q->locker_->lock([&] {
            if (*started) --q->runingCount_;
            --q->queueTotal_;
            batchDone = q->queueTotal_ <= 0;
        });
        OperationBlock report = q->opsFinished();
        if (report) report(ended);
        if (batchDone) q->finishedExeCurrentQueueOps();
    });
    return op;
}

void QXAysncBlockOperationQueue::addAsyncOperation(const pf::OperationPtr& operation) {
    auto op = prepare_addOperation(operation);
    if (!op) return;
    locker_->lock([&] {
        ++uuid_;
        ++queueTotal_;
        op->set_opsuuid(uuid_);
    });
    pf::OperationQueue::addOperation(op);
}

void QXAysncBlockOperationQueue::addAsyncOperations(const std::vector<pf::OperationPtr>& operations) {
    // Hooks first, outside the locker: an operation's lock is never taken under it.
    std::vector<QXAsyncBlockOperationPtr> accepted;
    for (const auto& operation : operations)
        if (auto op = prepare_addOperation(operation)) accepted.push_back(std::move(op));
    if (accepted.empty()) return;
    locker_->lock([&] {
        for (auto& op : accepted) {
            ++uuid_;
            ++queueTotal_;
            op->set_opsuuid(uuid_);
        }
    });
    pf::OperationQueue::addOperations(std::vector<pf::OperationPtr>(accepted.begin(), accepted.end()), false);
}

void QXAysncBlockOperationQueue::runOps() {
    if (isSuspended()) setSuspended(false);
}

void QXAysncBlockOperationQueue::finishedExeCurrentQueueOps() {
    BatchBlock report = currentQueueFinished();
    if (report) report();
}

QXAysncBlockOperationQueue::BatchBlock QXAysncBlockOperationQueue::currentQueueFinished() const {
    std::lock_guard lk(blocksMutex_);
    return currentQueueFinished_;
}

void QXAysncBlockOperationQueue::setCurrentQueueFinished(BatchBlock block) {
    std::lock_guard lk(blocksMutex_);
    currentQueueFinished_ = std::move(block);
}

QXAysncBlockOperationQueue::OperationBlock QXAysncBlockOperationQueue::opsFinished() const {
    std::lock_guard lk(blocksMutex_);
    return opsFinished_;
}

void QXAysncBlockOperationQueue::setOpsFinished(OperationBlock block) {
    std::lock_guard lk(blocksMutex_);
    opsFinished_ = std::move(block);
}

std::uint64_t QXAysncBlockOperationQueue::uuid() const {
    std::uint64_t v = 0;
    locker_->lock([&] { v = uuid_; });
    return v;
}

std::int64_t QXAysncBlockOperationQueue::queueTotal() const {
    std::int64_t v = 0;
    locker_->lock([&] { v = queueTotal_; });
    return v;
}

std::int64_t QXAysncBlockOperationQueue::runingCount() const {
    std::int64_t v = 0;
    locker_->lock([&] { v = runingCount_; });
    return v;
}

}  // namespace corvik
