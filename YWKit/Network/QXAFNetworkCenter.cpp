#include "YWKit/Network/QXAFNetworkCenter.h"

#include <algorithm>
#include <atomic>
#include <ctime>

#include "YWKit/Category/NS_Category/FileManagerAppFolders.h"
#include "YWKit/Network/Category/NSURLResponse+QXNet.h"
#include "YWKit/Network/Client/HTTPResponseSerializer.h"
#include "YWKit/Network/Client/SecurityPolicy.h"
#include "YWKit/Network/NetworkText.h"
#include "YWKit/Network/QXHTTPRequestSerializer.h"
#include "YWKit/QXUtils/QXLog.h"
#include "foundation/files/FileManager.h"
#include "foundation/files/FileName.h"
#include "foundation/http/URLError.h"
#include "foundation/url/PercentEncoding.h"
#include "foundation/value/UUID.h"

namespace yw {

namespace {

constexpr const char* kDownloadsFolderName = "QXDownloads";

struct FacadeState {
    std::mutex mutex;
    NetworkReachabilityManagerPtr reachability;
    std::atomic<bool> activityIndicator{false};
    // Touched only on the facade queue.
    std::vector<URLSessionTaskPtr> tasks;
};

// Process-wide and never released.
FacadeState& state() {
    static auto* s = new FacadeState;
    return *s;
}

QXCenterSessionManagerPtr makeManager() {
    auto manager = HTTPClientSessionManager::create<QXCenterSessionManager>();
    auto request = QXHTTPRequestSerializer::create();
    request->setTimeoutInterval(30.0);
    manager->setRequestSerializer(request);
    auto response = HTTPResponseSerializer::create();
    response->acceptableStatusCodes.clear();
    for (int code = 200; code < 400; ++code) response->acceptableStatusCodes.insert(code);
    manager->setResponseSerializer(response);
    std::weak_ptr<QXCenterSessionManager> weak = manager;
    manager->setSessionDidReceiveAuthenticationChallengeBlock(
        [weak](pf::URLSession&, const AuthenticationChallenge& challenge,
               std::optional<Credential>& credential) -> ChallengeDisposition {
            if (!challenge.isServerTrust()) return ChallengeDisposition::PerformDefaultHandling;
            auto self = weak.lock();
            SecurityPolicyPtr policy = self ? self->securityPolicy() : nullptr;
            if (policy && challenge.serverTrust && policy->evaluateServerTrust(*challenge.serverTrust, challenge.host)) {
                credential = Credential::forTrust(*challenge.serverTrust);
                return ChallengeDisposition::UseCredential;
            }
            return ChallengeDisposition::CancelAuthenticationChallenge;
        });
    return manager;
}

NetworkReachabilityManagerPtr reachability() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.reachability) {
        s.reachability = NetworkReachabilityManager::sharedManager();
        s.reachability->startMonitoring();
    }
    return s.reachability;
}

void removeTaskNow(std::vector<URLSessionTaskPtr>& tasks, const URLSessionTaskPtr& task) {
    auto it = std::find(tasks.begin(), tasks.end(), task);
    if (it != tasks.end()) tasks.erase(it);
}

// A caller's or server's name as one file name; nothing when none was given.
std::optional<std::string> facadeFileName(const std::optional<std::string>& name) {
    if (!name || name->empty()) return std::nullopt;
    return pf::safeFileName(*name);
}

std::string downloadsFolder() {
    auto& fm = pf::FileManager::defaultManager();
    return appCacheDir(fm) + "/" + kDownloadsFolderName;
}

void runOnMainAndWait(const std::function<void()>& block) {
    auto main = pf::DispatchQueue::main();
    if (pf::DispatchQueue::isMainThread()) {
        block();
    } else {
        main->sync(block);
    }
}

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &tm);
    return buf;
}

std::optional<pf::URL> attachedDestination(const HTTPResponsePtr& response) {
    auto r = QXURLResponse::of(response);
    if (!r) return std::nullopt;
    return resDestinationPath(*r);
}

}  // namespace

