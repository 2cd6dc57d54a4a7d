#pragma once
// QXAURLBaseRequest: the kit's HTTP request object. One configurable request
// (URL, method, headers, cookies, form fields, file parts, time-out, redirect,
// cookie and download settings) run as a task of the shared session manager's
// task factory. It reports what happens through blocks, through overridable
// hooks for subclasses and through the queue it belongs to, keeps the
// response, and decodes the body to UTF-8 text on demand.
//
// Requests are shared objects: make them with create()/requestWithURL() (or
// std::make_shared), never on the stack, because the task's hooks refer back
// to them.
//
// Settings are plain members, set by one thread before a start. Run state is
// written by the hooks (on the session's delegate queue and the manager's
// completion queue) and is read through accessors under the request's lock.
//
// The platform's tasks cannot be observed, so the start event is raised by
// the request right after it resumes its task (on the resuming thread), and a
// download task's header event when its response first shows (progress or
// destination hook).
//
// Credentials (username/password and any "Authorization" header entry)
// belong to the origin the request had when they were given: a start whose
// URL has moved to another origin (a followed redirect, setUrl) sends none.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "YWKit/Network/Category/QXURLResponse.h"
#include "YWKit/Network/Client/Progress.h"
#include "YWKit/Network/Client/SecurityPolicy.h"
#include "YWKit/Network/QXAURLNetworkQueue.h"
#include "YWKit/Network/QXRequestCookies.h"
#include "YWKit/Network/QXResponseDecoding.h"
#include "foundation/charset/Encoding.h"
#include "foundation/error/Error.h"
#include "foundation/http/HTTPCookie.h"
#include "foundation/http/URLRequest.h"
#include "foundation/http/URLSessionTask.h"
#include "foundation/object/Object.h"
#include "foundation/url/URL.h"
#include "foundation/value/Data.h"
#include "foundation/value/Value.h"

namespace yw {

class QXHTTPSessionManager;
class HTTPRequestSerializer;
class HTTPResponseSerializer;
class MultipartFormData;

// Header entries: dictionaries with "key" and "value".
inline constexpr const char* kQXHeaderEntryKey = "key";
inline constexpr const char* kQXHeaderEntryValue = "value";
// File entries: "key", "fileName", "contentType", "data" (bytes or a path).
inline constexpr const char* kQXFileEntryKey = "key";
inline constexpr const char* kQXFileEntryFileName = "fileName";
inline constexpr const char* kQXFileEntryContentType = "contentType";
inline constexpr const char* kQXFileEntryData = "data";
// Failure-reason key of the cancel error.
inline constexpr const char* kQXLocalizedFailureReasonErrorKey = "NSLocalizedFailureReason";
// The platform's default task priority.
inline constexpr float kQXURLSessionTaskPriorityDefault = 0.5f;

class QXAURLBaseRequest : public pf::Object {
public:
    using Ptr = QXAURLBaseRequestPtr;
    using OptResponse = std::optional<QXURLResponse>;

    using RequestStartBlock = std::function<void(const Ptr&, const OptResponse&)>;
    using ResponseHeaderBlock = std::function<void(const Ptr&, const pf::Dictionary&)>;
    using AllowReceiveResponseBlock = std::function<bool(const Ptr&, const QXURLResponse&)>;
    using ResponseDataBlock = std::function<void(const Ptr&, const pf::Data&)>;
    using SuccessBlock = std::function<void(const Ptr&, const OptResponse&, const std::optional<pf::Data>&,
                                            const std::optional<pf::URL>& location)>;
    using FailureBlock = std::function<void(const Ptr&, const OptResponse&, const pf::Error&)>;
    using CancelBlock = FailureBlock;
    using CompletionBlock = std::function<void(const Ptr&, const OptResponse&, const std::optional<pf::Data>&,
                                               const std::optional<pf::URL>& location,
                                               const std::optional<pf::Error>&)>;
    using ShouldRedirectBlock = std::function<bool(const Ptr&, const pf::URLRequest& newRequest)>;
    using WillRedirectBlock = std::function<void(const Ptr&, const pf::URLRequest& newRequest)>;
    using ProgressBlock = std::function<void(const Ptr&, const ProgressPtr&)>;
    // (requested path, chosen path, suggested file name) -> path to use, or nullopt to keep the chosen one.
    using DownloadPathChangedBlock = std::function<std::optional<std::string>(
        const std::string& requested, const std::string& chosen, const std::optional<std::string>& suggested)>;

