#include "foundation/operation/Operation.h"

#include <algorithm>

namespace pf {

// ---- Operation --------------------------------------------------------------

void Operation::start() {
    if (cancelled_) {
        willChangeValueForKey("isFinished");
        finished_ = true;
        didChangeValueForKey("isFinished");
        return;
    }
    willChangeValueForKey("isExecuting");
    executing_ = true;
    didChangeValueForKey("isExecuting");
    main();
    willChangeValueForKey("isExecuting");
    executing_ = false;
    didChangeValueForKey("isExecuting");
    willChangeValueForKey("isFinished");
    finished_ = true;
    didChangeValueForKey("isFinished");
}

void Operation::cancel() {
    if (cancelled_) return;
    willChangeValueForKey("isCancelled");
    cancelled_ = true;
    didChangeValueForKey("isCancelled");
}

Value Operation::valueForKey(const std::string& key) const {
    if (key == "isExecuting") return isExecuting();
    if (key == "isFinished") return isFinished();
    if (key == "isCancelled") return isCancelled();
    if (key == "isConcurrent" || key == "isAsynchronous") return isConcurrent();
    if (key == "name") return name;
    return Value();
}

// ---- OperationQueue ---------------------------------------------------------

OperationQueue::OperationQueue() : underlying_(DispatchQueue::global(QoS::Default)) {}

OperationQueue::~OperationQueue() {
    *alive_ = false;
    std::lock_guard lk(mutex_);
    for (auto& r : running_) r.op->removeObserver(r.token);
}

void OperationQueue::addOperation(OperationPtr op) {
    if (!op) return;
    std::unique_lock lk(mutex_);
    bool known = std::find(pending_.begin(), pending_.end(), op) != pending_.end() ||
                 std::any_of(running_.begin(), running_.end(), [&](const Running& r) { return r.op == op; });
    if (known || op->isFinished()) return;
    pending_.push_back(std::move(op));
    pumpLocked(lk);
}

void OperationQueue::addOperations(std::vector<OperationPtr> ops, bool waitUntilFinished) {
    for (auto& op : ops) OperationQueue::addOperation(op);
    if (!waitUntilFinished) return;
    std::unique_lock lk(mutex_);
    changed_.wait(lk, [&] {
        return std::all_of(ops.begin(), ops.end(), [](const OperationPtr& op) { return !op || op->isFinished(); });
    });
}

void OperationQueue::addOperationWithBlock(Block block) {
    if (block) OperationQueue::addOperation(BlockOperation::create(std::move(block)));
}

void OperationQueue::addBarrierBlock(Block block) {
    if (!block) return;
    auto op = std::make_shared<BlockOperation>(std::move(block));
    op->barrier = true;
    OperationQueue::addOperation(op);
}

void OperationQueue::setMaxConcurrentOperationCount(long count) {
    std::unique_lock lk(mutex_);
    maxConcurrent_ = count;
    pumpLocked(lk);
}

long OperationQueue::maxConcurrentOperationCount() const {
    std::lock_guard lk(mutex_);
    return maxConcurrent_;
}

void OperationQueue::setSuspended(bool suspended) {
    std::unique_lock lk(mutex_);
    if (suspended_ == suspended) return;
    lk.unlock();
    willChangeValueForKey("suspended");
    lk.lock();
    suspended_ = suspended;
    lk.unlock();
    didChangeValueForKey("suspended");
    lk.lock();
    pumpLocked(lk);
}

bool OperationQueue::isSuspended() const {
    std::lock_guard lk(mutex_);
    return suspended_;
}

void OperationQueue::cancelAllOperations() {
    std::vector<OperationPtr> all = operations();
    for (auto& op : all) op->cancel();
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
    std::unique_lock lk(mutex_);
    changed_.wait(lk, [this] { return pending_.empty() && running_.empty(); });
}

std::size_t OperationQueue::operationCount() const {
    std::lock_guard lk(mutex_);
    return pending_.size() + running_.size();
}

std::vector<OperationPtr> OperationQueue::operations() const {
    std::lock_guard lk(mutex_);
    std::vector<OperationPtr> out;
    for (auto& r : running_) out.push_back(r.op);
    for (auto& op : pending_) out.push_back(op);
    return out;
}

void OperationQueue::setUnderlyingQueue(DispatchQueuePtr queue) {
    std::lock_guard lk(mutex_);
    underlying_ = queue ? std::move(queue) : DispatchQueue::global(QoS::Default);
}

Value OperationQueue::valueForKey(const std::string& key) const {
    if (key == "suspended" || key == "isSuspended") return isSuspended();
    if (key == "operationCount") return static_cast<long long>(operationCount());
    if (key == "maxConcurrentOperationCount") return maxConcurrentOperationCount();
    if (key == "name") return name;
    return Value();
}

// Starts waiting operations while the maximum and barriers allow.
void OperationQueue::pumpLocked(std::unique_lock<std::mutex>&) {
    while (!suspended_ && !pending_.empty()) {
        if (maxConcurrent_ >= 0 && static_cast<long>(running_.size()) >= maxConcurrent_) break;
        auto front = pending_.front();
        auto* block = dynamic_cast<BlockOperation*>(front.get());
        bool barrier = block && block->barrier;
        if (barrier && !running_.empty()) break;
        if (!running_.empty()) {
            auto* r = dynamic_cast<BlockOperation*>(running_.front().op.get());
            if (r && r->barrier) break;
        }
        pending_.pop_front();
        std::weak_ptr<Object> weakQueue = weak_from_this();
        bool shared = !weakQueue.expired();
        std::weak_ptr<bool> alive = alive_;
        Operation* raw = front.get();
        OperationQueue* self = this;
        auto token = front->addObserver("isFinished", [weakQueue, shared, alive, raw, self](Object&, const KeyChange& c) {
            if (!c.newValue.boolValue()) return;
            if (shared) {
                // Kept alive for the whole call.
                if (auto q = weakQueue.lock()) static_cast<OperationQueue*>(q.get())->operationEnded(raw);
                return;
            }
            // A queue that is not shared-owned is checked through its flag.
            auto a = alive.lock();
            if (a && *a) self->operationEnded(raw);
        });
        running_.push_back({front, token});
        underlying_->async([front, alive] {
            front->start();
            (void)alive;
        });
        if (barrier) break;
    }
    changed_.notify_all();
}

void OperationQueue::operationEnded(Operation* op) {
    OperationPtr keep;
    Object::Token token = 0;
    std::unique_lock lk(mutex_);
    auto it = std::find_if(running_.begin(), running_.end(), [&](const Running& r) { return r.op.get() == op; });
    if (it == running_.end()) return;
    keep = it->op;
    token = it->token;
    running_.erase(it);
    pumpLocked(lk);
    lk.unlock();
    keep->removeObserver(token);
}

}  // namespace pf
