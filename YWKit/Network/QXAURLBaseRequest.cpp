#include "YWKit/Network/QXAURLBaseRequest.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "YWKit/Category/NS_Category/FileManagerAppFolders.h"
#include "YWKit/Network/Category/NSURLResponse+QXNet.h"
#include "YWKit/Network/Client/MultipartFormData.h"
#include "YWKit/Network/NSString+HttpUserAgent.h"
#include "YWKit/Network/NetworkText.h"
#include "YWKit/Network/QXHTTPSessionManager.h"
#include "YWKit/QXUtils/QXFileUtil.h"
#include "YWKit/QXUtils/QXNetFileUtil.h"
#include "foundation/charset/Converter.h"
#include "foundation/crypto/Digest.h"
#include "foundation/dispatch/RunLoop.h"
#include "foundation/files/FileManager.h"
#include "foundation/files/FileName.h"
#include "foundation/files/Path.h"
#include "foundation/http/URLError.h"
#include "foundation/log/Log.h"

namespace yw {

namespace {

std::atomic<std::int64_t> gRequestIDCounter{0};

bool sameResponse(const QXURLResponse& a, const QXURLResponse& b) {
    if (a.attachment != b.attachment || a.isHTTP != b.isHTTP) return false;
    if (a.response.statusCode != b.response.statusCode || !(a.response.url == b.response.url)) return false;
    return a.response.headers.fields() == b.response.headers.fields();
}

// The response the session layer hands over, sharing its attached values.
QXURLResponse qxResponse(const HTTPResponsePtr& response) { return *QXURLResponse::of(response); }

std::optional<QXURLResponse> qxOptResponse(const HTTPResponsePtr& response) { return QXURLResponse::of(response); }

// The file name a response suggests: Content-Disposition's filename, else the
// URL's last path component, else "Unknown". Reduced to one plain name so it
// can never reach outside the folder it is put in.
std::string suggestedFilenameOf(const QXURLResponse& response) {
    std::string name;
    if (auto cd = response.response.valueForHTTPHeaderField("Content-Disposition")) {
        std::string v = *cd;
        std::string lv = asciiLower(v);
        auto pos = lv.find("filename=");
        if (pos != std::string::npos) {
            name = v.substr(pos + 9);
            auto semi = name.find(';');
            if (semi != std::string::npos) name = name.substr(0, semi);
            while (!name.empty() && (name.front() == ' ' || name.front() == '"' || name.front() == '\''))
                name.erase(name.begin());
            while (!name.empty() && (name.back() == ' ' || name.back() == '"' || name.back() == '\'')) name.pop_back();
        }
    }
    if (name.empty()) name = response.response.url.lastPathComponent();
    std::replace(name.begin(), name.end(), '\\', '/');
    name = pf::path::lastComponent(name);
    if (name.empty() || name == "/") name = "Unknown";
    return pf::safeFileName(name);
}

std::optional<std::string> headerEntryValue(const pf::Array& entries, const std::string& name, bool notCase) {
    std::string want = notCase ? asciiLower(name) : name;
    for (const auto& e : entries) {
        if (!e.isDictionary()) continue;
        const auto& d = e.asDictionary();
        const pf::Value& k = d.get(kQXHeaderEntryKey);
        if (!k.isString()) continue;
        std::string key = notCase ? asciiLower(k.asString()) : k.asString();
        if (key != want) continue;
        const pf::Value& v = d.get(kQXHeaderEntryValue);
        return v.isString() ? v.asString() : std::string();
    }
    return std::nullopt;
}

}  // namespace

// --- Construction --------------------------------------------------------------------

QXAURLBaseRequest::QXAURLBaseRequest(std::optional<pf::URL> url, std::uint64_t cachePolicyCode, std::int64_t method)
    : cachePolicy(cachePolicyCode), originalURL(url), url_(std::move(url)) {
    httpMethod = method;
    if (auto manager = shareSessionManager()) securityPolicy = manager->securityPolicy();
    allowInvalidCertificates_ = securityPolicy ? securityPolicy->allowInvalidCertificates() : false;
    queue_ = sharedQueue();
    if (requestID_ == 0) requestID_ = ++gRequestIDCounter;
    cookies_.sharedStore = &QXAURLBaseRequest::sharedStoreCookiesForURL;
}

QXAURLBaseRequest::~QXAURLBaseRequest() {
    innerFinished_ = true;
    requestNeedCancel_ = true;
    std::shared_ptr<pf::URLSessionTask> task;
    {
        std::lock_guard lk(mutex_);
        task.swap(task_);
        taskKVCSet_ = false;
    }
    if (task) task->cancel();
}

QXAURLBaseRequest::Ptr QXAURLBaseRequest::create(std::optional<pf::URL> url, std::uint64_t cachePolicy,
                                                 std::int64_t httpMethod) {
    return std::make_shared<QXAURLBaseRequest>(std::move(url), cachePolicy, httpMethod);
}

QXAURLBaseRequest::Ptr QXAURLBaseRequest::requestWithURL(std::optional<pf::URL> url) { return create(std::move(url)); }

QXAURLBaseRequest::Ptr QXAURLBaseRequest::self() {
    return std::static_pointer_cast<QXAURLBaseRequest>(shared_from_this());
}

std::weak_ptr<QXAURLBaseRequest> QXAURLBaseRequest::weakSelf() { return self(); }

// --- Class operations ----------------------------------------------------------------

const QXAURLNetworkQueuePtr& QXAURLBaseRequest::sharedQueue() {
    // Lives for the process; never destroyed so late hooks still find it.
    static const QXAURLNetworkQueuePtr* queue = new QXAURLNetworkQueuePtr(QXAURLNetworkQueue::queue());
    return *queue;
}

std::shared_ptr<QXHTTPSessionManager> QXAURLBaseRequest::shareSessionManager() {
    return QXHTTPSessionManager::defaultInstance();
}

std::shared_ptr<QXHTTPSessionManager> QXAURLBaseRequest::sessionManager() const { return shareSessionManager(); }

std::shared_ptr<HTTPRequestSerializer> QXAURLBaseRequest::requestSerializer() const {
    auto m = sessionManager();
    return m ? m->qxrequestSerializer() : nullptr;
}

std::shared_ptr<HTTPResponseSerializer> QXAURLBaseRequest::responseSerializer() const {
    auto m = sessionManager();
    return m ? m->responseSerializer() : nullptr;
}

pf::URL QXAURLBaseRequest::documentsDirectoryURL() { return pf::URL::fileURLWithPath(QXFileUtil::getDocFolder()); }

std::string QXAURLBaseRequest::defaultDownloadDirectory() {
    std::string dir = pf::path::appendComponent(appCacheDir(pf::FileManager::defaultManager()), "QXDownloads");
    QXNetFileUtil::createDirectoryIfNecessary(dir);
    return dir;
}

std::optional<std::string> QXAURLBaseRequest::MD5String(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return pf::hexString(pf::digest(pf::DigestAlgorithm::MD5, *text));
}

// --- Guarded settings ---------------------------------------------------------------------

std::optional<std::string> QXAURLBaseRequest::username() const {
    std::lock_guard lk(mutex_);
    return username_;
}

std::optional<std::string> QXAURLBaseRequest::password() const {
    std::lock_guard lk(mutex_);
    return password_;
}

void QXAURLBaseRequest::setUsername(std::optional<std::string> user) {
    std::lock_guard lk(mutex_);
    username_ = std::move(user);
    noteCredentialOrigin();
}

void QXAURLBaseRequest::setPassword(std::optional<std::string> pass) {
    std::lock_guard lk(mutex_);
    password_ = std::move(pass);
    noteCredentialOrigin();
}

void QXAURLBaseRequest::noteCredentialOrigin() {
    std::lock_guard lk(mutex_);
    credentialOrigin_ = url_ ? std::optional<std::string>(pf::originOf(*url_)) : std::nullopt;
}

bool QXAURLBaseRequest::credentialsAllowedFor(const std::optional<pf::URL>& target) const {
    std::lock_guard lk(mutex_);
    if (!credentialOrigin_ || !target) return true;
    return *credentialOrigin_ == pf::originOf(*target);
}

float QXAURLBaseRequest::requestTaskPriority() const {
    std::lock_guard lk(mutex_);
    return requestTaskPriority_;
}

void QXAURLBaseRequest::setRequestTaskPriority(float priority) {
    // pf::URLSessionTask has no priority of its own; the value is kept for
    // callers that read it.
    std::lock_guard lk(mutex_);
    requestTaskPriority_ = priority;
}

QXCookieList QXAURLBaseRequest::requestCookies() const {
    std::lock_guard lk(mutex_);
    return cookies_.requestCookies;
}

void QXAURLBaseRequest::setRequestCookies(QXCookieList cookies) {
    std::lock_guard lk(mutex_);
    cookies_.requestCookies = std::move(cookies);
}

QXAURLNetworkQueuePtr QXAURLBaseRequest::queue() const {
    std::lock_guard lk(mutex_);
    return queue_.lock();
}

void QXAURLBaseRequest::setQueue(QXAURLNetworkQueuePtr queue) {
    std::lock_guard lk(mutex_);
    queue_ = queue;
}

void QXAURLBaseRequest::clearQueueIf(const QXAURLNetworkQueue* queue) {
    QXAURLNetworkQueuePtr current;  // released outside the lock
    std::lock_guard lk(mutex_);
    current = queue_.lock();
    if (current.get() == queue) queue_.reset();
}

// --- Identity ------------------------------------------------------------------------------

std::optional<pf::URL> QXAURLBaseRequest::url() const {
    std::lock_guard lk(mutex_);
    return url_;
}

void QXAURLBaseRequest::setUrl(const std::optional<pf::URL>& url) {
    {
        std::lock_guard lk(mutex_);
        if (url_ == url) return;
    }
    willChangeValueForKey("url");
    {
        std::lock_guard lk(mutex_);
        url_ = url;
    }
    didChangeValueForKey("url");
}

pf::Value QXAURLBaseRequest::valueForKey(const std::string& key) const {
    if (key == "url") {
        auto u = url();
        return u ? pf::Value(u->absoluteString()) : pf::Value();
    }
    return pf::Object::valueForKey(key);
}

bool QXAURLBaseRequest::isResponseCompressed() const {
    auto r = httpResponse();
    if (!r) return false;
    auto v = r->response.valueForHTTPHeaderField("Content-Encoding");
    return v && v->find("gzip") != std::string::npos;
}

// --- User flags ----------------------------------------------------------------------------

pf::Dictionary QXAURLBaseRequest::userInfo() {
    std::lock_guard lk(mutex_);
    if (!userInfo_) userInfo_ = pf::Dictionary{};
    return *userInfo_;
}

void QXAURLBaseRequest::setUserInfo(pf::Dictionary info) {
    std::lock_guard lk(mutex_);
    userInfo_ = std::move(info);
}

void QXAURLBaseRequest::setUserFlag(const pf::Value& value, const std::optional<std::string>& key) {
    if (!key || value.isNull()) return;
    std::lock_guard lk(mutex_);
    pf::Dictionary copy = userInfo_ ? *userInfo_ : pf::Dictionary{};
    copy.set(*key, value);
    userInfo_ = std::move(copy);
}

pf::Value QXAURLBaseRequest::getUserFlagForKey(const std::string& key) const {
    std::lock_guard lk(mutex_);
    if (!userInfo_) return pf::Value();
    return userInfo_->get(key);
}

void QXAURLBaseRequest::removeUserFlagWithKey(const std::string& key) {
    std::lock_guard lk(mutex_);
    if (!userInfo_ || !userInfo_->contains(key)) return;
    pf::Dictionary copy = *userInfo_;
    copy.remove(key);
    userInfo_ = std::move(copy);
}

// --- Headers -------------------------------------------------------------------------------

void QXAURLBaseRequest::addRequestHeader(const std::optional<std::string>& name, const std::optional<std::string>& value) {
    if (!name) return;
    std::string v = value.value_or("");
    if (asciiLower(*name) == "user-agent") v = fullUserAgent(v).value_or(v);
    if (asciiLower(*name) == "authorization") noteCredentialOrigin();
    requestHeaders.push_back(pf::Dictionary{{kQXHeaderEntryKey, *name}, {kQXHeaderEntryValue, v}});
}

void QXAURLBaseRequest::setRequestHeader(const std::optional<std::string>& name, const std::optional<std::string>& value) {
    if (!name) return;
    removeRequestHeader(*name);
    addRequestHeader(name, value);
}

std::optional<std::string> QXAURLBaseRequest::getRequestHeader(const std::string& name, bool notCase) const {
    return headerEntryValue(requestHeaders, name, notCase);
}

void QXAURLBaseRequest::removeRequestHeader(const std::string& name) {
    requestHeaders.erase(std::remove_if(requestHeaders.begin(), requestHeaders.end(),
                                        [&](const pf::Value& e) {
                                            if (!e.isDictionary()) return false;
                                            const pf::Value& k = e.asDictionary().get(kQXHeaderEntryKey);
                                            return k.isString() && k.asString() == name;
                                        }),
                         requestHeaders.end());
}

void QXAURLBaseRequest::setRequestHeaderRangeValue(std::uint64_t offset) {
    setRequestHeader("Range", "bytes=" + std::to_string(offset) + "-");
}

void QXAURLBaseRequest::setRequestHeaderUserAgentValue(const std::optional<std::string>& agent) {
    if (agent) setRequestHeader("User-Agent", agent);
}

void QXAURLBaseRequest::setRequestHeaderCookie(const std::optional<std::string>& cookie) {
    if (cookie) setRequestHeader("Cookie", cookie);
}

void QXAURLBaseRequest::setRequestHeaderReferer(const std::optional<std::string>& referer) {
    if (referer) setRequestHeader("Referer", referer);
}

pf::Dictionary QXAURLBaseRequest::requestHTTPHeaders() const {
    {
        std::lock_guard lk(mutex_);
        if (allHTTPHeaderFields_ && !allHTTPHeaderFields_->empty()) return *allHTTPHeaderFields_;
    }
    pf::Dictionary out;
    for (const auto& e : requestHeaders) {
        if (!e.isDictionary()) continue;
        const auto& d = e.asDictionary();
        const pf::Value& k = d.get(kQXHeaderEntryKey);
        if (k.isString()) out.set(k.asString(), d.get(kQXHeaderEntryValue));
    }
    return out;
}

std::optional<std::string> QXAURLBaseRequest::defaultUserAgent() const {
    {
        std::lock_guard lk(mutex_);
        if (defaultUserAgent_) return defaultUserAgent_;
    }
    auto serializer = requestSerializer();
    return serializer ? serializer->defaultUserAgent() : std::nullopt;
}

void QXAURLBaseRequest::setDefaultUserAgent(std::optional<std::string> agent) {
    std::lock_guard lk(mutex_);
    defaultUserAgent_ = std::move(agent);
}

std::optional<std::string> QXAURLBaseRequest::userAgentString() const {
    if (auto h = getRequestHeader("User-Agent")) return fullUserAgent(h);
    return fullUserAgent(defaultUserAgent());
}

void QXAURLBaseRequest::setUserAgentString(const std::optional<std::string>& agent) {
    setDefaultUserAgent(agent ? fullUserAgent(agent) : std::nullopt);
}

std::optional<std::string> QXAURLBaseRequest::fullUserAgent(const std::optional<std::string>& agent) const {
    if (!agent) return std::nullopt;
    return addUserAgentSuffix_QX(*agent);
}

void QXAURLBaseRequest::setAuthorizationHeaderFieldWithUsername(const std::optional<std::string>& user,
                                                                 const std::optional<std::string>& pass) {
    std::lock_guard lk(mutex_);
    username_ = user;
    password_ = pass;
    noteCredentialOrigin();
}

void QXAURLBaseRequest::clearAuthorizationHeader() {
    std::lock_guard lk(mutex_);
    username_.reset();
    password_.reset();
    credentialOrigin_.reset();
}

// --- Body ----------------------------------------------------------------------------------

void QXAURLBaseRequest::addPostValue(const pf::Value& value, const std::optional<std::string>& key) {
    if (!key) return;
    if (!postData) postData = pf::Array{};
    postData->push_back(pf::Dictionary{{*key, value.isNull() ? pf::Value(std::string()) : value}});
}

void QXAURLBaseRequest::setPostValue(const pf::Value& value, const std::optional<std::string>& key) {
    if (!key) return;
    if (postData) {
        postData->erase(std::remove_if(postData->begin(), postData->end(),
                                       [&](const pf::Value& e) {
                                           if (!e.isDictionary() || e.asDictionary().empty()) return false;
                                           return e.asDictionary().begin()->first == *key;
                                       }),
                        postData->end());
    }
    addPostValue(value, key);
}

namespace {

void removeFileEntries(std::optional<pf::Array>& list, const std::string& key) {
    if (!list) return;
    list->erase(std::remove_if(list->begin(), list->end(),
                               [&](const pf::Value& e) {
                                   if (!e.isDictionary()) return false;
                                   const pf::Value& k = e.asDictionary().get(kQXFileEntryKey);
                                   return k.isString() && k.asString() == key;
                               }),
                list->end());
}

}  // namespace

void QXAURLBaseRequest::addData(const pf::Data& data, const std::optional<std::string>& fileName,
                                const std::optional<std::string>& contentType, const std::string& key) {
    if (!fileData) fileData = pf::Array{};
    fileData->push_back(pf::Dictionary{{kQXFileEntryKey, key},
                                       {kQXFileEntryFileName, fileName.value_or("file")},
                                       {kQXFileEntryContentType, contentType.value_or("application/octet-stream")},
                                       {kQXFileEntryData, data}});
}

void QXAURLBaseRequest::setData(const pf::Data& data, const std::string& key) {
    removeFileEntries(fileData, key);
    addData(data, key);
}

void QXAURLBaseRequest::setData(const pf::Data& data, const std::optional<std::string>& fileName,
                                const std::optional<std::string>& contentType, const std::string& key) {
    removeFileEntries(fileData, key);
    addData(data, fileName, contentType, key);
}

void QXAURLBaseRequest::addFile(const std::string& path, const std::optional<std::string>& fileName,
                                const std::optional<std::string>& contentType, const std::string& key) {
    bool isDir = false;
    if (!pf::FileManager::defaultManager().fileExistsAtPath(path, &isDir) || isDir)
        pf::log::write("No file exists at " + path);
    std::string name = fileName.value_or(pf::path::lastComponent(path));
    std::string type;
    if (contentType) {
        type = *contentType;
    } else {
        type = QXFileUtil::FileMIMEType(path);
        if (type.empty()) type = "application/octet-stream";
    }
    if (!fileData) fileData = pf::Array{};
    fileData->push_back(pf::Dictionary{{kQXFileEntryKey, key},
                                       {kQXFileEntryFileName, name},
                                       {kQXFileEntryContentType, type},
                                       {kQXFileEntryData, path}});
}

void QXAURLBaseRequest::setFile(const std::string& path, const std::string& key) {
    removeFileEntries(fileData, key);
    addFile(path, key);
}

void QXAURLBaseRequest::setFile(const std::string& path, const std::optional<std::string>& fileName,
                                const std::optional<std::string>& contentType, const std::string& key) {
    removeFileEntries(fileData, key);
    addFile(path, fileName, contentType, key);
}

// --- Task state ----------------------------------------------------------------------------

std::shared_ptr<pf::URLSessionTask> QXAURLBaseRequest::currentTask() const {
    std::lock_guard lk(mutex_);
    return task_;
}

bool QXAURLBaseRequest::isCurrentTask(const pf::URLSessionTask* task) const {
    std::lock_guard lk(mutex_);
    return task && task_.get() == task;
}

void QXAURLBaseRequest::clearCurrentTask() { setTask(nullptr); }

void QXAURLBaseRequest::setTask(std::shared_ptr<pf::URLSessionTask> task) {
    std::shared_ptr<pf::URLSessionTask> old;
    {
        std::lock_guard lk(mutex_);
        if (task_ == task) return;
        old.swap(task_);
        taskKVCSet_ = false;
        task_ = std::move(task);
        if (task_) {
            taskKVCSet_ = true;
            taskStartFlag_ = task_->state() == pf::URLSessionTask::State::Running;
        }
    }
}

// The platform's tasks cannot be observed; the request looks at the state
// right after each change it makes itself (resume, suspend) and at completion.
void QXAURLBaseRequest::noteTaskState(bool resumed) {
    auto task = currentTask();
    if (!task) return;
    auto state = task->state();
    // A task this request just resumed has started running even when it is
    // already over by now (a quick answer on another thread).
    bool ran = state == pf::URLSessionTask::State::Running || (resumed && state != pf::URLSessionTask::State::Suspended);
    if (!ran && (state == pf::URLSessionTask::State::Completed || state == pf::URLSessionTask::State::Canceling)) {
        taskStartFlag_ = false;
    } else if (ran) {
        bool expected = false;
        if (taskStartFlag_.compare_exchange_strong(expected, true)) startEvent();
    }
}

bool QXAURLBaseRequest::isStart() const { return answeringFromCache_ || currentTask() != nullptr; }

bool QXAURLBaseRequest::runing() const {
    auto t = currentTask();
    return t && t->state() == pf::URLSessionTask::State::Running;
}

bool QXAURLBaseRequest::isSuspended() const {
    auto t = currentTask();
    return t && t->state() == pf::URLSessionTask::State::Suspended;
}

bool QXAURLBaseRequest::canceling() const {
    auto t = currentTask();
    return t && t->state() == pf::URLSessionTask::State::Canceling;
}

bool QXAURLBaseRequest::completed() const {
    if (innerFinished_) return true;
    auto t = currentTask();
    return t && t->state() == pf::URLSessionTask::State::Completed;
}

bool QXAURLBaseRequest::isCancelled() const { return canceling() || requestNeedCancel_; }

bool QXAURLBaseRequest::isCancelError() const {
    auto e = error();
    return e && e->code == pf::URLErrorCancelled;
}

// --- Run state readers ---------------------------------------------------------------------

#define QX_RUN_READER(Type, name, field) \
    Type QXAURLBaseRequest::name() const { \
        std::lock_guard lk(mutex_);      \
        return field;                    \
    }

QX_RUN_READER(bool, needsRedirect, needsRedirect_)
QX_RUN_READER(std::optional<pf::URL>, redirectURL, redirectURL_)
QX_RUN_READER(std::int64_t, redirectCount, redirectCount_)
QX_RUN_READER(std::int64_t, responseStatusCode, responseStatusCode_)
QX_RUN_READER(std::optional<pf::Dictionary>, responseHeaders, responseHeaders_)
QX_RUN_READER(QXAURLBaseRequest::OptResponse, httpResponse, httpResponse_)
QX_RUN_READER(pf::StringEncoding, responseContentEncoding, responseContentEncoding_)
QX_RUN_READER(std::optional<std::string>, responseEncodingName, responseEncodingName_)
QX_RUN_READER(std::optional<pf::Error>, error, error_)
QX_RUN_READER(std::optional<pf::Dictionary>, allHTTPHeaderFields, allHTTPHeaderFields_)
QX_RUN_READER(std::optional<std::string>, suggestedFilename, suggestedFilename_)
QX_RUN_READER(std::optional<std::string>, latestDownloadDestinationPath, latestDownloadDestinationPath_)
QX_RUN_READER(QXCookieList, redirctLatestCookies, cookies_.redirctLatestCookies)
QX_RUN_READER(QXCookieList, requestAllCookies, cookies_.requestAllCookies)
QX_RUN_READER(QXCookieList, innerResponseCookies, cookies_.innerResponseCookies)
QX_RUN_READER(std::optional<std::string>, mCacheResponseUTF8String, decoding_.mCacheResponseUTF8String)
QX_RUN_READER(std::optional<std::string>, mResponseDataEncodingIANAName, decoding_.mResponseDataEncodingIANAName)
QX_RUN_READER(std::optional<std::string>, mResponseDataHTMLCharsetIANAName, decoding_.mResponseDataHTMLCharsetIANAName)

#undef QX_RUN_READER

void QXAURLBaseRequest::setHttpResponse(const OptResponse& response) {
    if (!response || !response->isHTTP) return;
    std::lock_guard lk(mutex_);
    if (httpResponse_ && sameResponse(*httpResponse_, *response)) return;
    httpResponse_ = response;
    facts_.reset();
    responseStatusCode_ = response->response.statusCode;
    responseHeaders_ = dictionaryFromHeaders(response->response.headers);
}

pf::Dictionary QXAURLBaseRequest::dictionaryFromHeaders(const pf::HTTPHeaders& headers) {
    pf::Dictionary out;
    for (const auto& [name, value] : headers.fields()) {
        if (pf::Value* v = out.find(name); v && v->isString()) {
            out.set(name, v->asString() + ", " + value);
        } else {
            out.set(name, value);
        }
    }
    return out;
}

// --- Response readers ----------------------------------------------------------------------

std::optional<std::string> QXAURLBaseRequest::responseContentType() const {
    auto r = httpResponse();
    return r ? yw::responseContentType(*r) : std::nullopt;
}

std::optional<std::string> QXAURLBaseRequest::responseMimeType() const {
    auto r = httpResponse();
    return r ? yw::responseMimeType(*r) : std::nullopt;
}

std::optional<std::string> QXAURLBaseRequest::responseContentTypeCharset() const {
    auto r = httpResponse();
    return r ? yw::responseContentTypeCharset(*r) : std::nullopt;
}

std::optional<pf::Data> QXAURLBaseRequest::responseData() const {
    auto r = httpResponse();
    return r ? yw::resDownloadData(*r) : std::nullopt;
}

std::optional<pf::Data> QXAURLBaseRequest::responseAbleData() const {
    auto r = httpResponse();
    return r ? yw::responseAbleData(*r) : std::nullopt;
}

std::optional<std::string> QXAURLBaseRequest::mResponseDataCharsetIANAName() const {
    if (!httpResponse()) return std::nullopt;
    return responseFacts().mResponseDataCharsetIANAName;
}

// --- Cookies -------------------------------------------------------------------------------

QXCookie QXAURLBaseRequest::cookieFromHTTPCookie(const pf::HTTPCookie& c) {
    QXCookie out;
    out.set(kQXCookieName, c.name);
    out.set(kQXCookieValue, c.value);
    out.set(kQXCookieDomain, c.domain);
    out.set(kQXCookiePath, c.path);
    out.set(kQXCookieSecure, c.secure);
    if (c.expiresDate) out.set(kQXCookieExpires, *c.expiresDate);
    return out;
}

namespace {

QXCookieList cookieList(const std::optional<std::vector<pf::HTTPCookie>>& cookies) {
    QXCookieList out;
    if (cookies) {
        for (const auto& c : *cookies) out.push_back(QXAURLBaseRequest::cookieFromHTTPCookie(c));
    }
    return out;
}

}  // namespace

QXCookieList QXAURLBaseRequest::sharedStoreCookiesForURL(const std::string& absoluteURL) {
    auto url = pf::URL::parse(absoluteURL);
    auto manager = shareSessionManager();
    if (!url || !manager || !manager->session()) return {};
    return cookieList(manager->session()->cookiesForURL(*url));
}

QXCookieSettings QXAURLBaseRequest::cookieSettings() const {
    QXCookieSettings s;
    s.shouldHandleCookies = shouldHandleCookies;
    s.shouldSetDefalutCookies = shouldSetDefalutCookies;
    s.redirctUseLatestCookie = redirctUseLatestCookie;
    s.shouldRedirect = shouldRedirect;
    s.needsRedirect = needsRedirect_;
    return s;
}

std::optional<std::string> QXAURLBaseRequest::getURLRequestValidCookiesForUrl(const std::optional<pf::URL>& url) {
    std::lock_guard lk(mutex_);
    cookies_.settings = cookieSettings();
    return cookies_.getURLRequestValidCookiesForUrl(url);
}

std::optional<QXCookieList> QXAURLBaseRequest::getURLRequestValidAllCookies(const std::optional<pf::URL>& url) {
    std::lock_guard lk(mutex_);
    cookies_.settings = cookieSettings();
    return cookies_.getURLRequestValidAllCookies(url);
}

std::optional<QXCookieList> QXAURLBaseRequest::getURLRequestValidCookiesFrom(const QXCookieList& cookies,
                                                                             const std::optional<pf::URL>& url) {
    return QXRequestCookies::getURLRequestValidCookiesFrom(cookies, url);
}

std::optional<QXCookieList> QXAURLBaseRequest::responseCookies() const {
    std::lock_guard lk(mutex_);
    QXRequestCookies copy = cookies_;
    copy.settings = cookieSettings();
    return copy.responseCookies();
}

// --- Text decoding -------------------------------------------------------------------------

QXResponseFacts QXAURLBaseRequest::responseFacts() const {
    {
        std::lock_guard lk(mutex_);
        if (facts_) return *facts_;
    }
    auto r = httpResponse();
    if (!r) return QXResponseFacts{};
    // The decoding's own reading of the headers also inflates a body that is
    // still gzipped; the content kinds follow the response's MIME type.
    QXResponseFacts facts = QXResponseFacts::fromResponse(dictionaryFromHeaders(r->response.headers),
                                                          yw::responseAbleData(*r));
    facts.isTextData = static_cast<int>(yw::isTextData(*r));
    facts.isImageData = static_cast<int>(yw::isImageData(*r));
    std::lock_guard lk(mutex_);
    // Kept only while the response is the one they were made from.
    if (httpResponse_ && httpResponse_->attachment == r->attachment) facts_ = std::make_shared<const QXResponseFacts>(facts);
    return facts;
}

std::optional<std::string> QXAURLBaseRequest::responseCharsetINANameFromString(std::optional<std::string_view> text,
                                                                               std::optional<std::string_view> regex) const {
    return QXResponseDecoding::ResponseCharsetINANameFromString(text, regex);
}

std::optional<std::string> QXAURLBaseRequest::responseCharsetINANameFromString(std::optional<std::string_view> text) const {
    return QXResponseDecoding::ResponseCharsetINANameFromString(text);
}

std::optional<std::string> QXAURLBaseRequest::responseCharsetINANameFromData(const std::optional<pf::Data>& data) const {
    return QXResponseDecoding::ResponseCharsetINANameFromData(data);
}

std::string QXAURLBaseRequest::customResponseEncodingIANAName() const {
    std::lock_guard lk(mutex_);
    QXResponseDecoding d;
    d.customResponseEncodingName = customResponseEncodingName;
    return d.customResponseEncodingIANAName(customResponseEncoding());
}

bool QXAURLBaseRequest::responseDataCanEncodeToString() const {
    return QXResponseDecoding::responseDataCanEncodeToString(responseFacts());
}

std::optional<pf::Data> QXAURLBaseRequest::convertResponseDataToUTF8Data(pf::StringEncoding encoding, bool flag,
                                                                         bool* state, bool useOriginData,
                                                                         const QXResponseDecoding::ExitBlock& exit) {
    QXResponseFacts facts = responseFacts();
    std::lock_guard lk(mutex_);
    return decoding_.convertResponseDataToUTF8Data(facts, encoding, flag, state, useOriginData, exit);
}

std::optional<std::string> QXAURLBaseRequest::responseUTF8String(bool flag) {
    QXResponseFacts facts = responseFacts();
    pf::StringEncoding forced = customResponseEncoding();
    std::lock_guard lk(mutex_);
    decoding_.customResponseEncodingName = customResponseEncodingName;
    return decoding_.responseUTF8String(facts, forced, flag, [this] { return isCancelled(); });
}

std::optional<pf::Data> QXAURLBaseRequest::responseUTF8Data(bool flag, bool useOriginData, bool* isutf8) {
    QXResponseFacts facts = responseFacts();
    pf::StringEncoding forced = customResponseEncoding();
    std::lock_guard lk(mutex_);
    return decoding_.responseUTF8Data(facts, forced, flag, useOriginData, isutf8, [this] { return isCancelled(); });
}

std::optional<std::string> QXAURLBaseRequest::responseDataCharsetINAName() const {
    return responseCharsetINANameFromData(responseAbleData());
}

std::optional<std::string> QXAURLBaseRequest::response(const std::optional<pf::Data>& data, const pf::Value&) const {
    if (!data) return std::nullopt;
    QXResponseFacts facts;
    facts.responseAbleData = data;
    return QXResponseDecoding::responseDataUCSDEncoder(facts);
}

std::optional<std::string> QXAURLBaseRequest::responseDataUCSDEncoder(const pf::Value& encoder) const {
    return response(responseAbleData(), encoder);
}

std::optional<std::string> QXAURLBaseRequest::response88591String() const {
    return QXResponseDecoding::response88591String(responseFacts());
}

// --- Running -------------------------------------------------------------------------------

void QXAURLBaseRequest::resetRun() {
    std::shared_ptr<pf::URLSessionTask> old;
    {
        std::lock_guard lk(mutex_);
        innerFinished_ = false;
        error_.reset();
        allHTTPHeaderFields_.reset();
        httpResponse_.reset();
        redirectURL_.reset();
        redirectCount_ = 0;
        needsRedirect_ = false;
        downloadResponseSeen_ = false;
        responseStatusCode_ = 0;
        suggestedFilename_.reset();
        cookies_.resetRun();
        responseHeaders_.reset();
        responseEncodingName_.reset();
        requestNeedCancel_ = false;
        latestDownloadDestinationPath_.reset();
        decoding_.resetRun();
        facts_.reset();
        old.swap(task_);
        taskKVCSet_ = false;
        taskStartFlag_ = false;
    }
}

bool QXAURLBaseRequest::simulateStart() {
    resetRun();
    return true;
}

bool QXAURLBaseRequest::prepareRequestTask() {
    if (auto t = currentTask()) {
        auto state = t->state();
        if (state == pf::URLSessionTask::State::Running || state == pf::URLSessionTask::State::Suspended) return true;
        clearCurrentTask();
    }
    resetRun();
    willRequest();

    auto manager = sessionManager();
    if (!manager) return false;
    auto target = url();
    const bool multipart = isUpload() && postFormat == 0;
    std::optional<std::string> cookieText = getURLRequestValidCookiesForUrl(target);

    std::optional<pf::Array> parts;
    pf::Value parameters;
    if (multipart) {
        pf::Array list;
        if (postData) list.insert(list.end(), postData->begin(), postData->end());
        if (fileData) list.insert(list.end(), fileData->begin(), fileData->end());
        parts = std::move(list);
    } else if (postData) {
        parameters = pf::Value(*postData);
    }
    const bool toFile = downloadDestinationPath.has_value() && downloadFileMode;

    // Credentials stay with the origin they were given for (given before
    // there was a URL: the one of this first start).
    {
        std::lock_guard lk(mutex_);
        bool hasCredentials = username_.has_value() || getRequestHeader("Authorization", true).has_value();
        if (hasCredentials && !credentialOrigin_ && target) credentialOrigin_ = pf::originOf(*target);
    }
    const bool credentialsAllowed = credentialsAllowedFor(target);
    std::optional<pf::Array> headers = requestHeaders;
    if (!credentialsAllowed) {
        headers->erase(std::remove_if(headers->begin(), headers->end(),
                                      [](const pf::Value& e) {
                                          if (!e.isDictionary()) return false;
                                          const pf::Value& k = e.asDictionary().get(kQXHeaderEntryKey);
                                          return k.isString() && asciiLower(k.asString()) == "authorization";
                                      }),
                       headers->end());
    }

    std::weak_ptr<QXAURLBaseRequest> weak = weakSelf();
    auto strong = self();
    auto headerHookFn = [weak](pf::URLRequest& r) {
        if (auto s = weak.lock()) s->headerHook(r);
    };
    MultipartBodyBlock bodyHookFn = [weak, multipart](MultipartFormData& form) {
        if (auto s = weak.lock()) s->bodyHook(form, multipart);
    };
    DestinationBlock destination = [weak](pf::URLSession&, pf::URLSessionTask&, const pf::URL&,
                                          const HTTPResponsePtr& response) -> std::optional<pf::URL> {
        auto s = weak.lock();
        if (!s || !response) return std::nullopt;
        return s->destinationHook(qxResponse(response));
    };
    yw::WillRedirectBlock redirect = [weak](pf::URLSession&, pf::URLSessionTask& task, const pf::HTTPURLResponse& response,
                                        const pf::URLRequest& proposed) -> std::optional<pf::URLRequest> {
        auto s = weak.lock();
        if (!s) return std::nullopt;
        QXURLResponse r(response);
        auto answer = s->redirectStep(task, r, proposed);
        if (s->isCurrentTask(&task)) s->setHttpResponse(r);
        return answer;
    };
    // The challenge hook holds the request: a started request lives until its task is done.
    TaskChallengeBlock challenge = [strong](pf::URLSession&, pf::URLSessionTask&, const AuthenticationChallenge& ch,
                                            std::optional<Credential>& credential) -> ChallengeDisposition {
        if (ch.isServerTrust()) {
            auto policy = strong->securityPolicy;
            // Without pinning the TLS layer's own verdict stands.
            if (!policy || policy->pinningMode() == SSLPinningMode::None) return ChallengeDisposition::PerformDefaultHandling;
            if (ch.serverTrust && policy->evaluateServerTrust(*ch.serverTrust, ch.host)) {
                credential = Credential::forTrust(*ch.serverTrust);
                return ChallengeDisposition::UseCredential;
            }
            return ChallengeDisposition::CancelAuthenticationChallenge;
        }
        return ChallengeDisposition::PerformDefaultHandling;
    };
    std::weak_ptr<QXHTTPSessionManager> weakManager = manager;
    ReceiveResponseBlock receive = [weak, weakManager](pf::URLSession& session, pf::URLSessionTask&,
                                                       const pf::HTTPURLResponse& response) -> ResponseDisposition {
        auto s = weak.lock();
        if (!s) return ResponseDisposition::Cancel;
        if (s->isCancelled()) return ResponseDisposition::Cancel;
        auto m = weakManager.lock();
        if (!m || m->session().get() != &session) return ResponseDisposition::Allow;
        QXURLResponse r(response);
        s->headerEvent(dictionaryFromHeaders(response.headers));
        return s->responseGate(r) ? ResponseDisposition::Allow : ResponseDisposition::Cancel;
    };
    ReceiveDataBlock data = [weak, weakManager](pf::URLSession& session, pf::URLSessionTask& task, const pf::Data& d) {
        auto s = weak.lock();
        auto m = weakManager.lock();
        if (!s || !m || m->session().get() != &session || !s->isCurrentTask(&task)) return;
        s->dataHook(task, d);
    };
    WillCacheResponseBlock cache = [](pf::URLSession&, pf::URLSessionTask& task,
                                      const pf::HTTPURLResponse& proposed) -> std::optional<pf::HTTPURLResponse> {
        if (task.currentRequest().cachePolicy == pf::URLRequestCachePolicy::ReloadIgnoringLocalCacheData)
            return std::nullopt;
        return proposed;
    };
    yw::ProgressBlock upload = [weak](const ProgressPtr& p) {
        if (auto s = weak.lock()) s->progressHook(p, true);
    };
    yw::ProgressBlock download = [weak](const ProgressPtr& p) {
        if (auto s = weak.lock()) s->progressHook(p, false);
    };
    auto taskSlot = std::make_shared<std::weak_ptr<pf::URLSessionTask>>();
    TaskCompletionBlock completion = [weak, taskSlot](const HTTPResponsePtr& response, const pf::Value&,
                                                      const std::optional<pf::Error>& error) {
        if (auto s = weak.lock()) s->completionHook(taskSlot->lock(), qxOptResponse(response), error);
    };

    auto task = manager->dataTaskWithHTTPMethod(
        currentRequestMethod(), target, cachePolicy, allowsCellularAccess, shouldHandleCookies, shouldUsePipelining,
        networkServiceType, timeoutInterval, shouldCompressRequestBody, userAgentString(), cookieText,
        credentialsAllowed ? username() : std::nullopt, credentialsAllowed ? password() : std::nullopt, headers,
        parameters, requestURLEncoding, requestContentEncoding, multipart, parts, headerHookFn, bodyHookFn,
        allowCompressedResponse, toFile, destination, redirect, challenge, receive, data, cache, upload, download,
        completion);
    *taskSlot = task;
    setTask(task);
    return task != nullptr;
}

bool QXAURLBaseRequest::startRequest(bool resumeTask) {
    if (!url()) {
        pf::log::write("[" + className() + "]- request url is nil, not start rquest.");
        return false;
    }
    if (answeringFromCache_) return true;
    if (resumeTask) {
        auto running = currentTask();
        bool live = running && (running->state() == pf::URLSessionTask::State::Running ||
                                running->state() == pf::URLSessionTask::State::Suspended);
        if (!live) {
            if (auto cached = cachedAnswerForRun()) {
                // Answered without the network: the run's events still come,
                // after this call returns, as they would for a task.
                clearCurrentTask();
                resetRun();
                willRequest();
                setHttpResponse(cached);
                answeringFromCache_ = true;
                auto s = self();
                pf::DispatchQueue::main()->async([s, cached] {
                    s->startEvent();
                    s->headerEvent(dictionaryFromHeaders(cached->response.headers));
                    s->completionHook(nullptr, cached, std::nullopt);
                    s->answeringFromCache_ = false;
                });
                return true;
            }
        }
    }
    if (!prepareRequestTask()) return false;
    auto task = currentTask();
    if (!task) return false;
    if (resumeTask) {
        announceStart();
        task->resume();
    } else if (task->state() != pf::URLSessionTask::State::Suspended) {
        task->suspend();
    }
    noteTaskState(resumeTask);
    return true;
}

bool QXAURLBaseRequest::startDownload() {
    downloadFileMode = true;
    return start();
}

bool QXAURLBaseRequest::suspend() {
    auto task = currentTask();
    if (!task) return false;
    if (task->state() != pf::URLSessionTask::State::Suspended) task->suspend();
    noteTaskState(false);
    return true;
}

void QXAURLBaseRequest::resume() {
    auto task = currentTask();
    if (!task) return;
    announceStart();
    task->resume();
    noteTaskState(true);
}

bool QXAURLBaseRequest::startSynchronous() {
    if (!startRequest(true)) return false;
    const long n = static_cast<long>(timeoutInterval * 10);
    if (innerFinished_) return true;
    const bool onMain = pf::DispatchQueue::isMainThread();
    for (long i = 0;; ++i) {
        const double step = i == 0 ? 0.2 : 0.1;
        if (onMain) {
            pf::RunLoop::runUntil([this] { return innerFinished_.load(); }, step);
        } else {
            std::unique_lock lk(mutex_);
            finishedCondition_.wait_for(lk, std::chrono::duration<double>(step),
                                        [this] { return innerFinished_.load(); });
        }
        if (isCancelled()) return completed();
        if (innerFinished_) return true;
        if (i + 1 > 2 * n) {
            // The wait ran out: the task must not go on behind the caller's back.
            cancel();
            return true;
        }
    }
}

void QXAURLBaseRequest::finish() {
    {
        std::lock_guard lk(mutex_);
        innerFinished_ = true;
    }
    finishedCondition_.notify_all();
}

void QXAURLBaseRequest::cancel() {
    bool expected = false;
    if (!requestNeedCancel_.compare_exchange_strong(expected, true)) return;
    auto task = currentTask();
    if (!task) return;
    auto state = task->state();
    if (state == pf::URLSessionTask::State::Running || state == pf::URLSessionTask::State::Suspended) {
        std::string reason =
            "[" + className() + "] cancelled URL request: " + task->originalRequest().url.absoluteString();
        // The cancel report is queued before the task is cancelled, so that it
        // reaches the caller ahead of the task's own failure on the same queue.
        if (cancelBlock) {
            auto manager = sessionManager();
            pf::DispatchQueuePtr q = manager ? manager->completionQueue() : nullptr;
            if (!q) q = pf::DispatchQueue::main();
            auto s = self();
            q->async([s, reason] {
                pf::Dictionary info{{kQXLocalizedFailureReasonErrorKey, reason}};
                pf::Error error(pf::kURLErrorDomain, pf::URLErrorCancelled, info);
                s->inner_requestDidCancel(error);
                if (s->cancelBlock) s->cancelBlock(s, std::nullopt, error);
            });
        }
        task->cancel();
    }
    {
        std::lock_guard lk(mutex_);
        task_.reset();
        taskKVCSet_ = false;
    }
    taskStartFlag_ = false;
    finish();
}

// --- Hooks ---------------------------------------------------------------------------------

// Before the task resumes: a quick answer on the session's thread must not
// reach the listeners ahead of the start.
void QXAURLBaseRequest::announceStart() {
    bool expected = false;
    if (taskStartFlag_.compare_exchange_strong(expected, true)) startEvent();
}

void QXAURLBaseRequest::startEvent() {
    auto s = self();
    inner_requestDidStart();
    if (requestStartBlock) {
        auto t = currentTask();
        OptResponse r;
        if (t) {
            if (auto resp = t->response()) r = QXURLResponse(*resp);
        }
        requestStartBlock(s, r);
    }
    if (auto q = queue()) q->requestStarted(s);
}

void QXAURLBaseRequest::headerEvent(const pf::Dictionary& headers) {
    auto s = self();
    inner_requestDidReceiveResponseHeader(headers);
    if (didReceiveResponseHeaderBlock) didReceiveResponseHeaderBlock(s, headers);
    if (auto q = queue()) q->request(s, headers);
}

void QXAURLBaseRequest::headerHook(pf::URLRequest& request) {
    if (!request.valueForHTTPHeaderField("Cookie")) {
        if (auto text = getURLRequestValidCookiesForUrl(request.url)) request.setValue(*text, "Cookie");
    }
    std::lock_guard lk(mutex_);
    allHTTPHeaderFields_ = dictionaryFromHeaders(request.headers);
}

void QXAURLBaseRequest::bodyHook(MultipartFormData& formData, bool multipart) {
    if (multipart) privateConfigRequestMultipart(formData);
}

bool QXAURLBaseRequest::responseGate(const QXURLResponse& response) {
    auto s = self();
    if (allowReceiveResponseBlock && !allowReceiveResponseBlock(s, response)) return false;
    if (auto q = queue()) return q->request(s, response);
    return true;
}

void QXAURLBaseRequest::dataHook(pf::URLSessionTask&, const pf::Data& data) {
    auto s = self();
    inner_requestDidReceiveResponseData(data);
    if (didReceiveResponseDataBlock) didReceiveResponseDataBlock(s, data);
    if (auto q = queue()) q->request(s, data);
}

void QXAURLBaseRequest::noteDownloadResponse() {
    auto task = currentTask();
    if (!task || task->kind() != pf::URLSessionTask::Kind::Download) return;
    auto response = task->response();
    if (!response) return;
    {
        std::lock_guard lk(mutex_);
        if (downloadResponseSeen_) return;
        downloadResponseSeen_ = true;
    }
    headerEvent(dictionaryFromHeaders(response->headers));
}

void QXAURLBaseRequest::progressHook(const ProgressPtr& progress, bool upload) {
    auto s = self();
    if (!upload) noteDownloadResponse();
    inner_requestProgress(progress);
    const ProgressBlock& block = upload ? uploadProgressBlock : downloadProgressBlock;
    if (block) block(s, progress);
    if (auto q = queue()) q->request(s, static_cast<float>(progress ? progress->fractionCompleted() : 0.0));
}

std::optional<pf::URLRequest> QXAURLBaseRequest::redirectStep(pf::URLSessionTask& task, const QXURLResponse& response,
                                                              const pf::URLRequest& proposed) {
    auto s = self();
    {
        QXCookieList forURL = cookieList(resCookiesForURL(response, task.currentRequest().url));
        QXCookieList all = cookieList(resCookies(response));
        std::lock_guard lk(mutex_);
        cookies_.collectRedirectCookies(forURL, all);
    }
    headerEvent(dictionaryFromHeaders(response.response.headers));

    pf::URLRequest next = proposed;
    if (!next.valueForHTTPHeaderField("Accept-Encoding")) {
        if (auto ae = getRequestHeader("Accept-Encoding"))
            next.setValue(*ae, "Accept-Encoding");
        else if (allowCompressedResponse)
            next.setValue(std::string("gzip"), "Accept-Encoding");
    }
    std::optional<std::string> agent = getRequestHeader("User-Agent");
    if (!agent) agent = defaultUserAgent();
    if (agent && next.valueForHTTPHeaderField("User-Agent") != agent) next.setValue(*agent, "User-Agent");

    if (redirectCount() + 1 > redirectionLimit()) {
        pf::log::write("too much redirection error.");
        return std::nullopt;
    }
    {
        std::lock_guard lk(mutex_);
        needsRedirect_ = true;
        redirectURL_ = next.url;
    }
    if (auto text = getURLRequestValidCookiesForUrl(next.url)) {
        // Chosen for the new URL, so it follows the hop even to another origin.
        next.setValue(*text, "Cookie");
        next.cookieHeaderURL = next.url;
    }

    bool follow;
    if (!shouldRedirect) {
        follow = false;
    } else if (shouldRedirctBlock) {
        follow = shouldRedirctBlock(s, next);
    } else if (auto q = queue()) {
        follow = q->request(s, next.url);
    } else {
        follow = true;
    }
    follow = inner_requestShouldRedirctToURL(next.url) && follow;

    if (!follow) {
        std::lock_guard lk(mutex_);
        needsRedirect_ = false;
        redirectURL_.reset();
        return std::nullopt;
    }
    std::optional<pf::URL> newURL;
    {
        std::lock_guard lk(mutex_);
        newURL = redirectURL_;
    }
    setUrl(newURL);
    {
        std::lock_guard lk(mutex_);
        needsRedirect_ = false;
        ++redirectCount_;
    }
    if (willRedirctBlock) willRedirctBlock(s, next);
    if (auto q = queue()) q->requestRedirect(s, next.url);
    inner_requestWillRedirctRequest(next);
    return next;
}

std::optional<pf::URL> QXAURLBaseRequest::destinationHook(const QXURLResponse& response) {
    noteDownloadResponse();
    setHttpResponse(response);
    if (!response.response.url.absoluteString().empty()) setUrl(response.response.url);

    std::string suggested = suggestedFilenameOf(response);
    {
        std::lock_guard lk(mutex_);
        suggestedFilename_ = suggested;
    }
    std::string fileName = useSuggestedFilename
                               ? suggested
                               : MD5String(response.response.url.absoluteString()).value_or("") + requestIDString();

    pf::FileManager& fm = pf::FileManager::defaultManager();
    std::optional<std::string> path;
    if (downloadDestinationPath) {
        const std::string& requested = *downloadDestinationPath;
        bool isDir = false;
        if (fm.fileExistsAtPath(requested, &isDir)) {
            std::string chosen;
            if (isDir) {
                chosen = downloadFileMode ? getNotExistPathInDirectory(fm, requested, fileName)
                                          : pf::path::joinInside(requested, fileName).value_or("");
            } else {
                chosen = downloadFileMode
                             ? getNotExistPathInDirectory(fm, pf::path::deletingLastComponent(requested), fileName)
                             : requested;
            }
            if (!chosen.empty() && chosen != requested && downloadPathChangedBlock) {
                if (auto replaced = downloadPathChangedBlock(requested, chosen, suggestedFilename()))
                    chosen = *replaced;
            }
            if (!chosen.empty()) path = chosen;
        } else if (QXNetFileUtil::createFullDirectoryIfNecessary(pf::path::deletingLastComponent(requested))) {
            path = requested;
        }
    }
    if (!path && downloadFileMode) {
        std::string dir = downloadModeDestinationDir ? *downloadModeDestinationDir : defaultDownloadDirectory();
        QXNetFileUtil::createFullDirectoryIfNecessary(dir);
        std::string candidate = getNotExistPathInDirectory(fm, dir, fileName);
        if (!candidate.empty()) path = candidate;
    }
    if (!path) return std::nullopt;
    {
        std::lock_guard lk(mutex_);
        latestDownloadDestinationPath_ = path;
    }
    bool isDir = false;
    if (!downloadFileMode && fm.fileExistsAtPath(*path, &isDir) && !isDir) fm.removeItemAtPath(*path);
    return pf::URL::fileURLWithPath(*path);
}

void QXAURLBaseRequest::completionHook(const std::shared_ptr<pf::URLSessionTask>&, const OptResponse& response,
                                       const std::optional<pf::Error>& error) {
    setHttpResponse(response);
    {
        std::lock_guard lk(mutex_);
        error_ = error;
        facts_.reset();  // the body is complete only now
    }
    taskStartFlag_ = false;
    completionStep(httpResponse(), error);
    finish();
}

std::optional<pf::Data> QXAURLBaseRequest::completionData(const OptResponse& response) const {
    return response ? resDownloadData(*response) : std::nullopt;
}

std::optional<pf::URL> QXAURLBaseRequest::completionLocation(const OptResponse& response) const {
    if (!response) return std::nullopt;
    if (auto d = resDestinationPath(*response)) return d;
    return resDownloadSourcePath(*response);
}

void QXAURLBaseRequest::completionStep(const OptResponse& response, const std::optional<pf::Error>& error) {
    auto s = self();
    {
        QXCookieList finalCookies = response ? cookieList(resCookies(*response)) : QXCookieList{};
        std::lock_guard lk(mutex_);
        if (response) responseHeaders_ = dictionaryFromHeaders(response->response.headers);
        cookies_.setFinalResponseCookies(finalCookies);
        if (response && !response->response.textEncodingName.empty()) {
            responseEncodingName_ = response->response.textEncodingName;
            responseContentEncoding_ = yw::responseContentEncoding(*response);
        }
    }
    auto data = completionData(response);
    auto location = completionLocation(response);
    if (error) {
        if (error->code == pf::URLErrorCancelled && !requestNeedCancel_) {
            inner_requestDidCancel(*error);
            if (cancelBlock) cancelBlock(s, response, *error);
        }
        inner_requestDidError(*error);
        if (failureBlock) failureBlock(s, response, *error);
    } else {
        inner_requestDidSuccess(response);
        if (successBlock) successBlock(s, response, data, location);
    }
    private_requestDidComplete(error);
    if (completionBlock) completionBlock(s, response, data, location, error);
    if (auto q = queue()) q->requestFinished(s, error);
    inner_requestDidComplete(error);
}

}  // namespace yw
