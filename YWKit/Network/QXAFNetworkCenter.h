#pragma once
// QXAFNetworkCenter: the facade for the application's simple network jobs —
// GET/POST with a per-request header block and an optional response cache,
// multipart uploads, downloads into the downloads folder, forwarding of an
// intercepted request, the list of tasks it started and the reachability
// state. Everything runs on one shared QXCenterSessionManager (request
// time-out 30 s, the plain response serializer accepting 200 to 399).
//
// Completion blocks run on the main queue; progress blocks are moved there.
// The task list changes only on the serial queue QXAFNetworkMGQueue().
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "YWKit/Network/Client/NetworkReachabilityManager.h"
#include "YWKit/Network/LockedValue.h"
#include "YWKit/Network/QXCenterSessionManager.h"
#include "YWKit/Network/QXNetImage.h"

namespace yw {

// The facade's serial queue "com.dravon.QXAFNetworkMGQueue".
pf::DispatchQueuePtr QXAFNetworkMGQueue();

class QXAFNetworkCenter : public pf::Object {
public:
    // --- the shared object's blocks (read and replaced atomically) ----------
    using CacheGetBlock = std::function<pf::Value(const std::string& URLString, const pf::Value& parameters)>;
    using CacheSetBlock =
        std::function<void(const std::string& URLString, const pf::Value& parameters, const pf::Value& responseObject)>;
    using WebpImageBlock = std::function<QXNetImagePtr(const pf::Data& webpData)>;

    static std::shared_ptr<QXAFNetworkCenter> Center();
    std::string className() const override { return "QXAFNetworkCenter"; }

    CacheGetBlock cacheGetBlock() const;
    void setCacheGetBlock(CacheGetBlock block);
    CacheSetBlock cacheSetBlock() const;
    void setCacheSetBlock(CacheSetBlock block);
    WebpImageBlock webpImageBlock() const;
    void setWebpImageBlock(WebpImageBlock block);

    // --- requests ---------------------------------------------------------------
    using HeaderBlock = QXCenterSessionManager::HeaderBlock;
    // The cached object, or null when nothing is cached.
    using ResponseCacheBlock = std::function<void(const pf::Value& cached)>;
    using SuccessBlock = std::function<void(const pf::Value& responseObject)>;
    using FailureBlock = std::function<void(const pf::Error& error)>;

    // The data task, resumed; nullptr when the request cannot be built (the
    // failure block then reports it).
    static URLSessionTaskPtr GET(const std::string& URLString, const pf::Value& parameters, HeaderBlock configureHeader,
                                 ResponseCacheBlock responseCache, SuccessBlock success, FailureBlock failure);
    static URLSessionTaskPtr GET(const std::string& URLString, const pf::Value& parameters, HeaderBlock configureHeader,
                                 SuccessBlock success, FailureBlock failure);
    static URLSessionTaskPtr POST(const std::string& URLString, const pf::Value& parameters,
                                  HeaderBlock configureHeader, ResponseCacheBlock responseCache, SuccessBlock success,
                                  FailureBlock failure);
    static URLSessionTaskPtr POST(const std::string& URLString, const pf::Value& parameters,
                                  HeaderBlock configureHeader, SuccessBlock success, FailureBlock failure);

    // cacheGetBlock's answer (null without a block); setHttpCache calls cacheSetBlock.
    static pf::Value httpCacheForURL(const std::string& URLString, const pf::Value& parameters);
    static void setHttpCache(const pf::Value& responseObject, const std::string& URLString, const pf::Value& parameters);

    // --- uploads ------------------------------------------------------------------
    using UploadProgressBlock = std::function<void(const ProgressPtr& progress)>;

    // One file part (filePath is a file URL string) under the field `name`.
    static URLSessionTaskPtr uploadFileWithURL(const std::string& URLString, const pf::Value& parameters,
                                               HeaderBlock configureHeader, const std::string& name,
                                               const std::string& filePath, UploadProgressBlock progress,
                                               SuccessBlock success, FailureBlock failure);
    // One JPEG part per image; imageScale 0 means quality 1.0, imageType defaults to "jpg".
    static URLSessionTaskPtr uploadImagesWithURL(const std::string& URLString, const pf::Value& parameters,
                                                 HeaderBlock configureHeader, const std::string& name,
                                                 const std::vector<QXNetImagePtr>& images,
                                                 const std::optional<std::vector<std::string>>& fileNames,
                                                 double imageScale, const std::optional<std::string>& imageType,
                                                 UploadProgressBlock progress, SuccessBlock success,
                                                 FailureBlock failure);

    // --- downloads ----------------------------------------------------------------
    using DownloadProgressBlock = std::function<void(const URLSessionTaskPtr& task, const ProgressPtr& progress)>;
    using DownloadFileURLBlock = std::function<void(const pf::URL& fileURL)>;
    using DownloadSuccessBlock = std::function<void(const URLSessionTaskPtr& task, const std::string& fileURLString)>;
    using DownloadFailureBlock = std::function<void(const URLSessionTaskPtr& task, const pf::Error& error)>;
    using DownloadCompletionBlock =
        std::function<void(const URLSessionTaskPtr& task, const HTTPResponsePtr& response,
                           const std::optional<pf::URL>& fileURL, const std::optional<pf::Error>& error)>;
    // (temporary file URL, response) -> where the file goes; nullopt keeps the temporary URL.
    using DownloadDestinationBlock =
        std::function<std::optional<pf::URL>(const pf::URL& temporaryURL, const HTTPResponsePtr& response)>;
    using ProxyCompletionBlock =
        std::function<void(const URLSessionTaskPtr& task, const HTTPResponsePtr& response,
                           const pf::Value& responseObject, const std::optional<pf::URL>& fileURL,
                           const std::optional<pf::Error>& error)>;

