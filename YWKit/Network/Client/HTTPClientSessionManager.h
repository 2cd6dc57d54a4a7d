#pragma once
// yw::HTTPClientSessionManager: a pf::URLSession with one record per task.
// Each record collects the body, keeps upload/download progress and the
// task's own hooks, which are asked before the manager's session-wide
// callbacks. Completion hooks run on the completion queue inside the
// completion group; every other hook runs on the session's delegate queue,
// one event at a time.
//
// Build managers with create<T>(...) so that the virtual set-up
// (initConfigurationRequestAndResponseSerializer) runs after construction.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/dispatch/DispatchGroup.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/http/URLSession.h"
#include "foundation/object/Object.h"
#include "foundation/value/Value.h"
#include "YWKit/Network/Client/HTTPRequestSerializer.h"
#include "YWKit/Network/Client/HTTPResponseSerializer.h"
#include "YWKit/Network/Client/Progress.h"
#include "YWKit/Network/Client/SecurityPolicy.h"

namespace yw {

// ---- challenges -------------------------------------------------------------

inline constexpr const char* kAuthenticationMethodServerTrust = "NSURLAuthenticationMethodServerTrust";

// A challenge as the hooks see it: the platform's protection space, plus the
// server's chain for server-trust challenges.
struct AuthenticationChallenge : pf::URLAuthenticationChallenge {
    std::optional<ServerTrust> serverTrust;
    bool isServerTrust() const { return authenticationMethod == kAuthenticationMethodServerTrust; }
};

// A user/password credential, or one that accepts a server trust.
struct Credential {
    std::string user;
    std::string password;
    std::optional<ServerTrust> trust;
    static Credential withUser(std::string user, std::string password) {
        return Credential{std::move(user), std::move(password), std::nullopt};
    }
    static Credential forTrust(ServerTrust trust) { return Credential{{}, {}, std::move(trust)}; }
};

using ChallengeDisposition = pf::URLSessionAuthChallengeDisposition;
using ResponseDisposition = pf::URLSessionResponseDisposition;

// ---- hooks --------------------------------------------------------------------

using URLSessionTaskPtr = std::shared_ptr<pf::URLSessionTask>;

// Request to follow, or nullopt to stop (the redirect response is delivered).
using WillRedirectBlock = std::function<std::optional<pf::URLRequest>(
    pf::URLSession& session, pf::URLSessionTask& task, const pf::HTTPURLResponse& redirectResponse,
    const pf::URLRequest& proposed)>;
using TaskChallengeBlock = std::function<ChallengeDisposition(
    pf::URLSession& session, pf::URLSessionTask& task, const AuthenticationChallenge& challenge,
    std::optional<Credential>& credential)>;
// The general handler (no task): asked when neither the task's hook nor the
// session-wide task callback is set.
using SessionChallengeBlock = std::function<ChallengeDisposition(
    pf::URLSession& session, const AuthenticationChallenge& challenge, std::optional<Credential>& credential)>;
using ReceiveResponseBlock = std::function<ResponseDisposition(pf::URLSession& session, pf::URLSessionTask& dataTask,
                                                               const pf::HTTPURLResponse& response)>;
// The platform keeps one task object when a data task becomes a download,
// so both arguments name the same task.
using BecomeDownloadTaskBlock = std::function<void(pf::URLSession& session, pf::URLSessionTask& dataTask,
                                                   pf::URLSessionTask& downloadTask)>;
using ReceiveDataBlock = std::function<void(pf::URLSession& session, pf::URLSessionTask& dataTask, const pf::Data& data)>;
// The response to store in the URL cache, or nullopt.
using WillCacheResponseBlock = std::function<std::optional<pf::HTTPURLResponse>(
    pf::URLSession& session, pf::URLSessionTask& dataTask, const pf::HTTPURLResponse& proposed)>;
using DownloadResumeBlock = std::function<void(pf::URLSession& session, pf::URLSessionTask& downloadTask,
                                               std::int64_t fileOffset, std::int64_t expectedTotalBytes)>;
// Where downloaded or collected data goes (a file URL), or nullopt.
using DestinationBlock = std::function<std::optional<pf::URL>(
    pf::URLSession& session, pf::URLSessionTask& task, const pf::URL& temporaryFileURL, const HTTPResponsePtr& response)>;
using ProgressBlock = std::function<void(const ProgressPtr& progress)>;
// response (nullptr when none), response object (null when none), error.
using TaskCompletionBlock = std::function<void(const HTTPResponsePtr& response, const pf::Value& responseObject,
                                               const std::optional<pf::Error>& error)>;

// The per-task hooks a task is registered with; every one is optional.
struct TaskHooks {
    WillRedirectBlock willRedirect;
    TaskChallengeBlock authenticationChallenge;
    ReceiveResponseBlock receiveResponse;
    BecomeDownloadTaskBlock didBecomeDownloadTask;
    ReceiveDataBlock didReceiveData;
    WillCacheResponseBlock willCacheResponse;
    DownloadResumeBlock didResume;
    ProgressBlock uploadProgress;
    ProgressBlock downloadProgress;
    DestinationBlock destination;
    TaskCompletionBlock completionHandler;
};

// ---- completion information -------------------------------------------------

// Notifications (posted on the main queue; object: none; user info below plus
// kHTTPClientNetworkingTaskKey holding the task identifier).
inline constexpr const char* kHTTPClientNetworkingTaskDidCompleteNotification = "yw.client.networking.task.complete";
inline constexpr const char* kHTTPClientURLSessionDownloadTaskDidMoveFileSuccessfullyNotification =
    "yw.client.session.download.file-manager-succeed";
inline constexpr const char* kHTTPClientURLSessionDownloadTaskDidFailToMoveFileNotification =
    "yw.client.session.download.file-manager-error";
inline constexpr const char* kHTTPClientNetworkingTaskKey = "yw.client.networking.task.identifier";
// User-info keys of the task-completed notification.
inline constexpr const char* kHTTPClientNetworkingTaskDidCompleteResponseSerializerKey =
    "yw.client.networking.complete.finish.responseserializer";
inline constexpr const char* kHTTPClientNetworkingTaskDidCompleteSessionTaskMetrics =
    "yw.client.networking.complete.sessiontaskmetrics";
inline constexpr const char* kHTTPClientNetworkingTaskDidCompleteResponseDataKey =
    "yw.client.networking.complete.finish.responsedata";
inline constexpr const char* kHTTPClientNetworkingTaskDidCompleteSerializedResponseKey =
    "yw.client.networking.complete.finish.serializedresponse";
inline constexpr const char* kHTTPClientNetworkingTaskDidCompleteErrorKey = "yw.client.networking.complete.finish.error";
inline constexpr const char* kHTTPClientNetworkingTaskDidCompleteAssetPathKey =
    "yw.client.networking.complete.finish.assetpath";
inline constexpr const char* kHTTPClientNetworkingTaskDidCompleteAssetLocalPathKey =
    "yw.client.networking.complete.finish.assetlocalpath";
inline constexpr const char* kCustomRedirectCountKey = "custom_redirectCount";
// Task metrics as kept in the user info: a dictionary with "redirectCount".
inline constexpr const char* kTaskMetricsRedirectCountKey = "redirectCount";

// Error of a failed server-trust evaluation.
inline constexpr std::int64_t kHTTPClientServerTrustErrorCode = -1202;

// ---- the manager ------------------------------------------------------------

class HTTPClientSessionManager : public pf::Object {
public:
    template <class T = HTTPClientSessionManager, class... Args>
    static std::shared_ptr<T> create(Args&&... args) {
        auto m = std::shared_ptr<T>(new T(std::forward<Args>(args)...));
        m->setUpSession();
        return m;
    }

