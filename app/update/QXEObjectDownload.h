#pragma once
// The download of an engine object's request for the update engine: the
// request is copied into a fresh download base (the object's configuration
// block applied), sent through one feed session (no HTTP cache, at most the
// host gate's number of open requests per host), and its answer decoded and
// parsed on the caller's result queue. The network queue only hands bytes on;
// parsing never runs on it nor on the main thread. A request that answers
// from its preset response makes no network request.
//
// Only feed requests (subtype 1) are parsed here; other parser kinds belong to
// the site plug-in centre and complete without parser output.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/update/QXEDownloadRecords.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/object/Object.h"
#include "foundation/value/Data.h"

namespace lunvex {

class DUZRequest;
class QXEObject;
using QXEObjectPtr = std::shared_ptr<QXEObject>;

// One download of an object's request.
class QXEDownloadBase {
public:
    std::shared_ptr<DUZRequest> request;
    pf::DispatchQueuePtr resultQueue;
    bool isCancelled() const { return cancelled_.load(); }
    void cancel();
    void clearResultQueue() { resultQueue.reset(); }

private:
    friend struct QXEObjectDownloadRun;
    std::atomic<bool> cancelled_{false};
    std::mutex lock_;
    std::function<void()> cancelTransfer_;
};
using QXEDownloadBasePtr = std::shared_ptr<QXEDownloadBase>;

struct QXEObjectDownloadBlocks {
    std::function<void(const QXEObjectPtr&, const QXEDownloadBasePtr&, const pf::Data&, const QXWebURL&)> dataFinished;
    // (object, group object or null, parsed object or null) -> stop
    std::function<bool(const QXEObjectPtr&, const QXEObjectPtr&, const pf::ObjectPtr&)> outGroupAdd;
    std::function<bool()> group;
    std::function<bool()> outCall;
    std::function<bool()> cancel;
    // (object, base, response, parsed, superseded, stopped)
    std::function<void(const QXEObjectPtr&, const QXEDownloadBasePtr&, const std::shared_ptr<QXWebURL>&, bool, bool,
                       bool)>
        completion;
};

struct QXEObjectDownloadOptions {
    // Extra request headers (the feed's cache validators).
    std::vector<std::pair<std::string, std::string>> headers;
};

void downloadRequestHandle(const QXEObjectPtr& object, const pf::DispatchQueuePtr& resultQueue,
                           QXEObjectDownloadBlocks blocks, QXEObjectDownloadOptions options = {});
// Cancels the object's running download, if any.
void QXEObjectCancelDownload(const QXEObject& object);

// The queue the feed session answers on.
const pf::DispatchQueuePtr& QXEFeedNetworkQueue();
// Called on the thread that parses each feed document (tests).
void setQXEFeedParseObserver(std::function<void()> observer);

}  // namespace lunvex
