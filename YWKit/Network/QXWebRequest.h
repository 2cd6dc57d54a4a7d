#pragma once
// QXWebRequest: the page request. An HTTP request bound to one page resource
// record: it takes its settings from the record whenever the record is set,
// rebuilds the form body before every start, and copies the response back
// into the record (and its files into the record's download cache) when it
// completes. Sub-resources handed in by the caller wait on a stack and are
// fetched through a private queue, at most maxConcurrentOperationCount at a
// time, each by a QXWebRequest of its own.
//
// Sub-resources of another origin than the page never receive the page's
// credentials (user name, password, Authorization headers) or its Cookie
// header.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "YWKit/Network/QXHTTPRequest.h"
#include "YWKit/Network/QXWebDownloadDelegate.h"
#include "YWKit/Network/QXWebRequestDownloadCache.h"
#include "YWKit/Network/QXWebURL.h"
#include "YWKit/Network/QXWebURLCacheQueue.h"

namespace yw {

// Sub-resources that cannot be queued.
inline constexpr const char* kQXFHTTPRequestErrorDomain = "QXFHTTPRequestErrorDomain";
inline constexpr std::int64_t kQXSubResourceInvalid = 700;
inline constexpr std::int64_t kQXSubResourceNoURL = 701;
inline constexpr std::int64_t kQXSubResourceNoQueue = 702;
inline constexpr std::int64_t kQXSubResourceNotCreated = 703;
// The user-info key under which a sub-request keeps its record.
inline constexpr const char* kQXSubResourceRecordKey = "Path";

class QXWebRequest : public QXHTTPRequest {
public:
    using AddToQueueFailedBlock = std::function<void(const QXWebURLProtocolPtr&, const pf::Error&)>;
    // (started, accepted count, rejected count)
    using AddListBlock = std::function<void(bool, std::int64_t, std::int64_t)>;

    // init: no record, the shared cache, storage policy 0, the cache's default policy.
    QXWebRequest();
    // initWithQXWebURL:
    explicit QXWebRequest(const QXWebURLProtocolPtr& record);
    ~QXWebRequest() override;
    std::string className() const override { return "QXWebRequest"; }

    static QXWebRequestPtr create(const QXWebURLProtocolPtr& record);
    static QXWebRequestPtr initWithQXWebURL(const QXWebURLProtocolPtr& record) { return create(record); }
    static QXWebRequestPtr initWithURL(const std::optional<pf::URL>& url);
    static QXWebRequestPtr init();
    static QXWebRequestPtr addRequestLinker(const std::optional<std::string>& url, const std::optional<std::string>& domain,
                                            const std::optional<std::string>& useSpace,
                                            const std::optional<std::string>& itemName, bool useCache, bool parentWeb);

    // --- Fields --------------------------------------------------------------------
    QXWebURLProtocolPtr mWebURL() const;
    void setMWebURL(const QXWebURLProtocolPtr& record);
    QXWebURLProtocolPtr mainUrl() const { return mWebURL(); }
    QXAURLNetworkQueuePtr externalResourceQueue() const;
    QXWebURLCacheQueuePtr mSubWebURLCacheQueue();
    std::uint64_t maxConcurrentOperationCount() const { return maxConcurrentOperationCount_; }
    void setMaxConcurrentOperationCount(std::uint64_t n);
    bool requestCanAdd() const { return requestCanAdd_; }
    bool isFilled() const { return isFilled_; }
    bool subQueueRequest() const { return subQueueRequest_; }
    void setSubQueueRequest(bool v) { subQueueRequest_ = v; }
    bool isWebRootRequest() const { return !subQueueRequest_; }
    bool shouldCancelAllRequestsOnFailure() const { return shouldCancelAllRequestsOnFailure_; }
    void setShouldCancelAllRequestsOnFailure(bool v) { shouldCancelAllRequestsOnFailure_ = v; }
    bool shouldIgnoreExternalResourceErrors() const { return shouldIgnoreExternalResourceErrors_; }
    void setShouldIgnoreExternalResourceErrors(bool v) { shouldIgnoreExternalResourceErrors_ = v; }
    std::shared_ptr<QXWebDownloadDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<QXWebDownloadDelegate>& delegate);
    AddToQueueFailedBlock addToQueueFailedBlock() const;
    void setAddToQueueFailedBlock(AddToQueueFailedBlock block);
    QXWebRequestDownloadCachePtr downloadCache() const;
    void setDownloadCache(QXWebRequestDownloadCachePtr cache);
    std::int64_t cacheStoragePolicy() const { return cacheStoragePolicy_; }
    void setCacheStoragePolicy(std::int64_t v) { cacheStoragePolicy_ = v; }
    std::int64_t webContentType() const { return webContentType_; }

    // --- Overrides of the request object -----------------------------------------------
    std::optional<std::string> defaultUserAgent() const override;
    std::optional<std::string> fullUserAgent(const std::optional<std::string>& agent) const override;
    void setUrl(const std::optional<pf::URL>& url) override;
    void willRequest() override;
    void private_requestDidComplete(const std::optional<pf::Error>& error) override;
    // A fresh stored copy of the record answers the run; a stale one with a
    // validator is asked for again conditionally.
    OptResponse cachedAnswerForRun() override;
    bool isExecuting() const override;
    void cancel() override;
    void clearCancel() override;
    void clearDelegatesAndCancel() override;
    void inner_requestDidStart() override;
    bool inner_requestShouldRedirctToURL(const pf::URL& url) override;
    void inner_requestWillRedirctRequest(const pf::URLRequest& request) override;
    void inner_requestDidReceiveResponseHeader(const pf::Dictionary& headers) override;
    void inner_requestDidReceiveResponseData(const pf::Data& data) override;
    void inner_requestDidSuccess(const OptResponse& response) override;
    void inner_requestDidError(const pf::Error& error) override;
    void inner_requestDidCancel(const pf::Error& error) override;
    void inner_requestProgress(const ProgressPtr& progress) override;
    void inner_requestDidComplete(const std::optional<pf::Error>& error) override;

