#include "YWKit/Network/Client/HTTPClientSessionManager.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "YWKit/Network/NetworkText.h"
#include "foundation/files/FileManager.h"
#include "foundation/http/URLError.h"
#include "foundation/log/Log.h"
#include "foundation/notification/NotificationCenter.h"
#include "foundation/value/UUID.h"
#include "YWKit/Network/Category/QXURLResponse.h"

namespace yw {

namespace {

// The redirect-loop recovery: a refetch must bring more than this many bytes
// after at least that many redirects.
constexpr std::size_t kRecoveryMinimumBytes = 500;
constexpr int kRecoveryMinimumRedirects = 6;

bool isHTTPS(const pf::URL& url) { return asciiLower(url.scheme().value_or("")) == "https"; }

double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Per-task values the platform's task object cannot carry.
struct CustomUserInfoTable {
    std::mutex mutex;
    std::map<std::weak_ptr<const void>, pf::Dictionary, std::owner_less<>> entries;
};
CustomUserInfoTable& customTable() {
    static auto* t = new CustomUserInfoTable;  // used until exit
    return *t;
}

void setCustomUserInfo(const URLSessionTaskPtr& task, pf::Dictionary info) {
    auto& t = customTable();
    std::lock_guard lk(t.mutex);
    for (auto it = t.entries.begin(); it != t.entries.end();) it = it->first.expired() ? t.entries.erase(it) : std::next(it);
    t.entries[std::static_pointer_cast<const void>(task)] = std::move(info);
}

void postOnMain(const std::string& name, pf::Dictionary userInfo) {
    pf::DispatchQueue::main()->async(
        [name, userInfo = std::move(userInfo)] { pf::NotificationCenter::defaultCenter().post(name, nullptr, userInfo); });
}

// A plain session for the one-off fetch of the redirect-loop recovery.
std::shared_ptr<pf::URLSession> recoverySession() {
    static auto* s = new std::shared_ptr<pf::URLSession>(pf::URLSession::create());  // used until exit
    return *s;
}

}  // namespace

// ---- task record ----------------------------------------------------------------

struct TaskRecord {
    URLSessionTaskPtr task;
    pf::Data collected;
    bool hasBuffer = true;
    ProgressPtr uploadProgress = Progress::create();
    ProgressPtr downloadProgress = Progress::create();
    std::optional<pf::URL> destinationFileURL;
    std::optional<pf::URL> downloadLocationFileURL;
    std::function<std::optional<pf::URL>(pf::URLSession&, pf::URLSessionTask&, const pf::URL&)> finishDownloading;
    // What the platform does not report as task metrics.
    std::int64_t redirectCount = 0;
    std::optional<pf::HTTPURLResponse> lastTransactionResponse;
    std::optional<pf::Error> serverTrustError;
    std::optional<pf::Dictionary> lastPlacementFailure;
    TaskHooks hooks;
    HTTPResponsePtr responseHandle;

    HTTPResponsePtr responseFor(const std::optional<pf::HTTPURLResponse>& r) {
        if (!r) return nullptr;
        if (!responseHandle) responseHandle = std::make_shared<pf::HTTPURLResponse>(*r);
        else *responseHandle = *r;
        return responseHandle;
    }
};
using TaskRecordPtr = std::shared_ptr<TaskRecord>;

struct HTTPClientSessionManager::Impl : std::enable_shared_from_this<HTTPClientSessionManager::Impl> {
    std::weak_ptr<HTTPClientSessionManager> owner;
    std::weak_ptr<pf::URLSession> session;

    mutable std::mutex mutex;
    std::map<std::uint64_t, TaskRecordPtr> records;
    HTTPRequestSerializerPtr requestSerializer;
    HTTPResponseSerializerPtr responseSerializer;
    SecurityPolicyPtr securityPolicy;
    pf::DispatchQueuePtr completionQueue;
    pf::DispatchGroupPtr completionGroup;

    std::function<std::optional<pf::URLRequest>(pf::URLSession&, pf::URLSessionTask&, const pf::HTTPURLResponse&,
                                                 const pf::URLRequest&)>
        sessionRedirect;
    TaskChallengeBlock sessionTaskChallenge;
    SessionChallengeBlock sessionChallenge;
    ReceiveResponseBlock sessionResponse;
    BecomeDownloadTaskBlock sessionBecomeDownload;
    ReceiveDataBlock sessionData;
    WillCacheResponseBlock sessionWillCache;
    DownloadResumeBlock sessionResume;

    TaskRecordPtr record(std::uint64_t id) const {
        std::lock_guard lk(mutex);
        auto it = records.find(id);
        return it == records.end() ? nullptr : it->second;
    }
    template <class T>
    T get(const T& field) const {
        std::lock_guard lk(mutex);
        return field;
    }

    void complete(pf::URLSession& s, pf::URLSessionTask& task, const std::optional<pf::Error>& platformError);
    void finishCompletion(const TaskRecordPtr& rec, std::optional<pf::Error> error, pf::Dictionary userInfo,
                          std::optional<pf::HTTPURLResponse> response, pf::Data data);
    void placeFile(const TaskRecordPtr& rec, const pf::URL& temporary, const pf::URL& destination);
};

namespace {

class ManagerDelegate : public pf::URLSessionDelegate {
public:
    explicit ManagerDelegate(std::weak_ptr<HTTPClientSessionManager::Impl> impl) : impl_(std::move(impl)) {}

