#pragma once
// RBSourceTask: turns the pending offline tasks of one feed into content
// operations, a page of at most 5 at a time, within the feed's date range and
// the attempt and error limits; keeps the images this feed's extractions
// already filtered. RBMutableSourceTask is the priority line: feed ids served
// one feed after another, only with tasks never attempted. Used from the
// offline queue's threads and from the scheduler's callers: the flags and
// blocks are atomic or guarded by the queue's own lock.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/offline/ops/QXEgceContentOperation.h"
#include "app/offline/tasks/QXNewsOfflineTasks.h"

namespace lunvex {

// The global switches the per-feed queues read.
struct QXEOfflineSwitches {
    std::function<bool()> bOfflineContent;
    std::function<bool()> oLSContentExtract;
    std::function<double()> now;  // seconds since 1970
};

class RBSourceTask {
public:
    RBSourceTask(std::shared_ptr<QXNewsOfflineTasks> tasks, QXEOfflineSwitches switches)
        : tasks_(std::move(tasks)), switches_(std::move(switches)) {}
    virtual ~RBSourceTask() = default;

    QXEOfflineSourcePtr source() const;
    void setSource(QXEOfflineSourcePtr source);
    void resetTaskProgress();
    std::optional<std::int64_t> lastOLTaskId() const;
    void setLastOLTaskId(std::optional<std::int64_t> id);
    bool noOut() const { return noOut_.load(); }
    virtual std::int64_t olTaskType() const { return olTaskType_.load(); }
    void setOlTaskType(std::int64_t t) { olTaskType_ = t; }

    std::atomic<std::int64_t> dCountMax{2};
    std::atomic<std::int64_t> errorCountMax{2};
    std::atomic<bool> forceContentExtract{false};
    void setForceOLScript(std::optional<QXEItOfflineScript> script);
    void setSourceItemAllowOLTask(std::function<bool(const QXEOfflineSource&)> block);
    bool filtedImgsContains(const std::string& url) const;
    void addFiltedImg(const std::string& url);

    std::vector<QXENOLTask> _private_dd_OLTaskSourceItem(const QXEOfflineSource& source,
                                                         std::optional<std::int64_t> startTaskid);
    virtual std::vector<QXEgceContentOperationPtr> outNextTaskOps() { return pv_outNextTaskOps(); }

protected:
    std::vector<QXEgceContentOperationPtr> pv_outNextTaskOps();
    bool withImageList_ = true;

private:
    std::shared_ptr<QXNewsOfflineTasks> tasks_;
    QXEOfflineSwitches switches_;
    mutable std::mutex mutex_;
    QXEOfflineSourcePtr source_;
    std::optional<std::int64_t> lastOLTaskId_;
    std::atomic<bool> noOut_{true};
    std::atomic<std::int64_t> olTaskType_{0};
    std::optional<QXEItOfflineScript> forceOLScript_;
    std::function<bool(const QXEOfflineSource&)> allow_;
    std::shared_ptr<std::vector<std::string>> filtedImgs_ = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::mutex> imgsMutex_ = std::make_shared<std::mutex>();
};

class RBMutableSourceTask : public RBSourceTask {
public:
    RBMutableSourceTask(std::shared_ptr<QXNewsOfflineTasks> tasks, QXEOfflineSwitches switches);
    std::int64_t olTaskType() const override { return 1; }

    bool addItemRid(std::optional<std::int64_t> rid, bool toFirst);
    bool removeItemRid(std::int64_t rid);
    std::size_t count() const;
    void cleanAllTask();
    std::vector<std::int64_t> ids() const;
    void resetFirstValidSource();
    void setSourceItemFromId(std::function<QXEOfflineSourcePtr(std::int64_t)> block);
    void setQueueChanged(std::function<void(RBMutableSourceTask&)> block);
    std::vector<QXEgceContentOperationPtr> outNextTaskOps() override;

private:
    mutable std::mutex idsMutex_;
    std::deque<std::int64_t> idsQueue_;
    std::function<QXEOfflineSourcePtr(std::int64_t)> sourceItemFromId_;
    std::function<void(RBMutableSourceTask&)> queueChanged_;
};

}  // namespace lunvex
