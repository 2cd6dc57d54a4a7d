#include "app/offline/QXEOfflineReading.h"

#include "foundation/log/Log.h"

namespace lunvex {

std::shared_ptr<QXEOfflineReading> QXEOfflineReading::create(RBSourceManagerOffline::Environment env,
                                                             QXEOfflineSettings settings) {
    return std::shared_ptr<QXEOfflineReading>(new QXEOfflineReading(std::move(env), settings));
}

QXEOfflineReading::QXEOfflineReading(RBSourceManagerOffline::Environment env, QXEOfflineSettings settings)
    : env_(env), tasks_(env.tasks) {
    if (!env_.center) env_.center = &pf::NotificationCenter::defaultCenter();
    scheduler_ = RBSourceManagerOffline::create(env, settings);
    scheduler_->ol_task_init();
    saver_ = std::make_shared<QXEOfflineResultSaver>(tasks_);
}

void QXEOfflineReading::sourceDidSaveNewArticles(std::int64_t rid, const std::vector<OfflineNewArticle>& articles) {
    if (articles.empty()) return;
    auto added = tasks_->addOLTasksFromArticles(articles);
    if (added.empty()) return;
    env_.center->post(kOLTaskAddNotification, nullptr, pf::Dictionary{{"rid", rid}});
}

const QXEgceOperationQueuePtr& QXEOfflineReading::extractQueue() {
    std::lock_guard lock(extractMutex_);
    if (!extractQueue_) {
        extractQueue_ = QXEgceOperationQueue::createExtractQueue();
        extractQueue_->setQueueOPFinished([](const auto&, const auto&) {});
    }
    return extractQueue_;
}

void QXEOfflineReading::private_addOPToExtractQueue(const QXEgceContentOperationPtr& op) {
    const auto& queue = extractQueue();
    queue->addOP(op);
    queue->q_start();
    if (queue->q_isPause()) queue->q_continue();
}

void QXEOfflineReading::OL_ExtarctModel(const QXEModelPtr& model, const QXEModelContentPtr& content,
                                        const QXEOfflineSourcePtr& source, std::int64_t option,
                                        ModelCompletion completion) {
    auto done = [completion, source, model, content, option](bool success) {
        if (completion) completion(source, model, content, option, success);
    };
    if (!model || model->isSimulateWebURL()) return done(false);
    std::optional<pf::Data> page;
    if (content && content->odata())
        if (auto inflated = QXEModelContent::CDataFromGZIPOData(*content->odata())) page = inflated;
    const auto address = model->webURL();
    if (option == 0 && !page) return done(false);
    if ((option == 1 || option == 2) && !isFetchableAddress(address)) return done(false);
    std::optional<QXENOLTask> task;
    const auto& row = model->cacheDBObject();
    if ((option == 0 || option == 1) && row && row->dbNid()) task = tasks_->olTaskForNid(*row->dbNid());
    const bool offlineOn = scheduler_->settings().bOfflineContent;
    auto op = QXEgceContentOperation::COPURL(address, option == 0 ? page : std::nullopt, source, task, 2,
                                             source ? std::optional(source->olParam(offlineOn)) : std::nullopt);
    if (!op->validOP()) return done(false);
    op->bContentExtract = option != 2;
    op->setOpWillStart([](const auto&) { return true; });
    std::weak_ptr<QXEOfflineReading> weak = weak_from_this();
    op->setOpfinished([weak, model, content, source, option, done](const QXEgceContentOperationPtr& o,
                                                                    const std::optional<pf::Data>& data,
                                                                    const std::optional<std::string>& html,
                                                                    const std::optional<std::string>& text,
                                                                    std::int64_t) {
        auto self = weak.lock();
        if (!self) return;
        std::optional<QXENOLTask> t = o->olTask();
        if (option == 2) {
            if (!self->saver_->handleDownloadODataSourceItem(source.get(), model, content, t, data))
                pf::log::write("SAVE OL TASK GET ODATA RESULT FAILED!");
        } else if (option == 1) {
            if (!self->saver_->handleSourceItem(source.get(), t, model, content, data, html, text, o->extractImages(),
                                                o->resultOthers(), o->error(), self->scheduler_->netState(),
                                                o->isCancelled()))
                pf::log::write("SAVE OL TASK RESULT FAILED!");
        } else if (option == 0) {
            if (!self->saver_->handleExtractFromODataSourceItem(source.get(), model, content, t, html, text,
                                                                o->extractImages()))
                pf::log::write("SAVE OL EXTRACT RESULT FAILED!");
        }
        done(text && !text->empty());
    });
    private_addOPToExtractQueue(op);
}

void QXEOfflineReading::OL_ExtarctURL(const std::optional<pf::URL>& url, std::int64_t option,
                                      URLCompletion completion) {
    if (option == 0 || !isFetchableAddress(url)) {
        if (completion) completion(url, std::nullopt, std::nullopt, std::nullopt, option, false);
        return;
    }
    auto op = QXEgceContentOperation::COPURL(url, nullptr, std::nullopt, 3, std::nullopt);
    op->bContentExtract = option != 2;
    op->setOpWillStart([](const auto&) { return true; });
    op->setOpfinished([url, option, completion](const QXEgceContentOperationPtr&, const std::optional<pf::Data>& data,
                                                const std::optional<std::string>& html,
                                                const std::optional<std::string>& text, std::int64_t) {
        if (completion) completion(url, data, html, text, option, data.has_value());
    });
    private_addOPToExtractQueue(op);
}

}  // namespace lunvex
