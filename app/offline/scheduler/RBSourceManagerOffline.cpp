#include "app/offline/scheduler/RBSourceManagerOffline.h"

#include <chrono>
#include <string>
#include <thread>

#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"
#include "ui/Application.h"

namespace lunvex {

namespace {

constexpr const char* kTaskNeedFromHeaderKey = "taskNeedFromHeader";
constexpr const char* kOtindexChangedLastDateKey = "otindexChangedLastDate";

double systemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::shared_ptr<RBSourceManagerOffline> RBSourceManagerOffline::create(Environment env, QXEOfflineSettings settings) {
    return std::shared_ptr<RBSourceManagerOffline>(new RBSourceManagerOffline(std::move(env), settings));
}

RBSourceManagerOffline::RBSourceManagerOffline(Environment env, QXEOfflineSettings settings)
    : env_(std::move(env)), settings_(settings) {
    if (!env_.center) env_.center = &pf::NotificationCenter::defaultCenter();
    if (!env_.defaults) env_.defaults = env_.tasks->manager()->defaults();
    saver_ = std::make_shared<QXEOfflineResultSaver>(env_.tasks);
}

RBSourceManagerOffline::~RBSourceManagerOffline() {
    if (addToken_) env_.center->removeObserver(addToken_);
    if (memoryToken_) env_.center->removeObserver(memoryToken_);
    if (opdQueue_) opdQueue_->q_end();
}

double RBSourceManagerOffline::now() const { return env_.now ? env_.now() : systemNow(); }

void RBSourceManagerOffline::after(double seconds, std::function<void(RBSourceManagerOffline&)> block) {
    std::weak_ptr<RBSourceManagerOffline> weak = weak_from_this();
    auto run = [weak, block = std::move(block)] {
        if (auto self = weak.lock()) block(*self);
    };
    if (env_.after)
        env_.after(seconds, std::move(run));
    else
        pf::DispatchQueue::global(pf::QoS::Background)->after(seconds, std::move(run));
}

QXEOfflineSettings RBSourceManagerOffline::settings() const {
    std::lock_guard lock(settingsMutex_);
    return settings_;
}

QXEOfflineSwitches RBSourceManagerOffline::switches() {
    std::weak_ptr<RBSourceManagerOffline> weak = weak_from_this();
    QXEOfflineSwitches s;
    s.bOfflineContent = [weak] {
        auto self = weak.lock();
        return self && self->settings().bOfflineContent;
    };
    s.oLSContentExtract = [weak] {
        auto self = weak.lock();
        return self && self->settings().oLSContentExtract;
    };
    s.now = [weak] {
        auto self = weak.lock();
        return self ? self->now() : systemNow();
    };
    return s;
}

void RBSourceManagerOffline::ol_task_init() {
    if (opdQueue_) return;
    opdQueue_ = QXEgceOperationQueue::create(pf::QoS::Background);
    std::weak_ptr<RBSourceManagerOffline> weak = weak_from_this();
    opdQueue_->setQueueAllOPFinished([](const QXEgceOperationQueuePtr&) {});
    opdQueue_->setQueueOPWillStart([weak](const QXEgceOperationQueuePtr&, const QXEgceContentOperationPtr& op) {
        auto self = weak.lock();
        return self && self->allow_OL_Task_AppSet() && self->allow_OL_TaskForOp(op);
    });
    opdQueue_->setQueueOPFinished([weak](const QXEgceOperationQueuePtr&, const QXEgceContentOperationPtr& op) {
        auto self = weak.lock();
        if (!self) return;
        std::optional<QXENOLTask> task = op->olTask();
        const bool saved = self->saver_->handleSourceItem(
            op->source().get(), task, nullptr, nullptr, op->odata(), op->extractContent(), op->extractTextContent(),
            op->extractImages(), op->resultOthers(), op->error(), self->netState(), op->isCancelled());
        if (!saved) return;
        std::shared_ptr<RBSourceTask> line;
        if (op->olTaskType() == 1)
            line = self->sourcePriorityTask();
        else if (op->olTaskType() == 0)
            line = self->sourceTask();
        else {
            pf::log::write("source task type 异常");
            return;
        }
        if (line && line->source() == op->source() && task && task->idx) {
            auto last = line->lastOLTaskId();
            // Operations of one page may end out of order.
            if (!last || *last < *task->idx) line->setLastOLTaskId(task->idx);
        }
    });
    opdQueue_->setInOPAddToQueue([weak](const QXEgceOperationQueuePtr&) -> std::vector<QXEgceContentOperationPtr> {
        auto self = weak.lock();
        if (!self || self->ol_task_should_pause()) return {};
        auto ops = self->getPriorityTaskNextOLTaskOps();
        if (!ops.empty()) return ops;
        return self->getCurrentSourceItemNextOLTaskOps();
    });
    addToken_ = env_.center->addObserver(kOLTaskAddNotification, nullptr, nullptr, [weak](const pf::Notification& n) {
        auto self = weak.lock();
        if (!self) return;
        const pf::Value& rid = n.userInfo.get("rid");
        if (!rid.isNumber()) return;
        auto source = self->env_.directory->getSourceItemFromRSSRId(rid.integerValue());
        self->OL_TaskCheck(source.get(), true);
    });
    memoryToken_ = env_.center->addObserver(pf::ui::kApplicationDidReceiveMemoryWarningNotification, nullptr, nullptr,
                                            [weak](const pf::Notification&) {
                                                if (auto self = weak.lock()) self->didReceiveMemoryWarning();
                                            });
}

void RBSourceManagerOffline::launchDataReady() {
    ol_task_index();
    after(1, [](RBSourceManagerOffline& self) { self.OL_TaskAutoStart(); });
}

void RBSourceManagerOffline::didReceiveMemoryWarning() {
    if (OL_TaskPause()) after(15, [](RBSourceManagerOffline& self) { self.OL_TaskContinue(); });
}

void RBSourceManagerOffline::setSettings(const QXEOfflineSettings& next) {
    QXEOfflineSettings before;
    {
        std::lock_guard lock(settingsMutex_);
        before = settings_;
        settings_ = next;
        settings_.oLSConcurrencyNumber = std::clamp<long>(next.oLSConcurrencyNumber, 1, 3);
    }
    if (opdQueue_ && before.oLSConcurrencyNumber != next.oLSConcurrencyNumber)
        opdQueue_->setMaxConcurrentOperationCount(next.oLSConcurrencyNumber < 0 ? 1 : settings().oLSConcurrencyNumber);
    if (opdQueue_ && before.oLSContentExtract != next.oLSContentExtract) {
        const bool on = next.oLSContentExtract;
        opdQueue_->updateOPSContentExtractFlag([on](const QXEgceContentOperationPtr& op) {
            if (!on)
                op->bContentExtract = false;
            else if (op->source() && op->source()->style.bContentExtract)
                op->bContentExtract = true;
        });
    }
    if (!before.oLSConcurrencyModel && next.oLSConcurrencyModel && OL_TaskIsStarting() && !ol_task_should_pause())
        OL_TaskContinue();
    if (before.bOfflineContent != next.bOfflineContent || before.oLSAllowsCellularAccess != next.oLSAllowsCellularAccess)
        ol_set_changed();
}

void RBSourceManagerOffline::setNetState(std::int64_t state) {
    netState_ = state;
    ol_task_run_check();
}

void RBSourceManagerOffline::setAppInBackground(bool background) {
    appInBackground_ = background;
    if (background) {
        OL_TaskPause();
    } else if (sourceDownloadFlag_) {
        after(2, [](RBSourceManagerOffline& self) {
            if (self.env_.readNetState) self.netState_ = self.env_.readNetState();
            self._app_should_checkTaskLoop();
            self.ol_task_run_check();
        });
    } else {
        _app_should_checkTaskLoop();
        ol_task_run_check();
    }
}

void RBSourceManagerOffline::setSourceDownloadFlag(bool downloading) {
    sourceDownloadFlag_ = downloading;
    if (settings().oLSConcurrencyModel) return;
    if (downloading)
        OL_TaskPause();
    else if (allow_OL_Task_AppSet())
        OL_TaskContinue();
}

// --- checks ---

bool RBSourceManagerOffline::allow_OL_Task_AppNet() const {
    const auto net = netState();
    if (net == 0) return false;
    if (net == 2 && !settings().oLSAllowsCellularAccess) return false;
    return true;
}

bool RBSourceManagerOffline::allow_OL_Task_AppSet() const { return settings().bOfflineContent && allow_OL_Task_AppNet(); }

bool RBSourceManagerOffline::allow_OL_TaskForRSSSource(const QXEOfflineSource* source) const {
    if (!source || !source->style.bOffline || source->rid <= 0 || !source->subscribed) return false;
    if (netState() == 2 && !source->style.allowsCellularAccess) return false;
    return true;
}

bool RBSourceManagerOffline::allow_OL_TaskForOp(const QXEgceContentOperationPtr& op) const {
    if (!op || !op->source()) return false;
    std::shared_ptr<RBSourceTask> line;
    std::shared_ptr<RBMutableSourceTask> priority;
    {
        std::lock_guard lock(tasksMutex_);
        line = sourceTask_;
        priority = sourcePriorityTask_;
    }
    const bool current = (line && line->source() == op->source()) || (priority && priority->source() == op->source());
    return current && allow_OL_TaskForRSSSource(op->source().get());
}

bool RBSourceManagerOffline::ol_task_should_pause() const {
    if (sourceDownloadFlag_ && !settings().oLSConcurrencyModel) return true;
    if (appInBackground_) return true;
    return !env_.tasks->manager()->dbReadyFinished();
}

// --- run checks and control ---

void RBSourceManagerOffline::ol_task_run_check() {
    const auto s = settings();
    const auto net = netState();
    if (!s.bOfflineContent) {
        OL_TaskEnd();
    } else if (net == 0) {
        OL_TaskPause();
    } else if (net == 2) {
        if (s.oLSAllowsCellularAccess) {
            if (OL_TaskIsStarting())
                OL_TaskContinue();
            else
                OL_TaskAutoStart();
        } else {
            OL_TaskPause();
        }
    } else {
        OL_TaskAutoStart();
    }
}

bool RBSourceManagerOffline::OL_TaskIsStarting() const { return opdQueue_ && opdQueue_->q_isStarting(); }

void RBSourceManagerOffline::OL_TaskAutoStart() {
    if (!opdQueue_ || !env_.tasks->manager()->dbReadyFinished()) return;
    const auto s = settings();
    if (!s.bOfflineContent) {
        OL_TaskEnd();
        return;
    }
    if (netState() == 0 || (netState() == 2 && !s.oLSAllowsCellularAccess)) {
        OL_TaskPause();
        return;
    }
    if (OL_TaskIsStarting()) {
        OL_TaskContinue();
        return;
    }
    _resetIndexToHeaderIfneed();
    opdQueue_->q_start();
}

bool RBSourceManagerOffline::OL_TaskContinue() {
    if (!OL_TaskIsStarting()) return false;
    opdQueue_->q_continue();
    return true;
}

bool RBSourceManagerOffline::OL_TaskPause() {
    if (!OL_TaskIsStarting()) return false;
    opdQueue_->q_pause();
    return true;
}

void RBSourceManagerOffline::OL_TaskEnd() {
    if (OL_TaskIsStarting()) opdQueue_->q_end();
}

// --- position ---

std::int64_t RBSourceManagerOffline::positionLocked() {
    if (!position_) {
        if (!persistedRead_) {
            persistedRead_ = true;
            taskNeedFromHeader_ = env_.defaults->boolForKey(kTaskNeedFromHeaderKey);
            const pf::Value date = env_.defaults->objectForKey(kOtindexChangedLastDateKey);
            if (date.isNumber()) {
                otindexChangedLastDate_ = date.doubleValue();
                _checkTaskNeedFromHeader();
            } else {
                setOtindexChangedLastDate(now());
            }
        }
        std::int64_t value = 0;
        if (auto text = env_.tasks->manager()->getMGKV(kOLTaskIndexKey); text && !text->empty()) {
            try {
                value = std::stoll(*text);
            } catch (...) {
                value = 0;
            }
        }
        position_ = value;
        positionChanged(value);
    }
    return *position_;
}

std::int64_t RBSourceManagerOffline::ol_task_index() {
    std::lock_guard lock(objectLock_);
    return positionLocked();
}

void RBSourceManagerOffline::setOLTaskIndex(std::int64_t value) {
    std::lock_guard lock(objectLock_);
    if (positionLocked() == value) return;
    position_ = value;
    positionChanged(value);
}

void RBSourceManagerOffline::positionChanged(std::int64_t value) {
    env_.tasks->manager()->setMGKV(kOLTaskIndexKey, std::to_string(value));
    auto line = std::make_shared<RBSourceTask>(env_.tasks, switches());
    std::weak_ptr<RBSourceManagerOffline> weak = weak_from_this();
    line->setSourceItemAllowOLTask([weak](const QXEOfflineSource& s) {
        auto self = weak.lock();
        return self && self->allow_OL_TaskForRSSSource(&s);
    });
    std::lock_guard lock(tasksMutex_);
    sourceTask_ = line;
}

bool RBSourceManagerOffline::taskNeedFromHeader() {
    std::lock_guard lock(objectLock_);
    positionLocked();
    return taskNeedFromHeader_;
}

void RBSourceManagerOffline::setTaskNeedFromHeader(bool value) {
    std::lock_guard lock(objectLock_);
    if (taskNeedFromHeader_ == value) return;
    taskNeedFromHeader_ = value;
    env_.defaults->setBool(value, kTaskNeedFromHeaderKey);
    if (!value) setOtindexChangedLastDate(now());
}

void RBSourceManagerOffline::setOtindexChangedLastDate(double value) {
    std::lock_guard lock(objectLock_);
    if (otindexChangedLastDate_ == value) return;
    otindexChangedLastDate_ = value;
    env_.defaults->setDouble(value, kOtindexChangedLastDateKey);
}

void RBSourceManagerOffline::_checkTaskNeedFromHeader() {
    std::lock_guard lock(objectLock_);
    if (otindexChangedLastDate_ && now() - *otindexChangedLastDate_ > kOLTaskRestartSeconds) setTaskNeedFromHeader(true);
}

bool RBSourceManagerOffline::_resetIndexToHeaderIfneed() {
    std::lock_guard lock(objectLock_);
    const std::int64_t position = positionLocked();
    const std::int64_t count = env_.directory->_sourceItemListCount();
    if (position + 1 >= count) {
        _checkTaskNeedFromHeader();
        auto line = sourceTask();
        if (!(line && line->noOut() && taskNeedFromHeader_)) return false;
        setTaskNeedFromHeader(false);
    } else if (position >= 0) {
        return false;
    }
    setOLTaskIndex(0);
    return true;
}

bool RBSourceManagerOffline::_addOLTaskIndex() {
    std::lock_guard lock(objectLock_);
    const std::int64_t position = positionLocked();
    if (position + 1 >= env_.directory->_sourceItemListCount()) return false;
    setOLTaskIndex(position + 1);
    return true;
}

bool RBSourceManagerOffline::sourceItemOLTaskToEnd() {
    return ol_task_index() + 1 >= env_.directory->_sourceItemListCount();
}

QXEOfflineSourcePtr RBSourceManagerOffline::_private_olTaskValidSourceItemAt(std::int64_t* stoppedAt) {
    std::int64_t i = ol_task_index();
    const std::int64_t count = env_.directory->_sourceItemListCount();
    QXEOfflineSourcePtr found;
    while (i >= 0 && i < count) {
        auto source = env_.directory->_sourceItemListAt(i);
        if (!source || !allow_OL_Task_AppSet()) break;
        if (allow_OL_TaskForRSSSource(source.get())) {
            found = source;
            break;
        }
        if (i + 1 >= count) break;
        // Skipping many feeds leaves the other threads room.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ++i;
    }
    if (stoppedAt) *stoppedAt = i;
    return found;
}

void RBSourceManagerOffline::_app_should_checkTaskLoop() {
    if (allow_OL_Task_AppSet() && !ol_task_should_pause() && _resetIndexToHeaderIfneed()) OL_TaskContinue();
}

std::shared_ptr<RBSourceTask> RBSourceManagerOffline::sourceTask() {
    {
        std::lock_guard lock(tasksMutex_);
        if (sourceTask_) return sourceTask_;
    }
    ol_task_index();
    std::lock_guard lock(tasksMutex_);
    return sourceTask_;
}

std::vector<QXEgceContentOperationPtr> RBSourceManagerOffline::getCurrentSourceItemNextOLTaskOps() {
    std::vector<QXEgceContentOperationPtr> ops;
    if (!allow_OL_Task_AppSet()) return ops;
    while (allow_OL_Task_AppSet()) {
        auto line = sourceTask();
        if (!line->source() || !allow_OL_TaskForRSSSource(line->source().get())) {
            std::int64_t stopped = ol_task_index();
            auto found = _private_olTaskValidSourceItemAt(&stopped);
            line->setSource(found);
            if (stopped >= 0 && stopped != ol_task_index()) {
                setOLTaskIndex(stopped);
                // The fresh line of the new position takes the found feed at once.
                line = sourceTask();
                line->setSource(found);
            }
            if (!line->source()) return {};
        }
        ops = line->outNextTaskOps();
        if (!ops.empty() || sourceItemOLTaskToEnd()) break;
        if (!_addOLTaskIndex()) break;
    }
    return ops;
}

std::vector<QXEgceContentOperationPtr> RBSourceManagerOffline::getPriorityTaskNextOLTaskOps() {
    return sourcePriorityTask()->outNextTaskOps();
}

std::shared_ptr<RBMutableSourceTask> RBSourceManagerOffline::sourcePriorityTask() {
    std::lock_guard lock(tasksMutex_);
    if (!sourcePriorityTask_) {
        sourcePriorityTask_ = std::make_shared<RBMutableSourceTask>(env_.tasks, switches());
        std::weak_ptr<RBSourceManagerOffline> weak = weak_from_this();
        sourcePriorityTask_->setSourceItemFromId([weak](std::int64_t rid) -> QXEOfflineSourcePtr {
            auto self = weak.lock();
            if (!self) return nullptr;
            auto source = self->env_.directory->getSourceItemFromRSSRId(rid);
            return self->allow_OL_TaskForRSSSource(source.get()) ? source : nullptr;
        });
        sourcePriorityTask_->setSourceItemAllowOLTask([weak](const QXEOfflineSource& s) {
            auto self = weak.lock();
            return self && self->allow_OL_TaskForRSSSource(&s);
        });
    }
    return sourcePriorityTask_;
}

void RBSourceManagerOffline::_cleanSourcePriorityTask() { sourcePriorityTask()->cleanAllTask(); }

void RBSourceManagerOffline::OL_TaskCheck(const QXEOfflineSource* source, bool autoStart) {
    if (!allow_OL_TaskForRSSSource(source)) return;
    auto line = sourceTask();
    if (line && line->source() && line->source()->rid == source->rid) line->resetTaskProgress();
    _checkTaskNeedFromHeader();
    const bool added = sourcePriorityTask()->addItemRid(source->rid, autoStart);
    if (autoStart && added && allow_OL_Task_AppSet() && !ol_task_should_pause()) {
        if (OL_TaskIsStarting())
            OL_TaskContinue();
        else
            OL_TaskAutoStart();
    }
}

}  // namespace lunvex
