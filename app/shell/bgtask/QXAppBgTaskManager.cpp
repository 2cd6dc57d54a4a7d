#include "app/shell/bgtask/QXAppBgTaskManager.h"

#include <algorithm>

namespace lunvex::shell {

std::shared_ptr<QXAppBgTaskManager> QXAppBgTaskManager::create(std::vector<std::string> identifiers,
                                                               QXAppBgTaskEnvironment environment) {
    return std::shared_ptr<QXAppBgTaskManager>(new QXAppBgTaskManager(std::move(identifiers), std::move(environment)));
}

QXAppBgTaskManager::QXAppBgTaskManager(std::vector<std::string> identifiers, QXAppBgTaskEnvironment environment)
    : identifiers_(std::move(identifiers)), env_(std::move(environment)) {
    if (!env_.utility) env_.utility = [](std::function<void()> block) { block(); };
}

std::vector<QXAppBgTask::Ptr> QXAppBgTaskManager::tasks() const {
    std::lock_guard g(tasksLock_);
    return mBgTasks_;
}

QXAppBgTask::Ptr QXAppBgTaskManager::taskWithIdentifier(const std::string& identifier) const {
    for (auto& t : tasks())
        if (t->taskId() == identifier) return t;
    return nullptr;
}

bool QXAppBgTaskManager::registerBgTaskId(const std::string& identifier, bool appRefresh,
                                          const std::function<void(QXAppBgTask&)>& config,
                                          QXAppBgTask::HandleBlock handle) {
    if (taskWithIdentifier(identifier)) return false;
    auto task = QXAppBgTask::create(identifier, appRefresh, std::move(handle), env_);
    task->delegate = weak_from_this();
    if (config) config(*task);
    std::lock_guard g(tasksLock_);
    mBgTasks_.push_back(task);
    return true;
}

void QXAppBgTaskManager::applicationDidBackground() {
    for (auto& t : tasks()) t->appToBackgroundRun();
}

void QXAppBgTaskManager::applicationWillEnterForeground() {
    for (auto& t : tasks()) {
        if (t->taskId().empty()) continue;
        std::vector<QXAppBgTaskCourse::Ptr> copy;
        synCourceInfo([&](CourseInfo& info) {
            auto it = info.find(t->taskId());
            if (it == info.end()) return;
            for (auto& c : it->second) c->setCancelled(true);
            copy = it->second;
        });
        if (!copy.empty())
            env_.clock->schedule(0.2, [copy] {
                for (auto& c : copy) c->endDelayRunIOS13();
            });
    }
}

void QXAppBgTaskManager::cancelAllTaskRequests() {
    if (env_.platform) env_.platform->cancelAll();
}
void QXAppBgTaskManager::cancelTaskRequestWithIdentifier(const std::string& identifier) {
    if (env_.platform) env_.platform->cancel(identifier);
}
std::vector<BgTaskRequestPtr> QXAppBgTaskManager::getPendingTaskRequests() {
    return env_.platform ? env_.platform->pendingRequests() : std::vector<BgTaskRequestPtr>{};
}

std::vector<QXAppBgTask::Ptr> QXAppBgTaskManager::defaultBGTasks() const {
    std::vector<QXAppBgTask::Ptr> out;
    for (auto& t : tasks())
        if (std::find(identifiers_.begin(), identifiers_.end(), t->taskId()) != identifiers_.end()) out.push_back(t);
    return out;
}

std::vector<QXAppBgTask::Ptr> QXAppBgTaskManager::unSysBGTasks() const {
    std::vector<QXAppBgTask::Ptr> out;
    for (auto& t : tasks())
        if (!t->registerSuccess() ||
            std::find(identifiers_.begin(), identifiers_.end(), t->taskId()) == identifiers_.end())
            out.push_back(t);
    return out;
}

void QXAppBgTaskManager::synCourceInfo(const std::function<void(CourseInfo&)>& block) {
    if (!block) return;
    std::lock_guard g(taskCourseInfoLocker_);
    block(taskCourseInfo_);
}

void QXAppBgTaskManager::appBgTaskDidStart(QXAppBgTask& task, const QXAppBgTaskCourse::Ptr& course) {
    if (task.taskId().empty() || !course) return;
    std::vector<QXAppBgTaskCourse::Ptr> stale;
    synCourceInfo([&](CourseInfo& info) {
        auto& list = info[task.taskId()];
        if (list.size() >= 2) stale = list;
        list.push_back(course);
    });
    for (auto& c : stale) c->forceEnd();
}

void QXAppBgTaskManager::appBgTask(QXAppBgTask& task, std::uint64_t, const QXAppBgTaskCourse::Ptr& course) {
    bool found = false;
    synCourceInfo([&](CourseInfo& info) {
        auto it = info.find(task.taskId());
        if (it == info.end()) return;
        auto pos = std::find(it->second.begin(), it->second.end(), course);
        if (pos == it->second.end()) return;
        it->second.erase(pos);
        found = true;
    });
    if (!found) return;
    course->setExpirationBlock(nullptr);
    course->setTaskShouldEnd(nullptr);
    course->setTaskCleanEnd(nullptr);
}

std::vector<QXAppBgTaskCourse::Ptr> QXAppBgTaskManager::appBgTaskAllCourse(QXAppBgTask& task) {
    std::vector<QXAppBgTaskCourse::Ptr> out;
    synCourceInfo([&](CourseInfo& info) {
        auto it = info.find(task.taskId());
        if (it == info.end()) return;
        std::erase_if(it->second, [](const QXAppBgTaskCourse::Ptr& c) { return c->isExEnd(); });
        out = it->second;
    });
    return out;
}

bool QXAppBgTaskManager::appBgTaskHasExpirationCourse(QXAppBgTask& task) {
    bool has = false;
    synCourceInfo([&](CourseInfo& info) {
        auto it = info.find(task.taskId());
        if (it == info.end()) return;
        for (auto& c : it->second)
            if (c->isExpiration() && c->startDate() && !c->endDate()) has = true;
    });
    return has;
}

void QXAppBgTaskManager::appBgTaskCancelAllCourse(QXAppBgTask& task) {
    std::vector<QXAppBgTaskCourse::Ptr> copy;
    synCourceInfo([&](CourseInfo& info) {
        auto it = info.find(task.taskId());
        if (it == info.end()) return;
        copy.swap(it->second);
    });
    std::size_t counted = 0, completed = 0;
    for (auto& c : copy) {
        ++counted;
        if (task.endCourse(c)) ++completed;
        c->forceEnd();
    }
    if (counted > 0 && completed != counted) cancelTaskRequestWithIdentifier(task.taskId());
    std::weak_ptr<QXAppBgTask> weak = task.weak_from_this();
    env_.utility([weak] {
        if (auto t = weak.lock()) t->appEnterBgSubmitTaskRequest(false);
    });
}

}  // namespace lunvex::shell
