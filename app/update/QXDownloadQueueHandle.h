#pragma once
// QXDownloadQueueHandle: one download run of the update engine: its
// categories in download order, the position reached, the running category
// cursors, the cancel flag, the caller's user information, the queue its
// sources are downloaded on (chosen by the run environment) and its hook set.
//
// Threads: questions and cancels may come from any thread; the walk runs on
// the run's queue. Lock order: the engine's run list, then this run's
// category list or cursor list, then a category cursor's lock.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/feeds/model/QXECategory.h"
#include "app/update/QXEDownloadHandles.h"
#include "app/update/QXEDownloadRecords.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/object/Object.h"

namespace lunvex {

class QXSite;

class QXDownloadQueueHandle : public pf::Object {
public:
    explicit QXDownloadQueueHandle(std::int64_t rev = 0);
    std::string className() const override { return "QXDownloadQueueHandle"; }
    static std::shared_ptr<QXDownloadQueueHandle> initWithREV(std::int64_t rev);
    // A feed run with a fresh hook set (the engine fills in the feed hooks).
    static std::shared_ptr<QXDownloadQueueHandle> RssNewsDownloadNewsHandleItem(std::int64_t rev);
    // The in-app news run: environment 8, isInner, a fresh hook set (the
    // engine fills in the in-app hooks).
    static std::shared_ptr<QXDownloadQueueHandle> InnerNewsDownloadNewsHandleItem();

    // Starts the list anew: index 0, fresh totals, every source queued.
    void build(const std::vector<std::shared_ptr<QXECategory>>& categories);
    std::vector<std::shared_ptr<QXECategory>> categories() const;
    std::size_t categoryCount() const;

    // ---- walking
    std::shared_ptr<QXECategory> category() const;
    bool haveNextCategory() const;
    void nextCategory() { ++index_; }
    std::int64_t index() const { return index_.load(); }
    std::int64_t itemIndex() const { return itemIndex_.load(); }
    void updateCurrentCategoryHandleIndex(std::int64_t i) { itemIndex_ = i; }
    void addHandle(const QXEDownloadCategoryHandlePtr& h);
    bool removeHandle(const QXEDownloadCategoryHandlePtr& h);
    bool containHandle(const QXEDownloadCategoryHandlePtr& h) const;
    bool isHandleFinished() const;
    float progress() const;
    float subProgress() const;
    void upLastOutModel(const QXEModelPtr& model) { catesLoadInfo()->upLastOutModel(model); }
    bool isBackgroundTask() const { return rev == 9; }

    // ---- questions and cancels
    bool containItem(const pf::ObjectPtr& object) const;
    bool containCategory(const pf::ObjectPtr& object) const;
    bool cancelItem(const QXEItemPtr& item);
    void cancel();
    void forceClean();
    void resetCancel();
    bool isCancelled() const;
    void setCancelState();
    static void unsafe_setCancelState(const std::vector<std::shared_ptr<QXECategory>>& categories);

    // ---- user information
    const pf::Dictionary& userInfo() const { return userInfo_; }
    void setUserInfo(pf::Dictionary info) { userInfo_ = std::move(info); }
    bool forceload() const { return flag("forceload"); }
    bool modelshouldFillExist() const { return flag("fillexist"); }
    bool isUserInfoBackground() const { return flag("background"); }
    bool isUserInfoBackgroundLoop() const;
    bool isUserInfoGroup() const { return flag("group"); }
    std::optional<std::int64_t> userInfoGroupId() const;
    bool isUserInfoFeed() const { return flag("feed"); }
    bool isUserInfoSubscribe() const { return flag("subscribe"); }
    std::int64_t userInfoFeedCount() const;
    bool isUserInfoForce() const { return flag("force"); }
    bool isUserInfoManual() const { return flag("manual"); }
    std::string LOGPrefix() const;
    std::string debugDescription() const;

    // ---- fields
    const std::int64_t rev;
    const pf::DispatchQueuePtr downloadQueue;
    // Every step of the walk runs here, one at a time: a serial queue of the
    // run's own at its environment's priority (downloadQueue itself for 9), so
    // the requests issued ahead never walk the run from two threads at once
    // and no feed is parsed on the main thread.
    const pf::DispatchQueuePtr walkQueue;
    // Requests of this run that may be open while earlier sources are parsed and saved.
    std::atomic<std::int64_t> maxInFlight{8};
    std::atomic<std::int64_t> inFlight{0};
    std::atomic<bool> walkPaused{false};
    std::atomic<bool> isForceClean{false};
    std::atomic<bool> force{false};
    std::atomic<bool> isInner{false};
    std::shared_ptr<QXSite> site;
    std::weak_ptr<pf::Object> onLifeObject;
    bool hasLifeObject = false;
    std::atomic<std::int64_t> loadDoLocked{0};
    std::atomic<std::int64_t> loadingState{0};
    std::atomic<std::int64_t> endCount{0};
    std::optional<pf::Date> latestUpdatedDate, latestValidUpdatedDate;
    QXEDownloadListInfoPtr catesLoadInfo() const;
    QXEDownloadBlockPtr db = std::make_shared<QXEDownloadBlock>();

private:
    bool flag(const char* key) const;
    bool containObject(const pf::ObjectPtr& object) const;

    mutable std::mutex listLock_;
    std::vector<std::shared_ptr<QXECategory>> dList_;
    QXEDownloadListInfoPtr catesLoadInfo_ = std::make_shared<QXEDownloadListInfo>();
    mutable std::mutex handleLock_;
    std::vector<QXEDownloadCategoryHandlePtr> handleList_;
    mutable std::mutex cancelLock_;
    bool cancelled_ = false;
    std::atomic<std::int64_t> index_{0};
    std::atomic<std::int64_t> itemIndex_{0};
    pf::Dictionary userInfo_;
};
using QXDownloadQueueHandlePtr = std::shared_ptr<QXDownloadQueueHandle>;

// The queue of a run environment: 9 a private serial queue, 8 background,
// 1 user-initiated, 2 utility, 3 main, any other default.
pf::DispatchQueuePtr QXDownloadQueueForEnvironment(std::int64_t rev);

}  // namespace lunvex