    // nullptr, without any callback, when URLString is not a URL.
    static URLSessionTaskPtr downloadWithURL(const std::string& URLString, bool autoResume,
                                             const std::optional<std::string>& targetDir,
                                             const std::optional<std::string>& targetFileName, bool suggestedFilename,
                                             bool atomically, const std::optional<pf::Data>& resumeData,
                                             DownloadProgressBlock progress, DownloadFileURLBlock downloadFileURL,
                                             DownloadSuccessBlock success, DownloadFailureBlock failure);
    static URLSessionTaskPtr downloadWithRequest(const pf::URLRequest& request, bool autoResume,
                                                 const std::optional<std::string>& targetDir,
                                                 const std::optional<std::string>& targetFileName,
                                                 bool suggestedFilename, bool atomically,
                                                 const std::optional<pf::Data>& resumeData,
                                                 DownloadProgressBlock progress, DownloadFileURLBlock downloadFileURL,
                                                 DownloadCompletionBlock completionHandler);
    static URLSessionTaskPtr downloadWithRequest(const pf::URLRequest& request, bool autoResume,
                                                 const std::optional<pf::Data>& resumeData,
                                                 DownloadDestinationBlock destination, DownloadProgressBlock progress,
                                                 DownloadCompletionBlock completionHandler);
    // Where a download is stored: the folder (default the caches folder's
    // "QXDownloads", made when missing) and the chosen name, numbered unless
    // `atomically`. Names are reduced to one path component that stays in the
    // folder. The target URL is not used.
    static pf::URL DownloadFilePath(const std::optional<std::string>& targetDir,
                                    const std::optional<std::string>& targetFileName,
                                    const std::optional<pf::URL>& target, const HTTPResponsePtr& response,
                                    bool suggestedFilename, bool atomically);
    // The file name a response suggests (Content-Disposition, else the URL's
    // last path component), reduced to a safe single name; nullopt when none.
    static std::optional<std::string> suggestedFilenameForResponse(const HTTPResponsePtr& response);

    // Forwards an intercepted request as a task of the intercepted task's kind
    // (or by method); nullptr when it cannot. Forwarded tasks are not listed.
    static URLSessionTaskPtr proxyWithRequest(const pf::URLRequest& request, bool autoResume,
                                              const URLSessionTaskPtr& orgTask, ProxyCompletionBlock completionHandler);

    // --- task list (changes queued on the facade queue) -------------------------
    static void AddTask(const URLSessionTaskPtr& task);
    static void RemoveTask(const URLSessionTaskPtr& task);
    static void RemoveAllTasks();
    // The list itself: touch it only from blocks on QXAFNetworkMGQueue().
    static std::vector<URLSessionTaskPtr>& allSessionTask();
    // A copy taken on the facade queue (do not call from a block running there).
    static std::vector<URLSessionTaskPtr> AllTask();
    static void InTask(std::function<void(const std::vector<URLSessionTaskPtr>& tasks)> block);
    static void cancelAllRequest();
    // Cancels and unlists the first task whose current URL begins with the text.
    static void cancelRequestWithURL(const std::optional<std::string>& URLString);

    // --- reachability -------------------------------------------------------------
    static void networkStatusWithBlock(std::function<void(NetworkReachabilityStatus status)> block);
    static NetworkReachabilityStatus networkReachabilityStatus();
    static bool isNetwork();
    static bool isWWANNetwork();
    static bool isWiFiNetwork();
    // The monitor the facade reads (the shared one unless a test put another).
    static NetworkReachabilityManagerPtr reachabilityManager();
    static void setReachabilityManager(NetworkReachabilityManagerPtr manager);

    // --- settings of the shared session manager ---------------------------------
    // 1: the plain serializer; any other value the JSON one.
    static void setRequestSerializer(int kind);
    static void setResponseSerializer(int kind);
    static void setRequestTimeoutInterval(double seconds);
    static void setValue(const std::optional<std::string>& value, const std::string& HTTPHeaderField);
    // The desktop shows no activity indicator; the flag is kept for callers.
    static void openNetworkActivityIndicator(bool open);
    static bool networkActivityIndicatorOpen();
    // Pins the one certificate in the file; false when it cannot be read.
    static bool setSecurityPolicyWithCerPath(const std::string& cerPath, bool validatesDomainName);
    // Hands the shared manager to the block, at once, when a block is given.
    static void sessionManagerConfiguration(const std::function<void(const QXCenterSessionManagerPtr&)>& block);
    static QXCenterSessionManagerPtr sessionManager();

private:
    LockedValue<CacheGetBlock> cacheGet_;
    LockedValue<CacheSetBlock> cacheSet_;
    LockedValue<WebpImageBlock> webp_;
};

}  // namespace yw