    // initWithURL:requestCache:httpMethod: (method 0 GET, 1 POST).
    explicit QXAURLBaseRequest(std::optional<pf::URL> url = std::nullopt, std::uint64_t cachePolicy = 0,
                               std::int64_t httpMethod = 0);
    ~QXAURLBaseRequest() override;
    QXAURLBaseRequest(const QXAURLBaseRequest&) = delete;
    QXAURLBaseRequest& operator=(const QXAURLBaseRequest&) = delete;

    static Ptr create(std::optional<pf::URL> url = std::nullopt, std::uint64_t cachePolicy = 0, std::int64_t httpMethod = 0);
    static Ptr requestWithURL(std::optional<pf::URL> url);

    std::string className() const override { return "QXAURLBaseRequest"; }
    // "url" as its absolute text (null without a URL), for observers.
    pf::Value valueForKey(const std::string& key) const override;

    // --- Class operations ----------------------------------------------------------
    static const QXAURLNetworkQueuePtr& sharedQueue();
    static std::shared_ptr<QXHTTPSessionManager> shareSessionManager();
    static pf::URL documentsDirectoryURL();
    // The caches folder with "QXDownloads" appended, made when missing.
    static std::string defaultDownloadDirectory();
    static std::optional<std::string> MD5String(const std::optional<std::string>& text);

    virtual std::shared_ptr<QXHTTPSessionManager> sessionManager() const;
    std::shared_ptr<HTTPRequestSerializer> requestSerializer() const;
    std::shared_ptr<HTTPResponseSerializer> responseSerializer() const;

    // --- Settings ------------------------------------------------------------------
    bool shouldRedirect = true;
    bool redirctUseLatestCookie = false;
    bool allowCompressedResponse = true;
    bool shouldHandleCookies = true;
    bool shouldSetDefalutCookies = true;
    bool allowsCellularAccess = true;
    bool shouldUsePipelining = false;
    bool shouldCompressRequestBody = true;
    bool downloadFileMode = false;
    bool useSuggestedFilename = true;
    std::int64_t redirectMax = 10;
    std::int64_t httpMethod = 0;
    std::int64_t postFormat = 1;
    pf::StringEncoding requestURLEncoding = pf::kUTF8StringEncoding;
    pf::StringEncoding requestContentEncoding = pf::kUTF8StringEncoding;
    std::uint64_t cachePolicy = 0;
    std::uint64_t networkServiceType = 0;
    double timeoutInterval = 20.0;
    std::optional<std::string> downloadModeDestinationDir;
    std::optional<std::string> downloadDestinationPath;
    DownloadPathChangedBlock downloadPathChangedBlock;
    std::string customResponseEncodingName = "utf-8";
    std::optional<pf::Error> queueError;
    std::optional<pf::URL> originalURL;
    std::int64_t requestQueuePrioritizaton = 0;
    SecurityPolicyPtr securityPolicy;
    pf::Array requestHeaders;              // header entries, in order of adding
    std::optional<pf::Array> postData;     // form entries (one key each)
    std::optional<pf::Array> fileData;     // file entries

    RequestStartBlock requestStartBlock;
    ResponseHeaderBlock didReceiveResponseHeaderBlock;
    AllowReceiveResponseBlock allowReceiveResponseBlock;
    ResponseDataBlock didReceiveResponseDataBlock;
    SuccessBlock successBlock;
    FailureBlock failureBlock;
    CancelBlock cancelBlock;
    CompletionBlock completionBlock;
    ShouldRedirectBlock shouldRedirctBlock;
    WillRedirectBlock willRedirctBlock;
    ProgressBlock uploadProgressBlock;
    ProgressBlock downloadProgressBlock;

