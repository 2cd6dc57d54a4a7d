#include "app/ui/images/QXImageLoader.h"

#include "app/settings/Settings.h"
#include "corvik/QXDispatch.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/files/FileManager.h"
#include "foundation/http/URLError.h"
#include "foundation/log/Log.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex {

struct QXImageLoader::Pending {
    std::string url;
    QXImageLoadOptions options = 0;
    QXImageLoadContext context;
    Progress progress;
    Completion completion;
    std::mutex taskLock;  // task is set on a worker and read by cancel on the main thread
    std::shared_ptr<pf::URLSessionTask> task;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> tooLarge{false};
};

namespace qx_image_loader {

pf::Error loaderError(std::int64_t code, const std::string& text, const std::string& url, int status = 0) {
    pf::Error error = pf::Error::make(kQXImageLoaderErrorDomain, code, text);
    error.userInfo.set(pf::kURLErrorFailingURLStringKey, pf::Value(url));
    if (status) error.userInfo.set(kQXImageErrorHTTPStatusCodeKey, pf::Value(status));
    return error;
}

QXImageLoadResult failure(pf::Error error, const std::string& url, pf::Data data = {}, int cacheType = 0) {
    QXImageLoadResult result;
    result.data = std::move(data);
    result.cacheType = cacheType;
    result.error = std::move(error);
    result.url = url;
    return result;
}

bool isRemote(const std::optional<pf::URL>& url) {
    if (!url || !url->scheme()) return false;
    return *url->scheme() == "http" || *url->scheme() == "https";
}

}  // namespace qx_image_loader

using namespace qx_image_loader;

QXImageLoader& QXImageLoader::shared() {
    // Never destroyed: network and decoding threads may reach it at exit.
    static QXImageLoader* loader = [] {
        auto* made = new QXImageLoader();
        made->setUserAgent(Settings::set()->currentAgentString());
        pf::NotificationCenter::defaultCenter().addObserver(
            kQXSettingsWebUserAgentChanged, nullptr, nullptr,
            [made](const pf::Notification& n) { made->setUserAgent(n.userInfo.get("value").asString()); });
        return made;
    }();
    return *loader;
}

QXImageLoader::QXImageLoader() {
    pf::URLSessionConfiguration config;
    config.timeoutIntervalForRequest = 30.0;
    config.maximumConnectionsPerHost = 6;
    session_ = pf::URLSession::create(std::move(config));
    pf::KeyValueCache::Limits limits;
    limits.memoryCount = 200;
    limits.memoryBytes = 48u << 20;
    limits.diskBytes = 256ll << 20;
    cache_ = pf::KeyValueCache::open(kCacheName, {}, limits);
}

void QXImageLoader::setUserAgent(std::string agent) {
    std::lock_guard lock(mutex_);
    userAgent_ = std::move(agent);
}

std::string QXImageLoader::userAgent() const {
    std::lock_guard lock(mutex_);
    return userAgent_;
}

std::map<std::string, std::string> QXImageLoader::defaultHeaders() const {
    std::map<std::string, std::string> headers{{"Accept", "image/webp,image/svg+xml,image/*;q=0.8,*/*;q=0.5"}};
    std::string agent = userAgent();
    if (!agent.empty()) headers["User-Agent"] = agent;
    return headers;
}

int QXImageLoader::httpStatusCode(const std::optional<pf::Error>& error) {
    if (!error) return 0;
    const pf::Value& v = error->userInfo.get(kQXImageErrorHTTPStatusCodeKey);
    return v.isNull() ? 0 : int(v.integerValue());
}

pf::Data QXImageLoader::cachedData(const std::string& url) {
    if (!cache_ || url.empty()) return {};
    pf::Value v = cache_->objectForKey(url);
    return v.isData() ? v.asData() : pf::Data();
}

void QXImageLoader::storeData(const pf::Data& data, const std::string& url) {
    if (cache_ && !url.empty() && !data.empty()) cache_->setObject(pf::Value(data), url);
}

void QXImageLoader::clearMemory() {
    if (cache_) cache_->removeAllMemoryObjects();
}

void QXImageLoader::clearDisk() {
    if (cache_) cache_->removeAllObjects();
}

void QXImageLoader::clearFailedURLs() {
    std::lock_guard lock(mutex_);
    failedURLs_.clear();
}

