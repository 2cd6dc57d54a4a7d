#include "corvik/QXBaseOperation.h"

#include <limits>
#include <utility>

namespace corvik {

namespace {
// Held in _opsuuid between a queue's acceptance and its numbering.
constexpr std::uint64_t kClaimed = std::numeric_limits<std::uint64_t>::max();
}  // namespace

QXBaseOperation::~QXBaseOperation() {
    if (!executing_) return;
    // No notifications: nobody can observe an object that is going away.
    finished_ = true;
    executing_ = false;
    OperationBlock end = std::exchange(endRunOps_, nullptr);
    if (end) end(*this);
}

void QXBaseOperation::start() {
    OperationBlock hook;
    {
        std::lock_guard lk(blocksMutex_);
        hook = std::exchange(startRunOps_, nullptr);
    }
    if (hook) hook(*this);
}

void QXBaseOperation::cancel() {
    OperationBlock before = isCancelledBlock();
    if (before) before(*this);

    std::lock_guard lk(lock_);
    subWillCancel();
    pf::Operation::cancel();
    bool wasExecuting = executing_;
    if (wasExecuting) {
        setExecuting(false);
        setFinished(true);
    }
    subDidCancel();
    CancelledBlock cancelled = _cancelledRunOps();
    if (cancelled) cancelled(wasExecuting);
    releaseFromQueue();
}

void QXBaseOperation::complete() {
    std::lock_guard lk(lock_);
    subWillComplete();
    if (executing_) {
        setFinished(true);
        setExecuting(false);
        OperationBlock end = takeEndRunOps();
        if (end) end(*this);
    }
    subDidComplete();
}

void QXBaseOperation::setFinished(bool finished) {
    willChangeValueForKey("isFinished");
    finished_ = finished;
    didChangeValueForKey("isFinished");
}

void QXBaseOperation::setExecuting(bool executing) {
    willChangeValueForKey("isExecuting");
    executing_ = executing;
    didChangeValueForKey("isExecuting");
}

void QXBaseOperation::releaseFromQueue() {
    std::uint64_t n = opsuuid_;
    if (n == 0 || n == kClaimed) return;
    OperationBlock end = takeEndRunOps();
    if (end) end(*this);
}

bool QXBaseOperation::claimNumber() {
    std::uint64_t expected = 0;
    return opsuuid_.compare_exchange_strong(expected, kClaimed);
}

QXBaseOperation::OperationBlock QXBaseOperation::takeEndRunOps() {
    std::lock_guard lk(blocksMutex_);
    return std::exchange(endRunOps_, nullptr);
}

QXBaseOperation::OperationBlock QXBaseOperation::isCancelledBlock() const {
    std::lock_guard lk(blocksMutex_);
    return isCancelledBlock_;
}
void QXBaseOperation::setIsCancelledBlock(OperationBlock block) {
    std::lock_guard lk(blocksMutex_);
    isCancelledBlock_ = std::move(block);
}
QXBaseOperation::OperationBlock QXBaseOperation::_startRunOps() const {
    std::lock_guard lk(blocksMutex_);
    return startRunOps_;
}
void QXBaseOperation::set_startRunOps(OperationBlock block) {
    std::lock_guard lk(blocksMutex_);
    startRunOps_ = std::move(block);
}
QXBaseOperation::OperationBlock QXBaseOperation::_endRunOps() const {
    std::lock_guard lk(blocksMutex_);
    return endRunOps_;
}
void QXBaseOperation::set_endRunOps(OperationBlock block) {
    std::lock_guard lk(blocksMutex_);
    endRunOps_ = std::move(block);
}
QXBaseOperation::CancelledBlock QXBaseOperation::_cancelledRunOps() const {
    std::lock_guard lk(blocksMutex_);
    return cancelledRunOps_;
}
void QXBaseOperation::set_cancelledRunOps(CancelledBlock block) {
    std::lock_guard lk(blocksMutex_);
    cancelledRunOps_ = std::move(block);
}

}  // namespace corvik
