#pragma once
// QXBaseOperation: an operation that finishes later, when complete() is
// called, with observable "isExecuting" / "isFinished" states and hook blocks.
//
// State changes (start of derived classes, complete, cancel) are serialised on
// the operation's own recursive lock, so a complete() called from inside the
// work on the same thread goes through while other threads wait.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/operation/Operation.h"

namespace corvik {

class QXBaseOperation;
using QXBaseOperationPtr = std::shared_ptr<QXBaseOperation>;

class QXBaseOperation : public pf::Operation {
public:
    // Hooks receive the operation; during destruction it is only a QXBaseOperation.
    using OperationBlock = std::function<void(QXBaseOperation& operation)>;
    // Told whether the operation was executing when it was cancelled.
    using CancelledBlock = std::function<void(bool wasExecuting)>;

    QXBaseOperation() = default;
    // An operation destroyed while executing still finishes and runs its end hook.
    ~QXBaseOperation() override;
    std::string className() const override { return "QXBaseOperation"; }

    // Runs the start hook once; changes no state by itself.
    void start() override;
    void cancel() override;
    // Ends an executing operation: finished, not executing, end hook run once.
    void complete();

    // Store the flag between will/did-change notifications of "isFinished" / "isExecuting".
    void setFinished(bool finished);
    void setExecuting(bool executing);

    bool isConcurrent() const override { return true; }
    bool isExecuting() const override { return executing_; }
    bool isFinished() const override { return finished_; }

    OperationBlock isCancelledBlock() const;
    void setIsCancelledBlock(OperationBlock block);
    OperationBlock _startRunOps() const;
    void set_startRunOps(OperationBlock block);
    OperationBlock _endRunOps() const;
    void set_endRunOps(OperationBlock block);
    CancelledBlock _cancelledRunOps() const;
    void set_cancelledRunOps(CancelledBlock block);
    // The number a queue gave the operation; 0 until a queue accepts it.
    std::uint64_t _opsuuid() const { return opsuuid_; }
    void set_opsuuid(std::uint64_t value) { opsuuid_ = value; }

protected:
    virtual void subWillCancel() {}
    virtual void subDidCancel() {}
    virtual void subWillComplete() {}
    virtual void subDidComplete() {}

    std::recursive_mutex& operationLock() const { return lock_; }
    // A numbered operation that ends without completing (cancelled) runs its
    // end hook here once, so the queue that counts it lets it go.
    void releaseFromQueue();

private:
    friend class QXAysncBlockOperationQueue;
    // Marks the operation as taken by a queue; false when another queue has it.
    bool claimNumber();

    OperationBlock takeEndRunOps();

    std::atomic<bool> executing_{false};
    std::atomic<bool> finished_{false};
    std::atomic<std::uint64_t> opsuuid_{0};

    mutable std::mutex blocksMutex_;  // guards the hook blocks only
    OperationBlock isCancelledBlock_;
    OperationBlock startRunOps_;
    OperationBlock endRunOps_;
    CancelledBlock cancelledRunOps_;

    mutable std::recursive_mutex lock_;
};

}  // namespace corvik
