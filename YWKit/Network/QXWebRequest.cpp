#include "YWKit/Network/QXWebRequest.h"

#include <filesystem>

#include "YWKit/Category/NS_Category/FileManagerAppFolders.h"
#include "YWKit/Network/NSString+HttpUserAgent.h"
#include "YWKit/Network/NetworkText.h"
#include "YWKit/Network/QXHttpUserAgent.h"
#include "YWKit/Network/QXInUtils.h"
#include "YWKit/QXUtils/QXFileUtil.h"
#include "YWKit/QXUtils/QXLog.h"
#include "foundation/crypto/Digest.h"
#include "foundation/files/FileManager.h"
#include "foundation/http/URLRequest.h"
#include "foundation/value/UUID.h"

namespace yw {
namespace fs = std::filesystem;
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

std::string upperHex(const pf::Data& d) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (auto b : d) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

bool isCredentialHeader(const std::string& name) {
    std::string lc = asciiLower(name);
    return lc == "authorization" || lc == "proxy-authorization" || lc == "cookie";
}

bool storableStatus(std::int64_t status) {
    return status == 200 || status == 301 || status == 302 || status == 303 || status == 307;
}

// The page URL as a Referer: without any user name or password in it.
std::string refererText(const pf::URL& url) {
    if (!url.user() && !url.password()) return url.absoluteString();
    std::string text = url.absoluteString();
    auto scheme = text.find("://");
    auto at = text.find('@', scheme == std::string::npos ? 0 : scheme + 3);
    auto slash = text.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (scheme != std::string::npos && at != std::string::npos && (slash == std::string::npos || at < slash))
        text.erase(scheme + 3, at - scheme - 2);
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

QXWebRequest::QXWebRequest() : QXHTTPRequest(std::nullopt) {
    downloadCache_ = QXWebRequestDownloadCache::shareDownloadCache();
    cacheStoragePolicy_ = 0;
    cachePolicy = static_cast<std::uint64_t>(downloadCache_->defaultCachePolicy());
}

QXWebRequest::QXWebRequest(const QXWebURLProtocolPtr& record)
    : QXHTTPRequest(record ? record->requestUrl() : std::nullopt) {
    shouldIgnoreExternalResourceErrors_ = false;
    maxConcurrentOperationCount_ = 4;
    requestCanAdd_ = true;
    setMWebURL(record);
}

QXWebRequest::~QXWebRequest() {
    delegate_.reset();
    requestCanAdd_ = false;
    if (mSubWebURLCacheQueue_) mSubWebURLCacheQueue_->removeAllObjects();
    downloadCache_.reset();
    if (externalResourceQueue_) externalResourceQueue_->reset();
    externalResourceQueue_.reset();
}

QXWebRequestPtr QXWebRequest::create(const QXWebURLProtocolPtr& record) { return std::make_shared<QXWebRequest>(record); }

QXWebRequestPtr QXWebRequest::initWithURL(const std::optional<pf::URL>& url) {
    return std::make_shared<QXWebRequest>(QXWebURL::WebURLFromURL(url));
}

QXWebRequestPtr QXWebRequest::init() { return std::make_shared<QXWebRequest>(); }

QXWebRequestPtr QXWebRequest::addRequestLinker(const std::optional<std::string>& url, const std::optional<std::string>& domain,
                                               const std::optional<std::string>& useSpace,
                                               const std::optional<std::string>& itemName, bool useCache, bool parentWeb) {
    if (!url) return nullptr;
    auto record = QXWebURL::WebURLFromString(url);
    if (!record) return nullptr;
    record->setCacheDomain(domain);
    record->setCacheUseSpace(useSpace);
    record->setCacheItemFolder(itemName);
    record->setIsParentWeb(parentWeb);
    record->setIsUsedCacheData(useCache);
    return create(record);
}

std::shared_ptr<QXWebRequest> QXWebRequestDownloadCache::addRequestQXWebURL(const QXWebURLProtocolPtr& record) {
    return QXWebRequest::create(record);
}

std::shared_ptr<QXWebRequest> QXWebRequestDownloadCache::addRequestLinker(
    const std::optional<std::string>& url, const std::optional<std::string>& domain,
    const std::optional<std::string>& useSpace, const std::optional<std::string>& itemName,
    const std::optional<std::string>&, bool useCache, bool parentWeb) {
    return QXWebRequest::addRequestLinker(url, domain, useSpace, itemName, useCache, parentWeb);
}

std::shared_ptr<QXWebRequest> QXWebRequest::selfWeb() { return std::static_pointer_cast<QXWebRequest>(self()); }

// ---------------------------------------------------------------------------
// Fields

QXWebURLProtocolPtr QXWebRequest::mWebURL() const {
    Lock g(lock_);
    return mWebURL_;
}

void QXWebRequest::setMWebURL(const QXWebURLProtocolPtr& record) {
    {
        Lock g(lock_);
        if (!record || record == mWebURL_) return;
        mWebURL_ = record;
    }
    updateRequestConfigure();
}

QXAURLNetworkQueuePtr QXWebRequest::externalResourceQueue() const {
    Lock g(lock_);
    return externalResourceQueue_;
}

QXWebURLCacheQueuePtr QXWebRequest::mSubWebURLCacheQueue() {
    Lock g(lock_);
    if (!mSubWebURLCacheQueue_) mSubWebURLCacheQueue_ = QXWebURLCacheQueue::make();
    return mSubWebURLCacheQueue_;
}

void QXWebRequest::setMaxConcurrentOperationCount(std::uint64_t n) {
    Lock g(lock_);
    maxConcurrentOperationCount_ = n;
    if (externalResourceQueue_) externalResourceQueue_->setMaxConcurrentOperationCount(static_cast<std::int64_t>(n));
}

std::shared_ptr<QXWebDownloadDelegate> QXWebRequest::delegate() const {
    std::shared_ptr<QXWebDownloadDelegate> out;
    const_cast<QXWebRequest*>(this)->delegateQueueSync([&] { out = delegate_.lock(); });
    return out;
}

void QXWebRequest::setDelegate(const std::shared_ptr<QXWebDownloadDelegate>& d) {
    delegateQueueSync([&] { delegate_ = d; });
}

void QXWebRequest::delegateQueueSync(const std::function<void()>& block) {
    pf::DispatchQueuePtr q;
    {
        Lock g(lock_);
        if (!delegateQueue_)
            delegateQueue_ = pf::DispatchQueue::create("com.download.sl_queue_syn_locker_" + pf::uuidString());
        q = delegateQueue_;
    }
    q->sync(block);
}

QXWebRequest::AddToQueueFailedBlock QXWebRequest::addToQueueFailedBlock() const {
    Lock g(lock_);
    return addToQueueFailedBlock_;
}
void QXWebRequest::setAddToQueueFailedBlock(AddToQueueFailedBlock block) {
    Lock g(lock_);
    addToQueueFailedBlock_ = std::move(block);
}
QXWebRequestDownloadCachePtr QXWebRequest::downloadCache() const {
    Lock g(lock_);
    return downloadCache_;
}
void QXWebRequest::setDownloadCache(QXWebRequestDownloadCachePtr cache) {
    Lock g(lock_);
    downloadCache_ = std::move(cache);
}

// ---------------------------------------------------------------------------
// Configuration from the record

void QXWebRequest::configureCookies(const QXWebURLProtocolPtr& record) {
    auto list = record->requestCookies();
    if (!list) {
        shouldHandleCookies = true;
        return;
    }
    auto url = record->requestUrl();
    QXCookieList chosen = QXInUtils::cookiesChosenForHost(*list, url ? url->host() : std::nullopt, "1");
    shouldHandleCookies = false;
    setRequestCookies(chosen);
}

void QXWebRequest::updateRequestConfigure() {
    auto record = mWebURL();
    if (!record) return;
    requestURLEncoding = record->requestURLEncoding();
    shouldCompressRequestBody = record->allowCompressedRequest();
    record->clearResponseResult();
    record->setRequestID(pf::Value(requestID()));
    timeoutInterval = record->requestTimeOut();
    record->setIsUsedCacheData(false);
    redirectMax = static_cast<std::int64_t>(record->redirectMax());
    httpMethod = record->httpMethod();
    cachePolicy = static_cast<std::uint64_t>(record->cachePolicy());
    cacheStoragePolicy_ = record->cacheStoragePolicy();
    if (auto cache = record->downloadCache()) {
        setDownloadCache(cache);
        if (auto body = cache->pathToStoreCachedResponseDataForRequest(record)) {
            // The body arrives beside its cache file and replaces it only
            // when the run succeeds (see commitToCache).
            receivingPath_ = *body + ".download-" + pf::uuidString();
            downloadDestinationPath = receivingPath_;
            // Streamed to that file as it arrives, never kept whole in memory.
            downloadFileMode = true;
        }
    }
    redirctUseLatestCookie = record->redirctUseLatestCookie();
    shouldRedirect = record->shouldRedirect();
    allowCompressedResponse = record->allowCompressedResponse();
    configureCookies(record);
    if (auto headers = record->requestHeader())
        for (const auto& [k, v] : *headers) addRequestHeader(k, v.isString() ? v.asString() : v.description());
    setRequestTaskPriority(record->priority());
}

void QXWebRequest::readyUploadRequest() {
    auto record = mWebURL();
    if (!record) return;
    removeAllRequestPostData();
    removeAllRequestFileData();
    postFormat = record->postformat();
    requestContentEncoding = record->postBodyEncoding();
    if (auto values = record->postValueKeys())
        for (const auto& [k, v] : *values) setPostValue(v, k);
    if (auto files = record->postFileAndKeys()) {
        for (const auto& item : *files) {
            if (!item.isDictionary()) continue;
            const pf::Dictionary& d = item.asDictionary();
            const pf::Value& key = d.get("key");
            const pf::Value& path = d.get("filepath");
            if (!key.isString() || !path.isString()) continue;
            if (!QXFileUtil::isFileExist(path.asString())) {
                QXLog::file(__FILE__, __func__, __LINE__, "upload file(%s) not exist!", path.asString().c_str());
                continue;
            }
            std::optional<std::string> name = d.get("fileName").isString() ? std::optional(d.get("fileName").asString()) : std::nullopt;
            std::optional<std::string> type =
                d.get("contentType").isString() ? std::optional(d.get("contentType").asString()) : std::nullopt;
            if (d.get("add").boolValue())
                addFile(path.asString(), name, type, key.asString());
            else
                setFile(path.asString(), name, type, key.asString());
        }
    }
    if (auto items = record->postDataAndKeys()) {
        for (const auto& item : *items) {
            if (!item.isDictionary()) continue;
            const pf::Dictionary& d = item.asDictionary();
            const pf::Value& data = d.get("data");
            if (data.isNull()) continue;
            const pf::Value& key = d.get("key");
            if (!key.isString() || key.asString().empty()) {
                addPostValue(data, std::string());
                continue;
            }
            pf::Data bytes = data.isData() ? data.asData() : pf::Data(data.description());
            bool hasName = d.get("fileName").isString(), hasType = d.get("contentType").isString();
            std::optional<std::string> name = hasName ? std::optional(d.get("fileName").asString()) : std::nullopt;
            std::optional<std::string> type = hasType ? std::optional(d.get("contentType").asString()) : std::nullopt;
            bool add = d.get("add").boolValue();
            if (hasName || hasType) {
                if (add)
                    addData(bytes, name, type, key.asString());
                else
                    setData(bytes, name, type, key.asString());
            } else {
                if (add)
                    addData(bytes, key.asString());
                else
                    setData(bytes, key.asString());
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Overrides

std::optional<std::string> QXWebRequest::defaultUserAgent() const {
    return QXHttpUserAgent::shareAppUserAgent()->appDUZEngineModalUseragent();
}

std::optional<std::string> QXWebRequest::fullUserAgent(const std::optional<std::string>& agent) const {
    if (!agent) return std::nullopt;
    return addUserAgentSuffix_DUZEngin(*agent);
}

void QXWebRequest::setUrl(const std::optional<pf::URL>& url) {
    QXHTTPRequest::setUrl(url);
    auto record = mWebURL();
    if (!record || record->requestUrl() == url) return;
    record->setRequestUrl(url);
    record->setUrlString(url ? std::optional<std::string>(url->absoluteString()) : std::nullopt);
}

void QXWebRequest::willRequest() {
    QXHTTPRequest::willRequest();
    isFilled_ = false;
    readyUploadRequest();
}

namespace {
namespace web_request_cache_detail {

// The response a stored header file describes, its body at `bodyPath`.
QXURLResponse storedResponse(const pf::Dictionary& stored, const pf::URL& url, const std::string& bodyPath) {
    pf::HTTPURLResponse r;
    r.url = url;
    const pf::Value& status = stored.get(kQXCacheStatusCodeKey);
    r.statusCode = status.isNumber() ? static_cast<int>(status.integerValue()) : 200;
    for (const auto& [k, v] : stored) {
        if (k == kQXCacheStatusCodeKey || k == kQXCacheExpiresKey) continue;
        r.headers.append(k, v.isString() ? v.asString() : v.description());
    }
    if (auto type = r.headers.value("Content-Type")) {
        std::string t = *type;
        auto semi = t.find(';');
        std::string mime = asciiLower(t.substr(0, semi));
        mime.erase(0, mime.find_first_not_of(" \t"));
        mime.erase(mime.find_last_not_of(" \t") + 1);
        r.mimeType = mime;
        std::string lower = asciiLower(t);
        if (auto cs = lower.find("charset="); cs != std::string::npos) {
            std::string name = t.substr(cs + 8);
            name = name.substr(0, name.find(';'));
            while (!name.empty() && (name.front() == '"' || name.front() == ' ')) name.erase(name.begin());
            while (!name.empty() && (name.back() == '"' || name.back() == ' ')) name.pop_back();
            r.textEncodingName = name;
        }
    }
    std::error_code ec;
    auto size = fs::file_size(bodyPath, ec);
    r.expectedContentLength = ec ? -1 : static_cast<std::int64_t>(size);
    QXURLResponse out(std::move(r));
    out.attachment->setResDestinationPath(pf::URL::fileURLWithPath(bodyPath));
    return out;
}

std::optional<std::string> storedValue(const pf::Dictionary& stored, const char* name) {
    const pf::Value& v = QXHeaderValue(stored, name);
    if (!v.isString() || v.asString().empty()) return std::nullopt;
    return v.asString();
}

}  // namespace web_request_cache_detail
}  // namespace

QXAURLBaseRequest::OptResponse QXWebRequest::cachedAnswerForRun() {
    namespace d = web_request_cache_detail;
    answeredFromCache_ = false;
    revalidating_ = false;
    auto record = mWebURL();
    auto cache = downloadCache();
    auto target = url();
    if (!record || !cache || !target || isUpload() || record->httpMethod() != 0) return std::nullopt;
    // Whatever a stale copy had sent along stays out of this run.
    removeRequestHeader("If-None-Match");
    removeRequestHeader("If-Modified-Since");
    if (cache->canUseCachedDataForRequest(record)) {
        auto stored = cache->cachedResponseHeadersForRequest(record);
        auto body = cache->pathToCachedResponseDataForRequest(record);
        if (!stored || !body) return std::nullopt;
        answeredFromCache_ = true;
        record->setIsUsedCacheData(true);
        return d::storedResponse(*stored, *target, *body);
    }
    // Stale but kept: the server may confirm it with a 304 (policy 0 only,
    // the policy that honours freshness).
    if (record->cachePolicy() == 0 && cache->pathToCachedResponseDataForRequest(record)) {
        if (auto stored = cache->cachedResponseHeadersForRequest(record)) {
            auto etag = d::storedValue(*stored, "Etag");
            auto modified = d::storedValue(*stored, "Last-Modified");
            if (etag) addRequestHeader("If-None-Match", *etag);
            if (modified) addRequestHeader("If-Modified-Since", *modified);
            revalidating_ = etag || modified;
        }
    }
    return std::nullopt;
}

void QXWebRequest::private_requestDidComplete(const std::optional<pf::Error>& error) {
    fillResponseResultToWebURL();
    commitToCache();
    QXHTTPRequest::private_requestDidComplete(error);
}

// Places this run's body at the record's cache file and stores its headers.
// A failed run (an error, or a status the cache does not keep, such as 404)
// leaves whatever the cache held before untouched.
void QXWebRequest::commitToCache() {
    auto record = mWebURL();
    auto cache = downloadCache();
    std::optional<std::string> receiving;
    {
        Lock g(lock_);
        receiving = receivingPath_;
    }
    auto& fm = pf::FileManager::defaultManager();
    if (!record || !cache) return;
    if (answeredFromCache_.exchange(false)) {
        // The stored copy answered: it stays as it is.
        record->setDestinationDownloadPath(cache->pathToCachedResponseDataForRequest(record));
        return;
    }
    auto body = cache->pathToStoreCachedResponseDataForRequest(record);
    if (revalidating_.exchange(false) && !record->error() && record->responseStatusCode() == 304 && body &&
        QXFileUtil::isFileExist(*body)) {
        // The server confirmed the stored copy: it answers, with a new expiry.
        if (receiving) fm.removeItemAtPath(*receiving);
        cache->updateExpiryForRequest(record, 0);
        record->setIsUsedCacheData(true);
        record->setDestinationDownloadPath(*body);
        if (auto r = httpResponse()) r->attachment->setResDestinationPath(pf::URL::fileURLWithPath(*body));
        Lock g(lock_);
        receivingPath_ = *body + ".download-" + pf::uuidString();
        downloadDestinationPath = receivingPath_;
        return;
    }
    bool received = receiving && QXFileUtil::isFileExist(*receiving);
    bool ok = !record->error() && storableStatus(record->responseStatusCode()) && body;
    if (ok) {
        bool placed = false;
        if (received) {
            std::error_code ec;
            fs::rename(*receiving, *body, ec);
            placed = !ec;
            if (!placed) fm.removeItemAtPath(*receiving);
        }
        record->setDestinationDownloadPath(placed ? std::optional<std::string>(*body) : std::nullopt);
        // Later reads of the body find it at its place in the cache.
        if (placed)
            if (auto r = httpResponse()) r->attachment->setResDestinationPath(pf::URL::fileURLWithPath(*body));
        // An empty body leaves no file behind: an older body must not stay in its place.
        if (!placed && !record->responseData()) fm.removeItemAtPath(*body);
        if (!cache->storeResponseForRequest(record, 0)) {
            // Stored headers must never vouch for a body they do not describe.
            if (auto header = cache->pathToStoreCachedResponseHeadersForRequest(record)) fm.removeItemAtPath(*header);
        }
    } else {
        if (received) fm.removeItemAtPath(*receiving);
        if (record->destinationDownloadPath() == receiving) record->setDestinationDownloadPath(std::nullopt);
    }
    // The next run receives into a fresh file.
    Lock g(lock_);
    if (body && receivingPath_) {
        receivingPath_ = *body + ".download-" + pf::uuidString();
        downloadDestinationPath = receivingPath_;
    }
}

bool QXWebRequest::isExecuting() const {
    if (runing()) return true;
    auto q = externalResourceQueue();
    if (!q || q->operationCount() == 0) return false;
    for (const auto& op : q->operations())
        if (op->isExecuting()) return true;
    return false;
}

void QXWebRequest::updatePriority() {
    if (auto record = mWebURL()) setRequestTaskPriority(record->priority());
    if (auto q = externalResourceQueue())
        for (const auto& op : q->operations())
            if (auto web = std::dynamic_pointer_cast<QXWebRequest>(op)) web->updatePriority();
}

void QXWebRequest::cancel() {
    requestCanAdd_ = false;
    isFilled_ = false;
    clearCacheWebURLQueue();
    releaseSubResourceQueue();
    QXHTTPRequest::cancel();
    destroy();
}

void QXWebRequest::clearCancel() {
    QXAURLBaseRequest::cancel();
    if (auto q = externalResourceQueue()) {
        q->setSuspended(true);
        q->cancelAllOperations();
    }
    clearAllQueue();
}

void QXWebRequest::clearDelegatesAndCancel() {
    QXHTTPRequest::clearDelegatesAndCancel();
    setDelegate(nullptr);
    setAddToQueueFailedBlock(nullptr);
}

// --- Page events -------------------------------------------------------------

void QXWebRequest::inner_requestDidStart() {
    QXHTTPRequest::inner_requestDidStart();
    if (auto d = delegate()) {
        auto me = selfWeb();
        d->webRequestStarted(me);
        d->requestStarted(me);
    }
}

bool QXWebRequest::inner_requestShouldRedirctToURL(const pf::URL& url) {
    bool base = QXHTTPRequest::inner_requestShouldRedirctToURL(url);
    auto d = delegate();
    if (!d) return base;
    auto me = selfWeb();
    if (auto a = d->webRequestCustomRedirectToURL(me, url)) return *a;
    if (auto a = d->requestCustomRedirected(me, url)) return *a;
    return base;
}

void QXWebRequest::inner_requestWillRedirctRequest(const pf::URLRequest& request) {
    QXHTTPRequest::inner_requestWillRedirctRequest(request);
    redirectReSetdownloadDestinationPath();
    if (auto d = delegate()) {
        auto me = selfWeb();
        d->webRequestWillRedirectToURL(me, request.url);
        d->requestWillRedirectToURL(me, request.url);
    }
}

void QXWebRequest::inner_requestDidReceiveResponseHeader(const pf::Dictionary& headers) {
    QXHTTPRequest::inner_requestDidReceiveResponseHeader(headers);
    if (auto d = delegate()) {
        auto me = selfWeb();
        d->webRequestDidReceiveResponseHeaders(me, headers);
        d->requestDidReceiveResponseHeaders(me, headers);
    }
}

void QXWebRequest::inner_requestDidReceiveResponseData(const pf::Data& data) {
    QXHTTPRequest::inner_requestDidReceiveResponseData(data);
    if (auto d = delegate()) {
        auto me = selfWeb();
        d->webRequestDidReceiveData(me, data);
        d->requestDidReceiveData(me, data);
    }
}

void QXWebRequest::inner_requestDidSuccess(const OptResponse& response) {
    QXHTTPRequest::inner_requestDidSuccess(response);
    if (auto d = delegate()) {
        auto me = selfWeb();
        d->webRequestSuccess(me);
        d->requestSuccess(me);
        d->webRequestDidHandleResponseUTF8Data(me, responseUTF8Data(false, nullptr));
    }
}

void QXWebRequest::inner_requestDidError(const pf::Error& error) {
    QXHTTPRequest::inner_requestDidError(error);
    if (auto d = delegate()) {
        auto me = selfWeb();
        d->webRequestFailed(me, error);
        d->requestFailed(me);
    }
}

void QXWebRequest::inner_requestDidCancel(const pf::Error& error) {
    QXHTTPRequest::inner_requestDidCancel(error);
    if (auto d = delegate()) d->webRequestCanceled(selfWeb());
}

void QXWebRequest::inner_requestProgress(const ProgressPtr& progress) {
    QXHTTPRequest::inner_requestProgress(progress);
    if (auto d = delegate(); d && progress) d->webRequestProgress(selfWeb(), static_cast<float>(progress->fractionCompleted()));
}

void QXWebRequest::inner_requestDidComplete(const std::optional<pf::Error>& error) {
    QXHTTPRequest::inner_requestDidComplete(error);
    if (auto d = delegate()) {
        auto me = selfWeb();
        d->webRequestFinished(me);
        d->requestFinished(me);
    }
}

// ---------------------------------------------------------------------------
// Response

bool QXWebRequest::fillResponseResultToWebURL() {
    auto record = mWebURL();
    if (!record) return false;
    if (isFilled_) return true;
    auto cookies = responseCookies();
    if (cookies && !cookies->empty()) record->setResponseCookies(*cookies);
    if (auto headers = responseHeaders()) record->setResponseHeader(*headers);
    auto mime = responseMimeType();
    record->setResponseMimeType(mime);
    record->setResponseWebType(HandleWebContentType(mime));
    // A body streamed to the cache's file is not kept in memory as well.
    auto data = responseData();
    if (downloadFileMode && data && data->empty()) data.reset();
    record->setResponseData(data);
    record->setDestinationDownloadPath(latestDownloadDestinationPath());
    record->setResponseEncodingIANAName(responseEncodingName());
    record->setResponseDataEncodingIANAName(mResponseDataCharsetIANAName());
    record->setRedirectURL(redirectURL());
    record->setRedirectCount(static_cast<std::uint64_t>(redirectCount()));
    record->setResponseStatusCode(responseStatusCode());
    record->setError(error());
    record->setResponseObject(httpResponse());
    isFilled_ = true;
    return true;
}

std::int64_t QXWebRequest::HandleWebContentType(const std::optional<std::string>& type) {
    return QXWebContentKind(type, {"text", "jsp", "php", "htm", "asp", "txt"});
}

pf::Value QXWebRequest::parserResponseDataAs(std::int64_t kind, pf::ErrorOut error) {
    webContentType_ = kind;
    switch (kind) {
        case kQXWebContentText: return parseAsHTMLWithError(error);
        case kQXWebContentOther: return parseAsOtherWithError(error);
        case kQXWebContentCSS: return parseAsCSSWithError(error);
        default: return pf::Value();
    }
}

std::optional<std::string> QXWebRequest::cachePathForRequest(const std::shared_ptr<QXWebRequest>& request) const {
    if (!request) return std::nullopt;
    auto cache = downloadCache();
    if (cache) {
        auto record = request->mWebURL();
        return record ? cache->pathToStoreCachedResponseDataForRequest(record) : std::nullopt;
    }
    auto url = request->url();
    std::string text = url ? url->absoluteString() : std::string();
    std::string name = upperHex(pf::digest(pf::DigestAlgorithm::MD5, std::string_view(text))) + ".html";
    return appCacheDir(pf::FileManager::defaultManager()) + "/" + name;
}

std::optional<std::string> QXWebRequest::cachePathForRequest() { return cachePathForRequest(selfWeb()); }

void QXWebRequest::redirectReSetdownloadDestinationPath() {
    if (!downloadDestinationPath) return;
    auto record = mWebURL();
    if (!record) return;
    auto now = url();
    if (now != record->requestUrl()) {
        record->setRequestUrl(now);
        record->setUrlString(now ? std::optional<std::string>(now->absoluteString()) : std::nullopt);
    }
    if (auto cache = record->downloadCache()) {
        setDownloadCache(cache);
        if (auto body = cache->pathToStoreCachedResponseDataForRequest(record)) {
            Lock g(lock_);
            receivingPath_ = *body + ".download-" + pf::uuidString();
            downloadDestinationPath = receivingPath_;
        }
    }
    record->setIsUsedCacheData(false);
}

// ---------------------------------------------------------------------------
// Sub-resources

QXWebURLProtocolPtr QXWebRequest::recordFromValue(const pf::Value& v, const QXWebURLProtocolPtr& parent, bool* rejected) {
    *rejected = false;
    if (v.isString()) return QXWebURL::WebURLFromString(v.asString(), parent);
    if (auto u = v.asObjectOf<pf::URLObject>()) return QXWebURL::WebURLFromURL(u->url);
    if (auto r = v.asObjectOf<QXWebURLProtocol>()) return r;
    *rejected = true;
    return nullptr;
}

void QXWebRequest::adoptCache(const QXWebURLProtocolPtr& record) {
    auto cache = downloadCache();
    if (record && cache && record->downloadCache() != cache) record->setDownloadCache(cache);
}

bool QXWebRequest::addSubResourceListToCacheQueue(const pf::Array& list, bool immediately, bool autoStart,
                                                  const AddListBlock& callBlock) {
    auto call = [&](bool r, std::int64_t a, std::int64_t j) {
        if (callBlock) callBlock(r, a, j);
        return r;
    };
    if (list.empty()) return call(false, 0, 0);
    auto parent = mWebURL();
    std::int64_t accepted = 0, rejectedCount = 0;
    pf::Array records;
    for (const auto& element : list) {
        bool rejected = false;
        auto record = recordFromValue(element, parent, &rejected);
        if (rejected) {
            ++rejectedCount;
            continue;
        }
        if (!record) continue;
        adoptCache(record);
        if (record->urlValid()) {
            ++accepted;
            records.emplace_back(pf::ObjectPtr(record));
        }
    }
    if (accepted == 0) return call(false, accepted, rejectedCount);
    mSubWebURLCacheQueue()->pushArray(records);
    bool result = true;
    if (immediately) {
        result = fillExtenalResourceQueueFromCacheQueue() != -1;
    } else if (autoStart) {
        auto q = externalResourceQueue();
        if (!q || q->operationCount() == 0) result = fillExtenalResourceQueueFromCacheQueue() != -1;
    }
    return call(result, accepted, rejectedCount);
}

bool QXWebRequest::addSubResourceToCacheQueue(const QXWebURLProtocolPtr& record, bool immediately, bool autoStart) {
    if (!record || needCancel()) return false;
    adoptCache(record);
    if (!mSubWebURLCacheQueue()->push(record)) return false;
    if (immediately) return fillExtenalResourceQueueFromCacheQueue() != -1;
    if (autoStart) {
        auto q = externalResourceQueue();
        if (!q || q->operationCount() == 0) return fillExtenalResourceQueueFromCacheQueue() != -1;
    }
    return true;
}

std::int64_t QXWebRequest::fillExtenalResourceQueueFromCacheQueue() {
    std::lock_guard<std::recursive_mutex> fill(fillLock_);
    if (!initSubResourceQueue()) return -1;
    auto q = externalResourceQueue();
    if (!q) return -1;
    // The queue's waiting list includes its running requests, so holding it
    // at the limit keeps at most that many running.
    std::int64_t d = static_cast<std::int64_t>(q->operationCount()) - q->maxConcurrentOperationCount();
    if (d >= 0) return 0;
    std::int64_t result = -1;
    auto stack = mSubWebURLCacheQueue();
    while (d < 0) {
        if (needCancel()) break;
        auto record = stack->popRecord();
        if (!record) break;
        std::string wanted = asciiLower(record->urlString().value_or(""));
        bool running = false;
        for (const auto& op : q->operations()) {
            auto other = recordOf(op);
            if (!other) continue;
            if (asciiLower(other->originString().value_or("")) == wanted ||
                asciiLower(other->urlString().value_or("")) == wanted) {
                running = true;
                break;
            }
        }
        if (running) {
            stack->push(record);
            ++d;
            continue;
        }
        if (addSubResourceToQueue(record, true)) {
            ++result;
            ++d;
        } else {
            QXLog::file(__FILE__, __func__, __LINE__, "add (%s)sub resource to queue failed!",
                        record->urlString().value_or("").c_str());
        }
    }
    return result;
}

void QXWebRequest::reportAddFailure(const QXWebURLProtocolPtr& record, std::int64_t code) {
    auto block = addToQueueFailedBlock();
    if (!block) return;
    pf::Error err(kQXFHTTPRequestErrorDomain, code);
    if (record) record->setError(err);
    block(record, err);
}

QXWebURLProtocolPtr QXWebRequest::recordOf(const QXAURLBaseRequestPtr& sub) {
    if (auto web = std::dynamic_pointer_cast<QXWebRequest>(sub)) return web->mWebURL();
    return nullptr;
}

std::shared_ptr<QXWebRequest> QXWebRequest::newSubResourceRequest(const QXWebURLProtocolPtr& record) const {
    return std::make_shared<QXWebRequest>(record);
}

std::shared_ptr<QXWebRequest> QXWebRequest::addSubResourceToQueue(const QXWebURLProtocolPtr& record, bool immediately) {
    if (!record || needCancel()) return nullptr;
    if (!record->urlValid()) {
        reportAddFailure(record, kQXSubResourceInvalid);
        return nullptr;
    }
    if (!record->requestUrl()) {
        record->setUrlValid(false);
        reportAddFailure(record, kQXSubResourceNoURL);
        return nullptr;
    }
    if (!initSubResourceQueue()) {
        reportAddFailure(record, kQXSubResourceNoQueue);
        return nullptr;
    }
    adoptCache(record);
    auto sub = newSubResourceRequest(record);
    if (!sub) {
        reportAddFailure(record, kQXSubResourceNotCreated);
        return nullptr;
    }
    sub->setSubQueueRequest(true);
    auto pageURL = url();
    auto subURL = record->requestUrl();
    bool sameOrigin = pageURL && subURL && pf::originOf(*pageURL) == pf::originOf(*subURL);
    for (const auto& [k, v] : requestHTTPHeaders()) {
        // The page's credentials and cookies stay with the page's origin.
        if (!sameOrigin && isCredentialHeader(k)) continue;
        sub->setRequestHeader(k, v.isString() ? v.asString() : v.description());
    }
    sub->setUserInfo(pf::Dictionary{{kQXSubResourceRecordKey, pf::Value(record)}});
    sub->allowsCellularAccess = allowsCellularAccess;
    sub->timeoutInterval = timeoutInterval;
    sub->networkServiceType = networkServiceType;
    sub->shouldUsePipelining = shouldUsePipelining;
    sub->shouldHandleCookies = shouldHandleCookies;
    sub->cachePolicy = cachePolicy;
    sub->allowCompressedResponse = allowCompressedResponse;
    sub->shouldCompressRequestBody = shouldCompressRequestBody;
    if (sameOrigin) {
        sub->setUsername(username());
        sub->setPassword(password());
    }
    configSubResourceRequest(sub);
    record->setRequestID(pf::Value(sub->requestID()));
    auto q = externalResourceQueue();
    if (!q) {
        reportAddFailure(record, kQXSubResourceNoQueue);
        return nullptr;
    }
    q->addOperation(sub);
    q->setSuspended(!immediately);
    return sub;
}

void QXWebRequest::configSubResourceRequest(const std::shared_ptr<QXWebRequest>& sub) {
    if (!sub) return;
    if (auto cookie = getURLRequestValidCookiesForUrl(sub->url()); cookie && !cookie->empty())
        sub->setRequestHeader("Cookie", *cookie);
    sub->shouldHandleCookies = shouldHandleCookies;
    auto record = sub->mWebURL();
    auto own = record ? record->requestHeader() : std::nullopt;
    if (!own || !own->contains("Referer")) {
        if (auto page = url()) sub->setRequestHeader("Referer", refererText(*page));
    }
}

bool QXWebRequest::initSubResourceQueue() {
    if (!requestCanAdd_) return false;
    Lock g(lock_);
    if (!externalResourceQueue_) {
        auto q = QXAURLNetworkQueue::queue();
        q->setMaxConcurrentOperationCount(static_cast<std::int64_t>(maxConcurrentOperationCount_));
        q->setShouldCancelAllRequestsOnFailure(shouldCancelAllRequestsOnFailure_);
        std::weak_ptr<QXWebRequest> weak = std::static_pointer_cast<QXWebRequest>(self());
        q->setQueueDidFinishedBlock([weak](const QXAURLNetworkQueuePtr&) {
            if (auto page = weak.lock())
                if (auto d = page->delegate()) d->webAllRequestFinished(page);
        });
        q->setRequestDidStartBlock([weak](const QXAURLNetworkQueuePtr&, const QXAURLBaseRequestPtr& sub) {
            auto page = weak.lock();
            auto web = std::dynamic_pointer_cast<QXWebRequest>(sub);
            if (!page || !web) return;
            if (auto d = page->delegate()) d->webSubRequestStarted(web, web->mWebURL());
        });
        q->setRequestDidCompletionBlock(
            [weak](const QXAURLNetworkQueuePtr&, const QXAURLBaseRequestPtr& sub, const std::optional<pf::Error>& error) {
                if (auto page = weak.lock()) page->onSubFinished(sub, error);
            });
        q->setRequestWillRedirectBlock(
            [weak](const QXAURLNetworkQueuePtr&, const QXAURLBaseRequestPtr& sub, const pf::URL& to) {
                auto page = weak.lock();
                auto web = std::dynamic_pointer_cast<QXWebRequest>(sub);
                if (!page || !web) return;
                if (auto d = page->delegate()) {
                    d->webSubRequestRedirectedToURL(web, web->mWebURL(), to);
                    d->webSubRequestRedirected(web, web->mWebURL());
                }
            });
        q->setRequestShouldRedirectBlock(
            [weak](const QXAURLNetworkQueuePtr&, const QXAURLBaseRequestPtr& sub, const pf::URL&) {
                auto page = weak.lock();
                auto web = std::dynamic_pointer_cast<QXWebRequest>(sub);
                if (!page || !web) return true;
                if (auto d = page->delegate())
                    if (auto a = d->webSubRequestCustomRedirected(web, web->mWebURL())) return *a;
                return true;
            });
        q->setRequestDidReceiveResponseDataBlock(
            [weak](const QXAURLNetworkQueuePtr&, const QXAURLBaseRequestPtr& sub, const pf::Data& data) {
                auto page = weak.lock();
                auto web = std::dynamic_pointer_cast<QXWebRequest>(sub);
                if (!page || !web) return;
                if (auto d = page->delegate()) d->webSubRequestDidReceiveData(web, web->mWebURL(), data);
            });
        q->setRequestDidReceiveResponseHeaderBlock(
            [weak](const QXAURLNetworkQueuePtr&, const QXAURLBaseRequestPtr& sub, const pf::Dictionary& headers) {
                auto page = weak.lock();
                auto web = std::dynamic_pointer_cast<QXWebRequest>(sub);
                if (!page || !web) return;
                if (auto d = page->delegate()) d->webSubRequestDidReceiveResponseHeaders(web, web->mWebURL(), headers);
            });
        externalResourceQueue_ = q;
        if (externalResurceQueueSuspended_) q->setSuspended(true);
    }
    return externalResourceQueue_ != nullptr;
}

void QXWebRequest::onSubFinished(const QXAURLBaseRequestPtr& sub, const std::optional<pf::Error>& error) {
    auto web = std::dynamic_pointer_cast<QXWebRequest>(sub);
    auto record = web ? web->mWebURL() : nullptr;
    std::string where = sub && sub->url() ? sub->url()->absoluteString() : std::string();
    auto me = selfWeb();
    if (!error) {
        fillExtenalResourceQueueFromCacheQueue();
        QXLog::file(__FILE__, __func__, __LINE__, "externalResourceFetchSucceeded:%s", where.c_str());
        if (auto d = delegate(); d && web) d->webSubRequestFinished(web, record);
        return;
    }
    QXLog::file(__FILE__, __func__, __LINE__, "externalResourceFetchFailed:%s", where.c_str());
    auto q = externalResourceQueue();
    if (q && q->shouldCancelAllRequestsOnFailure())
        queueError = error;
    else
        fillExtenalResourceQueueFromCacheQueue();
    if (auto d = delegate(); d && web) d->webSubRequestFailed(web, record, web->error().value_or(*error));
}

void QXWebRequest::setSubQueueSuspended(bool suspended) {
    externalResurceQueueSuspended_ = suspended;
    auto q = externalResourceQueue();
    if (q && q->isSuspended() != suspended) q->setSuspended(suspended);
}

bool QXWebRequest::isSuspendedOfQueue() {
    auto q = externalResourceQueue();
    if (!q) return externalResurceQueueSuspended_;
    externalResurceQueueSuspended_ = q->isSuspended();
    return externalResurceQueueSuspended_;
}

void QXWebRequest::clearCacheWebURLQueue() { mSubWebURLCacheQueue()->removeAllObjects(); }

void QXWebRequest::releaseSubResourceQueue() {
    clearCacheWebURLQueue();
    if (auto q = externalResourceQueue()) q->reset();
}

void QXWebRequest::clearAllQueue() {
    if (auto q = externalResourceQueue()) {
        q->setSuspended(true);
        q->cancelAllOperations();
        q->reset();
    }
}

}  // namespace yw