pf::DispatchQueuePtr QXAFNetworkMGQueue() {
    static auto* queue = new pf::DispatchQueuePtr(pf::DispatchQueue::create("com.dravon.QXAFNetworkMGQueue"));
    return *queue;
}

// --- the shared object ---------------------------------------------------------

std::shared_ptr<QXAFNetworkCenter> QXAFNetworkCenter::Center() {
    static auto* center = new std::shared_ptr<QXAFNetworkCenter>(std::make_shared<QXAFNetworkCenter>());
    reachability();
    return *center;
}

QXAFNetworkCenter::CacheGetBlock QXAFNetworkCenter::cacheGetBlock() const { return cacheGet_.get(); }
void QXAFNetworkCenter::setCacheGetBlock(CacheGetBlock block) { cacheGet_.set(std::move(block)); }
QXAFNetworkCenter::CacheSetBlock QXAFNetworkCenter::cacheSetBlock() const { return cacheSet_.get(); }
void QXAFNetworkCenter::setCacheSetBlock(CacheSetBlock block) { cacheSet_.set(std::move(block)); }
QXAFNetworkCenter::WebpImageBlock QXAFNetworkCenter::webpImageBlock() const { return webp_.get(); }
void QXAFNetworkCenter::setWebpImageBlock(WebpImageBlock block) { webp_.set(std::move(block)); }

QXCenterSessionManagerPtr QXAFNetworkCenter::sessionManager() {
    // Made once, on first use, and never released.
    static auto* manager = [] {
        auto* m = new QXCenterSessionManagerPtr(makeManager());
        state().activityIndicator = true;
        reachability();
        return m;
    }();
    return *manager;
}

// --- requests ---------------------------------------------------------------------

namespace {

URLSessionTaskPtr dataRequest(bool get, const std::string& URLString, const pf::Value& parameters,
                              QXAFNetworkCenter::HeaderBlock configureHeader,
                              QXAFNetworkCenter::ResponseCacheBlock responseCache,
                              QXAFNetworkCenter::SuccessBlock success, QXAFNetworkCenter::FailureBlock failure) {
    if (responseCache) responseCache(QXAFNetworkCenter::httpCacheForURL(URLString, parameters));
    bool storeInCache = static_cast<bool>(responseCache);
    auto onSuccess = [URLString, parameters, storeInCache, success](const URLSessionTaskPtr& task,
                                                                    const pf::Value& responseObject) {
        QXAFNetworkCenter::RemoveTask(task);
        if (success) success(responseObject);
        if (storeInCache) QXAFNetworkCenter::setHttpCache(responseObject, URLString, parameters);
    };
    auto onFailure = [failure](const URLSessionTaskPtr& task, const pf::Error& error) {
        QXAFNetworkCenter::RemoveTask(task);
        if (failure) failure(error);
    };
    auto noProgress = [](const ProgressPtr&) {};
    auto manager = QXAFNetworkCenter::sessionManager();
    URLSessionTaskPtr task =
        get ? manager->NS_GET(URLString, parameters, std::move(configureHeader), noProgress, onSuccess, onFailure)
            : manager->NS_POST(URLString, parameters, std::move(configureHeader), noProgress, onSuccess, onFailure);
    if (task) {
        QXAFNetworkCenter::AddTask(task);
        task->resume();
    }
    return task;
}

}  // namespace

URLSessionTaskPtr QXAFNetworkCenter::GET(const std::string& URLString, const pf::Value& parameters,
                                         HeaderBlock configureHeader, ResponseCacheBlock responseCache,
                                         SuccessBlock success, FailureBlock failure) {
    return dataRequest(true, URLString, parameters, std::move(configureHeader), std::move(responseCache),
                       std::move(success), std::move(failure));
}

URLSessionTaskPtr QXAFNetworkCenter::GET(const std::string& URLString, const pf::Value& parameters,
                                         HeaderBlock configureHeader, SuccessBlock success, FailureBlock failure) {
    return dataRequest(true, URLString, parameters, std::move(configureHeader), nullptr, std::move(success),
                       std::move(failure));
}

