#pragma once
// QXAURLNetworkQueue: listener and scheduler of request objects.
//
// Every request reports its events to the queue it belongs to (by default the
// shared queue, which only listens); the queue hands each event on to one
// block per event kind. Requests added to a queue wait in order and are
// started in passes of at most maxConcurrentOperationCount.
//
// The two lists are guarded by one lock that is never held while a block of
// the queue or an operation of a request runs, so event handlers may call the
// queue's own operations. Scheduling passes run one after the other on the
// concurrent "requestModificationQueue" (as barrier blocks).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "YWKit/Network/Category/QXURLResponse.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/error/Error.h"
#include "foundation/object/Object.h"
#include "foundation/url/URL.h"
#include "foundation/value/Data.h"
#include "foundation/value/Value.h"

namespace yw {

class QXAURLBaseRequest;
class QXAURLNetworkQueue;
using QXAURLBaseRequestPtr = std::shared_ptr<QXAURLBaseRequest>;
using QXAURLNetworkQueuePtr = std::shared_ptr<QXAURLNetworkQueue>;

// Domain of the error reported for requests cancelled because another failed.
inline constexpr const char* kQXCancelAllOnFailureErrorDomain = "should cancel all requests on failure.";

// The events a request reports to its queue.
class QXAURLNetworkRequestDelegate {
public:
    virtual ~QXAURLNetworkRequestDelegate() = default;
    virtual void requestStarted(const QXAURLBaseRequestPtr& request) = 0;
    // request:didReceiveResponseHeaders:
    virtual void request(const QXAURLBaseRequestPtr& request, const pf::Dictionary& headers) = 0;
    // request:allowReceiveResponse:
    virtual bool request(const QXAURLBaseRequestPtr& request, const QXURLResponse& response) = 0;
    // request:didReceiveData:
    virtual void request(const QXAURLBaseRequestPtr& request, const pf::Data& data) = 0;
    virtual void requestFinished(const QXAURLBaseRequestPtr& request, const std::optional<pf::Error>& error) = 0;
    // request:shouldRedirctToURL:
    virtual bool request(const QXAURLBaseRequestPtr& request, const pf::URL& newURL) = 0;
    // requestRedirect:willRedirectToURL:
    virtual void requestRedirect(const QXAURLBaseRequestPtr& request, const pf::URL& newURL) = 0;
    // request:progress:
    virtual void request(const QXAURLBaseRequestPtr& request, float fractionCompleted) = 0;
};

class QXAURLNetworkQueue : public pf::Object, public QXAURLNetworkRequestDelegate {
public:
    using StartBlock = std::function<void(const QXAURLNetworkQueuePtr&, const QXAURLBaseRequestPtr&)>;
    using CompletionBlock = std::function<void(const QXAURLNetworkQueuePtr&, const QXAURLBaseRequestPtr&,
                                               const std::optional<pf::Error>&)>;
    using URLDecisionBlock = std::function<bool(const QXAURLNetworkQueuePtr&, const QXAURLBaseRequestPtr&, const pf::URL&)>;
    using URLBlock = std::function<void(const QXAURLNetworkQueuePtr&, const QXAURLBaseRequestPtr&, const pf::URL&)>;
    using ResponseDecisionBlock =
        std::function<bool(const QXAURLNetworkQueuePtr&, const QXAURLBaseRequestPtr&, const QXURLResponse&)>;
    using HeadersBlock = std::function<void(const QXAURLNetworkQueuePtr&, const QXAURLBaseRequestPtr&, const pf::Dictionary&)>;
    using DataBlock = std::function<void(const QXAURLNetworkQueuePtr&, const QXAURLBaseRequestPtr&, const pf::Data&)>;
    using ProgressBlock = std::function<void(const QXAURLNetworkQueuePtr&, const QXAURLBaseRequestPtr&, float)>;
    using FinishedBlock = std::function<void(const QXAURLNetworkQueuePtr&)>;

    QXAURLNetworkQueue();
    ~QXAURLNetworkQueue() override;
    // A new queue (the class operation `queue`).
    static QXAURLNetworkQueuePtr queue();

    std::string className() const override { return "QXAURLNetworkQueue"; }

    // --- Settings ----------------------------------------------------------------
    bool shouldCancelAllRequestsOnFailure() const { return shouldCancelAllRequestsOnFailure_.load(); }
    void setShouldCancelAllRequestsOnFailure(bool on) { shouldCancelAllRequestsOnFailure_ = on; }
    std::int64_t maxConcurrentOperationCount() const { return maxConcurrentOperationCount_.load(); }
    void setMaxConcurrentOperationCount(std::int64_t n) { maxConcurrentOperationCount_ = n; }
    const pf::DispatchQueuePtr& requestModificationQueue() const { return requestModificationQueue_; }
    std::int64_t activeRequestCount() const;

