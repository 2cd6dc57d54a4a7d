#pragma once
// QXWebRequestDownloadCache: the page downloader's disk cache. For each page
// resource record it keeps a body file and a header file (a property list of
// the response header fields plus expiry and status) in a session store or a
// permanent store under the caches folder, and decides from the record's
// cache policy and the stored headers whether a stored response may be used.
//
// Layout: <caches>/QXRequestCache/{SessionStore|PermanentStore}/<domain>/<use
// space>/<item folder>/<file>. Every path handed out is checked to stay
// inside its store. Files are written to a temporary file and renamed, so a
// reader never sees half a file; Set-Cookie and credential headers are never
// written to header files.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "YWKit/Network/QXWebURLProtocol.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/error/Error.h"
#include "foundation/object/Object.h"
#include "foundation/value/Date.h"

namespace yw {

class QXWebRequest;

inline constexpr const char* kQXCacheExpiresKey = "X-QXFHTTPRequest-Expires";
inline constexpr const char* kQXCacheStatusCodeKey = "X-QXFHTTPRequest-Response-Status-Code";
inline constexpr const char* kQXRequestCacheFolderName = "QXRequestCache";
inline constexpr const char* kQXSessionStoreName = "SessionStore";
inline constexpr const char* kQXPermanentStoreName = "PermanentStore";
// Names of the failures of setStoragePath and of clearing a store (the error domain).
inline constexpr const char* kQXFileExistsAtCachePath = "FileExistsAtCachePath";
inline constexpr const char* kQXFailedToCreateCacheDirectory = "FailedToCreateCacheDirectory";
inline constexpr const char* kQXFailedToTraverseCacheDirectory = "FailedToTraverseCacheDirectory";
inline constexpr const char* kQXFailedToRemoveCacheFile = "FailedToRemoveCacheFile";

class QXWebRequestDownloadCache : public pf::Object {
public:
    using Ptr = std::shared_ptr<QXWebRequestDownloadCache>;

    // init: the launch-clear flag, respect for Cache-Control, policy 2, the root folder as storage path.
    QXWebRequestDownloadCache();
    std::string className() const override { return "QXWebRequestDownloadCache"; }
    static Ptr init() { return std::make_shared<QXWebRequestDownloadCache>(); }
    static Ptr initWithStorageRelativePath(const std::optional<std::string>& unused, bool clearSessionCache);
    static Ptr shareDownloadCache();
    static void SetLuanchClearFlag(bool flag);

    // Folders.
    static std::string AppCacheDir();
    static std::string RequestCacheRootDir();
    static std::string SessionCacheFolderPath();
    static std::string PermanentCacheFolderPath();
    std::optional<std::string> sessionCacheFolderPath() const;
    std::optional<std::string> permanentCacheFolderPath() const;
    std::optional<std::string> sessionCacheFolderPathFor(const std::optional<std::string>& relative) const;
    std::optional<std::string> permanentCacheFolderPathFor(const std::optional<std::string>& relative) const;

    // Sizes in bytes.
    static std::int64_t QXSessionCacheSize();
    static std::int64_t QXPermanentCacheSize();
    static std::int64_t QXRequestCacheSize();
    static std::int64_t QXRequestCacheSizeAnd(std::int64_t* offlineSize);

    // Storage path; false (and the error, named by its domain) when a store folder cannot be made.
    std::optional<std::string> storagePath() const;
    bool setStoragePath(const std::optional<std::string>& path, pf::ErrorOut error = nullptr);

    std::int64_t defaultCachePolicy() const;
    void setDefaultCachePolicy(std::int64_t policy);
    bool shouldRespectCacheControlHeaders() const { return shouldRespectCacheControlHeaders_; }
    void setShouldRespectCacheControlHeaders(bool v) { shouldRespectCacheControlHeaders_ = v; }
    bool mLuanchClearFlag() const { return mLuanchClearFlag_; }
    static std::recursive_mutex& defaultAccessLock();
    std::recursive_mutex& accessLock() const { return defaultAccessLock(); }