    void willPerformHTTPRedirection(pf::URLSession& s, pf::URLSessionTask& task, const pf::HTTPURLResponse& response,
                                    pf::URLRequest proposed, pf::RedirectDecision decide) override {
        auto d = impl_.lock();
        auto rec = d ? d->record(task.taskIdentifier()) : nullptr;
        std::optional<pf::URLRequest> answer = proposed;
        if (rec && rec->hooks.willRedirect) {
            answer = rec->hooks.willRedirect(s, task, response, proposed);
        } else if (auto block = d ? d->get(d->sessionRedirect) : nullptr) {
            answer = block(s, task, response, proposed);
        }
        if (rec) {
            rec->lastTransactionResponse = response;
            if (answer) ++rec->redirectCount;
        }
        decide(std::move(answer));
    }

    void didReceiveChallenge(pf::URLSession& s, pf::URLSessionTask& task, const pf::URLAuthenticationChallenge& ch,
                             pf::ChallengeDecision decide) override {
        auto d = impl_.lock();
        if (!d) return decide(ChallengeDisposition::PerformDefaultHandling, std::nullopt);
        auto rec = d->record(task.taskIdentifier());
        AuthenticationChallenge challenge;
        static_cast<pf::URLAuthenticationChallenge&>(challenge) = ch;
        auto answer = [&](ChallengeDisposition disp, const std::optional<Credential>& cred) {
            if (cred && !cred->trust) decide(disp, pf::URLCredential{cred->user, cred->password});
            else decide(disp, std::nullopt);
        };
        ChallengeDisposition remembered = ChallengeDisposition::PerformDefaultHandling;
        if (rec && rec->hooks.authenticationChallenge) {
            std::optional<Credential> cred;
            ChallengeDisposition disp = rec->hooks.authenticationChallenge(s, task, challenge, cred);
            if (cred) return answer(disp, cred);
            remembered = disp;
        } else if (auto block = d->get(d->sessionTaskChallenge)) {
            std::optional<Credential> cred;
            ChallengeDisposition disp = block(s, task, challenge, cred);
            return answer(disp, cred);
        } else if (auto general = d->get(d->sessionChallenge)) {
            std::optional<Credential> cred;
            ChallengeDisposition disp = general(s, challenge, cred);
            return answer(disp, cred);
        }
        if (challenge.isServerTrust()) {
            auto owner = d->owner.lock();
            SecurityPolicyPtr policy = owner ? owner->securityPolicy() : nullptr;
            if (policy && challenge.serverTrust && policy->evaluateServerTrust(*challenge.serverTrust, challenge.host))
                return answer(ChallengeDisposition::UseCredential, Credential::forTrust(*challenge.serverTrust));
            if (rec)
                rec->serverTrustError = pf::makeURLError(pf::URLErrorServerCertificateUntrusted,
                                                         "The certificate for this server is invalid.",
                                                         task.currentRequest().url.absoluteString());
            return answer(ChallengeDisposition::CancelAuthenticationChallenge, std::nullopt);
        }
        answer(remembered, std::nullopt);
    }

    void didReceiveResponse(pf::URLSession& s, pf::URLSessionTask& task, const pf::HTTPURLResponse& response,
                            pf::ResponseDecision decide) override {
        auto d = impl_.lock();
        auto rec = d ? d->record(task.taskIdentifier()) : nullptr;
        ResponseDisposition disp = ResponseDisposition::Allow;
        if (task.kind() != pf::URLSessionTask::Kind::Download) {
            if (rec && rec->hooks.receiveResponse) disp = rec->hooks.receiveResponse(s, task, response);
            else if (auto block = d ? d->get(d->sessionResponse) : nullptr) disp = block(s, task, response);
        }
        decide(disp);
    }

    void didBecomeDownloadTask(pf::URLSession& s, pf::URLSessionTask& task) override {
        auto d = impl_.lock();
        if (!d) return;
        if (auto rec = d->record(task.taskIdentifier()); rec && rec->hooks.didBecomeDownloadTask)
            rec->hooks.didBecomeDownloadTask(s, task, task);
        if (auto block = d->get(d->sessionBecomeDownload)) block(s, task, task);
    }

    void didReceiveData(pf::URLSession& s, pf::URLSessionTask& task, const pf::Data& data) override {
        auto d = impl_.lock();
        if (!d) return;
        auto rec = d->record(task.taskIdentifier());
        if (rec) {
            if (rec->hasBuffer) rec->collected.insert(rec->collected.end(), data.begin(), data.end());
            rec->downloadProgress->setTotalUnitCount(task.countOfBytesExpectedToReceive());
            rec->downloadProgress->setCompletedUnitCount(task.countOfBytesReceived());
            if (rec->hooks.downloadProgress) rec->hooks.downloadProgress(rec->downloadProgress);
            HTTPClientSessionManager::speedProgress(rec->downloadProgress);
            if (rec->hooks.didReceiveData) rec->hooks.didReceiveData(s, task, data);
        }
        if (auto block = d->get(d->sessionData)) block(s, task, data);
    }

