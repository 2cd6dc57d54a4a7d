#pragma once
// RBSourceManagerOffline: the offline part of the source manager. Decides
// when offline downloads run, walks the subscribed feeds one after another
// with a position that survives restarts ("_riolti_" in the news database's
// key-value table), keeps a priority line of feeds that just got new
// articles, feeds content operations to the offline queue and saves each
// finished one. The source manager's feed list and events reach it through
// QXEOfflineSourceDirectory and the event methods below; tests drive them
// directly. Thread-safe: the position and the persisted flag are guarded by
// one lock; queue blocks run on the offline queue's threads.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "app/offline/ops/QXEOfflineResultSaver.h"
#include "app/offline/ops/QXEgceOperationQueue.h"
#include "app/offline/scheduler/RBSourceTask.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex {

inline constexpr const char* kOLTaskAddNotification = "__QXENewsOLTaskAddNotification__";
inline constexpr const char* kOLTaskIndexKey = "_riolti_";
inline constexpr double kOLTaskRestartSeconds = 129600;  // 36 h

// What the scheduler asks of the source manager.
class QXEOfflineSourceDirectory {
public:
    virtual ~QXEOfflineSourceDirectory() = default;
    virtual std::int64_t _sourceItemListCount() = 0;
    // nullptr past the end.
    virtual QXEOfflineSourcePtr _sourceItemListAt(std::int64_t index) = 0;
    virtual QXEOfflineSourcePtr getSourceItemFromRSSRId(std::int64_t rid) = 0;
};

// The offline settings.
struct QXEOfflineSettings {
    bool bOfflineContent = false;
    bool oLSAllowsCellularAccess = true;
    bool oLSContentExtract = true;
    bool oLSConcurrencyModel = false;
    long oLSConcurrencyNumber = 1;
};

class RBSourceManagerOffline : public std::enable_shared_from_this<RBSourceManagerOffline> {
public:
    struct Environment {
        std::shared_ptr<QXNewsOfflineTasks> tasks;
        std::shared_ptr<QXEOfflineSourceDirectory> directory;
        std::shared_ptr<pf::UserDefaults> defaults;
        std::function<double()> now;  // seconds since 1970; the system clock by default
        pf::NotificationCenter* center = nullptr;  // the default centre when none
        // Runs a block after a delay in seconds on a background queue; tests
        // run them by hand.
        std::function<void(double seconds, std::function<void()>)> after;
        // The current network state (0, 1, 2), read again on a late return
        // to the foreground; the last one set when none.
        std::function<std::int64_t()> readNetState;
    };
    static std::shared_ptr<RBSourceManagerOffline> create(Environment env, QXEOfflineSettings settings = {});
    ~RBSourceManagerOffline();

    // --- set-up and events ---
    void ol_task_init();
    void ol_set_changed() { ol_task_run_check(); }
    void ol_task_run_check();
    void setSettings(const QXEOfflineSettings& settings);
    QXEOfflineSettings settings() const;
    // 0 no network, 1 Wi-Fi, 2 cellular.
    void setNetState(std::int64_t state);
    std::int64_t netState() const { return netState_.load(); }
    // Back in the foreground while a feed download runs, the checks wait 2 s.
    void setAppInBackground(bool background);
    void setSourceDownloadFlag(bool downloading);
    void appWillExit() { OL_TaskEnd(); }
    // Reads the position; 1 s later starts the queue automatically.
    void launchDataReady();
    // Pauses; when that paused the queue, continues 15 s later. Also on the
    // application's memory-warning notification.
    void didReceiveMemoryWarning();
    void backgroundDatabaseUpdateStarted() { OL_TaskPause(); }

    // --- checks ---
    bool allow_OL_Task_AppNet() const;
    bool allow_OL_Task_AppSet() const;
    bool allow_OL_TaskForRSSSource(const QXEOfflineSource* source) const;
    bool allow_OL_TaskForOp(const QXEgceContentOperationPtr& op) const;
    bool ol_task_should_pause() const;

    // --- position ---
    std::int64_t ol_task_index();
    void setOLTaskIndex(std::int64_t value);
    bool taskNeedFromHeader();
    void setTaskNeedFromHeader(bool value);
    void setOtindexChangedLastDate(double value);
    void _checkTaskNeedFromHeader();
    bool _resetIndexToHeaderIfneed();
    bool _addOLTaskIndex();
    bool sourceItemOLTaskToEnd();
    QXEOfflineSourcePtr _private_olTaskValidSourceItemAt(std::int64_t* stoppedAt);
    void _app_should_checkTaskLoop();

    // --- work ---
    std::vector<QXEgceContentOperationPtr> getCurrentSourceItemNextOLTaskOps();
    std::vector<QXEgceContentOperationPtr> getPriorityTaskNextOLTaskOps();

    // --- control ---
    bool OL_TaskIsStarting() const;
    void OL_TaskAutoStart();
    bool OL_TaskContinue();
    bool OL_TaskPause();
    void OL_TaskEnd();

    // --- priority line ---
    std::shared_ptr<RBMutableSourceTask> sourcePriorityTask();
    void _cleanSourcePriorityTask();
    void OL_TaskCheck(const QXEOfflineSource* source, bool autoStart);

    std::shared_ptr<RBSourceTask> sourceTask();
    const QXEgceOperationQueuePtr& opdQueue() const { return opdQueue_; }

private:
    RBSourceManagerOffline(Environment env, QXEOfflineSettings settings);
    QXEOfflineSwitches switches();
    double now() const;
    void positionChanged(std::int64_t value);
    void after(double seconds, std::function<void(RBSourceManagerOffline&)> block);
    std::int64_t positionLocked();

    Environment env_;
    mutable std::mutex settingsMutex_;
    QXEOfflineSettings settings_;
    std::atomic<std::int64_t> netState_{1};
    std::atomic<bool> appInBackground_{false};
    std::atomic<bool> sourceDownloadFlag_{false};
    QXEgceOperationQueuePtr opdQueue_;
    std::shared_ptr<QXEOfflineResultSaver> saver_;

    std::recursive_mutex objectLock_;
    std::optional<std::int64_t> position_;
    bool taskNeedFromHeader_ = false;
    std::optional<double> otindexChangedLastDate_;
    bool persistedRead_ = false;

    mutable std::mutex tasksMutex_;
    std::shared_ptr<RBSourceTask> sourceTask_;
    std::shared_ptr<RBMutableSourceTask> sourcePriorityTask_;
    pf::NotificationCenter::Token addToken_ = 0;
    pf::NotificationCenter::Token memoryToken_ = 0;
};

}  // namespace lunvex