    // Paths for a record (none without a storage path, or when the record's
    // names would lead outside the store).
    std::optional<std::string> pathToStoreCachedResponseDataForRequest(const QXWebURLProtocolPtr& record);
    std::optional<std::string> pathToStoreCachedResponseHeadersForRequest(const QXWebURLProtocolPtr& record);
    std::optional<std::string> pathToStoreCachedResponseDataForRequestWebURL(const QXWebURLProtocolPtr& record, bool origin);
    std::optional<std::string> pathToStoreCachedResponseHeaderForRequestWebURL(const QXWebURLProtocolPtr& record, bool origin);
    std::optional<std::string> pathToCachedResponseDataForRequest(const QXWebURLProtocolPtr& record);
    std::optional<std::string> pathToCachedResponseHeadersForRequest(const QXWebURLProtocolPtr& record);
    std::optional<std::string> pathToFileFrom(const QXWebURLProtocolPtr& record, bool header);
    std::optional<std::string> pathToForURL(const QXWebURLProtocolPtr& record, bool header);
    static std::optional<std::string> downloadCachePathFromQXWebURL(const QXWebURLProtocolPtr& record);
    static std::optional<std::string> downloadCacheHeaderPathFromQXWebURL(const QXWebURLProtocolPtr& record);
    static std::optional<std::string> downloadOriginCachePathFromQXWebURL(const QXWebURLProtocolPtr& record);
    static std::optional<std::string> downloadOriginHeaderCachePathFromQXWebURL(const QXWebURLProtocolPtr& record);

    // Reading.
    std::optional<pf::Dictionary> cachedResponseHeadersForRequest(const QXWebURLProtocolPtr& record);
    std::optional<pf::Data> cachedResponseDataForRequest(const QXWebURLProtocolPtr& record);
    std::optional<QXURLResponse> cachedHTTPURLResponseForRequest(const QXWebURLProtocolPtr& record);
    bool isCachedDataCurrentForRequest(const QXWebURLProtocolPtr& record);
    bool canUseCachedDataForRequest(const QXWebURLProtocolPtr& record);

    // Writing and removing. storeResponseForRequest answers whether the
    // response was stored.
    bool storeResponseForRequest(const QXWebURLProtocolPtr& record, double maxAge);
    void updateExpiryForRequest(const QXWebURLProtocolPtr& record, double maxAge);
    void removeCachedDataForURL(const std::optional<pf::URL>& unused, const QXWebURLProtocolPtr& record);
    void removeCachedDataForRequest(const QXWebURLProtocolPtr& record);
    void removeCachedAllDataForWebURL(const QXWebURLProtocolPtr& record);
    static void ClearCachedResponsesForStoragePolicy(std::int64_t storagePolicy);
    void clearCachedResponsesForStoragePolicy(std::int64_t storagePolicy) { ClearCachedResponsesForStoragePolicy(storagePolicy); }
    static void ClearAllCache();
    void clearAllCache() { ClearAllCache(); }

    // Policy and expiry.
    static bool serverAllowsResponseCachingForRequest(const QXWebURLProtocolPtr& record);
    static std::optional<pf::Date> ExpiryDateForRequest(const QXWebURLProtocolPtr& record, double maxAge);
    std::optional<pf::Date> expiryDateForRequest(const QXWebURLProtocolPtr& record, double maxAge) const {
        return ExpiryDateForRequest(record, maxAge);
    }
    static std::optional<pf::Date> dateFromRFC1123String(std::string_view text);

    // Factories of page requests (defined with the page downloader).
    static std::shared_ptr<QXWebRequest> addRequestQXWebURL(const QXWebURLProtocolPtr& record);
    static std::shared_ptr<QXWebRequest> addRequestLinker(const std::optional<std::string>& url,
                                                          const std::optional<std::string>& domain,
                                                          const std::optional<std::string>& useSpace,
                                                          const std::optional<std::string>& itemName,
                                                          const std::optional<std::string>& itemID, bool useCache,
                                                          bool parentWeb);

    // Header fields that never go into a header file.
    static bool isPrivateHeaderField(const std::string& name);

private:
    std::optional<std::string> storeFolder(std::int64_t storagePolicy) const;
    // store + relative, or none when the result would leave the store.
    static std::optional<std::string> joinInside(const std::string& store, const std::string& relative);
    std::optional<std::string> storePath(const QXWebURLProtocolPtr& record, const std::optional<std::string>& relative,
                                         bool makeFolder);

    std::optional<std::string> storagePath_;
    std::int64_t defaultCachePolicy_ = 2;
    bool shouldRespectCacheControlHeaders_ = true;
    bool mLuanchClearFlag_ = false;
};

using QXWebRequestDownloadCacheBlock = std::function<void()>;
pf::DispatchQueuePtr QXWebRequestDownloadCache_creation_queue();
void Syn_QXWebRequestDownloadCacheCallBack(QXWebRequestDownloadCacheBlock block);
void Asyn_QXWebRequestDownloadCacheCallBack(QXWebRequestDownloadCacheBlock block);
void Barrier_asyn_QXWebRequestDownloadCacheCallBack(QXWebRequestDownloadCacheBlock block);
void Barrier_syn_QXWebRequestDownloadCacheCallBack(QXWebRequestDownloadCacheBlock block);

}  // namespace yw