    bool willCacheResponse(pf::URLSession& s, pf::URLSessionTask& task, const pf::HTTPURLResponse& response) override {
        auto d = impl_.lock();
        if (!d) return false;
        auto rec = d->record(task.taskIdentifier());
        bool hadHook = rec && rec->hooks.willCacheResponse;
        if (hadHook) {
            if (rec->hooks.willCacheResponse(s, task, response)) return true;
        }
        if (auto block = d->get(d->sessionWillCache)) return block(s, task, response).has_value();
        return !hadHook;
    }

    void didSendBodyData(pf::URLSession&, pf::URLSessionTask& task, std::int64_t, std::int64_t totalSent,
                         std::int64_t expected) override {
        auto d = impl_.lock();
        auto rec = d ? d->record(task.taskIdentifier()) : nullptr;
        if (!rec) return;
        rec->uploadProgress->setTotalUnitCount(expected);
        rec->uploadProgress->setCompletedUnitCount(totalSent);
        if (rec->hooks.uploadProgress) rec->hooks.uploadProgress(rec->uploadProgress);
        HTTPClientSessionManager::speedProgress(rec->uploadProgress);
    }

    void didWriteData(pf::URLSession&, pf::URLSessionTask& task, std::int64_t, std::int64_t totalWritten,
                      std::int64_t expected) override {
        auto d = impl_.lock();
        auto rec = d ? d->record(task.taskIdentifier()) : nullptr;
        if (!rec) return;
        rec->downloadProgress->setTotalUnitCount(expected);
        rec->downloadProgress->setCompletedUnitCount(totalWritten);
        if (rec->hooks.downloadProgress) rec->hooks.downloadProgress(rec->downloadProgress);
        HTTPClientSessionManager::speedProgress(rec->downloadProgress);
    }

    void didFinishDownloadingToURL(pf::URLSession& s, pf::URLSessionTask& task, const std::string& location) override {
        auto d = impl_.lock();
        auto rec = d ? d->record(task.taskIdentifier()) : nullptr;
        if (!rec) return;
        pf::URL temporary = pf::URL::fileURLWithPath(location);
        rec->destinationFileURL.reset();
        rec->downloadLocationFileURL = temporary;
        if (!rec->finishDownloading) return;
        auto destination = rec->finishDownloading(s, task, temporary);
        if (!destination) return;
        rec->destinationFileURL = destination;
        d->placeFile(rec, temporary, *destination);
    }

    void didCompleteWithError(pf::URLSession& s, pf::URLSessionTask& task, const std::optional<pf::Error>& error) override {
        if (auto d = impl_.lock()) d->complete(s, task, error);
    }

private:
    std::weak_ptr<HTTPClientSessionManager::Impl> impl_;
};

}  // namespace

// Moves the file; copies it when moving fails; replaces the destination when
// copying fails too. Posts the outcome.
void HTTPClientSessionManager::Impl::placeFile(const TaskRecordPtr& rec, const pf::URL& temporary,
                                               const pf::URL& destination) {
    pf::Dictionary note{{kHTTPClientNetworkingTaskKey, pf::Value(static_cast<std::int64_t>(rec->task->taskIdentifier()))}};
    std::string from = temporary.path();
    std::string to = destination.path();
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::equivalent(from, to, ec) || from == to) {
        postOnMain(kHTTPClientURLSessionDownloadTaskDidMoveFileSuccessfullyNotification, note);
        return;
    }
    auto& fm = pf::FileManager::defaultManager();
    std::optional<pf::Error> failure;
    bool placed = fm.moveItemAtPath(from, to, &failure);
    if (!placed) placed = fm.copyItemAtPath(from, to, &failure);
    if (!placed) {
        // Replace what is there: the new file takes the place atomically.
        ec.clear();
        fs::rename(from, to, ec);
        if (ec) {
            ec.clear();
            fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        }
        placed = !ec;
        if (ec) failure = pf::Error::make("NSCocoaErrorDomain", 512, ec.message());
    }
    if (placed) {
        postOnMain(kHTTPClientURLSessionDownloadTaskDidMoveFileSuccessfullyNotification, note);
    } else {
        pf::Dictionary info = failure ? failure->userInfo : pf::Dictionary{};
        rec->lastPlacementFailure = info;
        for (const auto& [k, v] : info) note.set(k, v);
        postOnMain(kHTTPClientURLSessionDownloadTaskDidFailToMoveFileNotification, note);
    }
}