    ~HTTPClientSessionManager() override;
    std::string className() const override { return "QXClientHTTPSessionManager"; }

    // --- parts ------------------------------------------------------------------
    const std::optional<pf::URL>& baseURL() const { return baseURL_; }
    const pf::URLSessionConfiguration& sessionConfiguration() const { return configuration_; }
    const std::shared_ptr<pf::URLSession>& session() const { return session_; }
    // The serial queue every hook but the completion runs on.
    const pf::DispatchQueuePtr& operationQueue() const { return delegateQueue_; }

    HTTPRequestSerializerPtr requestSerializer() const;
    void setRequestSerializer(HTTPRequestSerializerPtr serializer);
    HTTPResponseSerializerPtr responseSerializer() const;
    void setResponseSerializer(HTTPResponseSerializerPtr serializer);
    virtual SecurityPolicyPtr securityPolicy() const;
    // Stores the policy; a pinning policy on a manager whose base URL is not
    // https is refused (logged, the old policy stays).
    virtual void setSecurityPolicy(SecurityPolicyPtr policy);

    // nullptr: completions run on the main queue / in the shared group.
    pf::DispatchQueuePtr completionQueue() const;
    void setCompletionQueue(pf::DispatchQueuePtr queue);
    pf::DispatchGroupPtr completionGroup() const;
    void setCompletionGroup(pf::DispatchGroupPtr group);
    // The shared group and processing queue of every manager.
    static pf::DispatchGroupPtr sharedCompletionGroup();
    static pf::DispatchQueuePtr sharedProcessingQueue();

