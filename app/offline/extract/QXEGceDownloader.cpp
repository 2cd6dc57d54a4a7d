#include "app/offline/extract/QXEGceDownloader.h"

#include "YWKit/Network/Category/NSURLResponse+QXNet.h"
#include "YWKit/Network/QXHTTPRequest.h"
#include "app/offline/ops/QXEPageRequest.h"
#include "app/offline/ops/QXEgceContentOperation.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex {

QXEGceDownloader::~QXEGceDownloader() {
    if (downloader_) downloader_->cancel();
}

std::optional<pf::Data> QXEGceDownloader::odata() const {
    std::lock_guard lock(mutex_);
    return odata_;
}

std::shared_ptr<yw::YWHTMLDocument> QXEGceDownloader::document() const {
    std::lock_guard lock(mutex_);
    return document_;
}

void QXEGceDownloader::cancel() {
    cancelled_ = true;
    std::shared_ptr<yw::QXHTTPRequest> running;
    {
        std::lock_guard lock(mutex_);
        running = downloader_;
    }
    if (running) running->cancel();
}

std::shared_ptr<yw::YWHTMLDocument> QXEGceDownloader::DocumentFromData(const pf::Data& data,
                                                                       const std::optional<pf::URL>& url) {
    return QXEgceContentOperation::documentFromData(data, url);
}

int QXEGceDownloader::attempt(const pf::URL& url, std::optional<double> timeout, const pf::Dictionary& header,
                              const Progress& progress, std::optional<pf::Data>* dataOut,
                              std::shared_ptr<yw::YWHTMLDocument>* docOut) {
    auto page = QXEPageRequest::make(url, timeout, header);
    auto request = page.request;
    if (progress)
        request->downloadProgressBlock = [progress](const auto&, const auto& p) {
            if (p) progress(p->totalUnitCount(), p->completedUnitCount());
        };
    {
        std::lock_guard lock(mutex_);
        downloader_ = request;
    }
    if (cancelled_) return kCancelled;
    request->startSynchronous();
    if (cancelled_ || (request->isCancelled() && !page.tooLarge->load())) return kCancelled;
    const auto status = request->responseStatusCode();
    if (status == 521) return kRetry;
    auto data = request->responseAbleData();
    if (page.tooLarge->load() || status < 200 || status > 399 || !data || data->empty()) return kFailed;
    std::optional<pf::URL> base = url;
    const auto response = request->httpResponse();
    if (request->redirectCount() > 0 && response && response->url() != url) base = response->url();
    const bool media = response && (yw::isImageData(*response) == 1 || yw::isVideoData(*response) == 1);
    std::optional<std::string> text = media ? pageTextByDetection(*data) : request->responseUTF8String(false);
    if (media && !text) return kNotDocument;
    std::shared_ptr<yw::YWHTMLDocument> doc;
    pf::Data bytes = *data;
    if (text) {
        doc = yw::YWHTMLDocument::initWithHTMLString(*text, yw::YWHTMLDocument::DefaultOptionsMask());
        if (!media || doc) bytes = pf::Data(std::string_view(*text));
    }
    if (!doc) {
        auto charset = request->responseContentTypeCharset();
        doc = yw::YWHTMLDocument::initWithData(bytes, base->absoluteString(), charset ? charset->c_str() : nullptr,
                                               yw::YWHTMLDocument::OptionsMask());
    }
    {
        std::lock_guard lock(mutex_);
        odata_ = bytes;
        document_ = doc;
    }
    *dataOut = bytes;
    *docOut = doc;
    return kSuccess;
}

void QXEGceDownloader::asynTryDownload(const std::optional<pf::URL>& url, std::optional<double> timeout,
                                       const pf::Dictionary& header, Progress progress, Completion completion) {
    if (!url) {
        if (completion) completion(false, false, std::nullopt, nullptr);
        return;
    }
    cancelled_ = false;
    std::weak_ptr<QXEGceDownloader> weak = weak_from_this();
    pf::DispatchQueue::global(pf::QoS::Utility)->async([weak, url = *url, timeout, header, progress, completion] {
        auto self = weak.lock();
        if (!self) return;
        std::int64_t seenTotal = -1;
        // 100 % is shown only once the document is built.
        Progress held = [&seenTotal, progress](std::int64_t total, std::int64_t completed) {
            seenTotal = total;
            if (!progress) return;
            if (total > 0 && completed >= total) completed = total - 1;
            progress(total, completed < 0 ? 0 : completed);
        };
        std::optional<pf::Data> data;
        std::shared_ptr<yw::YWHTMLDocument> doc;
        int code = self->attempt(url, timeout, header, held, &data, &doc);
        if (code == kRetry) code = self->attempt(url, timeout, header, nullptr, &data, &doc);
        if (seenTotal > 0 && progress) progress(seenTotal, seenTotal);
        {
            std::lock_guard lock(self->mutex_);
            self->downloader_.reset();
        }
        if (completion) completion(code == kCancelled, code == kSuccess, data, doc);
    });
}

}  // namespace lunvex
