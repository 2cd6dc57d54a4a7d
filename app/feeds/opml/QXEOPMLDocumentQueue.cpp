#include "app/feeds/opml/QXEOPMLDocumentQueue.h"

#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex {

std::shared_ptr<QXEOPMLDocumentQueue> QXEOPMLDocumentQueue::init() {
    return std::shared_ptr<QXEOPMLDocumentQueue>(new QXEOPMLDocumentQueue());
}

std::weak_ptr<QXEOPMLDocumentQueue> QXEOPMLDocumentQueue::weakSelf() {
    return std::static_pointer_cast<QXEOPMLDocumentQueue>(shared_from_this());
}

QXEOPMLDocumentPtr QXEOPMLDocumentQueue::document() const {
    std::lock_guard lock(lock_);
    return document_;
}

std::vector<std::string> QXEOPMLDocumentQueue::handleFileUrls() const {
    std::lock_guard lock(lock_);
    return handleFileUrls_;
}

void QXEOPMLDocumentQueue::documentQueueHandle(const std::vector<std::string>& fileURLs, StartFile start, FileOut out,
                                               EndFile end, CancelBlock cancelBlock, Completion completion) {
    auto weak = weakSelf();
    // A queue object serves one run: any later request is answered at once.
    if (working_.exchange(true)) {
        pf::DispatchQueue::global(pf::QoS::UserInitiated)->async([weak, completion] {
            auto self = weak.lock();
            if (self && completion) completion(*self, 0, 0, false);
        });
        return;
    }
    cancelled_ = false;
    if (fileURLs.empty()) {
        pf::DispatchQueue::global(pf::QoS::Utility)->async([weak, completion] {
            auto self = weak.lock();
            if (self && completion) completion(*self, 0, 0, false);
        });
        return;
    }
    {
        std::lock_guard lock(lock_);
        handleFileUrls_ = fileURLs;
    }
    total_ = static_cast<long>(fileURLs.size());
    index_ = 0;
    asynHandleQueueUrl(std::move(start), std::move(out), std::move(end), std::move(cancelBlock),
                       std::move(completion));
}

void QXEOPMLDocumentQueue::asynHandleQueueUrl(StartFile start, FileOut out, EndFile end, CancelBlock cancelBlock,
                                              Completion completion) {
    auto weak = weakSelf();
    pf::DispatchQueue::global(pf::QoS::UserInitiated)->async([weak, start, out, end, cancelBlock, completion] {
        auto self = weak.lock();
        if (!self) return;
        const long index = self->index_;
        const long total = self->total_;
        const std::string url = self->handleFileUrls().at(static_cast<std::size_t>(index));
        if (start) start(*self, url, index, total);
        self->handleQueueUrl(
            [weak, url, index, total, start, out, end, cancelBlock, completion](const QXEOPMLDocumentPtr& document,
                                                                                 bool opened) {
                auto self = weak.lock();
                if (!self) return;
                if (document->canclled) self->cancelled_ = true;
                const bool read = opened && !self->cancelled_;
                if (read) {
                    ++self->success_;
                    if (out) out(*self, document->fileURL(), document->outHeader, document->outlines, pf::Value());
                } else if (!self->cancelled_) {
                    ++self->failed_;
                }
                if (end) end(*self, url, index, total, self->cancelled_);
                if (index + 1 == total || self->cancelled_) {
                    if (completion) completion(*self, self->success_, self->failed_, self->cancelled_);
                } else {
                    self->index_ = index + 1;
                    self->asynHandleQueueUrl(start, out, end, cancelBlock, completion);
                }
            },
            cancelBlock);
    });
}

void QXEOPMLDocumentQueue::handleQueueUrl(const FileHandled& block, const CancelBlock& cancelBlock) {
    const std::string url = handleFileUrls().at(static_cast<std::size_t>(index_.load()));
    auto document = QXEOPMLDocument::initWithFileURL(url);
    {
        std::lock_guard lock(lock_);
        document_ = document;
    }
    auto weak = weakSelf();
    document->setCancelBlock([weak, cancelBlock](QXEOPMLDocument&) {
        auto self = weak.lock();
        if (self && self->cancelled_) return true;
        return cancelBlock ? cancelBlock() : false;
    });
    document->openWithCompletionHandler([&](bool opened) {
        if (block) block(document, opened);
    });
    document->closeWithCompletionHandler(nullptr);
}

}  // namespace lunvex