URLSessionTaskPtr QXAFNetworkCenter::POST(const std::string& URLString, const pf::Value& parameters,
                                          HeaderBlock configureHeader, ResponseCacheBlock responseCache,
                                          SuccessBlock success, FailureBlock failure) {
    return dataRequest(false, URLString, parameters, std::move(configureHeader), std::move(responseCache),
                       std::move(success), std::move(failure));
}

URLSessionTaskPtr QXAFNetworkCenter::POST(const std::string& URLString, const pf::Value& parameters,
                                          HeaderBlock configureHeader, SuccessBlock success, FailureBlock failure) {
    return dataRequest(false, URLString, parameters, std::move(configureHeader), nullptr, std::move(success),
                       std::move(failure));
}

pf::Value QXAFNetworkCenter::httpCacheForURL(const std::string& URLString, const pf::Value& parameters) {
    auto block = Center()->cacheGetBlock();
    if (!block) return pf::Value();
    return block(URLString, parameters);
}

void QXAFNetworkCenter::setHttpCache(const pf::Value& responseObject, const std::string& URLString,
                                     const pf::Value& parameters) {
    if (auto block = Center()->cacheSetBlock()) block(URLString, parameters, responseObject);
}

// --- uploads ------------------------------------------------------------------------

namespace {

URLSessionTaskPtr multipartUpload(const std::string& URLString, const pf::Value& parameters,
                                  QXAFNetworkCenter::HeaderBlock configureHeader, MultipartBodyBlock body,
                                  QXAFNetworkCenter::UploadProgressBlock progress,
                                  QXAFNetworkCenter::SuccessBlock success, QXAFNetworkCenter::FailureBlock failure) {
    ProgressBlock onProgress;
    if (progress)
        onProgress = [progress](const ProgressPtr& p) { runOnMainAndWait([&] { progress(p); }); };
    auto onSuccess = [success](const URLSessionTaskPtr& task, const pf::Value& responseObject) {
        QXAFNetworkCenter::RemoveTask(task);
        if (success) success(responseObject);
    };
    auto onFailure = [failure](const URLSessionTaskPtr& task, const pf::Error& error) {
        QXAFNetworkCenter::RemoveTask(task);
        if (failure) failure(error);
    };
    auto task = QXAFNetworkCenter::sessionManager()->NS_POST(URLString, parameters, std::move(body),
                                                             std::move(configureHeader), onProgress, onSuccess,
                                                             onFailure);
    if (task) {
        QXAFNetworkCenter::AddTask(task);
        task->resume();
    }
    return task;
}

}  // namespace

URLSessionTaskPtr QXAFNetworkCenter::uploadFileWithURL(const std::string& URLString, const pf::Value& parameters,
                                                       HeaderBlock configureHeader, const std::string& name,
                                                       const std::string& filePath, UploadProgressBlock progress,
                                                       SuccessBlock success, FailureBlock failure) {
    MultipartBodyBlock body = [name, filePath, failure](MultipartFormData& form) {
        std::optional<pf::Error> error;
        auto url = pf::URL::parse(filePath);
        bool ok = false;
        if (url && url->isFileURL()) {
            ok = form.appendPartWithFileURL(*url, name, &error);
        } else {
            error = pf::makeURLError(pf::URLErrorBadURL, "not a file URL", filePath);
        }
        if (!ok && failure) failure(error ? *error : pf::makeURLError(pf::URLErrorFileDoesNotExist, "file part failed", filePath));
    };
    return multipartUpload(URLString, parameters, std::move(configureHeader), std::move(body), std::move(progress),
                           std::move(success), std::move(failure));
}