    // Tasks that have a record now.
    std::vector<URLSessionTaskPtr> tasks() const;
    void invalidateSessionCancelingTasks(bool cancelPendingTasks);

    // --- session-wide callbacks (asked after the task's own hooks) -----------
    void setTaskWillPerformHTTPRedirectionBlock(std::function<std::optional<pf::URLRequest>(
        pf::URLSession&, pf::URLSessionTask&, const pf::HTTPURLResponse&, const pf::URLRequest&)> block);
    void setTaskDidReceiveAuthenticationChallengeBlock(TaskChallengeBlock block);
    void setSessionDidReceiveAuthenticationChallengeBlock(SessionChallengeBlock block);
    void setDataTaskDidReceiveResponseBlock(ReceiveResponseBlock block);
    void setDataTaskDidBecomeDownloadTaskBlock(BecomeDownloadTaskBlock block);
    void setDataTaskDidReceiveDataBlock(ReceiveDataBlock block);
    void setDataTaskWillCacheResponseBlock(WillCacheResponseBlock block);
    void setDownloadTaskDidResumeBlock(DownloadResumeBlock block);

    // --- tasks with hooks (suspended; the caller resumes) -----------------------
    URLSessionTaskPtr dataTaskWithRequest(const pf::URLRequest& request, WillRedirectBlock willRedirct,
                                          TaskChallengeBlock authenticationChallenge,
                                          ReceiveResponseBlock receiveResponse, ReceiveDataBlock didReceiveData,
                                          WillCacheResponseBlock willCacheResponse, ProgressBlock uploadProgress,
                                          ProgressBlock downloadProgress, DestinationBlock destination,
                                          TaskCompletionBlock completionHandler);
    // Streams the request's body (its bodyFile, or its body bytes).
    URLSessionTaskPtr uploadTaskWithStreamedRequest(const pf::URLRequest& request, WillRedirectBlock willRedirct,
                                                    TaskChallengeBlock authenticationChallenge,
                                                    ReceiveResponseBlock receiveResponse,
                                                    ReceiveDataBlock didReceiveData,
                                                    WillCacheResponseBlock willCacheResponse, ProgressBlock progress,
                                                    DestinationBlock destination,
                                                    TaskCompletionBlock completionHandler);
    URLSessionTaskPtr downloadTaskWithRequest(const pf::URLRequest& request, WillRedirectBlock willRedirct,
                                              TaskChallengeBlock authenticationChallenge,
                                              ReceiveResponseBlock receiveResponse, ReceiveDataBlock didReceiveData,
                                              WillCacheResponseBlock willCacheResponse, ProgressBlock progress,
                                              DestinationBlock destination, TaskCompletionBlock completionHandler);

