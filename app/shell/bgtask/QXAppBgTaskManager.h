#pragma once
// The background task scheduler: owns the registered tasks and the open
// runs (courses) of each, and turns the application's launch, background and
// foreground events into submissions. Events come from the main thread; the
// course table is guarded by one lock and no callback runs under it.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/shell/bgtask/QXAppBgTask.h"

namespace lunvex::shell {

class QXAppBgTaskManager : public QXAppBgTaskDeleagte, public std::enable_shared_from_this<QXAppBgTaskManager> {
public:
    using CourseInfo = std::map<std::string, std::vector<QXAppBgTaskCourse::Ptr>>;

    static std::shared_ptr<QXAppBgTaskManager> create(std::vector<std::string> identifiers,
                                                      QXAppBgTaskEnvironment environment);

    const std::vector<std::string>& defaultBackgroundTaskIndentifiers() const { return identifiers_; }
    std::vector<QXAppBgTask::Ptr> tasks() const;
    QXAppBgTask::Ptr taskWithIdentifier(const std::string& identifier) const;

    bool registerBgTaskId(const std::string& identifier, bool appRefresh,
                          const std::function<void(QXAppBgTask& task)>& config, QXAppBgTask::HandleBlock handle);

    void applicationDidLaunch() {}
    void applicationDidBackground();
    void applicationWillEnterForeground();

    void cancelAllTaskRequests();
    void cancelTaskRequestWithIdentifier(const std::string& identifier);
    std::vector<BgTaskRequestPtr> getPendingTaskRequests();
    std::vector<QXAppBgTask::Ptr> defaultBGTasks() const;
    std::vector<QXAppBgTask::Ptr> unSysBGTasks() const;
    void synCourceInfo(const std::function<void(CourseInfo& info)>& block);

    void appBgTaskDidStart(QXAppBgTask& task, const QXAppBgTaskCourse::Ptr& course) override;
    void appBgTaskDidExpiration(QXAppBgTask&, const QXAppBgTaskCourse::Ptr&) override {}
    void appBgTask(QXAppBgTask& task, std::uint64_t success, const QXAppBgTaskCourse::Ptr& course) override;
    std::vector<QXAppBgTaskCourse::Ptr> appBgTaskAllCourse(QXAppBgTask& task) override;
    bool appBgTaskHasExpirationCourse(QXAppBgTask& task) override;
    void appBgTaskCancelAllCourse(QXAppBgTask& task) override;

private:
    QXAppBgTaskManager(std::vector<std::string> identifiers, QXAppBgTaskEnvironment environment);

    std::vector<std::string> identifiers_;
    QXAppBgTaskEnvironment env_;
    mutable std::mutex tasksLock_;
    std::vector<QXAppBgTask::Ptr> mBgTasks_;
    std::mutex taskCourseInfoLocker_;
    CourseInfo taskCourseInfo_;
};

}  // namespace lunvex::shell
