#include "app/offline/ops/QXEgceOperationQueue.h"

namespace lunvex {

QXEgceOperationQueuePtr QXEgceOperationQueue::create(pf::QoS qos) {
    return QXEgceOperationQueuePtr(new QXEgceOperationQueue(qos));
}

QXEgceOperationQueue::QXEgceOperationQueue(pf::QoS qos) : queue_(std::make_shared<pf::OperationQueue>()), qos_(qos) {
    queue_->setMaxConcurrentOperationCount(1);
    queue_->setUnderlyingQueue(pf::DispatchQueue::global(qos));
    queue_->setSuspended(true);
}

QXEgceOperationQueue::~QXEgceOperationQueue() { queue_->cancelAllOperations(); }

void QXEgceOperationQueue::setInOPAddToQueue(OpsBlock b) {
    std::lock_guard lock(mutex_);
    inOPAddToQueue_ = std::move(b);
}
void QXEgceOperationQueue::setQueueOPWillStart(OpWillStartBlock b) {
    std::lock_guard lock(mutex_);
    queueOPWillStart_ = std::move(b);
}
void QXEgceOperationQueue::setQueueOPFinished(OpFinishedBlock b) {
    std::lock_guard lock(mutex_);
    queueOPFinished_ = std::move(b);
}
void QXEgceOperationQueue::setQueueAllOPFinished(QueueBlock b) {
    std::lock_guard lock(mutex_);
    queueAllOPFinished_ = std::move(b);
}
void QXEgceOperationQueue::setQueueNoOPToSuspended(QueueBlock b) {
    std::lock_guard lock(mutex_);
    queueNoOPToSuspended_ = std::move(b);
}

void QXEgceOperationQueue::setMaxConcurrentOperationCount(long count) {
    queue_->setMaxConcurrentOperationCount(count < 1 ? 1 : count);
}

std::size_t QXEgceOperationQueue::registeredCount() const {
    std::lock_guard lock(mutex_);
    return ops_.size();
}

bool QXEgceOperationQueue::lookupEmpty() const { return registeredCount() == 0; }

QXEgceContentOperationPtr QXEgceOperationQueue::currentOP() const {
    std::lock_guard lock(mutex_);
    return currentOP_;
}

bool QXEgceOperationQueue::existForURL(const std::optional<std::string>& key) const {
    if (!key) return false;
    std::lock_guard lock(mutex_);
    return ops_.count(*key) > 0;
}

bool QXEgceOperationQueue::addOP(const QXEgceContentOperationPtr& op, bool immediately) {
    if (!op || !op->validOP()) return false;
    const std::string key = op->queueKey();
    if (key.empty()) return false;
    std::weak_ptr<QXEgceOperationQueue> weak = weak_from_this();
    op->setOpWillStartToQueue([weak](const QXEgceContentOperationPtr& o) {
        auto self = weak.lock();
        if (!self) return false;
        OpWillStartBlock willStart;
        {
            std::lock_guard lock(self->mutex_);
            willStart = self->queueOPWillStart_;
        }
        const bool answer = willStart ? willStart(self, o) : self->starting_.load();
        if (answer) {
            self->opDoing_ = true;
            std::lock_guard lock(self->mutex_);
            self->currentOP_ = o;
        }
        return answer;
    });
    op->setOpfinishedToQueue([weak](const QXEgceContentOperationPtr& o) {
        if (auto self = weak.lock()) self->opFinished(o);
    });
    std::weak_ptr<QXEgceContentOperation> weakOp = op;
    auto runner = pf::BlockOperation::create([weakOp] {
        if (auto o = weakOp.lock()) {
            o->start();
            o->main();
        }
    });
    {
        std::lock_guard lock(mutex_);
        if (ops_.count(key)) return false;
        ops_[key] = Entry{op, runner};
    }
    totalOps += 1;
    op->toQueue();
    queue_->addOperation(runner);
    if (immediately && queue_->isSuspended() && starting_) q_continue();
    return true;
}

void QXEgceOperationQueue::opFinished(const QXEgceContentOperationPtr& op) {
    opDoing_ = false;
    if (starting_) {
        finishOps += 1;
        if (op->isCancelled())
            cancelledOps += 1;
        else if (op->odata())
            successOps += 1;
        else
            failedOps += 1;
    }
    OpFinishedBlock finished;
    {
        std::lock_guard lock(mutex_);
        finished = queueOPFinished_;
    }
    if (finished) finished(shared_from_this(), op);
    bool empty = false;
    {
        std::lock_guard lock(mutex_);
        auto it = ops_.find(op->queueKey());
        if (it != ops_.end() && it->second.op == op) ops_.erase(it);
        empty = ops_.empty();
    }
    if (empty) {
        if (starting_) {
            followUp(pf::QoS::Utility, [](QXEgceOperationQueue& self) {
                if (!self.lookupEmpty()) return;
                if (self.starting_)
                    self._allOpsFinished();
                else
                    self._p_exequeueAllOPFinished();
            });
        } else {
            _p_exequeueAllOPFinished();
        }
    }
    std::lock_guard lock(mutex_);
    if (currentOP_ == op) currentOP_.reset();
}

void QXEgceOperationQueue::_allOpsFinished() {
    q_pause();
    if (starting_) {
        _getOpsFromBlock();
        if (lookupEmpty()) _p_exequeueAllOPFinished();
    }
    if (starting_ && !lookupEmpty()) q_continue();
}

void QXEgceOperationQueue::_p_exequeueAllOPFinished() {
    QueueBlock block;
    {
        std::lock_guard lock(mutex_);
        currentOP_.reset();
        block = queueAllOPFinished_;
    }
    if (block) block(shared_from_this());
}

void QXEgceOperationQueue::_getOpsFromBlock() {
    // One request for work at a time: two at once would hand the owner's
    // lines to each other's operations.
    std::lock_guard pull(pullMutex_);
    OpsBlock block;
    {
        std::lock_guard lock(mutex_);
        if (!ops_.empty() || !starting_) return;
        block = inOPAddToQueue_;
    }
    if (!block) return;
    for (const auto& op : block(shared_from_this())) addOP(op, false);
}

void QXEgceOperationQueue::q_start() {
    if (starting_) return;
    resetStatistics();
    starting_ = true;
    q_continue();
}

void QXEgceOperationQueue::q_pause() {
    if (!queue_->isSuspended()) queue_->setSuspended(true);
}

void QXEgceOperationQueue::q_continue() {
    if (!starting_) return;
    if (queue_->isSuspended()) {
        _checkRemoveInValidOPs();
        if (!lookupEmpty()) {
            queue_->setSuspended(false);
            return;
        }
    } else if (!lookupEmpty()) {
        return;
    }
    followUp(pf::QoS::Background, [](QXEgceOperationQueue& self) { self._auto_bg_load_continue(); });
}

void QXEgceOperationQueue::followUp(pf::QoS qos, std::function<void(QXEgceOperationQueue&)> block) {
    std::weak_ptr<QXEgceOperationQueue> weak = weak_from_this();
    auto counter = followUps_;
    counter->fetch_add(1);
    pf::DispatchQueue::global(qos)->async([weak, counter, block = std::move(block)] {
        if (auto self = weak.lock()) block(*self);
        counter->fetch_sub(1);
    });
}

void QXEgceOperationQueue::_auto_bg_load_continue() {
    if (!starting_ || !lookupEmpty()) return;
    _getOpsFromBlock();
    if (lookupEmpty()) {
        queue_->setSuspended(true);
        QueueBlock block;
        {
            std::lock_guard lock(mutex_);
            block = queueNoOPToSuspended_;
        }
        if (block) block(shared_from_this());
    } else {
        queue_->setSuspended(false);
    }
}

void QXEgceOperationQueue::q_end() {
    if (!starting_) return;
    starting_ = false;
    std::vector<QXEgceContentOperationPtr> dropped;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [key, entry] : ops_) dropped.push_back(entry.op);
        ops_.clear();
    }
    queue_->cancelAllOperations();
    for (const auto& op : dropped) op->cancel();
    {
        std::lock_guard lock(mutex_);
        currentOP_.reset();
    }
    queue_->setSuspended(true);
}

