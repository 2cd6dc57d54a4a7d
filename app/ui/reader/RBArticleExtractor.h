#pragma once
// RBArticleExtractor: the reader's full-text extraction. It runs the
// article's stored page through the content extractor on its own
// one-at-a-time extraction queue (never the main thread) and stores the
// extracted HTML and text in the body record and the news database, as
// offline reading does for a stored page. It is the read models' extract
// hook; the completion runs once, on the queue's thread, also when the
// extraction cannot start.
#include <functional>
#include <memory>
#include <mutex>

#include "app/feeds/model/QXEModel.h"
#include "app/feeds/model/QXEModelContent.h"
#include "app/offline/ops/QXEgceOperationQueue.h"
#include "app/sources/manager/RBSourceProtocols.h"

namespace lunvex {
class QXNewsManager;
}

namespace lunvex::reader {

class RBArticleExtractor : public std::enable_shared_from_this<RBArticleExtractor> {
public:
    // Without a news manager the read models' one is used at each call.
    static std::shared_ptr<RBArticleExtractor> create(std::shared_ptr<QXNewsManager> news = nullptr);
    ~RBArticleExtractor();

    void extract(const QXEModelPtr& model, const QXEModelContentPtr& content, const RBRssPtr& source,
                 std::function<void()> done);
    // The hook form for the read model services; holds the extractor.
    std::function<void(const QXEModelPtr&, const QXEModelContentPtr&, const RBRssPtr&, std::function<void()>)> hook();

private:
    explicit RBArticleExtractor(std::shared_ptr<QXNewsManager> news) : news_(std::move(news)) {}
    QXEgceOperationQueuePtr queue();

    std::shared_ptr<QXNewsManager> news_;
    std::mutex mutex_;
    QXEgceOperationQueuePtr queue_;
};

}  // namespace lunvex::reader