URLSessionTaskPtr QXAFNetworkCenter::uploadImagesWithURL(const std::string& URLString, const pf::Value& parameters,
                                                         HeaderBlock configureHeader, const std::string& name,
                                                         const std::vector<QXNetImagePtr>& images,
                                                         const std::optional<std::vector<std::string>>& fileNames,
                                                         double imageScale, const std::optional<std::string>& imageType,
                                                         UploadProgressBlock progress, SuccessBlock success,
                                                         FailureBlock failure) {
    MultipartBodyBlock body = [=](MultipartFormData& form) {
        std::string type = imageType && !imageType->empty() ? *imageType : "jpg";
        double quality = imageScale == 0 ? 1.0 : imageScale;
        std::string stamp = timeStamp();
        for (std::size_t i = 0; i < images.size(); ++i) {
            auto data = images[i] ? images[i]->JPEGRepresentation(quality) : std::nullopt;
            if (!data) {
                QXLog::file(__FILE__, __func__, __LINE__, "image %zu has no JPEG form", i);
                continue;
            }
            // A short name list falls back to the time-stamp names.
            std::string fileName = fileNames && i < fileNames->size() ? (*fileNames)[i] + "." + type
                                                                      : stamp + std::to_string(i) + "." + type;
            form.appendPartWithFileData(*data, name, fileName, "image/" + type);
        }
    };
    return multipartUpload(URLString, parameters, std::move(configureHeader), std::move(body), std::move(progress),
                           std::move(success), std::move(failure));
}

// --- downloads --------------------------------------------------------------------

