#pragma once
// QXEgceOperationQueue: runs content operations on a platform operation
// queue, one registered operation per queue key, with an explicit start,
// pause, continue and end over the queue's suspension, and a pull model:
// with nothing left it asks its owner for more through inOPAddToQueue and
// suspends itself when none come. Operations run on background threads, at
// most the queue's width at once; the blocks run on those threads (or on a
// global queue for the follow-up of an empty lookup). Thread-safe.
// QXEgceExtractQueue is the reader's variant: one at a time, user-interactive.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/offline/ops/QXEgceContentOperation.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/operation/Operation.h"

namespace lunvex {

class QXEgceOperationQueue;
using QXEgceOperationQueuePtr = std::shared_ptr<QXEgceOperationQueue>;

class QXEgceOperationQueue : public std::enable_shared_from_this<QXEgceOperationQueue> {
public:
    using OpsBlock = std::function<std::vector<QXEgceContentOperationPtr>(const QXEgceOperationQueuePtr&)>;
    using OpWillStartBlock = std::function<bool(const QXEgceOperationQueuePtr&, const QXEgceContentOperationPtr&)>;
    using OpFinishedBlock = std::function<void(const QXEgceOperationQueuePtr&, const QXEgceContentOperationPtr&)>;
    using QueueBlock = std::function<void(const QXEgceOperationQueuePtr&)>;

    // Width 1, suspended, not started.
    static QXEgceOperationQueuePtr create(pf::QoS qos = pf::QoS::Background);
    static QXEgceOperationQueuePtr createExtractQueue() { return create(pf::QoS::UserInteractive); }
    ~QXEgceOperationQueue();

    bool addOP(const QXEgceContentOperationPtr& op, bool immediately = true);
    bool existForURL(const std::optional<std::string>& key) const;
    void q_start();
    void q_pause();
    void q_continue();
    void q_end();
    bool q_isStarting() const { return starting_.load(); }
    bool q_isPause() const { return queue_->isSuspended(); }
    bool q_isOpDoing() const { return opDoing_.load(); }
    void resetStatistics();
    void updateOPSContentExtractFlag(const std::function<void(const QXEgceContentOperationPtr&)>& block);
    void q_cleanCurrentAfterOps();
    void cancelAllOperations();
    // The width follows the setting: below 1 gives 1.
    void setMaxConcurrentOperationCount(long count);
    long maxConcurrentOperationCount() const { return queue_->maxConcurrentOperationCount(); }
    std::size_t registeredCount() const;
    // Follow-ups of an empty lookup queued or running on a global queue.
    int followUpsInFlight() const { return followUps_->load(); }
    QXEgceContentOperationPtr currentOP() const;

    void setInOPAddToQueue(OpsBlock b);
    void setQueueOPWillStart(OpWillStartBlock b);
    void setQueueOPFinished(OpFinishedBlock b);
    void setQueueAllOPFinished(QueueBlock b);
    void setQueueNoOPToSuspended(QueueBlock b);

    std::atomic<std::uint64_t> totalOps{0}, finishOps{0}, successOps{0}, failedOps{0}, cancelledOps{0};

private:
    explicit QXEgceOperationQueue(pf::QoS qos);
    struct Entry {
        QXEgceContentOperationPtr op;
        pf::OperationPtr runner;
    };
    void opFinished(const QXEgceContentOperationPtr& op);
    void _allOpsFinished();
    void _p_exequeueAllOPFinished();
    void _getOpsFromBlock();
    void _auto_bg_load_continue();
    void _checkRemoveInValidOPs();
    bool lookupEmpty() const;

    void followUp(pf::QoS qos, std::function<void(QXEgceOperationQueue&)> block);

    std::shared_ptr<pf::OperationQueue> queue_;
    std::shared_ptr<std::atomic<int>> followUps_ = std::make_shared<std::atomic<int>>(0);
    pf::QoS qos_;
    std::atomic<bool> starting_{false};
    std::atomic<bool> opDoing_{false};
    mutable std::mutex mutex_;
    std::mutex pullMutex_;
    std::map<std::string, Entry> ops_;
    QXEgceContentOperationPtr currentOP_;
    OpsBlock inOPAddToQueue_;
    OpWillStartBlock queueOPWillStart_;
    OpFinishedBlock queueOPFinished_;
    QueueBlock queueAllOPFinished_, queueNoOPToSuspended_;
};

}  // namespace lunvex
