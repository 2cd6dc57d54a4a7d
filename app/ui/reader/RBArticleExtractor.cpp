#include "app/ui/reader/RBArticleExtractor.h"

#include "app/offline/ops/QXEOfflineResultSaver.h"
#include "app/offline/tasks/QXNewsOfflineTasks.h"
#include "app/sources/manager/RBOfflineSourceDirectory.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/reader/RBReadModel.h"

namespace lunvex::reader {

std::shared_ptr<RBArticleExtractor> RBArticleExtractor::create(std::shared_ptr<QXNewsManager> news) {
    return std::shared_ptr<RBArticleExtractor>(new RBArticleExtractor(std::move(news)));
}

RBArticleExtractor::~RBArticleExtractor() {
    if (queue_) queue_->q_end();
}

QXEgceOperationQueuePtr RBArticleExtractor::queue() {
    std::lock_guard lock(mutex_);
    if (!queue_) {
        queue_ = QXEgceOperationQueue::createExtractQueue();
        queue_->setQueueOPFinished([](const auto&, const auto&) {});
    }
    return queue_;
}

std::function<void(const QXEModelPtr&, const QXEModelContentPtr&, const RBRssPtr&, std::function<void()>)>
RBArticleExtractor::hook() {
    auto self = shared_from_this();
    return [self](const QXEModelPtr& model, const QXEModelContentPtr& content, const RBRssPtr& source,
                  std::function<void()> done) { self->extract(model, content, source, std::move(done)); };
}

void RBArticleExtractor::extract(const QXEModelPtr& model, const QXEModelContentPtr& content, const RBRssPtr& source,
                                 std::function<void()> done) {
    auto finish = [done] {
        if (done) done();
    };
    auto news = news_ ? news_ : RBReadModel::services().news;
    if (!model || model->isSimulateWebURL() || !content || !content->odata() || !news) return finish();
    auto page = QXEModelContent::CDataFromGZIPOData(*content->odata());
    if (!page) return finish();
    auto tasks = std::make_shared<QXNewsOfflineTasks>(news);
    std::optional<QXENOLTask> task;
    if (const auto& row = model->cacheDBObject(); row && row->dbNid()) task = tasks->olTaskForNid(*row->dbNid());
    auto offlineSource = RBOfflineSourceDirectory::offlineSourceOf(std::dynamic_pointer_cast<RBSourceItem>(source));
    const bool offlineOn = RBSourceManager::storedOfflineSettings().bOfflineContent;
    auto op = QXEgceContentOperation::COPURL(model->webURL(), page, offlineSource, task, 2,
                                             offlineSource ? std::optional(offlineSource->olParam(offlineOn))
                                                           : std::nullopt);
    if (!op->validOP()) return finish();
    op->bContentExtract = true;
    op->setOpWillStart([](const auto&) { return true; });
    op->setOpfinished([model, content, offlineSource, tasks, finish](const QXEgceContentOperationPtr& o,
                                                                     const std::optional<pf::Data>&,
                                                                     const std::optional<std::string>& html,
                                                                     const std::optional<std::string>& text,
                                                                     std::int64_t) {
        std::optional<QXENOLTask> t = o->olTask();
        // Stored in the body row and the record; an article without an
        // offline task only misses the task's bookkeeping.
        QXEOfflineResultSaver saver(tasks);
        if (html || text) saver.handleExtractFromODataSourceItem(offlineSource.get(), model, content, t, html, text,
                                                                 o->extractImages());
        finish();
    });
    auto q = queue();
    // The queue holds one operation per address: a second request for the
    // same page while the first runs cannot start.
    if (!q->addOP(op)) return finish();
    q->q_start();
    if (q->q_isPause()) q->q_continue();
}

}  // namespace lunvex::reader
