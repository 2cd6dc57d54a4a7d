#include "YWKit/Network/QXHTTPSessionManager.h"

#include <algorithm>
#include <filesystem>

#include "YWKit/Network/NetworkText.h"
#include "foundation/charset/Converter.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/FileManager.h"
#include "foundation/files/Folders.h"
#include "foundation/log/Log.h"
#include "foundation/value/UUID.h"
#include "YWKit/Network/QXQueryStringPair.h"

namespace yw {

namespace {

constexpr std::uint64_t kMemoryCapacity = 20971520;   // 20 MiB
constexpr std::uint64_t kDiskCapacity = 157286400;    // 150 MiB
constexpr const char* kCacheFolderName = "QXHTTPNetSessionCache";

std::string methodUpper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

std::string trimmed(const std::string& s) {
    const char* ws = " \t\r\n\v\f";
    auto b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

void removeAll(std::string& s, const std::string& what) {
    for (auto p = s.find(what); p != std::string::npos; p = s.find(what)) s.erase(p, what.size());
}

pf::URLRequestCachePolicy cachePolicyFromCode(std::uint64_t code) {
    switch (code) {
        case 1:
        case 4:  // reload ignoring local and remote data
            return pf::URLRequestCachePolicy::ReloadIgnoringLocalCacheData;
        case 2: return pf::URLRequestCachePolicy::ReturnCacheDataElseLoad;
        case 3: return pf::URLRequestCachePolicy::ReturnCacheDataDontLoad;
        default: return pf::URLRequestCachePolicy::UseProtocolCachePolicy;
    }
}

std::string textInEncoding(const std::string& utf8, pf::StringEncoding encoding) {
    if (encoding == 4) return utf8;
    if (auto e = pf::charset::encodeWithStringEncoding(utf8, encoding)) return *e;
    return utf8;
}

std::string basicAuthorization(const std::string& user, const std::string& password) {
    return "Basic " + base64Line(user + ":" + password);
}

void appendListedParts(MultipartFormData& form, const pf::Array& entries, pf::StringEncoding bodyEncode) {
    auto& fm = pf::FileManager::defaultManager();
    for (const pf::Value& element : entries) {
        if (!element.isDictionary()) continue;
        const pf::Dictionary& entry = element.asDictionary();
        auto logSkipped = [&] { pf::log::write("multipart  error:" + element.description() + "!"); };
        if (entry.size() == 1) {
            const auto& [name, value] = *entry.begin();
            if (value.isData()) form.appendPartWithFormData(value.asData(), name);
            else if (value.isString()) form.appendPartWithFormData(pf::Data(textInEncoding(value.asString(), bodyEncode)), name);
            else if (value.isNumber())
                form.appendPartWithFormData(pf::Data(textInEncoding(QXQueryStringTextForm(value), bodyEncode)), name);
            continue;
        }
        std::string name = QXQueryStringTextForm(entry.get("key"));
        std::string fileName = QXQueryStringTextForm(entry.get("fileName"));
        std::string contentType = QXQueryStringTextForm(entry.get("contentType"));
        const pf::Value& data = entry.get("data");
        if (data.isData()) {
            form.appendPartWithFileData(data.asData(), name, fileName, contentType);
        } else if (data.isString()) {
            bool isDirectory = false;
            if (fm.fileExistsAtPath(data.asString(), &isDirectory) && !isDirectory)
                form.appendPartWithFileURL(pf::URL::fileURLWithPath(data.asString()), name, fileName, contentType);
            else
                logSkipped();
        } else {
            logSkipped();
        }
    }
}

enum class TaskKind { None, Data, Upload, Download };

}  // namespace

// ---- URL cache --------------------------------------------------------------------

void QXURLCache::removeAllCachedResponses() const {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (diskPath.empty() || !fs::is_directory(diskPath, ec)) return;
    for (const auto& entry : fs::directory_iterator(diskPath, ec)) fs::remove_all(entry.path(), ec);
}

const QXURLCache& QXHTTPSessionManager::defaultURLCache() {
    // Never destroyed: session set-up on worker threads may read it while the process exits.
    static const QXURLCache* cache = new QXURLCache([] {
        QXURLCache c;
        c.memoryCapacity = kMemoryCapacity;
        c.diskCapacity = kDiskCapacity;
        std::string caches = pf::folders::cachesDir();
        pf::FileManager::defaultManager().createDirectoryAtPath(caches, true);
        c.diskPath = caches + "/" + kCacheFolderName;
        return c;
    }());
    return *cache;
}

void QXHTTPSessionManager::RemoveAllDefaultCachedResponses() { defaultURLCache().removeAllCachedResponses(); }

std::string QXHTTPSessionManager::urlCacheDirectory() {
    std::string caches = pf::folders::cachesDir();
    if (caches.empty()) {
        pf::log::write("[QXHTTPSessionManager]get user caches directory failed!");
        return kCacheFolderName;
    }
    return caches + "/" + pf::Bundle::main().bundleIdentifier() + "/" + kCacheFolderName;
}

std::string QXHTTPSessionManager::PathfsCachedData() { return urlCacheDirectory() + "/fsCachedData"; }

pf::URLSessionConfiguration QXHTTPSessionManager::defaultURLSessionConfiguration() {
    const QXURLCache& cache = defaultURLCache();
    pf::URLSessionConfiguration config;
    config.cacheDirectory = cache.diskPath;
    config.cacheCapacity = cache.diskCapacity;
    config.timeoutIntervalForRequest = 60.0;
    return config;
}

// ---- instances ------------------------------------------------------------------------

QXHTTPSessionManager::QXHTTPSessionManager(std::optional<pf::URL> baseURL, pf::URLSessionConfiguration configuration,
                                           bool completionQueue)
    : HTTPClientSessionManager(std::move(baseURL), std::move(configuration)), wantsCompletionQueue_(completionQueue) {}

std::shared_ptr<QXHTTPSessionManager> QXHTTPSessionManager::defaultInstance() {
    // Never released: tasks of the shared session may run until the process exits.
    static auto* shared = new std::shared_ptr<QXHTTPSessionManager>(initWithSessionConfiguration(defaultURLSessionConfiguration()));
    return *shared;
}

std::shared_ptr<QXHTTPSessionManager> QXHTTPSessionManager::initWithSessionConfiguration(
    std::optional<pf::URLSessionConfiguration> configuration) {
    return initWithBaseURL(std::nullopt, std::move(configuration), true);
}

std::shared_ptr<QXHTTPSessionManager> QXHTTPSessionManager::initWithBaseURL(
    std::optional<pf::URL> baseURL, std::optional<pf::URLSessionConfiguration> configuration, bool completionQueue) {
    defaultURLCache();
    pf::URLSessionConfiguration config = configuration ? *configuration : defaultURLSessionConfiguration();
    return HTTPClientSessionManager::create<QXHTTPSessionManager>(std::move(baseURL), std::move(config), completionQueue);
}

void QXHTTPSessionManager::initConfigurationRequestAndResponseSerializer() {
    setResponseSerializer(QXHTTPResponseSerializer::create());
    auto request = QXHTTPRequestSerializer::create();
    request->setHTTPShouldHandleCookies(true);
    request->setHTTPShouldUsePipelining(false);
    request->setCachePolicy(pf::URLRequestCachePolicy::UseProtocolCachePolicy);
    request->setAllowsCellularAccess(true);
    request->setTimeoutInterval(60.0);
    setRequestSerializer(request);
}

void QXHTTPSessionManager::didSetUpSession() {
    if (wantsCompletionQueue_)
        setCompletionQueue(pf::DispatchQueue::create("com.dravon.httpbaserequest.serial_creation_" + pf::uuidString()));
    auto policy = SecurityPolicy::policyWithPinningMode(SSLPinningMode::None);
    policy->setAllowInvalidCertificates(false);
    policy->setValidatesDomainName(true);
    setSecurityPolicy(policy);
}

QXHTTPRequestSerializerPtr QXHTTPSessionManager::qxrequestSerializer() const {
    return std::dynamic_pointer_cast<QXHTTPRequestSerializer>(requestSerializer());
}

QXHTTPResponseSerializerPtr QXHTTPSessionManager::qxresponseSerializer() const {
    return std::dynamic_pointer_cast<QXHTTPResponseSerializer>(responseSerializer());
}

SecurityPolicyPtr QXHTTPSessionManager::securityPolicy() const {
    std::lock_guard lk(policyMutex_);
    return policy_;
}

void QXHTTPSessionManager::setSecurityPolicy(SecurityPolicyPtr policy) {
    std::lock_guard lk(policyMutex_);
    policy_ = std::move(policy);
}

// ---- the task factory --------------------------------------------------------------------

namespace {

struct Prepared {
    pf::URLRequest request;
    TaskKind kind = TaskKind::None;
};

}  // namespace

static std::optional<Prepared> prepare(
    const QXHTTPSessionManager& manager, const std::string& method, const std::optional<pf::URL>& URL,
    std::uint64_t cachePolicy, bool /*allowsCellularAccess*/, bool HTTPShouldHandleCookies,
    bool /*HTTPShouldUsePipelining*/, std::uint64_t /*networkServiceType*/, double timeoutInterval,
    bool shouldCompressRequestBody, const std::optional<std::string>& headerUseragent,
    const std::optional<std::string>& headerCookies, const std::optional<std::string>& withUsername,
    const std::optional<std::string>& withPassword, const std::optional<pf::Array>& withHeader,
    const pf::Value& parameters, pf::StringEncoding headerURIEncode, pf::StringEncoding bodyEncode, bool multipart,
    const std::optional<pf::Array>& multipartDataAdFiles,
    const std::function<void(pf::URLRequest&)>& configureHeaderWithBlock, const MultipartBodyBlock& constructingBody,
    bool allowCompressedResponse, bool enableDestination, bool hasDestination) {
    // 1-2: the request and its settings. Cellular access, pipelining and the
    // service type have no counterpart in pf::URLRequest.
    if (!URL) return std::nullopt;
    Prepared out;
    pf::URLRequest& request = out.request;
    request.url = *URL;
    request.method = method;
    request.cachePolicy = cachePolicyFromCode(cachePolicy);
    request.shouldHandleCookies = HTTPShouldHandleCookies;
    request.timeoutInterval = timeoutInterval;

    // 3: listed headers; repeated ordinary headers are joined, the agent,
    // languages and cookies are replaced.
    if (withHeader) {
        for (const pf::Value& element : *withHeader) {
            if (!element.isDictionary()) continue;
            const pf::Value& key = element.asDictionary().get("key");
            const pf::Value& value = element.asDictionary().get("value");
            if (!key.isString() || key.asString().empty() || value.isNull()) continue;
            std::string name = key.asString();
            std::string text = QXQueryStringTextForm(value);
            std::string l = asciiLower(name);
            if (request.valueForHTTPHeaderField(name) && l != "user-agent" && l != "accept-language" && l != "cookie")
                request.addValue(text, name);
            else
                request.setValue(text, name);
        }
    }
    // 4: cookies.
    if (headerCookies && !headerCookies->empty()) {
        if (auto existing = request.valueForHTTPHeaderField("Cookie")) {
            std::string joined = *headerCookies;
            if (joined.back() != ';') joined += ';';
            request.setValue(joined + *existing, "Cookie");
        } else {
            request.setValue(*headerCookies, "Cookie");
        }
    }
    // 5-6: agent and Basic authorisation (pf::URLSession keeps the header
    // from other origins and from https-to-http redirects).
    if (headerUseragent) request.setValue(*headerUseragent, "User-Agent");
    if (withUsername) request.setValue(basicAuthorization(*withUsername, withPassword.value_or("")), "Authorization");

    // 7: Accept-Encoding.
    auto acceptEncoding = request.valueForHTTPHeaderField("Accept-Encoding");
    std::optional<std::string> current;
    if (acceptEncoding) {
        std::string t = asciiLower(trimmed(*acceptEncoding));
        if (!t.empty()) current = t;
    }
    if (allowCompressedResponse) {
        if (!current) request.setValue("gzip", "Accept-Encoding");
        else if (current->find("gzip") == std::string::npos) request.setValue(*current + ",gzip", "Accept-Encoding");
    } else if (current && current->find("gzip") != std::string::npos) {
        if (*current == "gzip") {
            request.setValue(std::nullopt, "Accept-Encoding");
        } else {
            std::string rest = *current;
            removeAll(rest, "gzip");
            rest = trimmed(rest);
            if (!rest.empty() && rest.back() == ',') rest.pop_back();
            request.setValue(rest, "Accept-Encoding");
        }
    }

    // 8: parameters into the query or a form body.
    auto serializer = manager.qxrequestSerializer();
    std::string upperMethod = methodUpper(method);
    bool inURI = serializer ? serializer->HTTPMethodsEncodingParametersInURI.count(upperMethod) > 0
                            : (upperMethod == "GET" || upperMethod == "HEAD" || upperMethod == "DELETE");
    if (inURI) {
        if (!parameters.isNull()) {
            auto query = QXQueryStringFromParameters(parameters, headerURIEncode);
            if (query && !query->empty()) {
                std::string text = request.url.absoluteString() + (request.url.query() ? "&" : "?") + *query;
                if (auto url = pf::URL::parse(text)) request.url = *url;
            }
        }
    } else {
        std::string query;
        if (!parameters.isNull()) query = QXQueryStringFromParameters(parameters, bodyEncode).value_or("");
        if (!request.valueForHTTPHeaderField("Content-Type"))
            request.setValue("application/x-www-form-urlencoded", "Content-Type");
        request.body = query.empty() ? pf::Data() : pf::Data(textInEncoding(query, headerURIEncode));
    }

    // 9: the kind of task.
    auto finish = [&] {
        if (serializer) serializer->setDefaultHeaderRequest(request);
        if (shouldCompressRequestBody && serializer) {
            std::optional<pf::Error> ignored;  // the body then goes uncompressed
            serializer->compressRequest(request, &ignored);
        }
        if (configureHeaderWithBlock) configureHeaderWithBlock(request);
    };
    if (upperMethod == "POST") {
        if (multipart) {
            MultipartFormData form(bodyEncode);
            if (multipartDataAdFiles) appendListedParts(form, *multipartDataAdFiles, bodyEncode);
            if (constructingBody) constructingBody(form);
            form.finishRequest(request);
            finish();
            out.kind = TaskKind::Upload;
        } else {
            finish();
            out.kind = TaskKind::Data;
        }
    } else if (upperMethod == "GET") {
        finish();
        out.kind = enableDestination && hasDestination ? TaskKind::Download : TaskKind::Data;
    } else {
        return std::nullopt;
    }
    return out;
}

std::optional<pf::URLRequest> QXHTTPSessionManager::factoryRequest(
    const std::string& method, const std::optional<pf::URL>& URL, std::uint64_t cachePolicy,
    bool allowsCellularAccess, bool HTTPShouldHandleCookies, bool HTTPShouldUsePipelining,
    std::uint64_t networkServiceType, double timeoutInterval, bool shouldCompressRequestBody,
    const std::optional<std::string>& headerUseragent, const std::optional<std::string>& headerCookies,
    const std::optional<std::string>& withUsername, const std::optional<std::string>& withPassword,
    const std::optional<pf::Array>& withHeader, const pf::Value& parameters, pf::StringEncoding headerURIEncode,
    pf::StringEncoding bodyEncode, bool multipart, const std::optional<pf::Array>& multipartDataAdFiles,
    const std::function<void(pf::URLRequest&)>& configureHeaderWithBlock, const MultipartBodyBlock& constructingBody,
    bool allowCompressedResponse) {
    auto prepared = prepare(*this, method, URL, cachePolicy, allowsCellularAccess, HTTPShouldHandleCookies,
                            HTTPShouldUsePipelining, networkServiceType, timeoutInterval, shouldCompressRequestBody,
                            headerUseragent, headerCookies, withUsername, withPassword, withHeader, parameters,
                            headerURIEncode, bodyEncode, multipart, multipartDataAdFiles, configureHeaderWithBlock,
                            constructingBody, allowCompressedResponse, false, false);
    if (!prepared) return std::nullopt;
    return prepared->request;
}

URLSessionTaskPtr QXHTTPSessionManager::dataTaskWithHTTPMethod(
    const std::string& method, const std::optional<pf::URL>& URL, std::uint64_t cachePolicy, bool allowsCellularAccess,
    bool HTTPShouldHandleCookies, bool HTTPShouldUsePipelining, std::uint64_t networkServiceType,
    double timeoutInterval, bool shouldCompressRequestBody, const std::optional<std::string>& headerUseragent,
    const std::optional<std::string>& headerCookies, const std::optional<std::string>& withUsername,
    const std::optional<std::string>& withPassword, const std::optional<pf::Array>& withHeader,
    const pf::Value& parameters, pf::StringEncoding headerURIEncode, pf::StringEncoding bodyEncode, bool multipart,
    const std::optional<pf::Array>& multipartDataAdFiles,
    const std::function<void(pf::URLRequest&)>& configureHeaderWithBlock, const MultipartBodyBlock& constructingBody,
    bool allowCompressedResponse, bool enableDestination, DestinationBlock destination, WillRedirectBlock willRedirct,
    TaskChallengeBlock authenticationChallenge, ReceiveResponseBlock receiveResponse, ReceiveDataBlock didReceiveData,
    WillCacheResponseBlock willCacheResponse, ProgressBlock uploadProgress, ProgressBlock downloadProgress,
    TaskCompletionBlock completionHandler) {
    auto prepared = prepare(*this, method, URL, cachePolicy, allowsCellularAccess, HTTPShouldHandleCookies,
                            HTTPShouldUsePipelining, networkServiceType, timeoutInterval, shouldCompressRequestBody,
                            headerUseragent, headerCookies, withUsername, withPassword, withHeader, parameters,
                            headerURIEncode, bodyEncode, multipart, multipartDataAdFiles, configureHeaderWithBlock,
                            constructingBody, allowCompressedResponse, enableDestination,
                            static_cast<bool>(destination));
    if (!prepared) return nullptr;
    switch (prepared->kind) {
        case TaskKind::Upload:
            return uploadTaskWithStreamedRequest(prepared->request, std::move(willRedirct),
                                                 std::move(authenticationChallenge), std::move(receiveResponse),
                                                 std::move(didReceiveData), std::move(willCacheResponse),
                                                 std::move(uploadProgress), std::move(destination),
                                                 std::move(completionHandler));
        case TaskKind::Download:
            return downloadTaskWithRequest(prepared->request, std::move(willRedirct), std::move(authenticationChallenge),
                                           std::move(receiveResponse), std::move(didReceiveData),
                                           std::move(willCacheResponse), std::move(downloadProgress),
                                           std::move(destination), std::move(completionHandler));
        case TaskKind::Data:
            return dataTaskWithRequest(prepared->request, std::move(willRedirct), std::move(authenticationChallenge),
                                       std::move(receiveResponse), std::move(didReceiveData),
                                       std::move(willCacheResponse), std::move(uploadProgress),
                                       std::move(downloadProgress), std::move(destination),
                                       std::move(completionHandler));
        case TaskKind::None: break;
    }
    return nullptr;
}

// ---- creation queue ------------------------------------------------------------------

pf::DispatchQueuePtr QXAURLRequestBaseManager_queue_concurrent() {
    static auto* queue = new pf::DispatchQueuePtr(pf::DispatchQueue::createConcurrent("com.dravon.httpbaserequest.conc_creation"));
    return *queue;
}

void QXAURLRequestBaseManager_creation_task_safely(const pf::Block& block) {
    if (block) QXAURLRequestBaseManager_queue_concurrent()->sync(block);
}

void QXAURLRequestBaseManager_creation_task(pf::Block block) {
    if (block) QXAURLRequestBaseManager_queue_concurrent()->async(std::move(block));
}

}  // namespace yw