std::shared_ptr<QXImageLoader::Pending> QXImageLoader::pending(std::uint64_t loadId) {
    std::lock_guard lock(mutex_);
    auto it = loads_.find(loadId);
    return it == loads_.end() ? nullptr : it->second;
}

std::uint64_t QXImageLoader::load(const std::string& url, QXImageLoadOptions options,
                                  const QXImageLoadContext& context, Progress progress, Completion completion) {
    std::uint64_t loadId = nextId_.fetch_add(1);
    auto p = std::make_shared<Pending>();
    p->url = url;
    p->options = options;
    p->context = context;
    p->progress = std::move(progress);
    p->completion = std::move(completion);
    bool failedBefore = false;
    {
        std::lock_guard lock(mutex_);
        loads_[loadId] = p;
        failedBefore = failedURLs_.count(url) > 0;
    }
    std::optional<pf::URL> parsed = pf::URL::parse(url);
    bool file = parsed && parsed->isFileURL();
    if (url.empty() || !parsed || (!file && !isRemote(parsed))) {
        finish(loadId, failure(loaderError(QXImageLoaderErrorInvalidURL, "The image URL is not valid.", url), url));
        return loadId;
    }
    if (failedBefore && !(options & QXImageRetryFailed)) {
        finish(loadId, failure(loaderError(QXImageLoaderErrorBlackListed, "The image URL failed before.", url), url));
        return loadId;
    }
    std::string path = file ? parsed->path() : std::string();
    corvik::QXDispatch::ASYN_Task([this, loadId, url, path, file, p] {
        if (p->cancelled) return;
        if (file) {
            std::optional<pf::Data> bytes = pf::FileManager::defaultManager().contentsAtPath(path);
            if (!bytes || std::int64_t(bytes->size()) > kMaxBodyBytes) {
                finish(loadId, failure(loaderError(bytes ? QXImageLoaderErrorTooLarge : QXImageLoaderErrorBadResponse,
                                                   "The image file cannot be read.", url),
                                       url));
                return;
            }
            decodeAndFinish(loadId, std::move(*bytes), QXImageCacheTypeNone, false);
            return;
        }
        pf::Data cached = cachedData(url);
        if (!cached.empty()) {
            decodeAndFinish(loadId, std::move(cached), QXImageCacheTypeDisk, false);
            return;
        }
        if (p->options & QXImageFromCacheOnly) {
            finish(loadId, failure(loaderError(QXImageLoaderErrorCacheNotFound, "The image is not cached.", url), url));
            return;
        }
        pf::URLRequest request(*pf::URL::parse(url));
        request.timeoutInterval = 30.0;
        request.shouldHandleCookies = (p->options & QXImageHandleCookies) != 0;
        std::map<std::string, std::string> headers = p->context.requestHeaders ? *p->context.requestHeaders : defaultHeaders();
        if (p->context.requestHeaders) {
            std::string agent = userAgent();
            if (!agent.empty()) headers["User-Agent"] = agent;
        }
        for (const auto& [name, value] : headers) request.setValue(value, name);
        // The task keeps its callbacks and the load keeps its task: the
        // callbacks hold the load weakly, or neither would ever be freed.
        std::weak_ptr<Pending> weak = p;
        pf::URLSessionTaskCallbacks callbacks;
        callbacks.didReceiveResponse = [weak](pf::URLSessionTask&, const pf::HTTPURLResponse& response,
                                              pf::ResponseDecision decide) {
            auto p = weak.lock();
            if (!p || response.expectedContentLength > kMaxBodyBytes) {
                if (p) p->tooLarge = true;
                decide(pf::URLSessionResponseDisposition::Cancel);
                return;
            }
            decide(pf::URLSessionResponseDisposition::Allow);
        };
        callbacks.downloadProgress = [weak](pf::URLSessionTask& task, std::int64_t received, std::int64_t expected) {
            auto p = weak.lock();
            if (!p) return;
            if (received > kMaxBodyBytes) {
                p->tooLarge = true;
                task.cancel();
                return;
            }
            if (p->progress && !p->cancelled) {
                corvik::QXDispatch::ASYN_Main([p, received, expected] {
                    if (!p->cancelled && p->progress) p->progress(received, expected, p->url);
                });
            }
        };
        callbacks.completion = [this, loadId, weak](pf::URLSessionTask&, const std::optional<pf::HTTPURLResponse>& response,
                                                    const pf::Data& body, const std::optional<pf::Error>& error) {
            auto p = weak.lock();
            if (!p) return;
            {
                std::lock_guard guard(p->taskLock);
                p->task.reset();
            }
            if (p->cancelled) return;
            if (p->tooLarge || std::int64_t(body.size()) > kMaxBodyBytes) {
                finish(loadId, failure(loaderError(QXImageLoaderErrorTooLarge, "The image download is too large.", p->url), p->url));
                return;
            }
            int status = response ? response->statusCode : 0;
            if (error || status < 200 || status >= 300) {
                std::optional<pf::Error> reported = error;
                if (!error) reported = loaderError(QXImageLoaderErrorBadResponse,
                                                   "Download marked as failed (HTTP " + std::to_string(status) + ").", p->url, status);
                else if (status) reported->userInfo.set(kQXImageErrorHTTPStatusCodeKey, pf::Value(status));
                // Offline, timed out and cancelled answers may work later.
                bool transient = error && error->domain == pf::kURLErrorDomain;
                if (!transient) {
                    std::lock_guard lock(mutex_);
                    failedURLs_.insert(p->url);
                }
                finish(loadId, failure(*reported, p->url));
                return;
            }
            decodeAndFinish(loadId, body, QXImageCacheTypeNone, true);
        };
        auto task = session_->dataTask(std::move(request), std::move(callbacks));
        {
            std::lock_guard guard(p->taskLock);
            if (p->cancelled) return;
            p->task = task;
        }
        task->resume();
    });
    return loadId;
}

