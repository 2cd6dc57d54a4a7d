#pragma once
// QXImageLoader: the application's one image loader. Fetches images through
// a pf::URLSession of its own, keeps their bytes in the named key-value cache
// "QXImageCache" (memory and disk), decodes them off the main thread (header
// size checked first, thumbnails decoded at their size) and answers on the
// main queue. Bodies over 64 MiB and images over 100 megapixels are refused.
//
// The shared loader is made once and never destroyed (worker threads may
// still reach it at exit). load and cancel are called on the main thread;
// the user agent may be set from any thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/ui/images/QXImageDecoder.h"
#include "foundation/cache/KeyValueCache.h"
#include "foundation/error/Error.h"
#include "foundation/http/URLSession.h"
#include "graphics/Image.h"

namespace lunvex {

inline constexpr const char* kQXImageLoaderErrorDomain = "QXImageLoaderErrorDomain";
// The HTTP status of a refused download, in the error's user information.
inline constexpr const char* kQXImageErrorHTTPStatusCodeKey = "QXImageErrorHTTPStatusCode";
enum QXImageLoaderError : std::int64_t {
    QXImageLoaderErrorInvalidURL = 1000,
    QXImageLoaderErrorBadResponse = 1001,
    QXImageLoaderErrorBlackListed = 1002,
    QXImageLoaderErrorCacheNotFound = 1003,
    QXImageLoaderErrorTooLarge = 1004,
};

// What a load asks of the loader.
enum QXImageLoadOption : unsigned {
    QXImageRetryFailed = 1u << 0,
    QXImageLowPriority = 1u << 1,
    QXImageHandleCookies = 1u << 2,
    QXImageScaleDownLargeImages = 1u << 3,
    QXImageDecodeFirstFrameOnly = 1u << 4,
    QXImageFromCacheOnly = 1u << 5,
};
using QXImageLoadOptions = unsigned;

// Where a result came from.
enum QXImageCacheType : int { QXImageCacheTypeNone = 0, QXImageCacheTypeDisk = 1, QXImageCacheTypeMemory = 2 };

struct QXImageLoadContext {
    // When set, the request's header fields are exactly these (plus the
    // loader's user agent); otherwise the loader's default headers go out.
    std::optional<std::map<std::string, std::string>> requestHeaders;
    // Thumbnail pixel box (0 × 0: none) and the result's pixels per point.
    pf::Size thumbnailPixelSize;
    std::optional<int> scaleFactor;
    // A resizing transformer to this size in fill mode.
    std::optional<pf::Size> resizing;
    // The image class an animation view plays, when loading into one.
    std::string animatedImageClass;
};

struct QXImageLoadResult {
    pf::graphics::Image image;
    pf::Data data;
    bool animated = false;
    int cacheType = QXImageCacheTypeNone;
    std::optional<pf::Error> error;
    std::string url;
};

class QXImageLoader {
public:
    using Progress = std::function<void(std::int64_t received, std::int64_t expected, const std::string& url)>;
    using Completion = std::function<void(const QXImageLoadResult& result)>;

    static constexpr const char* kCacheName = "QXImageCache";
    static constexpr std::int64_t kMaxBodyBytes = 64ll << 20;
    static constexpr std::int64_t kMaxSourcePixels = 100'000'000;
    // What "scale down very large images" keeps at most.
    static constexpr std::int64_t kScaleDownPixels = 4096ll * 4096;

    static QXImageLoader& shared();

    // The loader-wide "User-Agent" (empty: none). The shared loader takes it
    // from the agent setting and renews it when that changes.
    void setUserAgent(std::string agent);
    std::string userAgent() const;
    // The headers a request without a header modifier carries.
    std::map<std::string, std::string> defaultHeaders() const;

    // Starts a load; the completion runs on the main queue unless the load is
    // cancelled first. Answers the load's id (never 0).
    std::uint64_t load(const std::string& url, QXImageLoadOptions options, const QXImageLoadContext& context,
                       Progress progress, Completion completion);
    void cancel(std::uint64_t loadId);

    // The cached bytes of a URL (null when none).
    pf::Data cachedData(const std::string& url);
    void storeData(const pf::Data& data, const std::string& url);
    void clearMemory();
    void clearDisk();
    void clearFailedURLs();

    // The HTTP status carried by a loader error (0 when none).
    static int httpStatusCode(const std::optional<pf::Error>& error);

private:
    QXImageLoader();
    struct Pending;
    void finish(std::uint64_t loadId, QXImageLoadResult result);
    void decodeAndFinish(std::uint64_t loadId, pf::Data data, int cacheType, bool store);
    std::shared_ptr<Pending> pending(std::uint64_t loadId);

    std::shared_ptr<pf::URLSession> session_;
    pf::KeyValueCachePtr cache_;
    mutable std::mutex mutex_;
    std::string userAgent_;
    std::map<std::uint64_t, std::shared_ptr<Pending>> loads_;
    std::set<std::string> failedURLs_;
    std::atomic<std::uint64_t> nextId_{1};
};

}  // namespace lunvex