    std::optional<std::string> username() const;
    std::optional<std::string> password() const;
    void setUsername(std::optional<std::string> user);
    void setPassword(std::optional<std::string> password);

    // The caller's record of allowInvalidCertificates; the shared policy
    // always refuses invalid certificates.
    bool allowInvalidCertificates() const { return allowInvalidCertificates_; }
    void setAllowInvalidCertificates(bool allow) { allowInvalidCertificates_ = allow; }

    float requestTaskPriority() const;
    void setRequestTaskPriority(float priority);

    QXCookieList requestCookies() const;
    void setRequestCookies(QXCookieList cookies);

    QXAURLNetworkQueuePtr queue() const;
    void setQueue(QXAURLNetworkQueuePtr queue);
    // Clears the queue when it is `queue` (a queue lets go of its own requests only).
    void clearQueueIf(const QXAURLNetworkQueue* queue);

    // --- Identity and small queries -------------------------------------------------
    std::int64_t requestID() const { return requestID_; }
    void setRequestID(std::int64_t id) { requestID_ = id; }
    std::string requestIDString() const { return std::to_string(requestID_); }
    std::optional<pf::URL> url() const;
    std::optional<pf::URL> URL() const { return url(); }
    // Stores the URL only when it differs, announcing "url" to observers.
    virtual void setUrl(const std::optional<pf::URL>& url);
    bool isUpload() const { return httpMethod == 1; }
    bool isGet() const { return httpMethod == 0; }
    std::string currentRequestMethod() const { return isUpload() ? "POST" : "GET"; }
    std::int64_t redirectionLimit() const { return redirectMax; }
    double timeOutSeconds() const { return timeoutInterval; }
    void setTimeOutSeconds(double seconds) { timeoutInterval = seconds; }
    bool isResponseCompressed() const;

    // --- User flags ------------------------------------------------------------------
    pf::Dictionary userInfo();
    void setUserInfo(pf::Dictionary info);
    void setUserFlag(const pf::Value& value, const std::optional<std::string>& key);
    pf::Value getUserFlagForKey(const std::string& key) const;
    void removeUserFlagWithKey(const std::string& key);

    // --- Headers ---------------------------------------------------------------------
    void addRequestHeader(const std::optional<std::string>& name, const std::optional<std::string>& value);
    void setRequestHeader(const std::optional<std::string>& name, const std::optional<std::string>& value);
    std::optional<std::string> getRequestHeader(const std::string& name, bool notCase = false) const;
    void removeRequestHeader(const std::string& name);
    void setRequestHeaderRangeValue(std::uint64_t offset);
    void setRequestHeaderUserAgentValue(const std::optional<std::string>& agent);
    void setRequestHeaderCookie(const std::optional<std::string>& cookie);
    void setRequestHeaderReferer(const std::optional<std::string>& referer);
    // The headers as sent, or (before a start) the header entries by name.
    pf::Dictionary requestHTTPHeaders() const;

    // The stored agent, else the request serializer's default.
    virtual std::optional<std::string> defaultUserAgent() const;
    void setDefaultUserAgent(std::optional<std::string> agent);
    std::optional<std::string> userAgentString() const;
    void setUserAgentString(const std::optional<std::string>& agent);
    virtual std::optional<std::string> fullUserAgent(const std::optional<std::string>& agent) const;

    void setAuthorizationHeaderFieldWithUsername(const std::optional<std::string>& user,
                                                 const std::optional<std::string>& password);
    void clearAuthorizationHeader();

