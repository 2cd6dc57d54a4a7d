#pragma once
// RBOfflineArticleBridge: the update engine's offline sink, handing each
// source's new articles to offline reading. Reading posts the task-added
// notification itself, so the bridge answers no models and the engine does
// not post it a second time.
#include <memory>

#include "app/update/QXAppSiteMg.h"

namespace lunvex {

class OfflineArticleSink;

class RBOfflineArticleBridge : public QXEOfflineTaskSink {
public:
    explicit RBOfflineArticleBridge(std::weak_ptr<OfflineArticleSink> reading) : reading_(std::move(reading)) {}
    std::vector<QXEModelPtr> addOLTasksFromModels(const QXEItemPtr& item,
                                                  const std::vector<QXEModelPtr>& models) override;

private:
    std::weak_ptr<OfflineArticleSink> reading_;
};

}  // namespace lunvex
