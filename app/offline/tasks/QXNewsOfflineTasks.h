#pragma once
// QXNewsOfflineTasks: the offline operations of the news database on
// manews_oltask in data.db. Forms taking a Database run inside a block of the
// data.db queue; the others run their twin synchronously on that queue and
// must not be called from inside a data.db block. Every value is bound.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/feeds/model/QXEItOfflineStyle.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/offline/tasks/QXENOLTask.h"

namespace lunvex {

// A newly saved article as the update engine hands it on.
struct OfflineNewArticle {
    std::int64_t nid = 0;
    std::string link;
    std::int64_t rid = 0;
};

class QXNewsOfflineTasks {
public:
    explicit QXNewsOfflineTasks(std::shared_ptr<QXNewsManager> manager) : mg_(std::move(manager)) {}
    const std::shared_ptr<QXNewsManager>& manager() const { return mg_; }

    std::optional<QXENOLTask> _olTaskFor(std::optional<std::int64_t> idx, std::optional<std::int64_t> nid,
                                         pf::sql::Database& db);
    std::optional<QXENOLTask> olTaskFor(std::optional<std::int64_t> idx, std::optional<std::int64_t> nid);
    std::optional<QXENOLTask> olTaskForIdx(std::int64_t idx) { return olTaskFor(idx, std::nullopt); }
    std::optional<QXENOLTask> olTaskForNid(std::int64_t nid) { return olTaskFor(std::nullopt, nid); }
    std::optional<std::int64_t> olTaskIdxForNid(std::int64_t nid);

    bool updateInfo(const pf::Dictionary& info, std::int64_t idx, pf::sql::Database& db);
    bool updateInfo(const pf::Dictionary& info, std::int64_t idx);
    bool insertOLTask(QXENOLTask& task, pf::sql::Database& db);
    bool insertOLTask(QXENOLTask& task);
    bool updateOLTask(const QXENOLTask& task, pf::sql::Database& db);
    bool updateOLTask(const QXENOLTask& task);

    std::optional<QXENOLTask> addOLTaskFromModel(const QXEModel& model, pf::sql::Database& db);
    std::optional<QXENOLTask> addOLTaskFromModel(const QXEModel& model);
    std::vector<QXENOLTask> addOLTasksFromModels(const std::vector<QXEModelPtr>& models);
    // The engine's hand-off: one task per article, its level read from the
    // stored body; an address that is not http or https gets level 0.
    std::optional<QXENOLTask> addOLTaskFromArticle(const OfflineNewArticle& article, pf::sql::Database& db);
    std::vector<QXENOLTask> addOLTasksFromArticles(const std::vector<OfflineNewArticle>& articles);
    void checkAllModelOLTask();

    // The next tasks of a source, in article id order.
    std::vector<QXENOLTask> queryOLTasksFromDB(std::int64_t rid, std::int64_t pageSize,
                                               std::optional<std::int64_t> startTaskid,
                                               const std::vector<std::int64_t>& levels, double cdate,
                                               std::int64_t dCountMax, std::int64_t errorCountMax,
                                               const QXEItOfflineStyle& style);

private:
    std::shared_ptr<QXNewsManager> mg_;
};

}  // namespace lunvex