void HTTPClientSessionManager::Impl::complete(pf::URLSession&, pf::URLSessionTask& task,
                                              const std::optional<pf::Error>& platformError) {
    TaskRecordPtr rec;
    {
        std::lock_guard lk(mutex);
        auto it = records.find(task.taskIdentifier());
        if (it == records.end()) return;
        rec = it->second;
        records.erase(it);
    }
    std::string bodyFile = task.originalRequest().bodyFile;
    if (!bodyFile.empty() && MultipartFormData::isTemporaryBodyFile(bodyFile))
        MultipartFormData::forgetTemporaryBodyFile(bodyFile);

    std::optional<pf::Error> error = rec->serverTrustError ? rec->serverTrustError : platformError;
    pf::Dictionary userInfo;
    if (auto serializer = get(responseSerializer))
        userInfo.set(kHTTPClientNetworkingTaskDidCompleteResponseSerializerKey, pf::Value(serializer));
    userInfo.set(kHTTPClientNetworkingTaskDidCompleteSessionTaskMetrics,
                 pf::Value(pf::Dictionary{{kTaskMetricsRedirectCountKey, pf::Value(rec->redirectCount)}}));
    std::optional<pf::HTTPURLResponse> response = task.response();

    if (error && error->code == pf::URLErrorHTTPTooManyRedirects) {
        userInfo.set(kCustomRedirectCountKey, pf::Value(rec->redirectCount));
        const auto& last = rec->lastTransactionResponse;
        pf::URL start = task.originalRequest().url;
        bool loopOverHTTPS = isHTTPS(start) || isHTTPS(task.currentRequest().url);
        bool textual = false;
        if (last && (last->statusCode == 301 || last->statusCode == 302)) {
            std::string type = asciiLower(last->valueForHTTPHeaderField("Content-Type").value_or(""));
            for (const char* word : {"text", "html", "xml", "json", "js"})
                if (type.find(word) != std::string::npos) textual = true;
        }
        if (rec->redirectCount >= kRecoveryMinimumRedirects && loopOverHTTPS && textual) {
            // One plain fetch of the starting URL, as its own task: the
            // delegate queue goes on serving other tasks meanwhile.
            auto self = shared_from_this();
            auto delegateQueue = pf::DispatchQueue::currentPtr();
            pf::HTTPURLResponse lastResponse = *last;
            pf::URLSessionTaskCallbacks callbacks;
            callbacks.completion = [self, rec, error, userInfo, start, lastResponse, delegateQueue](
                                      pf::URLSessionTask&, const std::optional<pf::HTTPURLResponse>&,
                                      const pf::Data& body, const std::optional<pf::Error>& fetchError) mutable {
                        auto resume = [self, rec, error, userInfo, start, lastResponse, body, fetchError]() mutable {
                            if (!fetchError && body.size() > kRecoveryMinimumBytes) {
                                pf::HTTPURLResponse recovered;
                                recovered.url = start;
                                recovered.statusCode = 200;
                                recovered.headers = lastResponse.headers;
                                recovered.headers.remove("Location");
                                recovered.mimeType = lastResponse.mimeType;
                                recovered.textEncodingName = lastResponse.textEncodingName;
                                recovered.expectedContentLength = static_cast<std::int64_t>(body.size());
                                userInfo.remove(kHTTPClientNetworkingTaskDidCompleteSessionTaskMetrics);
                                userInfo.remove(kCustomRedirectCountKey);
                                rec->collected = body;
                                self->finishCompletion(rec, std::nullopt, std::move(userInfo), recovered, rec->collected);
                            } else {
                                auto resp = rec->task->response();
                                self->finishCompletion(rec, error, std::move(userInfo), resp, rec->collected);
                            }
                        };
                        if (delegateQueue) delegateQueue->async(std::move(resume));
                        else resume();
                    };
            recoverySession()->dataTask(pf::URLRequest(start), std::move(callbacks))->resume();
            return;
        }
    }
    finishCompletion(rec, error, std::move(userInfo), response, rec->collected);
}