    // --- Body --------------------------------------------------------------------------
    void addPostValue(const pf::Value& value, const std::optional<std::string>& key);
    void setPostValue(const pf::Value& value, const std::optional<std::string>& key);
    void addRequestParamter(const std::optional<std::string>& key, const pf::Value& value) { addPostValue(value, key); }
    void setRequestParamter(const std::optional<std::string>& key, const pf::Value& value) { setPostValue(value, key); }
    void addData(const pf::Data& data, const std::optional<std::string>& fileName,
                 const std::optional<std::string>& contentType, const std::string& key);
    void addData(const pf::Data& data, const std::string& key) { addData(data, "file", std::nullopt, key); }
    void setData(const pf::Data& data, const std::string& key);
    void setData(const pf::Data& data, const std::optional<std::string>& fileName,
                 const std::optional<std::string>& contentType, const std::string& key);
    void addFile(const std::string& path, const std::optional<std::string>& fileName,
                 const std::optional<std::string>& contentType, const std::string& key);
    void addFile(const std::string& path, const std::string& key) { addFile(path, std::nullopt, std::nullopt, key); }
    void setFile(const std::string& path, const std::string& key);
    void setFile(const std::string& path, const std::optional<std::string>& fileName,
                 const std::optional<std::string>& contentType, const std::string& key);
    void removeAllRequestPostData() { postData.reset(); }
    void removeAllRequestFileData() { fileData.reset(); }

    // --- Running -------------------------------------------------------------------------
    bool start() { return startRequest(true); }
    bool startASynchronous() { return startRequest(true); }
    bool startDownload();
    // NO when no task could be prepared; otherwise resumes (flag YES) or
    // suspends (NO) the task.
    bool startRequest(bool resume);
    // Starts and waits for the completion, at most about twice the time-out;
    // a wait that runs out cancels the task it leaves behind.
    bool startSynchronous();
    bool simulateStart();
    bool suspend();
    void resume();
    virtual void cancel();
    virtual void clearCancel() { cancel(); }
    virtual void clearDelegatesAndCancel() { cancel(); }

    void setTask(std::shared_ptr<pf::URLSessionTask> task);
    std::shared_ptr<pf::URLSessionTask> currentTask() const;
    bool isCurrentTask(const pf::URLSessionTask* task) const;
    void clearCurrentTask();
    bool prepareRequestTask();

    // Task state (NO without a task).
    bool isStart() const;
    bool runing() const;
    virtual bool isExecuting() const { return runing(); }
    bool isDownloading() const { return runing(); }
    bool isSuspended() const;
    bool canceling() const;
    bool completed() const;
    bool isCancelled() const;
    bool cancelled() const { return isCancelled(); }
    bool isCancelError() const;

    // --- Run state -------------------------------------------------------------------------
    bool needsRedirect() const;
    bool requestNeedCancel() const { return requestNeedCancel_.load(); }
    bool innerFinished() const { return innerFinished_.load(); }
    bool taskStartFlag() const { return taskStartFlag_.load(); }
    std::optional<pf::URL> redirectURL() const;
    std::int64_t redirectCount() const;
    std::int64_t responseStatusCode() const;
    std::optional<pf::Dictionary> responseHeaders() const;
    OptResponse httpResponse() const;
    void setHttpResponse(const OptResponse& response);
    pf::StringEncoding responseContentEncoding() const;
    std::optional<std::string> responseEncodingName() const;
    std::optional<pf::Error> error() const;
    std::optional<pf::Dictionary> allHTTPHeaderFields() const;
    std::optional<std::string> suggestedFilename() const;
    std::optional<std::string> latestDownloadDestinationPath() const;
    QXCookieList redirctLatestCookies() const;
    QXCookieList requestAllCookies() const;
    QXCookieList innerResponseCookies() const;

    // --- Response readers --------------------------------------------------------------------
    std::optional<std::string> responseContentType() const;
    std::optional<std::string> responseMimeType() const;
    std::optional<std::string> responseContentTypeCharset() const;
    std::optional<pf::Data> responseData() const;
    std::optional<pf::Data> responseAbleData() const;
    std::optional<std::string> mResponseDataCharsetIANAName() const;

