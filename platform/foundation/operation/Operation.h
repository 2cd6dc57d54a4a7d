#pragma once
// pf::Operation and pf::OperationQueue: work items with observable
// executing / finished / cancelled states, run by a queue with a maximum
// concurrent count that can be suspended and resumed.
//
// The state keys are "isExecuting", "isFinished" and "isCancelled"; a queue
// learns that an operation ended by observing "isFinished", so operations
// that finish asynchronously simply announce it later.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/object/Object.h"

namespace pf {

class Operation;
using OperationPtr = std::shared_ptr<Operation>;

class Operation : public Object {
public:
    Operation() = default;
    ~Operation() override = default;
    std::string className() const override { return "NSOperation"; }

    // Runs the operation on the calling thread. The default: a cancelled
    // operation becomes finished at once; otherwise executing, main(), finished.
    virtual void start();
    virtual void main() {}
    virtual void cancel();

    bool isCancelled() const { return cancelled_; }
    virtual bool isExecuting() const { return executing_; }
    virtual bool isFinished() const { return finished_; }
    // An operation that finishes later, from a callback.
    virtual bool isConcurrent() const { return false; }
    bool isAsynchronous() const { return isConcurrent(); }

    Value valueForKey(const std::string& key) const override;

    std::string name;

private:
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> executing_{false};
    std::atomic<bool> finished_{false};
};

// An operation that runs one block.
class BlockOperation : public Operation {
public:
    explicit BlockOperation(Block block) : block_(std::move(block)) {}
    static OperationPtr create(Block block) { return std::make_shared<BlockOperation>(std::move(block)); }
    void main() override {
        if (block_) block_();
    }
    bool barrier = false;

private:
    Block block_;
};

class OperationQueue : public Object {
public:
    // The default maximum: as many as the system sees fit.
    static constexpr long kDefaultMaxConcurrentOperationCount = -1;

    OperationQueue();
    ~OperationQueue() override;
    std::string className() const override { return "NSOperationQueue"; }

    virtual void addOperation(OperationPtr op);
    virtual void addOperations(std::vector<OperationPtr> ops, bool waitUntilFinished);
    virtual void addOperationWithBlock(Block block);
    // Runs after every operation added before it, and alone.
    virtual void addBarrierBlock(Block block);

    void setMaxConcurrentOperationCount(long count);
    long maxConcurrentOperationCount() const;
    void setSuspended(bool suspended);
    bool isSuspended() const;
    void cancelAllOperations();
    void waitUntilAllOperationsAreFinished();
    std::size_t operationCount() const;
    std::vector<OperationPtr> operations() const;
    // Where operations are started (a global queue by default).
    void setUnderlyingQueue(DispatchQueuePtr queue);

    Value valueForKey(const std::string& key) const override;

    std::string name;

private:
    struct Running {
        OperationPtr op;
        Object::Token token;
    };
    void pumpLocked(std::unique_lock<std::mutex>& lk);
    void operationEnded(Operation* op);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<OperationPtr> pending_;
    std::vector<Running> running_;
    long maxConcurrent_ = kDefaultMaxConcurrentOperationCount;
    bool suspended_ = false;
    DispatchQueuePtr underlying_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pf
