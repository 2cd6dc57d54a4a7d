#pragma once
// QXEOfflineResultSaver: stores what a content operation brought back: the
// page (gzip) and its extract in the article's body row, the body link and a
// short description in the article row, the in-memory article, and the
// task's new state, counters and level. Runs on the caller's thread (never
// inside a data.db block); each save is one data.db transaction.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/feeds/model/QXEModel.h"
#include "app/feeds/model/QXEModelContent.h"
#include "app/offline/ops/QXEOfflineSource.h"
#include "app/offline/tasks/QXNewsOfflineTasks.h"
#include "foundation/error/Error.h"

namespace lunvex {

class QXEOfflineResultSaver {
public:
    explicit QXEOfflineResultSaver(std::shared_ptr<QXNewsOfflineTasks> tasks) : tasks_(std::move(tasks)) {}

    // A download with or without extraction (the task is updated in place).
    bool handleSourceItem(const QXEOfflineSource* source, std::optional<QXENOLTask>& task, const QXEModelPtr& model,
                          const QXEModelContentPtr& content, const std::optional<pf::Data>& result,
                          const std::optional<std::string>& extractContent,
                          const std::optional<std::string>& extractTextContent,
                          const std::vector<std::string>& extractImages, const pf::Dictionary& extractOthers,
                          const std::optional<pf::Error>& error, std::int64_t netState, bool cancelled);
    // An extraction from a page already stored.
    bool handleExtractFromODataSourceItem(const QXEOfflineSource* source, const QXEModelPtr& model,
                                          const QXEModelContentPtr& content, std::optional<QXENOLTask>& task,
                                          const std::optional<std::string>& extractContent,
                                          const std::optional<std::string>& extractTextContent,
                                          const std::vector<std::string>& extractImages);
    // A page downloaded without extraction.
    bool handleDownloadODataSourceItem(const QXEOfflineSource* source, const QXEModelPtr& model,
                                       const QXEModelContentPtr& content, std::optional<QXENOLTask>& task,
                                       const std::optional<pf::Data>& odata);

private:
    std::shared_ptr<QXNewsOfflineTasks> tasks_;
};

}  // namespace lunvex