    // --- Cookies ---------------------------------------------------------------------------
    std::optional<std::string> getURLRequestValidCookiesForUrl(const std::optional<pf::URL>& url);
    std::optional<QXCookieList> getURLRequestValidAllCookies(const std::optional<pf::URL>& url);
    static std::optional<QXCookieList> getURLRequestValidCookiesFrom(const QXCookieList& cookies,
                                                                     const std::optional<pf::URL>& url);
    std::optional<QXCookieList> responseCookies() const;
    // The shared cookie store's cookies for a URL, as cookie dictionaries.
    static QXCookieList sharedStoreCookiesForURL(const std::string& absoluteURL);
    static QXCookie cookieFromHTTPCookie(const pf::HTTPCookie& cookie);

    // --- Text decoding -------------------------------------------------------------------------
    static const std::vector<std::string>& textMimeTypes() { return QXResponseDecoding::textMimeTypes(); }
    static pf::StringEncoding GB2312StringEncoding() { return QXResponseDecoding::GB2312StringEncoding(); }
    static pf::StringEncoding DefaultHTMLDecodeNSStringEncoding() {
        return QXResponseDecoding::DefaultHTMLDecodeNSStringEncoding();
    }
    virtual std::optional<std::string> responseCharsetINANameFromString(std::optional<std::string_view> text,
                                                                        std::optional<std::string_view> regex) const;
    virtual std::optional<std::string> responseCharsetINANameFromString(std::optional<std::string_view> text) const;
    virtual std::optional<std::string> responseCharsetINANameFromData(const std::optional<pf::Data>& data) const;
    // A forced encoding; the base forces none (kStringEncodingInvalid).
    virtual pf::StringEncoding customResponseEncoding() const { return pf::kStringEncodingInvalid; }
    std::string customResponseEncodingIANAName() const;
    bool responseDataCanEncodeToString() const;
    std::optional<pf::Data> convertResponseDataToUTF8Data(pf::StringEncoding encoding, bool flag, bool* state,
                                                          bool useOriginData,
                                                          const QXResponseDecoding::ExitBlock& exit);
    std::optional<std::string> responseUTF8String(bool flag);
    std::optional<pf::Data> responseUTF8Data(bool flag, bool useOriginData, bool* isutf8);
    std::optional<pf::Data> responseUTF8Data(bool flag, bool* isutf8) { return responseUTF8Data(flag, false, isutf8); }
    std::optional<pf::Data> responseAbleUTF8Data(bool flag, bool* isutf8) { return responseUTF8Data(flag, true, isutf8); }
    std::optional<std::string> responseDataCharsetINAName() const;
    std::optional<std::string> response(const std::optional<pf::Data>& data, const pf::Value& encoder) const;
    std::optional<std::string> responseDataUCSDEncoder(const pf::Value& encoder) const;
    std::optional<std::string> response88591String() const;
    std::optional<std::string> mCacheResponseUTF8String() const;
    std::optional<std::string> mResponseDataEncodingIANAName() const;
    std::optional<std::string> mResponseDataHTMLCharsetIANAName() const;

    // --- Overridable hooks (the base versions do nothing unless stated) ------------------------
    virtual void willRequest() {}
    virtual void privateConfigRequestMultipart(MultipartFormData& /*formData*/) {}
    virtual void private_requestDidComplete(const std::optional<pf::Error>& /*error*/) {}
    virtual void inner_requestDidStart() {}
    // The base answers YES.
    virtual bool inner_requestShouldRedirctToURL(const pf::URL& /*url*/) { return true; }
    virtual void inner_requestWillRedirctRequest(const pf::URLRequest& /*request*/) {}
    virtual void inner_requestDidReceiveResponseHeader(const pf::Dictionary& /*headers*/) {}
    virtual void inner_requestDidReceiveResponseData(const pf::Data& /*data*/) {}
    virtual void inner_requestDidSuccess(const OptResponse& /*response*/) {}
    virtual void inner_requestDidError(const pf::Error& /*error*/) {}
    virtual void inner_requestDidCancel(const pf::Error& /*error*/) {}
    virtual void inner_requestProgress(const ProgressPtr& /*progress*/) {}
    virtual void inner_requestDidComplete(const std::optional<pf::Error>& /*error*/) {}
    virtual void destroy() {}
    // Asked when a run is about to start: a response that answers the run
    // without any request (a fresh stored copy), or nothing to go to the network.
    virtual OptResponse cachedAnswerForRun() { return std::nullopt; }

