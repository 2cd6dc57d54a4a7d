#include "app/update/QXEObjectDownload.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>

#include "app/feeds/parser/BBSXMLParser.h"
#include "app/site/center/QXSite.h"
#include "app/site/objects/QXEObject.h"
#include "app/site/parsers/DUZCommonParser.h"
#include "app/site/parsers/DUZData.h"
#include "app/site/rules/DUZRequest.h"
#include "app/update/QXHostGate.h"
#include "app/update/QXUpdateEnvironment.h"
#include "app/update/QXUpdateText.h"
#include "foundation/http/URLError.h"
#include "foundation/http/URLSession.h"
#include "foundation/log/Log.h"

namespace lunvex {
namespace {

// Feeds larger than this are refused rather than held in memory.
constexpr std::size_t kMaxFeedBytes = 32 * 1024 * 1024;
constexpr std::int64_t kDataLengthExceedsMaximum = -1103;

std::mutex g_registryLock;
std::map<const QXEObject*, std::weak_ptr<QXEDownloadBase>> g_current;
std::mutex g_observerLock;
std::function<void()> g_parseObserver;

const std::shared_ptr<pf::URLSession>& feedSession() {
    static const auto* session = [] {
        pf::URLSessionConfiguration config;
        config.delegateQueue = QXEFeedNetworkQueue();
        config.maximumConnectionsPerHost = 8;
        return new std::shared_ptr<pf::URLSession>(pf::URLSession::create(std::move(config)));
    }();
    return *session;
}

bool isCurrentBase(const QXEObject& object, const QXEDownloadBasePtr& base) {
    std::lock_guard lock(g_registryLock);
    auto found = g_current.find(&object);
    return found != g_current.end() && found->second.lock() == base;
}

void forget(const QXEObject& object, const QXEDownloadBasePtr& base) {
    std::lock_guard lock(g_registryLock);
    auto found = g_current.find(&object);
    if (found != g_current.end() && (found->second.expired() || found->second.lock() == base)) g_current.erase(found);
}

std::shared_ptr<QXWebURL> webURLFrom(const std::optional<pf::HTTPURLResponse>& response,
                                     const std::optional<pf::Error>& error) {
    auto web = std::make_shared<QXWebURL>();
    web->error = error;
    if (!response) return web;
    web->responseStatusCode = response->statusCode;
    if (!response->mimeType.empty()) web->responseMimeType = response->mimeType;
    if (!response->textEncodingName.empty()) web->responseEncodingIANAName = response->textEncodingName;
    pf::Dictionary headers;
    for (const auto& [name, value] : response->headers.fields()) headers.set(name, pf::Value(value));
    if (!headers.empty()) web->responseHeader = std::move(headers);
    return web;
}

std::optional<pf::HTTPURLResponse> presetResponse(const DUZRequest& request) {
    pf::HTTPURLResponse response;
    const std::string address = request.responseURL.value_or(request.url().value_or(""));
    if (auto url = pf::URL::parse(address)) response.url = *url;
    if (!request.response) {
        response.statusCode = 200;
        return response;
    }
    response.statusCode = static_cast<int>(request.response->statusCode);
    for (const auto& key : request.response->headers.keys()) {
        const pf::Value& v = request.response->headers.get(key);
        response.headers.append(key, v.isString() ? v.asString() : v.description());
    }
    std::string type = request.response->mimeType.value_or(response.headers.value("content-type").value_or(""));
    auto semicolon = type.find(';');
    std::string params = semicolon == std::string::npos ? std::string() : type.substr(semicolon + 1);
    response.mimeType = qxUpdateLowered(type.substr(0, semicolon));
    response.mimeType.erase(response.mimeType.find_last_not_of(" \t") + 1);
    if (request.response->textEncodingName) {
        response.textEncodingName = *request.response->textEncodingName;
    } else if (auto at = qxUpdateLowered(params).find("charset="); at != std::string::npos) {
        std::string charset = params.substr(at + 8);
        charset.erase(std::remove(charset.begin(), charset.end(), '"'), charset.end());
        response.textEncodingName = charset.substr(0, charset.find(';'));
    }
    return response;
}

}  // namespace

void QXEDownloadBase::cancel() {
    std::function<void()> transfer;
    {
        std::lock_guard lock(lock_);
        cancelled_ = true;
        transfer = cancelTransfer_;
    }
    if (transfer) transfer();
}

const pf::DispatchQueuePtr& QXEFeedNetworkQueue() {
    static const auto* queue =
        new pf::DispatchQueuePtr(pf::DispatchQueue::create("com.lunvex.update.network", pf::DispatchQueue::Attr::Serial,
                                                           pf::QoS::Utility));
    return *queue;
}

void setQXEFeedParseObserver(std::function<void()> observer) {
    std::lock_guard lock(g_observerLock);
    g_parseObserver = std::move(observer);
}

void QXEObjectCancelDownload(const QXEObject& object) {
    QXEDownloadBasePtr base;
    {
        std::lock_guard lock(g_registryLock);
        auto found = g_current.find(&object);
        if (found != g_current.end()) base = found->second.lock();
    }
    if (base) base->cancel();
}

// The steps of one download after the request has been sent.
struct QXEObjectDownloadRun {
    static void arrive(const QXEObjectPtr& object, const QXEDownloadBasePtr& base, const QXEObjectDownloadBlocks& blocks,
                       const pf::Data& data, const std::optional<pf::HTTPURLResponse>& response,
                       const std::shared_ptr<QXWebURL>& web) {
        if (!isCurrentBase(*object, base) || base->isCancelled()) {
            if (blocks.completion) blocks.completion(object, base, web, false, true, false);
            return;
        }
        if (response) base->request->setFinalURL(response->url.absoluteString());
        if (blocks.dataFinished) blocks.dataFinished(object, base, data, *web);
        bool stopped = false;
        bool parsed = false;
        if (!web->hostPaused && web->responseStatusCode != 304 && base->request->subType == 1 && !data.empty()) {
            {
                std::function<void()> observer;
                {
                    std::lock_guard lock(g_observerLock);
                    observer = g_parseObserver;
                }
                if (observer) observer();
            }
            auto parser = BBSXMLParser::initWithData(data, base->request->finalURL(), response);
            if (parser && parser->isValidParser()) {
                parsed = true;
                auto add = [&](const pf::ObjectPtr& value) {
                    bool stop = blocks.outGroupAdd && blocks.outGroupAdd(object, nullptr, value);
                    stopped = stopped || stop;
                    return stop;
                };
                parser->rss_parser([&](BBSXMLParser&, const QXEItemChannelPtr& channel) { return add(channel); },
                                   [&](BBSXMLParser&, const QXEModelPtr& model) { return add(model); },
                                   [&](BBSXMLParser&) {
                                       bool stop = blocks.cancel && blocks.cancel();
                                       stopped = stopped || stop;
                                       return stop;
                                   },
                                   nullptr);
            }
        }
        // Any other page of a plug-in source is read by its site's rule parser:
        // each engine object it makes goes to the group add block.
        auto site = object->site();
        if (!parsed && !web->hostPaused && web->responseStatusCode != 304 && base->request->subType != 1 &&
            !data.empty() && site && site->siteDoc) {
            {
                std::function<void()> observer;
                {
                    std::lock_guard lock(g_observerLock);
                    observer = g_parseObserver;
                }
                if (observer) observer();
            }
            std::optional<std::string> encoder = base->request->charsetText;
            if ((!encoder || encoder->empty()) && response && !response->textEncodingName.empty())
                encoder = response->textEncodingName;
            if ((!encoder || encoder->empty()) && site->siteEncode) encoder = site->siteEncode;
            auto page = DUZData::dataFromNSData(data, base->request->finalURL(), encoder, std::nullopt, false);
            auto parser = page ? site->getParserVObject(object, *page) : nullptr;
            if (parser) {
                parsed = true;
                auto stopWith = [&](const std::function<bool()>& test) {
                    bool stop = test && test();
                    stopped = stopped || stop;
                    return stop;
                };
                parser->parser(
                    [&] { return stopWith(blocks.cancel); },
                    [&](DUZCommonParser&, const std::shared_ptr<QXEObject>& made) {
                        bool stop = blocks.outGroupAdd && blocks.outGroupAdd(object, made, nullptr);
                        stopped = stopped || stop;
                        return stop;
                    },
                    [&](DUZCommonParser&, const auto&, const auto&, bool, bool) { return stopWith(blocks.group); },
                    [&](DUZCommonParser&, const auto&, const auto&) { return stopWith(blocks.outCall); }, nullptr);
            }
        }
        forget(*object, base);
        if (blocks.completion) blocks.completion(object, base, web, parsed, false, stopped);
    }