    // Plain forms (the usual convenience set).
    URLSessionTaskPtr dataTaskWithRequest(const pf::URLRequest& request, ProgressBlock uploadProgress,
                                          ProgressBlock downloadProgress, TaskCompletionBlock completionHandler);
    URLSessionTaskPtr uploadTaskWithRequest(const pf::URLRequest& request, const pf::URL& fromFile,
                                            ProgressBlock uploadProgress, TaskCompletionBlock completionHandler);
    URLSessionTaskPtr uploadTaskWithRequest(const pf::URLRequest& request, const pf::Data& fromData,
                                            ProgressBlock uploadProgress, TaskCompletionBlock completionHandler);
    URLSessionTaskPtr uploadTaskWithStreamedRequest(const pf::URLRequest& request, ProgressBlock uploadProgress,
                                                    TaskCompletionBlock completionHandler);
    URLSessionTaskPtr downloadTaskWithRequest(const pf::URLRequest& request, ProgressBlock downloadProgress,
                                              DestinationBlock destination, TaskCompletionBlock completionHandler);
    // pf::URLSession cannot resume a partial download; always nullptr.
    URLSessionTaskPtr downloadTaskWithResumeData(const pf::Data& resumeData, ProgressBlock downloadProgress,
                                                 DestinationBlock destination, TaskCompletionBlock completionHandler);

    // Registers a record with the hooks for a task made by a ...WithoutRecord operation.
    void addDelegateForTask(const URLSessionTaskPtr& task, TaskHooks hooks);

    // Tasks without a record (the manager's hooks do not see their events).
    URLSessionTaskPtr dataTaskWithoutRecord(const pf::URLRequest& request);
    URLSessionTaskPtr uploadTaskWithoutRecord(const pf::URLRequest& request, const pf::URL& fromFile);
    URLSessionTaskPtr uploadTaskWithoutRecord(const pf::URLRequest& request, const pf::Data& fromData);
    URLSessionTaskPtr streamedUploadTaskWithoutRecord(const pf::URLRequest& request);
    URLSessionTaskPtr downloadTaskWithoutRecord(const pf::URLRequest& request);

    // The user info of a failed task ("custom_userinfo"), kept while the task lives.
    static std::optional<pf::Dictionary> customUserInfo(const pf::URLSessionTask& task);

    // One throughput sample on a progress object (the counts must be set first).
    static void speedProgress(const ProgressPtr& progress);
    // The same with a given clock value (seconds since 1970), for tests.
    static void speedProgress(const ProgressPtr& progress, double now);

    struct Impl;

protected:
    // baseURL: a base URL with a path gets a trailing "/" when it lacks one.
    HTTPClientSessionManager(std::optional<pf::URL> baseURL, pf::URLSessionConfiguration configuration);
    explicit HTTPClientSessionManager(pf::URLSessionConfiguration configuration = {})
        : HTTPClientSessionManager(std::nullopt, std::move(configuration)) {}

    // Installs the serializers; the base installs a JSON response serializer
    // (and the plain request serializer when none is set afterwards).
    virtual void initConfigurationRequestAndResponseSerializer();
    // Called once after initConfigurationRequestAndResponseSerializer and the
    // default security policy; subclasses finish their own set-up here.
    virtual void didSetUpSession() {}

private:
    void setUpSession();

    std::optional<pf::URL> baseURL_;
    pf::URLSessionConfiguration configuration_;
    pf::DispatchQueuePtr delegateQueue_;
    std::shared_ptr<pf::URLSession> session_;
    std::shared_ptr<Impl> impl_;
};
using HTTPClientSessionManagerPtr = std::shared_ptr<HTTPClientSessionManager>;

}  // namespace yw
