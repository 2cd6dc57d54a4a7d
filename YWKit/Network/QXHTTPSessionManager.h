#pragma once
// QXHTTPSessionManager: the kit's session manager. A fixed configuration
// (disk URL cache, time-outs, cookies), the kit's serializers, a private
// serial completion queue, the default security policy, one process-wide
// instance, and the task factory that turns a request object's settings into
// a prepared (suspended) task with per-task hooks.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/charset/Encoding.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "YWKit/Network/Client/HTTPClientSessionManager.h"
#include "YWKit/Network/QXHTTPRequestSerializer.h"
#include "YWKit/Network/QXHTTPResponseSerializer.h"

namespace yw {

// The on-disk response cache of the session configuration.
struct QXURLCache {
    std::uint64_t memoryCapacity = 0;
    std::uint64_t diskCapacity = 0;
    std::string diskPath;
    // Removes every stored response (the files of the cache folder).
    void removeAllCachedResponses() const;
};

class QXHTTPSessionManager : public HTTPClientSessionManager {
public:
    // The shared instance (made on first call with defaultURLSessionConfiguration).
    static std::shared_ptr<QXHTTPSessionManager> defaultInstance();
    // A new configuration: cookies on, no pipelining, cache policy 0,
    // cellular on, time-out 60 s, the default URL cache.
    static pf::URLSessionConfiguration defaultURLSessionConfiguration();
    // 20 MiB memory, 150 MiB disk, in <caches>/QXHTTPNetSessionCache.
    static const QXURLCache& defaultURLCache();
    static void RemoveAllDefaultCachedResponses();
    // <caches>/<bundle identifier>/QXHTTPNetSessionCache, or the bare name.
    static std::string urlCacheDirectory();
    static std::string PathfsCachedData();

    // nullopt configuration: defaultURLSessionConfiguration(). The flag gives
    // the instance its own serial completion queue.
    static std::shared_ptr<QXHTTPSessionManager> initWithSessionConfiguration(
        std::optional<pf::URLSessionConfiguration> configuration);
    static std::shared_ptr<QXHTTPSessionManager> initWithBaseURL(std::optional<pf::URL> baseURL,
                                                                 std::optional<pf::URLSessionConfiguration> configuration,
                                                                 bool completionQueue);

    std::string className() const override { return "QXHTTPSessionManager"; }

    QXHTTPRequestSerializerPtr qxrequestSerializer() const;
    QXHTTPResponseSerializerPtr qxresponseSerializer() const;

    // Stored as given (no check against the base URL's scheme).
    SecurityPolicyPtr securityPolicy() const override;
    void setSecurityPolicy(SecurityPolicyPtr policy) override;

    // The task factory. Arguments in the request object's order; returns a
    // suspended task, or nullptr for no URL or a method other than GET/POST.
    URLSessionTaskPtr dataTaskWithHTTPMethod(
        const std::string& method,                                   // 1
        const std::optional<pf::URL>& URL,                           // 2
        std::uint64_t cachePolicy,                                   // 3
        bool allowsCellularAccess,                                   // 4
        bool HTTPShouldHandleCookies,                                // 5
        bool HTTPShouldUsePipelining,                                // 6
        std::uint64_t networkServiceType,                            // 7
        double timeoutInterval,                                      // 8
        bool shouldCompressRequestBody,                              // 9
        const std::optional<std::string>& headerUseragent,           // 10
        const std::optional<std::string>& headerCookies,             // 11
        const std::optional<std::string>& withUsername,              // 12
        const std::optional<std::string>& withPassword,              // 13
        const std::optional<pf::Array>& withHeader,                  // 14: {"key","value"} dictionaries
        const pf::Value& parameters,                                 // 15: dictionary, list or null
        pf::StringEncoding headerURIEncode,                          // 16
        pf::StringEncoding bodyEncode,                               // 17
        bool multipart,                                              // 18
        const std::optional<pf::Array>& multipartDataAdFiles,        // 19
        const std::function<void(pf::URLRequest&)>& configureHeaderWithBlock,  // 20
        const MultipartBodyBlock& constructingBody,                  // 21
        bool allowCompressedResponse,                                // 22
        bool enableDestination,                                      // 23
        DestinationBlock destination,                                // 24
        WillRedirectBlock willRedirct,                               // 25
        TaskChallengeBlock authenticationChallenge,                  // 26
        ReceiveResponseBlock receiveResponse,                        // 27
        ReceiveDataBlock didReceiveData,                             // 28
        WillCacheResponseBlock willCacheResponse,                    // 29
        ProgressBlock uploadProgress,                                // 30
        ProgressBlock downloadProgress,                              // 31
        TaskCompletionBlock completionHandler);                      // 32

    // The request the factory would build (steps before the task is made);
    // nullopt when it would give no task. Exposed for tests and diagnostics.
    std::optional<pf::URLRequest> factoryRequest(
        const std::string& method, const std::optional<pf::URL>& URL, std::uint64_t cachePolicy,
        bool allowsCellularAccess, bool HTTPShouldHandleCookies, bool HTTPShouldUsePipelining,
        std::uint64_t networkServiceType, double timeoutInterval, bool shouldCompressRequestBody,
        const std::optional<std::string>& headerUseragent, const std::optional<std::string>& headerCookies,
        const std::optional<std::string>& withUsername, const std::optional<std::string>& withPassword,
        const std::optional<pf::Array>& withHeader, const pf::Value& parameters, pf::StringEncoding headerURIEncode,
        pf::StringEncoding bodyEncode, bool multipart, const std::optional<pf::Array>& multipartDataAdFiles,
        const std::function<void(pf::URLRequest&)>& configureHeaderWithBlock,
        const MultipartBodyBlock& constructingBody, bool allowCompressedResponse);

    QXHTTPSessionManager(std::optional<pf::URL> baseURL, pf::URLSessionConfiguration configuration,
                         bool completionQueue);

protected:
    void initConfigurationRequestAndResponseSerializer() override;
    void didSetUpSession() override;

private:
    bool wantsCompletionQueue_ = true;
    mutable std::mutex policyMutex_;
    SecurityPolicyPtr policy_;
};
using QXHTTPSessionManagerPtr = std::shared_ptr<QXHTTPSessionManager>;

// The concurrent creation queue "com.dravon.httpbaserequest.conc_creation".
pf::DispatchQueuePtr QXAURLRequestBaseManager_queue_concurrent();
// Runs the block on the creation queue and waits for it.
void QXAURLRequestBaseManager_creation_task_safely(const pf::Block& block);
// Submits the block to the creation queue and returns at once.
void QXAURLRequestBaseManager_creation_task(pf::Block block);

}  // namespace yw
