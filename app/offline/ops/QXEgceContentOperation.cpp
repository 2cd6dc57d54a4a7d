#include "app/offline/ops/QXEgceContentOperation.h"

#include "YWKit/HTML/YWHTMLDocument.h"
#include "YWKit/Network/Category/NSURLResponse+QXNet.h"
#include "YWKit/Network/QXHTTPRequest.h"
#include "app/offline/extract/QXEGceScriptExtract.h"
#include "app/offline/extract/QXEGeneralContentExtract.h"
#include "app/offline/ops/QXEPageRequest.h"
#include "foundation/crypto/Digest.h"
#include "foundation/text/Utf16.h"

namespace lunvex {

QXEgceContentOperationPtr QXEgceContentOperation::COPURL(std::optional<pf::URL> url, std::optional<pf::Data> data,
                                                         QXEOfflineSourcePtr source, std::optional<QXENOLTask> task,
                                                         std::int64_t type, std::optional<QXEOfflineParam> param) {
    auto op = std::shared_ptr<QXEgceContentOperation>(new QXEgceContentOperation());
    op->url_ = std::move(url);
    op->odata_ = std::move(data);
    op->source_ = std::move(source);
    op->olTask_ = std::move(task);
    op->olTaskType_ = type;
    op->param_ = std::move(param);
    op->workModel_ = op->odata_ ? 1 : 0;
    return op;
}

QXEgceContentOperation::~QXEgceContentOperation() {
    if (request_) request_->cancel();
}

std::string QXEgceContentOperation::queueKey() {
    if (qkey_) return *qkey_;
    if (url_)
        qkey_ = url_->absoluteString();
    else if (odata_)
        qkey_ = pf::hexString(pf::digest(pf::DigestAlgorithm::MD5, *odata_));
    else
        qkey_ = "";
    return *qkey_;
}

void QXEgceContentOperation::setOpWillStartToQueue(WillStartBlock b) {
    std::lock_guard lock(mutex_);
    opWillStartToQueue_ = std::move(b);
}
void QXEgceContentOperation::setOpWillStart(WillStartBlock b) {
    std::lock_guard lock(mutex_);
    opWillStart_ = std::move(b);
}
void QXEgceContentOperation::setOpfinished(FinishedBlock b) {
    std::lock_guard lock(mutex_);
    opfinished_ = std::move(b);
}
void QXEgceContentOperation::setOpfinishedToQueue(ToQueueBlock b) {
    std::lock_guard lock(mutex_);
    opfinishedToQueue_ = std::move(b);
}
void QXEgceContentOperation::setReadyFilterImageUrl(ReadyFilterBlock b) {
    std::lock_guard lock(mutex_);
    readyFilterImageUrl_ = std::move(b);
}
void QXEgceContentOperation::setFilterImageUrl(FilterUrlBlock b) {
    std::lock_guard lock(mutex_);
    filterImageUrl_ = std::move(b);
}

bool QXEgceContentOperation::isFinished() const {
    const auto s = state();
    return s == QXEOperationState::Ended || (s == QXEOperationState::Cancelled && reportedToQueue_.load());
}

void QXEgceContentOperation::start() { state_ = static_cast<std::int64_t>(QXEOperationState::Started); }

void QXEgceContentOperation::report(const std::optional<pf::Data>& page, const std::optional<std::string>& html,
                                    const std::optional<std::string>& text, std::int64_t code) {
    if (reported_.exchange(true)) return;
    FinishedBlock block;
    {
        std::lock_guard lock(mutex_);
        block = opfinished_;
    }
    if (block) block(shared_from_this(), page, html, text, code);
}

void QXEgceContentOperation::reportToQueue() {
    if (reportedToQueue_.exchange(true)) return;
    ToQueueBlock block;
    {
        std::lock_guard lock(mutex_);
        block = opfinishedToQueue_;
    }
    if (block) block(shared_from_this());
}

void QXEgceContentOperation::main() {
    auto self = shared_from_this();
    WillStartBlock toQueue, willStart;
    {
        std::lock_guard lock(mutex_);
        toQueue = opWillStartToQueue_;
        willStart = opWillStart_;
    }
    if ((toQueue && !toQueue(self)) || (willStart && !willStart(self))) {
        cancelled_ = true;
        state_ = static_cast<std::int64_t>(QXEOperationState::Cancelled);
        report(std::nullopt, std::nullopt, std::nullopt, kFinishCancelled);
        reportToQueue();
        return;
    }
    if (state() == QXEOperationState::Started) {
        state_ = static_cast<std::int64_t>(QXEOperationState::Running);
        doAnyThing();
        state_ = static_cast<std::int64_t>(isCancelled() ? QXEOperationState::Cancelled : QXEOperationState::Ended);
    }
    {
        std::lock_guard lock(mutex_);
        request_.reset();
    }
    reportToQueue();
}

void QXEgceContentOperation::cancel() {
    const auto before = state();
    cancelled_ = true;
    state_ = static_cast<std::int64_t>(QXEOperationState::Cancelled);
    std::shared_ptr<yw::QXHTTPRequest> running;
    {
        std::lock_guard lock(mutex_);
        running = request_;
    }
    if (running) running->cancel();
    if (before == QXEOperationState::Made) {
        report(std::nullopt, std::nullopt, std::nullopt, kFinishCancelled);
        reportToQueue();
    }
}

void QXEgceContentOperation::doAnyThing() {
    if (workModel_ == 1)
        doanything_OnlyParser();
    else
        doAnyThing_DownloadAndParser();
}

void QXEgceContentOperation::fail(std::int64_t code, const char* desc) {
    error_ = pf::Error(kContentOperationErrorDomain, code, pf::Dictionary{{"desc", desc}});
}

std::int64_t QXEgceContentOperation::finishCode() const {
    return bContentExtract && (!extractContent_ || extractContent_->empty()) ? 1 : 0;
}

std::shared_ptr<yw::QXHTTPRequest> QXEgceContentOperation::_pv_syn_download(bool* tooLarge) {
    auto page = QXEPageRequest::make(*url_, param_ ? param_->timeout : std::nullopt,
                                     param_ ? param_->header : pf::Dictionary{});
    {
        std::lock_guard lock(mutex_);
        request_ = page.request;
    }
    if (isCancelled()) return page.request;
    page.request->startSynchronous();
    *tooLarge = page.tooLarge->load();
    return page.request;
}

std::shared_ptr<yw::YWHTMLDocument> QXEgceContentOperation::documentFromData(const pf::Data& data,
                                                                             const std::optional<pf::URL>& url,
                                                                             std::optional<std::string>* textOut) {
    std::optional<std::string> text;
    if (pf::text::isValidUtf8(data.view()))
        text = data.toString();
    else
        text = pageTextByDetection(data);
    if (textOut) *textOut = text;
    std::shared_ptr<yw::YWHTMLDocument> doc;
    if (text && !text->empty()) doc = yw::YWHTMLDocument::initWithHTMLString(*text);
    const std::optional<std::string> base = url ? std::optional(url->absoluteString()) : std::nullopt;
    if (!doc) doc = yw::YWHTMLDocument::initWithData(data, base, "utf-8", yw::YWHTMLDocument::OptionsMask());
    if (!doc) doc = yw::YWHTMLDocument::initWithData(data, base, "GBK", yw::YWHTMLDocument::OptionsMask());
    return doc;
}

void QXEgceContentOperation::doAnyThing_DownloadAndParser() {
    if (!url_) {
        fail(1, "无效http响应代码");
        report(std::nullopt, std::nullopt, std::nullopt, 1);
        return;
    }
    if (isCancelled()) {
        report(std::nullopt, std::nullopt, std::nullopt, kFinishCancelled);
        return;
    }
    if (!isFetchableAddress(url_)) {
        // Nothing outside http and https is fetched.
        fail(1, "无效http响应代码");
        report(std::nullopt, std::nullopt, std::nullopt, 1);
        return;
    }
    bool tooLarge = false;
    auto request = _pv_syn_download(&tooLarge);
    if (!tooLarge && (isCancelled() || request->isCancelled())) {
        report(std::nullopt, std::nullopt, std::nullopt, kFinishCancelled);
        return;
    }
    if (!tooLarge && request->responseStatusCode() == 521) {
        request = _pv_syn_download(&tooLarge);
        if (!tooLarge && (isCancelled() || request->isCancelled())) {
            report(std::nullopt, std::nullopt, std::nullopt, kFinishCancelled);
            return;
        }
    }
    if (tooLarge) {
        error_ = pf::Error(kContentOperationErrorDomain, -3,
                           pf::Dictionary{{"desc", "页面超过8MiB上限"}, {"reason", "page over the 8 MiB cap"}});
        report(std::nullopt, std::nullopt, std::nullopt, -3);
        return;
    }
    auto data = request->responseAbleData();
    const std::int64_t status = request->responseStatusCode();
    if (status < 200 || status > 399 || !data || data->empty()) {
        fail(-3, "无效http响应代码");
        report(std::nullopt, std::nullopt, std::nullopt, -3);
        return;
    }
    std::optional<pf::URL> base = url_;
    const auto response = request->httpResponse();
    if (request->redirectCount() > 0 && response && response->url() != *url_) {
        resultOthers_.set("res_url", response->url().absoluteString());
        base = response->url();
    }
    std::optional<std::string> text;
    bool media = false;
    if (response && (yw::isImageData(*response) == 1 || yw::isVideoData(*response) == 1)) {
        media = true;
        text = pageTextByDetection(*data);
        if (auto type = request->responseContentType()) resultOthers_.set("res_media", *type);
    } else {
        text = request->responseUTF8String(false);
    }
    if (!text) {
        resultOthers_.set("res_type", pf::Value(request->responseContentType().value_or("")));
        resultOthers_.set("res_decode", 0);
        auto encode = request->responseEncodingName();
        if (!encode) encode = request->responseDataCharsetINAName();
        if (!encode) encode = request->mResponseDataCharsetIANAName();
        if (!encode) encode = request->mResponseDataEncodingIANAName();
        if (!encode) encode = request->mResponseDataHTMLCharsetIANAName();
        if (encode) resultOthers_.set("res_encode", *encode);
    }
    pf::Data page = *data;
    if (text) page = pf::Data(std::string_view(*text));
    if (bContentExtract && !(media && !text)) {
        std::shared_ptr<yw::YWHTMLDocument> doc;
        if (text) doc = yw::YWHTMLDocument::initWithHTMLString(*text);
        if (!doc) {
            auto charset = request->responseContentTypeCharset();
            doc = yw::YWHTMLDocument::initWithData(*data, base->absoluteString(),
                                                   charset ? charset->c_str() : nullptr,
                                                   yw::YWHTMLDocument::OptionsMask());
            if (!doc)
                doc = yw::YWHTMLDocument::initWithData(*data, base->absoluteString(), "GBK",
                                                       yw::YWHTMLDocument::OptionsMask());
            if (doc) page = *data;
        }
        if (!doc) {
            fail(2, "响应数据无法解析");
            odata_ = page;
            report(odata_, std::nullopt, std::nullopt, 2);
            return;
        }
        gceParser(doc, base);
    }
    odata_ = page;
    report(odata_, extractContent_, extractTextContent_, finishCode());
}

void QXEgceContentOperation::doanything_OnlyParser() {
    if (!odata_) {
        fail(-3, "data 为nil");
        report(std::nullopt, std::nullopt, std::nullopt, -3);
        return;
    }
    auto doc = documentFromData(*odata_, url_);
    if (!doc) {
        fail(2, "响应数据无法解析");
        report(odata_, std::nullopt, std::nullopt, 2);
        return;
    }
    gceParser(doc, url_);
    report(odata_, extractContent_, extractTextContent_, finishCode());
}

void QXEgceContentOperation::gceParser(const std::shared_ptr<yw::YWHTMLDocument>& doc,
                                       const std::optional<pf::URL>& base) {
    ReadyFilterBlock ready;
    FilterUrlBlock filter;
    {
        std::lock_guard lock(mutex_);
        ready = readyFilterImageUrl_;
        filter = filterImageUrl_;
    }
    QXExtractResult result;
    if (param_ && param_->offlineScript) {
        QXEGceScriptExtract extract(doc, base, param_->offlineScript, ready, filter);
        extract.setCancelled([this] { return isCancelled(); });
        result = extract.parser();
    } else {
        QXEGeneralContentExtract extract(doc, base, ready, filter);
        result = extract.parser();
    }
    extractContent_ = result.html;
    extractTextContent_ = result.text;
    extractImages_ = result.imgs;
    if (!result.html) fail(3, "数据无法提取");
}

}  // namespace lunvex
