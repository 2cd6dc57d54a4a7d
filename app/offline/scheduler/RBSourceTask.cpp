#include "app/offline/scheduler/RBSourceTask.h"

#include <algorithm>

namespace lunvex {

QXEOfflineSourcePtr RBSourceTask::source() const {
    std::lock_guard lock(mutex_);
    return source_;
}

void RBSourceTask::setSource(QXEOfflineSourcePtr source) {
    std::lock_guard lock(mutex_);
    if (source == source_) return;
    source_ = std::move(source);
    lastOLTaskId_.reset();
    // A fresh list: operations still running keep the old one.
    filtedImgs_ = std::make_shared<std::vector<std::string>>();
    noOut_ = !source_;
}

void RBSourceTask::resetTaskProgress() {
    std::lock_guard lock(mutex_);
    noOut_ = !source_;
    lastOLTaskId_.reset();
}

std::optional<std::int64_t> RBSourceTask::lastOLTaskId() const {
    std::lock_guard lock(mutex_);
    return lastOLTaskId_;
}

void RBSourceTask::setLastOLTaskId(std::optional<std::int64_t> id) {
    std::lock_guard lock(mutex_);
    lastOLTaskId_ = id;
}

void RBSourceTask::setForceOLScript(std::optional<QXEItOfflineScript> script) {
    std::lock_guard lock(mutex_);
    forceOLScript_ = std::move(script);
}

void RBSourceTask::setSourceItemAllowOLTask(std::function<bool(const QXEOfflineSource&)> block) {
    std::lock_guard lock(mutex_);
    allow_ = std::move(block);
}

bool RBSourceTask::filtedImgsContains(const std::string& url) const {
    std::lock_guard lock(*imgsMutex_);
    return std::find(filtedImgs_->begin(), filtedImgs_->end(), url) != filtedImgs_->end();
}

void RBSourceTask::addFiltedImg(const std::string& url) {
    std::lock_guard lock(*imgsMutex_);
    filtedImgs_->push_back(url);
}

std::vector<QXENOLTask> RBSourceTask::_private_dd_OLTaskSourceItem(const QXEOfflineSource& source,
                                                                   std::optional<std::int64_t> startTaskid) {
    const double now = switches_.now ? switches_.now() : 0;
    const double timeAgo = source.style.timeAgo;
    if (timeAgo > 0 && now > timeAgo)
        return tasks_->queryOLTasksFromDB(source.rid, 5, startTaskid, {1, 2}, now - timeAgo, dCountMax, errorCountMax,
                                          source.style);
    // A style age of 0 means no date limit.
    if (timeAgo <= 0)
        return tasks_->queryOLTasksFromDB(source.rid, 5, startTaskid, {1, 2}, 0, dCountMax, errorCountMax,
                                          source.style);
    return {};
}

std::vector<QXEgceContentOperationPtr> RBSourceTask::pv_outNextTaskOps() {
    if (noOut_) return {};
    QXEOfflineSourcePtr source;
    std::optional<std::int64_t> start;
    std::function<bool(const QXEOfflineSource&)> allow;
    std::optional<QXEItOfflineScript> forced;
    std::shared_ptr<std::vector<std::string>> imgs;
    {
        std::lock_guard lock(mutex_);
        source = source_;
        start = lastOLTaskId_;
        allow = allow_;
        forced = forceOLScript_;
        imgs = filtedImgs_;
    }
    if (source && allow && !allow(*source)) return {};
    std::vector<QXEgceContentOperationPtr> ops;
    if (source) {
        auto page = _private_dd_OLTaskSourceItem(*source, start);
        if (!page.empty()) {
            const bool offlineOn = switches_.bOfflineContent && switches_.bOfflineContent();
            QXEOfflineParam param = source->olParam(offlineOn);
            bool extract = false;
            if (forceContentExtract) {
                if (forced) param.offlineScript = forced;
                param.contentExtract = true;
                extract = true;
            } else {
                extract = offlineOn && switches_.oLSContentExtract && switches_.oLSContentExtract() &&
                          source->style.bContentExtract;
                param.contentExtract = extract;
            }
            auto mutex = imgsMutex_;
            for (const auto& task : page) {
                auto op = QXEgceContentOperation::COPURL(task.url, source, task, olTaskType(), param);
                op->bContentExtract = extract;
                op->setOpfinished([](const auto&, const auto&, const auto&, const auto&, std::int64_t) {});
                if (withImageList_) {
                    op->setReadyFilterImageUrl([imgs, mutex](const std::string& url) {
                        std::lock_guard lock(*mutex);
                        return std::find(imgs->begin(), imgs->end(), url) != imgs->end();
                    });
                    op->setFilterImageUrl([imgs, mutex](const std::string& url) {
                        std::lock_guard lock(*mutex);
                        imgs->push_back(url);
                    });
                }
                ops.push_back(op);
            }
        }
    }
    if (ops.empty()) noOut_ = true;
    return ops;
}

RBMutableSourceTask::RBMutableSourceTask(std::shared_ptr<QXNewsOfflineTasks> tasks, QXEOfflineSwitches switches)
    : RBSourceTask(std::move(tasks), std::move(switches)) {
    setOlTaskType(1);
    dCountMax = 0;
    errorCountMax = 0;
    withImageList_ = false;
}

bool RBMutableSourceTask::addItemRid(std::optional<std::int64_t> rid, bool toFirst) {
    if (!rid) return false;
    std::function<void(RBMutableSourceTask&)> changed;
    {
        std::lock_guard lock(idsMutex_);
        auto it = std::find(idsQueue_.begin(), idsQueue_.end(), *rid);
        if (it == idsQueue_.end()) {
            if (toFirst)
                idsQueue_.push_front(*rid);
            else
                idsQueue_.push_back(*rid);
            changed = queueChanged_;
        } else if (toFirst) {
            idsQueue_.erase(it);
            idsQueue_.push_front(*rid);
        }
    }
    if (changed) changed(*this);
    return true;
}

bool RBMutableSourceTask::removeItemRid(std::int64_t rid) {
    std::function<void(RBMutableSourceTask&)> changed;
    {
        std::lock_guard lock(idsMutex_);
        auto it = std::find(idsQueue_.begin(), idsQueue_.end(), rid);
        if (it == idsQueue_.end()) return false;
        idsQueue_.erase(it);
        changed = queueChanged_;
    }
    if (changed) changed(*this);
    return true;
}

std::size_t RBMutableSourceTask::count() const {
    std::lock_guard lock(idsMutex_);
    return idsQueue_.size();
}

void RBMutableSourceTask::cleanAllTask() {
    std::lock_guard lock(idsMutex_);
    idsQueue_.clear();
}

std::vector<std::int64_t> RBMutableSourceTask::ids() const {
    std::lock_guard lock(idsMutex_);
    return {idsQueue_.begin(), idsQueue_.end()};
}

void RBMutableSourceTask::setSourceItemFromId(std::function<QXEOfflineSourcePtr(std::int64_t)> block) {
    std::lock_guard lock(idsMutex_);
    sourceItemFromId_ = std::move(block);
}

void RBMutableSourceTask::setQueueChanged(std::function<void(RBMutableSourceTask&)> block) {
    std::lock_guard lock(idsMutex_);
    queueChanged_ = std::move(block);
}

void RBMutableSourceTask::resetFirstValidSource() {
    while (true) {
        std::int64_t rid = 0;
        std::function<QXEOfflineSourcePtr(std::int64_t)> fromId;
        {
            std::lock_guard lock(idsMutex_);
            if (idsQueue_.empty() || !sourceItemFromId_) return;
            rid = idsQueue_.front();
            idsQueue_.pop_front();
            fromId = sourceItemFromId_;
        }
        auto source = fromId(rid);
        setSource(source);
        if (source) return;
    }
}

std::vector<QXEgceContentOperationPtr> RBMutableSourceTask::outNextTaskOps() {
    if (!source()) {
        if (count() == 0) return {};
        resetFirstValidSource();
        if (!source()) return {};
    }
    auto ops = pv_outNextTaskOps();
    if (!ops.empty()) return ops;
    setSource(nullptr);
    resetFirstValidSource();
    if (source()) return outNextTaskOps();
    return {};
}

}  // namespace lunvex