void HTTPClientSessionManager::Impl::finishCompletion(const TaskRecordPtr& rec, std::optional<pf::Error> error,
                                                      pf::Dictionary userInfo,
                                                      std::optional<pf::HTTPURLResponse> response, pf::Data collected) {
    auto owner = this->owner.lock();
    auto sessionPtr = session.lock();
    pf::Data data = std::move(collected);
    rec->collected.clear();
    rec->collected.shrink_to_fit();
    bool hadBuffer = rec->hasBuffer;
    rec->hasBuffer = false;

    bool placedCollected = false;
    if (!error && !data.empty() && rec->finishDownloading && !rec->destinationFileURL && sessionPtr) {
        auto& fm = pf::FileManager::defaultManager();
        std::string folder = fm.temporaryDirectory();
        std::string path = folder + "/" + pf::uuidString();
        for (int i = 0; i < 21 && fm.fileExistsAtPath(path); ++i) path = folder + "/" + pf::uuidString();
        pf::URL temporary = pf::URL::fileURLWithPath(path);
        std::optional<pf::Error> writeError;
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        bool written = fd >= 0;
        if (written) {
            const std::uint8_t* p = data.data();
            std::size_t left = data.size();
            while (left > 0) {
                ssize_t n = ::write(fd, p, left);
                if (n <= 0) {
                    written = false;
                    break;
                }
                p += n;
                left -= static_cast<std::size_t>(n);
            }
            ::close(fd);
            if (!written) ::unlink(path.c_str());
        }
        if (!written) {
            pf::log::write("writeToURL failed!");
            writeError = pf::makeURLError(pf::URLErrorCannotWriteToFile, "writeToURL failed!", temporary.absoluteString());
        }
        auto destination = rec->finishDownloading(*sessionPtr, *rec->task, temporary);
        if (destination) {
            rec->destinationFileURL = destination;
            rec->downloadLocationFileURL = temporary;
            placeFile(rec, temporary, *destination);
            userInfo.set(kHTTPClientNetworkingTaskDidCompleteAssetPathKey, pf::Value(destination->absoluteString()));
            userInfo.set(kHTTPClientNetworkingTaskDidCompleteAssetLocalPathKey, pf::Value(temporary.absoluteString()));
            userInfo.set(kHTTPClientNetworkingTaskDidCompleteResponseDataKey, pf::Value(data));
            placedCollected = true;
        } else if (pf::FileManager::defaultManager().fileExistsAtPath(path)) {
            pf::FileManager::defaultManager().removeItemAtPath(path);
        }
        if (writeError) error = writeError;
    }
    if (!placedCollected) {
        if (rec->destinationFileURL)
            userInfo.set(kHTTPClientNetworkingTaskDidCompleteAssetPathKey,
                         pf::Value(rec->destinationFileURL->absoluteString()));
        if (rec->downloadLocationFileURL)
            userInfo.set(kHTTPClientNetworkingTaskDidCompleteAssetLocalPathKey,
                         pf::Value(rec->downloadLocationFileURL->absoluteString()));
        if (hadBuffer) userInfo.set(kHTTPClientNetworkingTaskDidCompleteResponseDataKey, pf::Value(data));
    }

    HTTPResponsePtr handle = rec->responseFor(response);
    if (auto attachment = attachmentOf(handle)) {
        attachment->setResDownloadData(data);
        attachment->setResDestinationPath(rec->destinationFileURL);
        attachment->setResDownloadSourcePath(rec->downloadLocationFileURL);
    }

    pf::DispatchQueuePtr queue = get(completionQueue);
    if (!queue) queue = pf::DispatchQueue::main();
    pf::DispatchGroupPtr group = get(completionGroup);
    if (!group) group = HTTPClientSessionManager::sharedCompletionGroup();
    std::uint64_t taskId = rec->task->taskIdentifier();
    userInfo.set(kHTTPClientNetworkingTaskKey, pf::Value(static_cast<std::int64_t>(taskId)));

    if (error) {
        userInfo.set(kHTTPClientNetworkingTaskDidCompleteErrorKey,
                     pf::Value(pf::Dictionary{{"domain", pf::Value(error->domain)},
                                              {"code", pf::Value(error->code)},
                                              {"userInfo", pf::Value(error->userInfo)}}));
        group->async(queue, [rec, handle, error, userInfo] {
            if (rec->hooks.completionHandler) {
                setCustomUserInfo(rec->task, userInfo);
                rec->hooks.completionHandler(handle, pf::Value(), error);
            }
            postOnMain(kHTTPClientNetworkingTaskDidCompleteNotification, userInfo);
        });
        return;
    }
    HTTPResponseSerializerPtr serializer = get(responseSerializer);
    group->enter();
    HTTPClientSessionManager::sharedProcessingQueue()->async([rec, handle, data, serializer, userInfo, queue, group]() mutable {
        std::optional<pf::Error> serializationError;
        pf::Value object = serializer ? serializer->responseObjectForResponse(handle, &data, &serializationError)
                                      : pf::Value(data);
        if (rec->destinationFileURL) object = pf::Value(rec->destinationFileURL->absoluteString());
        if (!object.isNull()) userInfo.set(kHTTPClientNetworkingTaskDidCompleteSerializedResponseKey, object);
        if (serializationError)
            userInfo.set(kHTTPClientNetworkingTaskDidCompleteErrorKey,
                         pf::Value(pf::Dictionary{{"domain", pf::Value(serializationError->domain)},
                                                  {"code", pf::Value(serializationError->code)},
                                                  {"userInfo", pf::Value(serializationError->userInfo)}}));
        group->async(queue, [rec, handle, object, serializationError, userInfo] {
            if (rec->hooks.completionHandler) rec->hooks.completionHandler(handle, object, serializationError);
            postOnMain(kHTTPClientNetworkingTaskDidCompleteNotification, userInfo);
        });
        group->leave();
    });
}

// ---- the manager ------------------------------------------------------------------

HTTPClientSessionManager::HTTPClientSessionManager(std::optional<pf::URL> baseURL,
                                                   pf::URLSessionConfiguration configuration)
    : configuration_(std::move(configuration)), impl_(std::make_shared<Impl>()) {
    if (baseURL) {
        std::string text = baseURL->absoluteString();
        std::string path = baseURL->encodedPath();
        if (!path.empty() && path.back() != '/' && !baseURL->query() && !baseURL->fragment()) {
            if (auto withSlash = pf::URL::parse(text + "/")) baseURL = withSlash;
        }
    }
    baseURL_ = std::move(baseURL);
}

HTTPClientSessionManager::~HTTPClientSessionManager() {
    if (session_) session_->invalidateAndCancel();
}