    bool needCancel() const { return canceling() || requestNeedCancel(); }
    void updatePriority();

    // --- Response and content kind -------------------------------------------------------
    bool fillResponseResultToWebURL();
    static std::int64_t HandleWebContentType(const std::optional<std::string>& type);
    std::int64_t handleWebContentType(const std::optional<std::string>& type) const { return HandleWebContentType(type); }
    std::int64_t responseWebContentType() const { return HandleWebContentType(responseMimeType()); }
    pf::Value parserResponseDataAs(std::int64_t kind, pf::ErrorOut error);
    virtual pf::Value parseAsHTMLWithError(pf::ErrorOut) { return pf::Value(); }
    virtual pf::Value parseAsOtherWithError(pf::ErrorOut) { return pf::Value(); }
    virtual pf::Value parseAsCSSWithError(pf::ErrorOut) { return pf::Value(); }
    std::optional<std::string> cachePathForRequest(const std::shared_ptr<QXWebRequest>& request) const;
    std::optional<std::string> cachePathForRequest();
    void redirectReSetdownloadDestinationPath();
    void readyUploadRequest();
    void updateRequestConfigure();

    // --- Sub-resources ----------------------------------------------------------------------
    bool addSubResourceListToCacheQueue(const pf::Array& list, bool immediately, bool autoStart,
                                        const AddListBlock& callBlock);
    bool addSubResourceListToCacheQueue(const pf::Array& list, bool immediately, bool autoStart) {
        return addSubResourceListToCacheQueue(list, immediately, autoStart, nullptr);
    }
    bool addSubResourceListToCacheQueue(const pf::Array& list, bool immediately, const AddListBlock& callBlock) {
        return addSubResourceListToCacheQueue(list, immediately, true, callBlock);
    }
    bool addSubResourceListToCacheQueue(const pf::Array& list, bool immediately) {
        return addSubResourceListToCacheQueue(list, immediately, true, nullptr);
    }
    bool addSubResourceToCacheQueue(const QXWebURLProtocolPtr& record, bool immediately, bool autoStart);
    bool addSubResourceToCacheQueue(const QXWebURLProtocolPtr& record, bool immediately) {
        return addSubResourceToCacheQueue(record, immediately, true);
    }
    bool addSubResourceToCacheQueue(const QXWebURLProtocolPtr& record) { return addSubResourceToCacheQueue(record, true, true); }
    std::int64_t fillExtenalResourceQueueFromCacheQueue();
    bool autoFillExtenalResourceQueueFromCacheQueue() { return fillExtenalResourceQueueFromCacheQueue() != -1; }
    std::shared_ptr<QXWebRequest> addSubResourceToQueue(const QXWebURLProtocolPtr& record, bool immediately);
    bool initSubResourceQueue();
    void setSubQueueSuspended(bool suspended);
    bool isSuspendedOfQueue();
    void clearCacheWebURLQueue();
    void releaseSubResourceQueue();
    void clearAllQueue();

protected:
    // A new request of this class for a sub-resource record.
    virtual std::shared_ptr<QXWebRequest> newSubResourceRequest(const QXWebURLProtocolPtr& record) const;

private:
    std::shared_ptr<QXWebRequest> selfWeb();
    void delegateQueueSync(const std::function<void()>& block);
    void configureCookies(const QXWebURLProtocolPtr& record);
    void configSubResourceRequest(const std::shared_ptr<QXWebRequest>& sub);
    void reportAddFailure(const QXWebURLProtocolPtr& record, std::int64_t code);
    void adoptCache(const QXWebURLProtocolPtr& record);
    void commitToCache();
    void onSubFinished(const QXAURLBaseRequestPtr& sub, const std::optional<pf::Error>& error);
    static QXWebURLProtocolPtr recordOf(const QXAURLBaseRequestPtr& sub);
    static QXWebURLProtocolPtr recordFromValue(const pf::Value& v, const QXWebURLProtocolPtr& parent, bool* rejected);

    mutable std::recursive_mutex lock_;
    // Serialises fills, so concurrent completions never overfill the queue.
    std::recursive_mutex fillLock_;
    QXWebURLProtocolPtr mWebURL_;
    QXAURLNetworkQueuePtr externalResourceQueue_;
    QXWebURLCacheQueuePtr mSubWebURLCacheQueue_;
    std::uint64_t maxConcurrentOperationCount_ = 4;
    std::atomic<bool> requestCanAdd_{false};
    std::atomic<bool> isFilled_{false};
    bool subQueueRequest_ = false;
    bool shouldCancelAllRequestsOnFailure_ = false;
    bool shouldIgnoreExternalResourceErrors_ = false;
    bool externalResurceQueueSuspended_ = false;
    std::weak_ptr<QXWebDownloadDelegate> delegate_;
    AddToQueueFailedBlock addToQueueFailedBlock_;
    QXWebRequestDownloadCachePtr downloadCache_;
    std::int64_t cacheStoragePolicy_ = 0;
    std::int64_t webContentType_ = 0;
    // Where this run's body is received before it is placed in the cache.
    std::optional<std::string> receivingPath_;
    // This run was answered from the cache: nothing is stored afterwards.
    std::atomic<bool> answeredFromCache_{false};
    // The run asks the server whether the stored copy is still good.
    std::atomic<bool> revalidating_{false};
    pf::DispatchQueuePtr delegateQueue_;
};

}  // namespace yw
