#pragma once
// QXEOfflineReading: the public entry of offline reading. It creates the
// offline task of every new article the update engine hands it and posts
// "__QXENewsOLTaskAddNotification__" (user info "rid") when tasks were added;
// it owns the offline scheduler and the reader's extraction queue. The
// reader's requests may come from any thread; their completions run on the
// extraction queue's thread.
#include <functional>
#include <memory>

#include "app/offline/OfflineArticleSink.h"
#include "app/offline/scheduler/RBSourceManagerOffline.h"

namespace lunvex {

class QXEOfflineReading : public OfflineArticleSink, public std::enable_shared_from_this<QXEOfflineReading> {
public:
    using ModelCompletion = std::function<void(const QXEOfflineSourcePtr&, const QXEModelPtr&,
                                               const QXEModelContentPtr&, std::int64_t option, bool success)>;
    using URLCompletion =
        std::function<void(const std::optional<pf::URL>&, const std::optional<pf::Data>& page,
                           const std::optional<std::string>& html, const std::optional<std::string>& text,
                           std::int64_t option, bool success)>;

    static std::shared_ptr<QXEOfflineReading> create(RBSourceManagerOffline::Environment env,
                                                     QXEOfflineSettings settings = {});

    void sourceDidSaveNewArticles(std::int64_t rid, const std::vector<OfflineNewArticle>& articles) override;

    const std::shared_ptr<RBSourceManagerOffline>& scheduler() const { return scheduler_; }
    const std::shared_ptr<QXNewsOfflineTasks>& tasks() const { return tasks_; }

    // Option 0: extract from the page stored in the body; 1: download and
    // extract; 2: download only. A request that cannot run answers NO once.
    void OL_ExtarctModel(const QXEModelPtr& model, const QXEModelContentPtr& content, const QXEOfflineSourcePtr& source,
                         std::int64_t option, ModelCompletion completion);
    void OL_ExtarctURL(const std::optional<pf::URL>& url, std::int64_t option, URLCompletion completion);
    const QXEgceOperationQueuePtr& extractQueue();

private:
    explicit QXEOfflineReading(RBSourceManagerOffline::Environment env, QXEOfflineSettings settings);
    void private_addOPToExtractQueue(const QXEgceContentOperationPtr& op);

    RBSourceManagerOffline::Environment env_;
    std::shared_ptr<QXNewsOfflineTasks> tasks_;
    std::shared_ptr<RBSourceManagerOffline> scheduler_;
    std::shared_ptr<QXEOfflineResultSaver> saver_;
    std::mutex extractMutex_;
    QXEgceOperationQueuePtr extractQueue_;
};

}  // namespace lunvex