void HTTPClientSessionManager::setUpSession() {
    impl_->owner = std::static_pointer_cast<HTTPClientSessionManager>(shared_from_this());
    if (!configuration_.delegateQueue)
        configuration_.delegateQueue = pf::DispatchQueue::create("yw.client.session.delegate." + pf::uuidString());
    delegateQueue_ = configuration_.delegateQueue;
    // The security policy judges every server chain for real: a pinning
    // policy refuses a chain that does not match its pins before anything is
    // sent; without pinning the TLS layer's verdict stands.
    if (!configuration_.serverTrustEvaluator) {
        std::weak_ptr<Impl> weak = impl_;
        configuration_.serverTrustEvaluator = [weak](pf::URLSession& s, pf::URLSessionTask& task, const std::string& host,
                                                     const std::vector<pf::Data>& chain) -> std::optional<bool> {
            auto d = weak.lock();
            if (!d) return std::nullopt;
            // A task's own challenge hook (a request object's policy) may
            // refuse the chain; accepting one the TLS layer doubts is left
            // to a pinning policy's own evaluation.
            if (auto rec = d->record(task.taskIdentifier()); rec && rec->hooks.authenticationChallenge) {
                AuthenticationChallenge ch;
                ch.authenticationMethod = kAuthenticationMethodServerTrust;
                ch.protocol = "https";
                ch.host = host;
                ch.port = task.currentRequest().url.port().value_or(443);
                ch.serverTrust = ServerTrust{chain};
                std::optional<Credential> cred;
                if (rec->hooks.authenticationChallenge(s, task, ch, cred) == ChallengeDisposition::CancelAuthenticationChallenge)
                    return false;
            }
            auto owner = d->owner.lock();
            SecurityPolicyPtr policy = owner ? owner->securityPolicy() : nullptr;
            if (!policy || policy->pinningMode() == SSLPinningMode::None) return std::nullopt;
            return policy->evaluateServerTrust(ServerTrust{chain}, host);
        };
    }
    session_ = pf::URLSession::create(configuration_, std::make_shared<ManagerDelegate>(impl_));
    impl_->session = session_;
    initConfigurationRequestAndResponseSerializer();
    if (!responseSerializer()) setResponseSerializer(JSONResponseSerializer::create());
    setSecurityPolicy(SecurityPolicy::defaultPolicy());
    if (!requestSerializer()) setRequestSerializer(HTTPRequestSerializer::create());
    if (!responseSerializer()) setResponseSerializer(JSONResponseSerializer::create());
    didSetUpSession();
}

void HTTPClientSessionManager::initConfigurationRequestAndResponseSerializer() {
    setResponseSerializer(JSONResponseSerializer::create());
}

HTTPRequestSerializerPtr HTTPClientSessionManager::requestSerializer() const { return impl_->get(impl_->requestSerializer); }
void HTTPClientSessionManager::setRequestSerializer(HTTPRequestSerializerPtr serializer) {
    std::lock_guard lk(impl_->mutex);
    impl_->requestSerializer = std::move(serializer);
}
HTTPResponseSerializerPtr HTTPClientSessionManager::responseSerializer() const {
    return impl_->get(impl_->responseSerializer);
}
void HTTPClientSessionManager::setResponseSerializer(HTTPResponseSerializerPtr serializer) {
    std::lock_guard lk(impl_->mutex);
    impl_->responseSerializer = std::move(serializer);
}
SecurityPolicyPtr HTTPClientSessionManager::securityPolicy() const { return impl_->get(impl_->securityPolicy); }
void HTTPClientSessionManager::setSecurityPolicy(SecurityPolicyPtr policy) {
    if (policy && policy->pinningMode() != SSLPinningMode::None && baseURL_ && !isHTTPS(*baseURL_)) {
        pf::log::write("[" + className() + "]pinning needs an https base URL; the security policy is not installed");
        return;
    }
    std::lock_guard lk(impl_->mutex);
    impl_->securityPolicy = std::move(policy);
}
pf::DispatchQueuePtr HTTPClientSessionManager::completionQueue() const { return impl_->get(impl_->completionQueue); }
void HTTPClientSessionManager::setCompletionQueue(pf::DispatchQueuePtr queue) {
    std::lock_guard lk(impl_->mutex);
    impl_->completionQueue = std::move(queue);
}
pf::DispatchGroupPtr HTTPClientSessionManager::completionGroup() const { return impl_->get(impl_->completionGroup); }
void HTTPClientSessionManager::setCompletionGroup(pf::DispatchGroupPtr group) {
    std::lock_guard lk(impl_->mutex);
    impl_->completionGroup = std::move(group);
}

pf::DispatchGroupPtr HTTPClientSessionManager::sharedCompletionGroup() {
    static auto* g = new pf::DispatchGroupPtr(pf::DispatchGroup::create());  // used until exit
    return *g;
}

pf::DispatchQueuePtr HTTPClientSessionManager::sharedProcessingQueue() {
    static auto* q = new pf::DispatchQueuePtr(pf::DispatchQueue::createConcurrent("yw.client.session.processing"));
    return *q;
}

std::vector<URLSessionTaskPtr> HTTPClientSessionManager::tasks() const {
    std::lock_guard lk(impl_->mutex);
    std::vector<URLSessionTaskPtr> out;
    for (const auto& [id, rec] : impl_->records) out.push_back(rec->task);
    return out;
}

void HTTPClientSessionManager::invalidateSessionCancelingTasks(bool cancelPendingTasks) {
    if (cancelPendingTasks) session_->invalidateAndCancel();
    else
        for (const auto& t : tasks()) t->cancel();
}