    // --- Blocks (copied on assignment; each may be empty) ------------------------
    void setRequestDidStartBlock(StartBlock b);
    void setRequestDidCompletionBlock(CompletionBlock b);
    void setRequestShouldRedirectBlock(URLDecisionBlock b);
    void setRequestWillRedirectBlock(URLBlock b);
    void setRequestAllowReceiveResponseBlock(ResponseDecisionBlock b);
    void setRequestDidReceiveResponseHeaderBlock(HeadersBlock b);
    void setRequestDidReceiveResponseDataBlock(DataBlock b);
    void setRequestProgressBlock(ProgressBlock b);
    void setQueueDidFinishedBlock(FinishedBlock b);
    StartBlock requestDidStartBlock() const;
    CompletionBlock requestDidCompletionBlock() const;
    URLDecisionBlock requestShouldRedirectBlock() const;
    URLBlock requestWillRedirectBlock() const;
    ResponseDecisionBlock requestAllowReceiveResponseBlock() const;
    HeadersBlock requestDidReceiveResponseHeaderBlock() const;
    DataBlock requestDidReceiveResponseDataBlock() const;
    ProgressBlock requestProgressBlock() const;
    FinishedBlock queueDidFinishedBlock() const;

    // --- Scheduling --------------------------------------------------------------
    // By the request's requestQueuePrioritizaton: 0 appends, 1 puts it first,
    // any other value leaves it out. Starts nothing.
    void addOperation(const QXAURLBaseRequestPtr& request);
    // Queues a scheduling pass and returns at once.
    void go();
    void setSuspended(bool suspended);
    // YES when the active list is empty.
    bool isSuspended() const;
    std::vector<QXAURLBaseRequestPtr> operations() const;
    std::vector<QXAURLBaseRequestPtr> activeOperations() const;
    std::size_t operationCount() const;
    bool isActiveRequestCountBelowMaximumLimit() const;

    void removeRequestWithURLRequest(const QXAURLBaseRequestPtr& request);
    void safelyRemoveRequestWithURLRequest(const QXAURLBaseRequestPtr& request);
    void cancelRequestForURLRequest(const QXAURLBaseRequestPtr& request);
    void cancelAllOperations();
    // Clears the start, completion, will-redirect, queue-finished,
    // should-redirect, data and header blocks; the response gate and the
    // progress block stay.
    void reset();

    // --- Request events ----------------------------------------------------------
    void requestStarted(const QXAURLBaseRequestPtr& request) override;
    void request(const QXAURLBaseRequestPtr& request, const pf::Dictionary& headers) override;
    bool request(const QXAURLBaseRequestPtr& request, const QXURLResponse& response) override;
    void request(const QXAURLBaseRequestPtr& request, const pf::Data& data) override;
    void requestFinished(const QXAURLBaseRequestPtr& request, const std::optional<pf::Error>& error) override;
    bool request(const QXAURLBaseRequestPtr& request, const pf::URL& newURL) override;
    void requestRedirect(const QXAURLBaseRequestPtr& request, const pf::URL& newURL) override;
    void request(const QXAURLBaseRequestPtr& request, float fractionCompleted) override;

private:
    QXAURLNetworkQueuePtr self();
    void schedulingPass();
    // Empties both lists and answers what the waiting list held.
    std::vector<QXAURLBaseRequestPtr> takeAll();
    bool removeLocked(const QXAURLBaseRequestPtr& request);
    // Runs a change of the lists on the modification queue, after any start
    // pass under way (inline when already there).
    void modify(const std::function<void()>& change);

    std::atomic<bool> shouldCancelAllRequestsOnFailure_{false};
    std::atomic<std::int64_t> maxConcurrentOperationCount_{4};
    pf::DispatchQueuePtr requestModificationQueue_;

    mutable std::mutex listMutex_;
    std::vector<QXAURLBaseRequestPtr> queuedRequests_;
    std::vector<QXAURLBaseRequestPtr> queuedActiveRequests_;
    std::int64_t activeRequestCount_ = 0;

    mutable std::mutex blockMutex_;
    StartBlock requestDidStartBlock_;
    CompletionBlock requestDidCompletionBlock_;
    URLDecisionBlock requestShouldRedirectBlock_;
    URLBlock requestWillRedirectBlock_;
    ResponseDecisionBlock requestAllowReceiveResponseBlock_;
    HeadersBlock requestDidReceiveResponseHeaderBlock_;
    DataBlock requestDidReceiveResponseDataBlock_;
    ProgressBlock requestProgressBlock_;
    FinishedBlock queueDidFinishedBlock_;
};

}  // namespace yw