    static void send(const QXEObjectPtr& object, const QXEDownloadBasePtr& base, QXEObjectDownloadBlocks blocks,
                     const QXEObjectDownloadOptions& options) {
        const auto queue = base->resultQueue;
        auto fail = [object, base, blocks, queue](std::int64_t code, const std::string& text, bool paused) {
            auto web = std::make_shared<QXWebURL>();
            web->hostPaused = paused;
            if (!paused) web->error = pf::makeURLError(code, text, base->request->url().value_or(""));
            queue->async([object, base, blocks, web] { arrive(object, base, blocks, {}, std::nullopt, web); });
        };
        const std::string address = base->request->url().value_or("");
        auto url = pf::URL::parse(address);
        const std::string scheme = url ? qxUpdateLowered(url->scheme().value_or("")) : std::string();
        if (!url || (scheme != "http" && scheme != "https")) {
            fail(pf::URLErrorUnsupportedURL, "unsupported URL", false);
            return;
        }
        pf::URLRequest request;
        request.url = *url;
        request.timeoutInterval = base->request->timeout > 0 ? base->request->timeout : 25.0;
        request.cachePolicy = pf::URLRequestCachePolicy::ReloadIgnoringLocalCacheData;
        if (base->request->agent && !base->request->agent->empty())
            request.setValue(*base->request->agent, "User-Agent");
        for (const auto& [name, value] : options.headers) request.setValue(value, name);
        const std::string host = QXHostGate::hostKey(address);
        QXHostGate::shared().acquire(host, [object, base, blocks, queue, request, host, fail](bool paused) mutable {
            if (paused) {
                fail(0, {}, true);
                return;
            }
            if (base->isCancelled()) {
                QXHostGate::shared().release(host);
                fail(pf::URLErrorCancelled, "cancelled", false);
                return;
            }
            auto received = std::make_shared<std::atomic<std::size_t>>(0);
            pf::URLSessionTaskCallbacks callbacks;
            callbacks.willCacheResponse = [](pf::URLSessionTask&, const pf::HTTPURLResponse&) { return false; };
            callbacks.didReceiveData = [received](pf::URLSessionTask& task, const pf::Data& chunk) {
                if ((*received += chunk.size()) > kMaxFeedBytes) task.cancel();
            };
            callbacks.completion = [object, base, blocks, queue, host, received](
                                       pf::URLSessionTask&, const std::optional<pf::HTTPURLResponse>& response,
                                       const pf::Data& body, std::optional<pf::Error> error) {
                QXHostGate::shared().release(host);
                if (response && (response->statusCode == 429 || response->statusCode == 503)) {
                    const double now = qxUpdateNow();
                    QXHostGate::shared().pause(
                        host, now + QXHostGate::retryAfterSeconds(response->valueForHTTPHeaderField("Retry-After"), now));
                }
                if (*received > kMaxFeedBytes)
                    error = pf::makeURLError(kDataLengthExceedsMaximum, "resource exceeds maximum size");
                auto web = webURLFrom(response, error);
                pf::Data bytes = *received > kMaxFeedBytes ? pf::Data() : body;
                // Only bytes cross to the run's queue; decoding and parsing happen there.
                queue->async([object, base, blocks, bytes = std::move(bytes), response, web] {
                    arrive(object, base, blocks, bytes, response, web);
                });
            };
            auto task = feedSession()->dataTask(std::move(request), std::move(callbacks));
            {
                std::lock_guard lock(base->lock_);
                base->cancelTransfer_ = [weak = std::weak_ptr<pf::URLSessionTask>(task)] {
                    if (auto t = weak.lock()) t->cancel();
                };
            }
            if (base->isCancelled()) task->cancel();
            task->resume();
        });
    }
};

void downloadRequestHandle(const QXEObjectPtr& object, const pf::DispatchQueuePtr& resultQueue,
                           QXEObjectDownloadBlocks blocks, QXEObjectDownloadOptions options) {
    if (!object) return;
    if (!object->request()) {
        pf::log::write("[" + object->description() + "]downloadRequest is nil!");
        if (blocks.completion) blocks.completion(object, nullptr, nullptr, false, false, false);
        return;
    }
    if (!object->site()) {
        pf::log::write("[" + object->description() + "]downloadRequest site is nil!");
        if (blocks.completion) blocks.completion(object, nullptr, nullptr, false, false, false);
        return;
    }
    QXEObjectCancelDownload(*object);
    auto base = std::make_shared<QXEDownloadBase>();
    base->request = object->request()->copyRequest();
    base->request->setSite(object->site());
    base->resultQueue = resultQueue ? resultQueue : pf::DispatchQueue::global(pf::QoS::Default);
    if (object->configDownloadRequest) object->configDownloadRequest(base->request);
    {
        std::lock_guard lock(g_registryLock);
        g_current[object.get()] = base;
    }
    if (base->request->useResponse) {
        pf::Data data = base->request->responseData.value_or(pf::Data());
        auto response = presetResponse(*base->request);
        auto web = webURLFrom(response, std::nullopt);
        base->resultQueue->async([object, base, blocks, data, response, web] {
            QXEObjectDownloadRun::arrive(object, base, blocks, data, response, web);
        });
        return;
    }
    QXEObjectDownloadRun::send(object, base, std::move(blocks), options);
}

}  // namespace lunvex