#define YW_SESSION_BLOCK(setter, field, type)                 \
    void HTTPClientSessionManager::setter(type block) {        \
        std::lock_guard lk(impl_->mutex);                      \
        impl_->field = std::move(block);                       \
    }
YW_SESSION_BLOCK(setTaskDidReceiveAuthenticationChallengeBlock, sessionTaskChallenge, TaskChallengeBlock)
YW_SESSION_BLOCK(setSessionDidReceiveAuthenticationChallengeBlock, sessionChallenge, SessionChallengeBlock)
YW_SESSION_BLOCK(setDataTaskDidReceiveResponseBlock, sessionResponse, ReceiveResponseBlock)
YW_SESSION_BLOCK(setDataTaskDidBecomeDownloadTaskBlock, sessionBecomeDownload, BecomeDownloadTaskBlock)
YW_SESSION_BLOCK(setDataTaskDidReceiveDataBlock, sessionData, ReceiveDataBlock)
YW_SESSION_BLOCK(setDataTaskWillCacheResponseBlock, sessionWillCache, WillCacheResponseBlock)
YW_SESSION_BLOCK(setDownloadTaskDidResumeBlock, sessionResume, DownloadResumeBlock)
#undef YW_SESSION_BLOCK

void HTTPClientSessionManager::setTaskWillPerformHTTPRedirectionBlock(
    std::function<std::optional<pf::URLRequest>(pf::URLSession&, pf::URLSessionTask&, const pf::HTTPURLResponse&,
                                                const pf::URLRequest&)>
        block) {
    std::lock_guard lk(impl_->mutex);
    impl_->sessionRedirect = std::move(block);
}

void HTTPClientSessionManager::addDelegateForTask(const URLSessionTaskPtr& task, TaskHooks hooks) {
    if (!task) return;
    auto rec = std::make_shared<TaskRecord>();
    rec->task = task;
    if (hooks.destination) {
        std::weak_ptr<TaskRecord> weakRec = rec;
        DestinationBlock destination = hooks.destination;
        rec->finishDownloading = [destination, weakRec](pf::URLSession& s, pf::URLSessionTask& t,
                                                        const pf::URL& temporary) -> std::optional<pf::URL> {
            auto r = weakRec.lock();
            HTTPResponsePtr response = r ? r->responseFor(t.response()) : nullptr;
            return destination(s, t, temporary, response);
        };
    }
    rec->hooks = std::move(hooks);
    std::lock_guard lk(impl_->mutex);
    impl_->records[task->taskIdentifier()] = std::move(rec);
}

URLSessionTaskPtr HTTPClientSessionManager::dataTaskWithRequest(
    const pf::URLRequest& request, WillRedirectBlock willRedirct, TaskChallengeBlock authenticationChallenge,
    ReceiveResponseBlock receiveResponse, ReceiveDataBlock didReceiveData, WillCacheResponseBlock willCacheResponse,
    ProgressBlock uploadProgress, ProgressBlock downloadProgress, DestinationBlock destination,
    TaskCompletionBlock completionHandler) {
    auto task = session_->dataTask(request);
    addDelegateForTask(task, TaskHooks{std::move(willRedirct), std::move(authenticationChallenge),
                                       std::move(receiveResponse), nullptr, std::move(didReceiveData),
                                       std::move(willCacheResponse), nullptr, std::move(uploadProgress),
                                       std::move(downloadProgress), std::move(destination),
                                       std::move(completionHandler)});
    return task;
}

URLSessionTaskPtr HTTPClientSessionManager::uploadTaskWithStreamedRequest(
    const pf::URLRequest& request, WillRedirectBlock willRedirct, TaskChallengeBlock authenticationChallenge,
    ReceiveResponseBlock receiveResponse, ReceiveDataBlock didReceiveData, WillCacheResponseBlock willCacheResponse,
    ProgressBlock progress, DestinationBlock destination, TaskCompletionBlock completionHandler) {
    auto task = streamedUploadTaskWithoutRecord(request);
    addDelegateForTask(task, TaskHooks{std::move(willRedirct), std::move(authenticationChallenge),
                                       std::move(receiveResponse), nullptr, std::move(didReceiveData),
                                       std::move(willCacheResponse), nullptr, std::move(progress), nullptr,
                                       std::move(destination), std::move(completionHandler)});
    return task;
}

URLSessionTaskPtr HTTPClientSessionManager::downloadTaskWithRequest(
    const pf::URLRequest& request, WillRedirectBlock willRedirct, TaskChallengeBlock authenticationChallenge,
    ReceiveResponseBlock receiveResponse, ReceiveDataBlock didReceiveData, WillCacheResponseBlock willCacheResponse,
    ProgressBlock progress, DestinationBlock destination, TaskCompletionBlock completionHandler) {
    auto task = session_->downloadTask(request);
    addDelegateForTask(task, TaskHooks{std::move(willRedirct), std::move(authenticationChallenge),
                                       std::move(receiveResponse), nullptr, std::move(didReceiveData),
                                       std::move(willCacheResponse), nullptr, nullptr, std::move(progress),
                                       std::move(destination), std::move(completionHandler)});
    return task;
}

