#pragma once
// QXEOPMLDocumentQueue: reads a list of OPML files one after another and
// reports each file through callbacks; the caller decides what becomes of the
// outlines. One queue object serves one run: make it with init() and keep it
// alive until the completion, since the run's steps hold it only weakly.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/feeds/opml/QXEOPMLDocument.h"
#include "foundation/object/Object.h"
#include "foundation/value/Value.h"

namespace lunvex {

class QXEOPMLDocumentQueue : public pf::Object {
public:
    using StartFile = std::function<void(QXEOPMLDocumentQueue& queue, const std::string& fileURL, long index, long total)>;
    // The last argument is always null.
    using FileOut = std::function<void(QXEOPMLDocumentQueue& queue, const std::string& fileURL,
                                       const QXEOPMLFileOutHeaderPtr& header,
                                       const std::vector<QXEOPMLOutlinePtr>& outlines, const pf::Value& extra)>;
    using EndFile = std::function<void(QXEOPMLDocumentQueue& queue, const std::string& fileURL, long index, long total,
                                       bool cancelled)>;
    using CancelBlock = std::function<bool()>;
    using Completion = std::function<void(QXEOPMLDocumentQueue& queue, long success, long failed, bool cancelled)>;
    using FileHandled = std::function<void(const QXEOPMLDocumentPtr& document, bool opened)>;

    static std::shared_ptr<QXEOPMLDocumentQueue> init();

    std::string className() const override { return "QXEOPMLDocumentQueue"; }

    // Starts a run over fileURLs (paths or file: URLs). Every callback may be empty.
    void documentQueueHandle(const std::vector<std::string>& fileURLs, StartFile start, FileOut out, EndFile end,
                             CancelBlock cancelBlock, Completion completion);
    // Stops the run after the current top-level outline, at the latest when the current file ends.
    void cancel() { cancelled_ = true; }

    QXEOPMLDocumentPtr document() const;
    std::vector<std::string> handleFileUrls() const;
    long index() const { return index_; }
    long total() const { return total_; }
    long success() const { return success_; }
    long failed() const { return failed_; }
    bool working() const { return working_; }
    bool cancelled() const { return cancelled_; }

private:
    QXEOPMLDocumentQueue() = default;

    std::weak_ptr<QXEOPMLDocumentQueue> weakSelf();
    // The two steps of handling the file at index().
    void asynHandleQueueUrl(StartFile start, FileOut out, EndFile end, CancelBlock cancelBlock, Completion completion);
    void handleQueueUrl(const FileHandled& block, const CancelBlock& cancelBlock);

    mutable std::mutex lock_;
    QXEOPMLDocumentPtr document_;
    std::vector<std::string> handleFileUrls_;
    std::atomic<long> index_{0};
    std::atomic<long> total_{0};
    std::atomic<long> success_{0};
    std::atomic<long> failed_{0};
    std::atomic<bool> working_{false};
    std::atomic<bool> cancelled_{false};
};
using QXEOPMLDocumentQueuePtr = std::shared_ptr<QXEOPMLDocumentQueue>;

}  // namespace lunvex
