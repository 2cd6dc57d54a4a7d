#pragma once
// QXAsyncBlockOperation: runs a block that receives the operation and must
// see to it that complete() is called, at once or later from any thread.
// Until then the operation stays executing and keeps its place in its queue.
#include <functional>
#include <memory>

#include "corvik/QXBaseOperation.h"
#include "foundation/value/Dictionary.h"
#include "foundation/value/Value.h"

namespace corvik {

class QXAsyncBlockOperation;
using QXAsyncBlockOperationPtr = std::shared_ptr<QXAsyncBlockOperation>;

class QXAsyncBlockOperation : public QXBaseOperation {
public:
    using ExecutionBlock = std::function<void(const QXAsyncBlockOperationPtr& operation)>;

    explicit QXAsyncBlockOperation(ExecutionBlock block = nullptr, pf::Dictionary userInfo = {});
    std::string className() const override { return "QXAsyncBlockOperation"; }

    static QXAsyncBlockOperationPtr initWithBlock(ExecutionBlock block, pf::Dictionary userInfo);
    static QXAsyncBlockOperationPtr initWithBlock(ExecutionBlock block);
    static QXAsyncBlockOperationPtr blockOperationWithBlock(ExecutionBlock block);

    // A cancelled operation only becomes finished. Otherwise it becomes
    // executing, runs the start hook and the block (under the operation's
    // lock); without a block it completes at once.
    void start() override;

    pf::Dictionary userInfo() const;
    void setUserInfo(pf::Dictionary userInfo);
    ExecutionBlock executionBlock() const;
    void setExecutionBlock(ExecutionBlock block);

private:
    mutable std::mutex fieldsMutex_;
    pf::Dictionary userInfo_;
    ExecutionBlock executionBlock_;
};

}  // namespace corvik