    // Header fields as a dictionary (values of repeated names joined with ", ").
    static pf::Dictionary dictionaryFromHeaders(const pf::HTTPHeaders& headers);

protected:
    Ptr self();
    std::weak_ptr<QXAURLBaseRequest> weakSelf();

private:
    // Hook bodies (called by the hooks the task factory stores with the task).
    void headerHook(pf::URLRequest& request);
    void bodyHook(MultipartFormData& formData, bool multipart);
    std::optional<pf::URL> destinationHook(const QXURLResponse& response);
    std::optional<pf::URLRequest> redirectStep(pf::URLSessionTask& task, const QXURLResponse& response,
                                               const pf::URLRequest& proposed);
    bool responseGate(const QXURLResponse& response);
    void dataHook(pf::URLSessionTask& task, const pf::Data& data);
    void progressHook(const ProgressPtr& progress, bool upload);
    void completionHook(const std::shared_ptr<pf::URLSessionTask>& task, const OptResponse& response,
                        const std::optional<pf::Error>& error);
    void completionStep(const OptResponse& response, const std::optional<pf::Error>& error);
    void headerEvent(const pf::Dictionary& headers);
    // A download task's response, once per run, as soon as it is known.
    void noteDownloadResponse();
    void startEvent();
    void announceStart();
    void noteTaskState(bool resumed);
    void resetRun();
    QXCookieSettings cookieSettings() const;
    QXResponseFacts responseFacts() const;
    std::optional<pf::Data> completionData(const OptResponse& response) const;
    std::optional<pf::URL> completionLocation(const OptResponse& response) const;
    bool credentialsAllowedFor(const std::optional<pf::URL>& url) const;
    void noteCredentialOrigin();
    void finish();

    mutable std::recursive_mutex mutex_;
    std::condition_variable_any finishedCondition_;

    std::optional<pf::URL> url_;
    // Weak: the queue holds its waiting requests, and a queue nobody keeps
    // must not live on through them.
    std::weak_ptr<QXAURLNetworkQueue> queue_;
    std::int64_t requestID_ = 0;
    bool allowInvalidCertificates_ = false;
    float requestTaskPriority_ = kQXURLSessionTaskPriorityDefault;
    std::optional<std::string> username_, password_;
    std::optional<std::string> defaultUserAgent_;
    // Origin the credentials were given for (empty: the URL's at the next start).
    std::optional<std::string> credentialOrigin_;
    std::optional<pf::Dictionary> userInfo_;

    std::shared_ptr<pf::URLSessionTask> task_;
    std::atomic<bool> requestNeedCancel_{false};
    std::atomic<bool> innerFinished_{false};
    std::atomic<bool> answeringFromCache_{false};  // a run answered by cachedAnswerForRun is on its way
    std::atomic<bool> taskStartFlag_{false};
    bool taskKVCSet_ = false;
    bool needsRedirect_ = false;
    bool downloadResponseSeen_ = false;
    std::optional<pf::URL> redirectURL_;
    std::int64_t redirectCount_ = 0;
    std::int64_t responseStatusCode_ = 0;
    std::optional<pf::Dictionary> responseHeaders_;
    OptResponse httpResponse_;
    pf::StringEncoding responseContentEncoding_ = pf::kUTF8StringEncoding;
    std::optional<std::string> responseEncodingName_;
    std::optional<pf::Error> error_;
    std::optional<pf::Dictionary> allHTTPHeaderFields_;
    std::optional<std::string> suggestedFilename_;
    std::optional<std::string> latestDownloadDestinationPath_;
    QXRequestCookies cookies_;
    QXResponseDecoding decoding_;
    // The response's facts (inflated body, detected charset), made once per
    // response and kept: the text accessors all read these.
    mutable std::shared_ptr<const QXResponseFacts> facts_;
};

}  // namespace yw