void QXEgceOperationQueue::_checkRemoveInValidOPs() {
    std::lock_guard lock(mutex_);
    for (auto it = ops_.begin(); it != ops_.end();) {
        if (it->second.runner->isFinished() || it->second.op->isFinished())
            it = ops_.erase(it);
        else
            ++it;
    }
}

void QXEgceOperationQueue::resetStatistics() {
    totalOps = 0;
    finishOps = 0;
    successOps = 0;
    failedOps = 0;
    cancelledOps = 0;
}

void QXEgceOperationQueue::updateOPSContentExtractFlag(const std::function<void(const QXEgceContentOperationPtr&)>& block) {
    std::vector<QXEgceContentOperationPtr> list;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [key, entry] : ops_) list.push_back(entry.op);
    }
    for (const auto& op : list) block(op);
}

void QXEgceOperationQueue::q_cleanCurrentAfterOps() {
    std::lock_guard lock(mutex_);
    for (auto it = ops_.begin(); it != ops_.end();) {
        if (it->second.op != currentOP_)
            it = ops_.erase(it);
        else
            ++it;
    }
}

void QXEgceOperationQueue::cancelAllOperations() {
    std::vector<QXEgceContentOperationPtr> registered;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [key, entry] : ops_) registered.push_back(entry.op);
    }
    queue_->cancelAllOperations();
    for (const auto& op : registered) op->cancel();
    std::lock_guard lock(mutex_);
    currentOP_.reset();
}

}  // namespace lunvex
