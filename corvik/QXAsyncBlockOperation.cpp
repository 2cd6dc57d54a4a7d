#include "corvik/QXAsyncBlockOperation.h"

namespace corvik {

QXAsyncBlockOperation::QXAsyncBlockOperation(ExecutionBlock block, pf::Dictionary userInfo)
    : userInfo_(std::move(userInfo)), executionBlock_(std::move(block)) {}

QXAsyncBlockOperationPtr QXAsyncBlockOperation::initWithBlock(ExecutionBlock block, pf::Dictionary userInfo) {
    return std::make_shared<QXAsyncBlockOperation>(std::move(block), std::move(userInfo));
}

QXAsyncBlockOperationPtr QXAsyncBlockOperation::initWithBlock(ExecutionBlock block) {
    return initWithBlock(std::move(block), {});
}

QXAsyncBlockOperationPtr QXAsyncBlockOperation::blockOperationWithBlock(ExecutionBlock block) {
    return initWithBlock(std::move(block), {});
}

void QXAsyncBlockOperation::start() {
    bool runsBlock = false;
    {
        std::lock_guard lk(operationLock());
        if (isCancelled()) {
            setFinished(true);
            // Cancelled before a queue numbered it: the count is released now.
            releaseFromQueue();
            return;
        }
        setFinished(false);
        setExecuting(true);
        QXBaseOperation::start();
        ExecutionBlock block = executionBlock();
        if (block) {
            runsBlock = true;
            // The block gets an owning handle when the operation is shared,
            // so it can complete later from elsewhere.
            auto self = std::static_pointer_cast<QXAsyncBlockOperation>(weak_from_this().lock());
            if (!self) self = QXAsyncBlockOperationPtr(QXAsyncBlockOperationPtr(), this);
            block(self);
        }
    }
    if (!runsBlock) complete();
}

pf::Dictionary QXAsyncBlockOperation::userInfo() const {
    std::lock_guard lk(fieldsMutex_);
    return userInfo_;
}

void QXAsyncBlockOperation::setUserInfo(pf::Dictionary userInfo) {
    std::lock_guard lk(fieldsMutex_);
    userInfo_ = std::move(userInfo);
}

QXAsyncBlockOperation::ExecutionBlock QXAsyncBlockOperation::executionBlock() const {
    std::lock_guard lk(fieldsMutex_);
    return executionBlock_;
}

void QXAsyncBlockOperation::setExecutionBlock(ExecutionBlock block) {
    std::lock_guard lk(fieldsMutex_);
    executionBlock_ = std::move(block);
}

}  // namespace corvik
