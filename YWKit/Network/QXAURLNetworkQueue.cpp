#include "YWKit/Network/QXAURLNetworkQueue.h"

#include <algorithm>

#include "YWKit/Network/QXAURLBaseRequest.h"

namespace yw {

namespace {

bool contains(const std::vector<QXAURLBaseRequestPtr>& list, const QXAURLBaseRequestPtr& r) {
    return std::find(list.begin(), list.end(), r) != list.end();
}

bool erase(std::vector<QXAURLBaseRequestPtr>& list, const QXAURLBaseRequestPtr& r) {
    auto it = std::find(list.begin(), list.end(), r);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

QXAURLNetworkQueue::QXAURLNetworkQueue()
    : requestModificationQueue_(pf::DispatchQueue::createConcurrent("requestModificationQueue")) {}

QXAURLNetworkQueue::~QXAURLNetworkQueue() = default;

QXAURLNetworkQueuePtr QXAURLNetworkQueue::queue() { return std::make_shared<QXAURLNetworkQueue>(); }

QXAURLNetworkQueuePtr QXAURLNetworkQueue::self() {
    return std::static_pointer_cast<QXAURLNetworkQueue>(shared_from_this());
}

std::int64_t QXAURLNetworkQueue::activeRequestCount() const {
    std::lock_guard lk(listMutex_);
    return activeRequestCount_;
}

// --- Blocks ---------------------------------------------------------------------------

#define QX_QUEUE_BLOCK(Type, name, Setter)                          \
    void QXAURLNetworkQueue::Setter(Type b) {                         \
        std::lock_guard lk(blockMutex_);                              \
        name##_ = std::move(b);                                       \
    }                                                                 \
    QXAURLNetworkQueue::Type QXAURLNetworkQueue::name() const {       \
        std::lock_guard lk(blockMutex_);                              \
        return name##_;                                               \
    }

QX_QUEUE_BLOCK(StartBlock, requestDidStartBlock, setRequestDidStartBlock)
QX_QUEUE_BLOCK(CompletionBlock, requestDidCompletionBlock, setRequestDidCompletionBlock)
QX_QUEUE_BLOCK(URLDecisionBlock, requestShouldRedirectBlock, setRequestShouldRedirectBlock)
QX_QUEUE_BLOCK(URLBlock, requestWillRedirectBlock, setRequestWillRedirectBlock)
QX_QUEUE_BLOCK(ResponseDecisionBlock, requestAllowReceiveResponseBlock, setRequestAllowReceiveResponseBlock)
QX_QUEUE_BLOCK(HeadersBlock, requestDidReceiveResponseHeaderBlock, setRequestDidReceiveResponseHeaderBlock)
QX_QUEUE_BLOCK(DataBlock, requestDidReceiveResponseDataBlock, setRequestDidReceiveResponseDataBlock)
QX_QUEUE_BLOCK(ProgressBlock, requestProgressBlock, setRequestProgressBlock)
QX_QUEUE_BLOCK(FinishedBlock, queueDidFinishedBlock, setQueueDidFinishedBlock)

#undef QX_QUEUE_BLOCK

void QXAURLNetworkQueue::reset() {
    std::lock_guard lk(blockMutex_);
    requestDidStartBlock_ = nullptr;
    requestDidCompletionBlock_ = nullptr;
    requestWillRedirectBlock_ = nullptr;
    queueDidFinishedBlock_ = nullptr;
    requestShouldRedirectBlock_ = nullptr;
    requestDidReceiveResponseDataBlock_ = nullptr;
    requestDidReceiveResponseHeaderBlock_ = nullptr;
}

// --- Lists ----------------------------------------------------------------------------

void QXAURLNetworkQueue::modify(const std::function<void()>& change) {
    if (requestModificationQueue_->isCurrent()) {
        change();
        return;
    }
    requestModificationQueue_->barrierSync(change);
}

void QXAURLNetworkQueue::addOperation(const QXAURLBaseRequestPtr& request) {
    if (!request) return;
    std::int64_t priority = request->requestQueuePrioritizaton;
    if (priority != 0 && priority != 1) return;
    auto me = self();
    modify([&] {
        {
            std::lock_guard lk(listMutex_);
            erase(queuedRequests_, request);  // adding twice moves it, never doubles it
            if (priority == 1)
                queuedRequests_.insert(queuedRequests_.begin(), request);
            else
                queuedRequests_.push_back(request);
        }
        request->setQueue(me);
    });
}

std::vector<QXAURLBaseRequestPtr> QXAURLNetworkQueue::operations() const {
    std::lock_guard lk(listMutex_);
    return queuedRequests_;
}

std::vector<QXAURLBaseRequestPtr> QXAURLNetworkQueue::activeOperations() const {
    std::lock_guard lk(listMutex_);
    return queuedActiveRequests_;
}

std::size_t QXAURLNetworkQueue::operationCount() const {
    std::lock_guard lk(listMutex_);
    return queuedRequests_.size();
}

bool QXAURLNetworkQueue::isActiveRequestCountBelowMaximumLimit() const {
    return activeRequestCount() < maxConcurrentOperationCount();
}

bool QXAURLNetworkQueue::isSuspended() const {
    std::lock_guard lk(listMutex_);
    return queuedActiveRequests_.empty();
}

bool QXAURLNetworkQueue::removeLocked(const QXAURLBaseRequestPtr& request) { return erase(queuedRequests_, request); }

void QXAURLNetworkQueue::removeRequestWithURLRequest(const QXAURLBaseRequestPtr& request) {
    if (!request) return;
    // Never while a start pass runs: a request it has looked at is either
    // started with this queue or left alone, never started without one.
    modify([&] {
        bool removed;
        {
            std::lock_guard lk(listMutex_);
            removed = removeLocked(request);
        }
        if (removed) request->clearQueueIf(this);
    });
}

void QXAURLNetworkQueue::safelyRemoveRequestWithURLRequest(const QXAURLBaseRequestPtr& request) {
    removeRequestWithURLRequest(request);
}

void QXAURLNetworkQueue::cancelRequestForURLRequest(const QXAURLBaseRequestPtr& request) {
    if (!request) return;
    modify([&] {
        removeRequestWithURLRequest(request);
        request->cancel();
    });
}

std::vector<QXAURLBaseRequestPtr> QXAURLNetworkQueue::takeAll() {
    std::lock_guard lk(listMutex_);
    std::vector<QXAURLBaseRequestPtr> taken;
    taken.swap(queuedRequests_);
    queuedActiveRequests_.clear();
    activeRequestCount_ = 0;
    return taken;
}

void QXAURLNetworkQueue::cancelAllOperations() {
    std::vector<QXAURLBaseRequestPtr> taken;
    modify([&] { taken = takeAll(); });
    for (const auto& r : taken) {
        r->cancel();
        r->clearQueueIf(this);
    }
}

// --- Scheduling -------------------------------------------------------------------------

void QXAURLNetworkQueue::go() {
    std::weak_ptr<QXAURLNetworkQueue> weak = self();
    // Barrier blocks: one pass at a time, in the order they were asked for.
    requestModificationQueue_->barrierAsync([weak] {
        if (auto q = weak.lock()) q->schedulingPass();
    });
}

void QXAURLNetworkQueue::schedulingPass() {
    std::vector<QXAURLBaseRequestPtr> waiting = operations();
    std::vector<QXAURLBaseRequestPtr> started, removed;
    const std::int64_t limit = maxConcurrentOperationCount();
    std::int64_t count = 0;
    // Requests still running from an earlier pass hold their places, so a
    // completion that triggers a pass lets only one more start: the queue
    // never runs more than its limit at once.
    // Requests are started outside the list lock: a start raises events whose
    // handlers may call back into this queue.
    for (const auto& r : waiting) {
        // A run that has ended (its completion step ran, or it was cancelled)
        // leaves. A task the platform has finished but whose completion has
        // not been delivered yet stays: that completion still reports here.
        if (r->innerFinished() || r->requestNeedCancel() || r->queue().get() != this) {
            removed.push_back(r);
            r->clearQueueIf(this);
            continue;
        }
        if (r->isStart() && !r->isSuspended()) {
            started.push_back(r);
            ++count;
            continue;
        }
        if (count < limit && r->startRequest(true)) {
            started.push_back(r);
            ++count;
        }
    }
    std::lock_guard lk(listMutex_);
    for (const auto& r : removed) erase(queuedRequests_, r);
    // A request that completed while the pass ran is no longer waiting: it
    // must not linger in the active list.
    std::vector<QXAURLBaseRequestPtr> active;
    for (const auto& r : started) {
        if (contains(queuedRequests_, r)) active.push_back(r);
    }
    queuedActiveRequests_ = std::move(active);
    activeRequestCount_ = static_cast<std::int64_t>(queuedActiveRequests_.size());
}

void QXAURLNetworkQueue::setSuspended(bool suspended) {
    if (!suspended) {
        go();
        return;
    }
    // Read after any pass that is running: the requests it has started are
    // listed as active only when it ends.
    std::vector<QXAURLBaseRequestPtr> active;
    modify([&] { active = activeOperations(); });
    for (const auto& r : active) r->suspend();
}

// --- Request events -------------------------------------------------------------------

void QXAURLNetworkQueue::requestStarted(const QXAURLBaseRequestPtr& request) {
    if (auto b = requestDidStartBlock()) b(self(), request);
}

void QXAURLNetworkQueue::request(const QXAURLBaseRequestPtr& request, const pf::Dictionary& headers) {
    if (auto b = requestDidReceiveResponseHeaderBlock()) b(self(), request, headers);
}

bool QXAURLNetworkQueue::request(const QXAURLBaseRequestPtr& request, const QXURLResponse& response) {
    if (auto b = requestAllowReceiveResponseBlock()) return b(self(), request, response);
    return true;
}

void QXAURLNetworkQueue::request(const QXAURLBaseRequestPtr& request, const pf::Data& data) {
    if (auto b = requestDidReceiveResponseDataBlock()) b(self(), request, data);
}

bool QXAURLNetworkQueue::request(const QXAURLBaseRequestPtr& request, const pf::URL& newURL) {
    if (auto b = requestShouldRedirectBlock()) return b(self(), request, newURL);
    return true;
}

void QXAURLNetworkQueue::requestRedirect(const QXAURLBaseRequestPtr& request, const pf::URL& newURL) {
    if (auto b = requestWillRedirectBlock()) b(self(), request, newURL);
}

void QXAURLNetworkQueue::request(const QXAURLBaseRequestPtr& request, float fractionCompleted) {
    if (auto b = requestProgressBlock()) b(self(), request, fractionCompleted);
}

void QXAURLNetworkQueue::requestFinished(const QXAURLBaseRequestPtr& request, const std::optional<pf::Error>& error) {
    if (!request) return;
    auto me = self();
    {
        std::lock_guard lk(listMutex_);
        if (erase(queuedActiveRequests_, request)) --activeRequestCount_;
        removeLocked(request);
    }
    auto completion = requestDidCompletionBlock();
    if (completion) completion(me, request, error);
    request->clearQueueIf(this);

    if (error && shouldCancelAllRequestsOnFailure()) {
        for (const auto& r : takeAll()) {
            r->cancel();
            r->clearQueueIf(this);
            if (completion) completion(me, r, pf::Error(kQXCancelAllOnFailureErrorDomain, -1));
        }
    }

    if (operationCount() > 0) {
        go();
    } else if (auto finished = queueDidFinishedBlock()) {
        finished(me);
    }
}

}  // namespace yw