void QXImageLoader::decodeAndFinish(std::uint64_t loadId, pf::Data data, int cacheType, bool store) {
    auto p = pending(loadId);
    if (!p || p->cancelled) return;
    corvik::QXDispatch::ASYN_Task([this, loadId, p, data = std::move(data), cacheType, store] {
        if (p->cancelled) return;
        QXImageDecodeOptions decode;
        decode.maxSourcePixels = kMaxSourcePixels;
        decode.thumbnailPixelSize = p->context.thumbnailPixelSize;
        decode.scale = p->context.scaleFactor ? std::max(1, *p->context.scaleFactor) : 1.0;
        if (p->options & QXImageScaleDownLargeImages) decode.scaleDownPixels = kScaleDownPixels;
        std::optional<pf::Error> error;
        QXDecodedImage decoded = QXImageDecoder::decode(data, decode, &error);
        if (decoded.image.isNull()) {
            if (error && error->code == QXImageDecoderErrorTooLarge)
                pf::log::write("image refused " + p->url + ": " + error->localizedDescription());
            finish(loadId, failure(error.value_or(pf::Error::make(kQXImageDecoderErrorDomain, QXImageDecoderErrorUnreadable,
                                                                  "The image could not be decoded.")),
                                   p->url, data, cacheType));
            return;
        }
        if (store) storeData(data, p->url);
        pf::graphics::Image image = decoded.image;
        if (p->context.resizing && p->context.resizing->width > 0 && p->context.resizing->height > 0)
            image = QXImageDecoder::resize(image, *p->context.resizing, QXImageScaleMode::Fill);
        QXImageLoadResult result;
        result.image = image;
        result.data = data;
        result.animated = decoded.animated;
        result.cacheType = cacheType;
        result.url = p->url;
        finish(loadId, std::move(result));
    });
}

void QXImageLoader::finish(std::uint64_t loadId, QXImageLoadResult result) {
    corvik::QXDispatch::ASYN_MainForce([this, loadId, result = std::move(result)] {
        std::shared_ptr<Pending> p;
        {
            std::lock_guard lock(mutex_);
            auto it = loads_.find(loadId);
            if (it == loads_.end()) return;
            p = it->second;
            loads_.erase(it);
        }
        if (p->cancelled || !p->completion) return;
        p->completion(result);
    });
}

void QXImageLoader::cancel(std::uint64_t loadId) {
    std::shared_ptr<Pending> p;
    {
        std::lock_guard lock(mutex_);
        auto it = loads_.find(loadId);
        if (it == loads_.end()) return;
        p = it->second;
        loads_.erase(it);
    }
    std::shared_ptr<pf::URLSessionTask> task;
    {
        std::lock_guard guard(p->taskLock);
        p->cancelled = true;
        task = std::move(p->task);
    }
    if (task) task->cancel();
}

}  // namespace lunvex