URLSessionTaskPtr HTTPClientSessionManager::dataTaskWithRequest(const pf::URLRequest& request,
                                                                ProgressBlock uploadProgress,
                                                                ProgressBlock downloadProgress,
                                                                TaskCompletionBlock completionHandler) {
    return dataTaskWithRequest(request, nullptr, nullptr, nullptr, nullptr, nullptr, std::move(uploadProgress),
                               std::move(downloadProgress), nullptr, std::move(completionHandler));
}

URLSessionTaskPtr HTTPClientSessionManager::uploadTaskWithRequest(const pf::URLRequest& request,
                                                                  const pf::URL& fromFile, ProgressBlock uploadProgress,
                                                                  TaskCompletionBlock completionHandler) {
    auto task = uploadTaskWithoutRecord(request, fromFile);
    TaskHooks hooks;
    hooks.uploadProgress = std::move(uploadProgress);
    hooks.completionHandler = std::move(completionHandler);
    addDelegateForTask(task, std::move(hooks));
    return task;
}

URLSessionTaskPtr HTTPClientSessionManager::uploadTaskWithRequest(const pf::URLRequest& request,
                                                                  const pf::Data& fromData,
                                                                  ProgressBlock uploadProgress,
                                                                  TaskCompletionBlock completionHandler) {
    auto task = uploadTaskWithoutRecord(request, fromData);
    TaskHooks hooks;
    hooks.uploadProgress = std::move(uploadProgress);
    hooks.completionHandler = std::move(completionHandler);
    addDelegateForTask(task, std::move(hooks));
    return task;
}

URLSessionTaskPtr HTTPClientSessionManager::uploadTaskWithStreamedRequest(const pf::URLRequest& request,
                                                                          ProgressBlock uploadProgress,
                                                                          TaskCompletionBlock completionHandler) {
    return uploadTaskWithStreamedRequest(request, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         std::move(uploadProgress), nullptr, std::move(completionHandler));
}

URLSessionTaskPtr HTTPClientSessionManager::downloadTaskWithRequest(const pf::URLRequest& request,
                                                                    ProgressBlock downloadProgress,
                                                                    DestinationBlock destination,
                                                                    TaskCompletionBlock completionHandler) {
    return downloadTaskWithRequest(request, nullptr, nullptr, nullptr, nullptr, nullptr, std::move(downloadProgress),
                                   std::move(destination), std::move(completionHandler));
}

URLSessionTaskPtr HTTPClientSessionManager::downloadTaskWithResumeData(const pf::Data&, ProgressBlock, DestinationBlock,
                                                                       TaskCompletionBlock) {
    return nullptr;
}

URLSessionTaskPtr HTTPClientSessionManager::dataTaskWithoutRecord(const pf::URLRequest& request) {
    return session_->dataTask(request);
}
URLSessionTaskPtr HTTPClientSessionManager::uploadTaskWithoutRecord(const pf::URLRequest& request,
                                                                    const pf::URL& fromFile) {
    return session_->uploadTaskFromFile(request, fromFile.path());
}
URLSessionTaskPtr HTTPClientSessionManager::uploadTaskWithoutRecord(const pf::URLRequest& request,
                                                                    const pf::Data& fromData) {
    return session_->uploadTask(request, fromData);
}
URLSessionTaskPtr HTTPClientSessionManager::streamedUploadTaskWithoutRecord(const pf::URLRequest& request) {
    if (!request.bodyFile.empty()) return session_->uploadTaskFromFile(request, request.bodyFile);
    return session_->uploadTask(request, request.body);
}
URLSessionTaskPtr HTTPClientSessionManager::downloadTaskWithoutRecord(const pf::URLRequest& request) {
    return session_->downloadTask(request);
}

std::optional<pf::Dictionary> HTTPClientSessionManager::customUserInfo(const pf::URLSessionTask& task) {
    auto& t = customTable();
    std::lock_guard lk(t.mutex);
    for (const auto& [key, info] : t.entries) {
        auto locked = key.lock();
        if (locked.get() == static_cast<const void*>(&task)) return info;
    }
    return std::nullopt;
}

void HTTPClientSessionManager::speedProgress(const ProgressPtr& progress) { speedProgress(progress, nowSeconds()); }

void HTTPClientSessionManager::speedProgress(const ProgressPtr& progress, double now) {
    if (!progress) return;
    std::int64_t completed = progress->completedUnitCount();
    std::int64_t previous = 0;
    pf::Value throughput = progress->userInfoObject(kProgressThroughputKey);
    if (throughput.isNull()) {
        completed = 0;
    } else {
        previous = progress->userInfoObject(kProgressFileCompletedCountKey).integerValue();
    }
    pf::Value stamp = progress->userInfoObject(kProgressEstimatedTimeRemainingKey);
    double since = stamp.isNull() ? 0.0 : std::floor(stamp.doubleValue());
    double elapsed = now - since;
    if (elapsed <= 1.0) return;
    progress->setUserInfoObject(pf::Value(completed), kProgressFileCompletedCountKey);
    progress->setUserInfoObject(pf::Value(now), kProgressEstimatedTimeRemainingKey);
    progress->setUserInfoObject(pf::Value(static_cast<double>(completed - previous) / elapsed), kProgressThroughputKey);
}

}  // namespace yw