std::optional<std::string> QXAFNetworkCenter::suggestedFilenameForResponse(const HTTPResponsePtr& response) {
    if (!response) return std::nullopt;
    if (auto cd = response->headers.value("Content-Disposition")) {
        const std::string& v = *cd;
        std::string lower = asciiLower(v);
        std::optional<std::string> found;
        if (std::size_t p = lower.find("filename*="); p != std::string::npos) {
            std::string rest = v.substr(p + 10);
            rest = rest.substr(0, rest.find(';'));
            if (std::size_t q = rest.find("''"); q != std::string::npos) rest = rest.substr(q + 2);
            found = pf::url::removingPercentEncoding(rest);
        }
        if (!found) {
            std::size_t p = lower.find("filename=");
            if (p != std::string::npos) {
                std::string rest = v.substr(p + 9);
                while (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
                if (!rest.empty() && rest[0] == '"') {
                    std::size_t end = rest.find('"', 1);
                    found = rest.substr(1, end == std::string::npos ? std::string::npos : end - 1);
                } else {
                    found = rest.substr(0, rest.find(';'));
                }
            }
        }
        if (auto safe = facadeFileName(found)) return safe;
    }
    std::string last = response->url.lastPathComponent();
    if (last == "/") last.clear();
    return facadeFileName(last.empty() ? std::nullopt : std::optional<std::string>(last));
}

pf::URL QXAFNetworkCenter::DownloadFilePath(const std::optional<std::string>& targetDir,
                                            const std::optional<std::string>& targetFileName,
                                            const std::optional<pf::URL>& /*target*/, const HTTPResponsePtr& response,
                                            bool suggestedFilename, bool atomically) {
    auto& fm = pf::FileManager::defaultManager();
    std::string folder = targetDir && !targetDir->empty() ? *targetDir : downloadsFolder();
    bool isDir = false;
    if (!fm.fileExistsAtPath(folder, &isDir)) {
        fm.createDirectoryAtPath(folder, true);
    } else if (!isDir) {
        fm.removeItemAtPath(folder);
        fm.createDirectoryAtPath(folder, true);
    }
    std::optional<std::string> given = facadeFileName(targetFileName);
    std::optional<std::string> suggested = suggestedFilenameForResponse(response);
    std::optional<std::string> name = suggestedFilename ? (suggested ? suggested : given) : (given ? given : suggested);
    std::string chosen = name ? *name : pf::uuidString();
    std::string path;
    if (atomically) {
        path = folder + "/" + chosen;
    } else {
        path = getNotExistPathInDirectory(fm, folder, chosen);
        if (path.empty()) path = folder + "/" + pf::uuidString();
    }
    return pf::URL::fileURLWithPath(path);
}

URLSessionTaskPtr QXAFNetworkCenter::downloadWithRequest(const pf::URLRequest& request, bool autoResume,
                                                         const std::optional<std::string>& targetDir,
                                                         const std::optional<std::string>& targetFileName,
                                                         bool suggestedFilename, bool atomically,
                                                         const std::optional<pf::Data>& resumeData,
                                                         DownloadProgressBlock progress,
                                                         DownloadFileURLBlock downloadFileURL,
                                                         DownloadCompletionBlock completionHandler) {
    DownloadDestinationBlock destination = [=](const pf::URL& temporaryURL,
                                               const HTTPResponsePtr& response) -> std::optional<pf::URL> {
        pf::URL url = DownloadFilePath(targetDir, targetFileName, temporaryURL, response, suggestedFilename, atomically);
        if (downloadFileURL) downloadFileURL(url);
        return url;
    };
    return downloadWithRequest(request, autoResume, resumeData, std::move(destination), std::move(progress),
                               std::move(completionHandler));
}

URLSessionTaskPtr QXAFNetworkCenter::downloadWithRequest(const pf::URLRequest& request, bool autoResume,
                                                         const std::optional<pf::Data>& resumeData,
                                                         DownloadDestinationBlock destination,
                                                         DownloadProgressBlock progress,
                                                         DownloadCompletionBlock completionHandler) {
    auto manager = sessionManager();
    auto holder = std::make_shared<std::weak_ptr<pf::URLSessionTask>>();
    auto placed = std::make_shared<std::optional<pf::URL>>();
    auto placedMutex = std::make_shared<std::mutex>();

    ProgressBlock onProgress;
    if (progress)
        onProgress = [holder, progress](const ProgressPtr& p) {
            URLSessionTaskPtr task = holder->lock();
            pf::DispatchQueue::main()->async([progress, task, p] { progress(task, p); });
        };
    DestinationBlock onDestination = [destination, placed, placedMutex](pf::URLSession&, pf::URLSessionTask&,
                                                                         const pf::URL& temporaryURL,
                                                                         const HTTPResponsePtr& response)
        -> std::optional<pf::URL> {
        std::optional<pf::URL> url = destination ? destination(temporaryURL, response) : std::nullopt;
        if (!url) url = temporaryURL;
        std::lock_guard<std::mutex> lock(*placedMutex);
        *placed = url;
        return url;
    };
    TaskCompletionBlock onComplete = [holder, placed, placedMutex, completionHandler](
                                         const HTTPResponsePtr& response, const pf::Value&,
                                         const std::optional<pf::Error>& error) {
        URLSessionTaskPtr task = holder->lock();
        std::optional<pf::URL> fileURL = attachedDestination(response);
        if (!fileURL) {
            std::lock_guard<std::mutex> lock(*placedMutex);
            fileURL = *placed;
        }
        if (completionHandler) completionHandler(task, response, fileURL, error);
        QXAFNetworkCenter::RemoveTask(task);
    };

    URLSessionTaskPtr task;
    // The platform session keeps no resume data; a download that cannot
    // continue starts afresh from the request, so the file still arrives.
    if (resumeData) task = manager->downloadTaskWithResumeData(*resumeData, onProgress, onDestination, onComplete);
    if (!task) task = manager->downloadTaskWithRequest(request, onProgress, onDestination, onComplete);
    if (!task) return nullptr;
    *holder = task;
    AddTask(task);
    if (autoResume) task->resume();
    return task;
}

URLSessionTaskPtr QXAFNetworkCenter::downloadWithURL(const std::string& URLString, bool autoResume,
                                                     const std::optional<std::string>& targetDir,
                                                     const std::optional<std::string>& targetFileName,
                                                     bool suggestedFilename, bool atomically,
                                                     const std::optional<pf::Data>& resumeData,
                                                     DownloadProgressBlock progress,
                                                     DownloadFileURLBlock downloadFileURL,
                                                     DownloadSuccessBlock success, DownloadFailureBlock failure) {
    auto url = pf::URL::parse(URLString);
    if (!url || !url->hasScheme()) return nullptr;
    pf::URLRequest request(*url);
    return downloadWithRequest(
        request, autoResume, targetDir, targetFileName, suggestedFilename, atomically, resumeData, std::move(progress),
        std::move(downloadFileURL),
        [success, failure](const URLSessionTaskPtr& task, const HTTPResponsePtr&, const std::optional<pf::URL>& fileURL,
                           const std::optional<pf::Error>& error) {
            if (error) {
                if (failure) failure(task, *error);
            } else if (success) {
                success(task, fileURL ? fileURL->absoluteString() : std::string());
            }
        });
}

URLSessionTaskPtr QXAFNetworkCenter::proxyWithRequest(const pf::URLRequest& request, bool autoResume,
                                                      const URLSessionTaskPtr& orgTask,
                                                      ProxyCompletionBlock completionHandler) {
    std::string method = asciiLower(request.method);
    bool isGET = method == "get";
    bool isPOST = method == "post";
    auto manager = sessionManager();
    auto holder = std::make_shared<std::weak_ptr<pf::URLSessionTask>>();
    URLSessionTaskPtr task;
    if (orgTask && orgTask->kind() == pf::URLSessionTask::Kind::Download) {
        task = manager->downloadTaskWithRequest(
            request, nullptr, nullptr,
            [holder, completionHandler](const HTTPResponsePtr& response, const pf::Value&,
                                        const std::optional<pf::Error>& error) {
                if (completionHandler)
                    completionHandler(holder->lock(), response, pf::Value(), attachedDestination(response), error);
            });
    } else {
        TaskCompletionBlock done = [holder, completionHandler](const HTTPResponsePtr& response,
                                                               const pf::Value& responseObject,
                                                               const std::optional<pf::Error>& error) {
            if (completionHandler) completionHandler(holder->lock(), response, responseObject, std::nullopt, error);
        };
        if (isPOST || (orgTask && orgTask->kind() == pf::URLSessionTask::Kind::Upload)) {
            if (!request.bodyFile.empty()) {
                task = manager->uploadTaskWithStreamedRequest(request, nullptr, done);
            } else if (!request.body.empty()) {
                task = manager->uploadTaskWithRequest(request, request.body, nullptr, done);
            } else {
                task = manager->uploadTaskWithStreamedRequest(request, nullptr, done);
            }
        } else if (isGET || (orgTask && orgTask->kind() == pf::URLSessionTask::Kind::Data)) {
            task = manager->dataTaskWithRequest(request, nullptr, nullptr, done);
        }
    }
    if (!task) {
        std::string orgText = orgTask ? std::to_string(orgTask->taskIdentifier()) : std::string("(null)");
        std::string requestText = request.method + " " + request.url.absoluteString();
        QXLog::file(__FILE__, __func__, __LINE__, "不能下载:%s,orgTask:%s", requestText.c_str(), orgText.c_str());
        if (completionHandler) completionHandler(nullptr, nullptr, pf::Value(), std::nullopt, std::nullopt);
        return nullptr;
    }
    *holder = task;
    if (autoResume) task->resume();
    return task;
}

// --- task list --------------------------------------------------------------------

void QXAFNetworkCenter::AddTask(const URLSessionTaskPtr& task) {
    if (!task) return;
    QXAFNetworkMGQueue()->async([task] {
        auto& tasks = state().tasks;
        if (std::find(tasks.begin(), tasks.end(), task) == tasks.end()) tasks.push_back(task);
    });
}

void QXAFNetworkCenter::RemoveTask(const URLSessionTaskPtr& task) {
    if (!task) return;
    QXAFNetworkMGQueue()->async([task] { removeTaskNow(state().tasks, task); });
}

void QXAFNetworkCenter::RemoveAllTasks() {
    QXAFNetworkMGQueue()->async([] { state().tasks.clear(); });
}

std::vector<URLSessionTaskPtr>& QXAFNetworkCenter::allSessionTask() { return state().tasks; }

std::vector<URLSessionTaskPtr> QXAFNetworkCenter::AllTask() {
    std::vector<URLSessionTaskPtr> copy;
    QXAFNetworkMGQueue()->sync([&copy] { copy = state().tasks; });
    return copy;
}

void QXAFNetworkCenter::InTask(std::function<void(const std::vector<URLSessionTaskPtr>&)> block) {
    if (!block) return;
    QXAFNetworkMGQueue()->async([block] {
        std::vector<URLSessionTaskPtr> copy = state().tasks;
        block(copy);
    });
}

void QXAFNetworkCenter::cancelAllRequest() {
    QXAFNetworkMGQueue()->async([] {
        auto& tasks = state().tasks;
        for (const auto& t : tasks) t->cancel();
        tasks.clear();
    });
}

void QXAFNetworkCenter::cancelRequestWithURL(const std::optional<std::string>& URLString) {
    if (!URLString) return;
    std::string prefix = *URLString;
    QXAFNetworkMGQueue()->async([prefix] {
        auto& tasks = state().tasks;
        for (auto it = tasks.begin(); it != tasks.end(); ++it) {
            std::string url = (*it)->currentRequest().url.absoluteString();
            if (url.compare(0, prefix.size(), prefix) == 0) {
                URLSessionTaskPtr task = *it;
                tasks.erase(it);
                task->cancel();
                return;
            }
        }
    });
}

// --- reachability -------------------------------------------------------------------

void QXAFNetworkCenter::networkStatusWithBlock(std::function<void(NetworkReachabilityStatus)> block) {
    reachabilityManager()->setReachabilityStatusChangeBlock(std::move(block));
}

NetworkReachabilityStatus QXAFNetworkCenter::networkReachabilityStatus() {
    return reachabilityManager()->networkReachabilityStatus();
}
bool QXAFNetworkCenter::isNetwork() { return reachabilityManager()->isReachable(); }
bool QXAFNetworkCenter::isWWANNetwork() { return reachabilityManager()->isReachableViaWWAN(); }
bool QXAFNetworkCenter::isWiFiNetwork() { return reachabilityManager()->isReachableViaWiFi(); }

NetworkReachabilityManagerPtr QXAFNetworkCenter::reachabilityManager() { return reachability(); }

void QXAFNetworkCenter::setReachabilityManager(NetworkReachabilityManagerPtr manager) {
    if (!manager) return;
    manager->startMonitoring();
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.reachability = std::move(manager);
}

// --- settings -----------------------------------------------------------------------

void QXAFNetworkCenter::setRequestSerializer(int kind) {
    HTTPRequestSerializerPtr serializer;
    if (kind == 1) serializer = HTTPRequestSerializer::create();
    else serializer = JSONRequestSerializer::create();
    sessionManager()->setRequestSerializer(serializer);
}

void QXAFNetworkCenter::setResponseSerializer(int kind) {
    HTTPResponseSerializerPtr serializer;
    if (kind == 1) serializer = HTTPResponseSerializer::create();
    else serializer = JSONResponseSerializer::create();
    sessionManager()->setResponseSerializer(serializer);
}

void QXAFNetworkCenter::setRequestTimeoutInterval(double seconds) {
    if (auto s = sessionManager()->requestSerializer()) s->setTimeoutInterval(seconds);
}

void QXAFNetworkCenter::setValue(const std::optional<std::string>& value, const std::string& HTTPHeaderField) {
    if (auto s = sessionManager()->requestSerializer()) s->setValue(value, HTTPHeaderField);
}

void QXAFNetworkCenter::openNetworkActivityIndicator(bool open) {
    sessionManager();
    state().activityIndicator = open;
}

bool QXAFNetworkCenter::networkActivityIndicatorOpen() {
    sessionManager();
    return state().activityIndicator;
}

bool QXAFNetworkCenter::setSecurityPolicyWithCerPath(const std::string& cerPath, bool validatesDomainName) {
    auto certificate = SecurityPolicy::certificateFromFile(cerPath);
    if (!certificate) {
        QXLog::file(__FILE__, __func__, __LINE__, "no certificate in %s", cerPath.c_str());
        return false;
    }
    auto policy = SecurityPolicy::policyWithPinningMode(SSLPinningMode::Certificate, {*certificate});
    policy->setAllowInvalidCertificates(false);
    policy->setValidatesDomainName(validatesDomainName);
    sessionManager()->setSecurityPolicy(policy);
    return true;
}

void QXAFNetworkCenter::sessionManagerConfiguration(const std::function<void(const QXCenterSessionManagerPtr&)>& block) {
    if (block) block(sessionManager());
}

}  // namespace yw
