#pragma once
// QXAppSiteMg: the update engine. Every feed download runs through it as a
// download run (QXDownloadQueueHandle): the entry points build a run, the
// cycle walks its categories and sources on the run's queue, asks the engine
// object's download for each source, records the response on the source and
// saves new articles on the serial save queue (runs of environment 9 save on
// their own queue), then hands them to offline reading through the offline
// task sink. End reports of the entry points arrive on the main queue.
//
// Ownership: made once with initWithAppName; runs hold the engine weakly, the
// engine holds running runs in its run list. Lock order: the run list, then a
// run's lists, then a category cursor's lock.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/feeds/model/QXESectionModel.h"
#include "app/update/QXDownloadQueueHandle.h"
#include "app/update/QXEDownloadRecords.h"
#include "app/update/QXEItem.h"
#include "app/webview/QXWContentRuleList.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/object/Object.h"

namespace pf {
class Timer;
}

namespace lunvex {

class SiteItem;

class QXNewsManager;
class QXSite;
class QXAppSite;
class QXEObject;
class QXEGroupList;

inline constexpr const char* kQXENewsCategoryItemsDidChangedNotification =
    "__QXENewsCategoryItemsDidChangedNotification__";
inline constexpr const char* kQXENewsDownloadStateNotification = "__QXENewsDownloadStateNotification__";
inline constexpr const char* kQXESubscribeFeedItemOutAddedNotification =
    "__QXESubscribeFeedItemOutAddedNotification__";
inline constexpr const char* kQXENewsOLTaskAddNotification = "__QXENewsOLTaskAddNotification__";
inline constexpr const char* kQXENewsLoadStateDidChangedNotification = "__QXENewsLoadStateDidChangedNotification__";
inline constexpr const char* kQXENewsAllItemsDidChangedNotification = "__QXENewsAllItemsDidChangedNotification__";
inline constexpr const char* kQXENewsCategoryGroupDidChangedNotification =
    "__QXENewsCategoryGroupDidChangedNotification__";
inline constexpr const char* kQXENewsRecommendItemsDidChangedNotification =
    "__QXENewsRecommendItemsDidChangedNotification__";
// Not exported by name in the house list; screens may listen for it.
inline constexpr const char* kQXAppSiteItemReadyNotification = "__app_SITEITEM_READY_COMPLETED_NOTIFICATION__";
// What the engine listens to.
inline constexpr const char* kQXNetStateChangedNotification = "_QX_NET_STATE_CHANGED_NOTIFICATION_";
inline constexpr const char* kQXForceUpdateNewsNotification = "FORCE_UPDATE_NEWS";
// The engine configuration cache key of the in-app news run's last update.
inline constexpr const char* kQXAppSiteNewsLatestUpdatedDateKey = "app_site_news_latestUpdatedDate";
// Seconds between automatic in-app news updates.
inline constexpr double kQXInAppNewsUpdateInterval = 36000.0;

// Where newly stored articles of ordinary feeds go for offline reading: the
// offline task queue implements it and answers the tasks it added.
class QXEOfflineTaskSink {
public:
    virtual ~QXEOfflineTaskSink() = default;
    virtual std::vector<QXEModelPtr> addOLTasksFromModels(const QXEItemPtr& item,
                                                          const std::vector<QXEModelPtr>& models) = 0;
};

using QXEModels = std::vector<QXEModelPtr>;

// The blocks of the one-feed entry point (any may be absent).
struct QXDownloadItemBlocks {
    std::function<bool()> onCancel;
    std::function<bool(const QXEItemPtr&)> ignoreDelFlag;
    std::function<bool(const QXEItemPtr&, const std::shared_ptr<QXEObject>&, const QXEItemChannelPtr&)> discoverTopic;
    std::function<bool(const QXEItemPtr&, const QXEModelPtr&)> discoverItem;
    std::function<void(const QXEItemPtr&, const QXEItemChannelPtr&, const QXEModels&)> discoverItemsResult;
    std::function<void(const QXEItemPtr&, const QXEModels& parsed, const QXEModels& added, const pf::Dictionary&)>
        addItems;
    std::function<void(const QXEItemPtr&, const QXEModels& parsed, const QXEModels& added, const pf::Dictionary&)>
        saveItems;
    // (feed, articles received, new articles stored, success, cancelled)
    std::function<void(const QXEItemPtr&, std::int64_t, std::int64_t, bool, bool)> onEnd;
};

// The blocks of the category entry point (any may be absent).
struct QXDownloadCategoryBlocks {
    std::function<bool()> onCancel;
    std::function<bool(const QXEItemPtr&)> itemCancel;
    std::function<bool(const QXEItemPtr&)> ignoreDelFlag;
    std::function<void(const QXEItemPtr&, const QXEItemChannelPtr&, const QXEModels&)> discoverItemsResult;
    std::function<void(const QXEItemPtr&, std::int64_t parsedCount, const pf::Dictionary&)> addItems;
    std::function<void(const QXEItemPtr&, const QXEModels& parsed, const QXEModels& added, const pf::Dictionary&)>
        saveItems;
    std::function<void(const QXEItemPtr&, float)> onProgress;
    // (feeds, feeds with new articles, success, cancelled, given, saved feeds, saved articles)
    std::function<void(const std::vector<QXEItemPtr>&, const std::vector<QXEItemPtr>&, bool, bool, std::int64_t,
                       std::int64_t, std::int64_t)>
        onEnd;
};

// The callbacks the cycle reports to (any may be absent).
struct QXCycleCallbacks {
    using Run = QXDownloadQueueHandlePtr;
    std::function<bool(const Run&)> withCancel;
    std::function<bool(const QXEItemPtr&)> itemCancel;
    std::function<void(const Run&, const QXEDownloadCategoryHandlePtr&)> withCategoryStart;
    std::function<void(const Run&, const QXEDownloadItemHandlePtr&)> withCategoryItemStart;
    std::function<void(const Run&, const QXEDownloadItemHandlePtr&)> withCategoryItemFinished;
    std::function<void(const Run&, const QXEDownloadCategoryHandlePtr&)> withCategoryFinished;
    std::function<void(const Run&)> withAllFinished;
    std::function<void(const Run&, const QXEDownloadItemHandlePtr&)> withCategoryItemEnd;
    std::function<void(const Run&, const QXEDownloadCategoryHandlePtr&, const QXEDownloadItemHandlePtr&)>
        withCategoryEnd;
    std::function<void(const Run&)> withAllEnd;
};
using QXCycleCallbacksPtr = std::shared_ptr<const QXCycleCallbacks>;

class QXAppSiteMg : public pf::Object {
public:
    // The engine over the given news database (the shared one when null).
    static std::shared_ptr<QXAppSiteMg> initWithAppName(const std::string& appName, const std::string& siteId,
                                                        const std::string& plug,
                                                        std::shared_ptr<QXNewsManager> news = nullptr);
    explicit QXAppSiteMg(std::shared_ptr<QXNewsManager> news);
    ~QXAppSiteMg() override;
    std::string className() const override { return "QXAppSiteMg"; }

    const std::shared_ptr<QXSite>& site() const { return site_; }
    void setSite(std::shared_ptr<QXSite> site);
    // The application site's entry: app name, site id, plug-in name, type 10.
    const std::shared_ptr<SiteItem>& item() const { return item_; }
    // Starts the application site's rule-list load that waited for the engine; logs when none waits.
    void InitLoadRuleList();
    const std::shared_ptr<QXNewsManager>& news() const { return news_; }
    const pf::DispatchQueuePtr& saveQueue() const { return saveQueue_; }
    void setOfflineTaskSink(std::shared_ptr<QXEOfflineTaskSink> sink);

    bool haveDownloading() const { return haveDownloading_.load(); }
    void update_download_flag();

    // ---- the application site
    // The engine's site when it is the application site (null otherwise).
    std::shared_ptr<QXAppSite> appSite() const;
    // The binding's configure block: custom rules on, and the ready hook that
    // stores the site, marks the document ready and, when subscribed, builds
    // the in-app news lists and updates the recommended articles.
    void configAppSite(const std::shared_ptr<QXSite>& site);
    // The binding's completion: stores the site; on success posts the ready notification.
    bool siteBindingCompleted(const std::shared_ptr<QXSite>& site, bool success);
    void postReadyMsg();
    bool newsDocReady() const { return newsDocReady_.load(); }
    std::int64_t plugWeatherUserAgent() const;
    std::string plugWeatherScript() const;
    std::optional<std::string> plugWeatherCss() const;
    // The application site's compiled weather rule list, or null.
    QXWContentRuleListPtr plugWeatherRuleList() const;
    void appDidEnterBackgroundNotification() {}
    void appWillEnterForegroundNotification() {}

    // ---- in-app news and recommend lists
    std::int64_t loadingGroups() const { return loadingGroups_.load(); }
    std::shared_ptr<QXEGroupList> groupList() const;
    std::shared_ptr<QXEGroupList> recommendGroupList() const;
    // One section per named group of the in-app news lists that has categories, in list order.
    std::vector<QXESectionLoadModelPtr> sectionModelList() const;
    bool docUpdateNeedUpNews() const { return docUpdateNeedUpNews_.load(); }
    void setDocUpdateNeedUpNews(bool on) { docUpdateNeedUpNews_ = on; }
    bool recommendFromParser() const { return recommendFromParser_.load(); }
    void private_initAppNews();
    void private_dellocAppNews();
    void private_updateRecommendList(std::function<void()> completion);
    void loadAllNewsCategory(bool force) { loadAllNewsCategory(force, nullptr, nullptr); }
    // completion gets the number of new articles, exactly once.
    void loadAllNewsCategory(bool force, std::function<bool()> cancel, std::function<void(std::int64_t)> completion);
    struct NewsRequest {
        bool force = false;
        std::function<bool()> cancelBlock;
        std::function<void(std::int64_t)> completionBlock;
    };
    void _backgroundAutoDownloadAllNewsCategory(const NewsRequest& request);
    void forceInnerAppNewsUpdate();
    void cancelLoadAllNewsCategory();
    bool isLoadingNewsCategory();
    bool _shouldUpdateInAppNews();
    bool _isSubscribeAppRss() const;
    std::optional<pf::Date> innerNewsLatestUpdatedDate() const;
    QXDownloadQueueHandlePtr autoDownloadNewsHandleItem();
    void _loadStart();
    void _asynLoadEnd();
    void _loadEnd();
    // The end of the in-app news run: the aggregate's counters and dates, the
    // stored date, notifications, then completion(stored).
    void _innerNewsRunEnd(const QXDownloadQueueHandlePtr& run, const std::function<void(std::int64_t)>& completion);
    // Whether the follow-up update is armed, and how many loads have ended (tests).
    bool autoDownloadTimerArmed() const;
    std::int64_t loadEndCount() const { return loadEnds_.load(); }

    // ---- entry points
    QXDownloadQueueHandlePtr downloadItem(const QXEItemPtr& item, std::int64_t runEnvironment,
                                          const pf::ObjectPtr& onLifeObject, const pf::Dictionary& userInfo,
                                          QXDownloadItemBlocks blocks);
    QXDownloadQueueHandlePtr downloadSameCategoryItems(const std::vector<QXEItemPtr>& items,
                                                       std::int64_t runEnvironment, const pf::ObjectPtr& onLifeObject,
                                                       const pf::Dictionary& userInfo, QXDownloadCategoryBlocks blocks);

    // ---- runs
    // Starts a built run; onEnd gets the run once.
    void API_downloadQueueHandle(const QXDownloadQueueHandlePtr& run, std::function<bool()> withCancel,
                                 std::function<bool(const QXEItemPtr&)> itemCancel,
                                 std::function<void(const std::shared_ptr<QXECategory>&, const QXEItemPtr&, float)> onProgress,
                                 std::function<void(const std::shared_ptr<QXECategory>&, const QXEItemPtr&, float)> onSubProgress,
                                 std::function<void(const std::shared_ptr<QXECategory>&, const QXEItemPtr&,
                                                    const QXEDownloadItemHandlePtr&)>
                                     onAddItem,
                                 std::function<void(const QXDownloadQueueHandlePtr&)> onStart,
                                 std::function<void(const QXDownloadQueueHandlePtr&)> onEnd);
    bool _autoEndDQHandle(const QXDownloadQueueHandlePtr& run,
                          const std::function<void(const QXDownloadQueueHandlePtr&)>& endBlock);
    void orignalContentDownloadHandle(const QXEItemPtr& item, const QXEModels& models);

    // ---- the run list
    bool safeOptionDownloadQueue(const QXDownloadQueueHandlePtr& run, bool add);
    std::vector<QXDownloadQueueHandlePtr> downloadHandlers() const;
    bool inDownloadQueueForItem(const QXEItemPtr& item) const;
    bool inBackgroundDownloadQueueForItem(const QXEItemPtr& item) const;
    bool inBackgroundLoopDownloadQueueForItem(const QXEItemPtr& item) const;
    bool inNormalDownloadQueueForItem(const QXEItemPtr& item) const;
    std::optional<std::int64_t> inGroupDownloadQueueForItem(const QXEItemPtr& item) const;
    bool inGroupIdDownloadQueueForItem(std::optional<std::int64_t> groupId, const QXEItemPtr& item) const;
    bool inGroupDownloadQueueForGroupId(std::optional<std::int64_t> groupId) const;
    bool cancelDownloadForLifeObject(const pf::ObjectPtr& object);
    bool cancelBackgroundLoopDownload();
    bool cancelBackgroundDownload();
    bool forceCleanBackgroundFetch();
    bool cancelDownloadForItem(const QXEItemPtr& item);

    // ---- the cycle
    void _downloadAllCategory(const QXDownloadQueueHandlePtr& run, const QXCycleCallbacksPtr& callbacks);

private:
    struct ItemWalk;
    void _downloadCategoryAllItem(const QXDownloadQueueHandlePtr& run, const QXEDownloadCategoryHandlePtr& category,
                                  const QXCycleCallbacksPtr& callbacks);
    // Answers false when the source ended at once (the walk goes on).
    bool _downloadCurrentCommonItem(const QXDownloadQueueHandlePtr& run, const QXEDownloadCategoryHandlePtr& category,
                                    const QXEDownloadItemHandlePtr& item, const QXCycleCallbacksPtr& callbacks);
    void _downloadCurrentItem(const QXDownloadQueueHandlePtr& run, const QXEDownloadCategoryHandlePtr& category,
                              const QXEDownloadItemHandlePtr& item, const QXCycleCallbacksPtr& callbacks);
    void endUnfetched(const QXDownloadQueueHandlePtr& run, const QXEDownloadItemHandlePtr& item,
                      const QXCycleCallbacksPtr& callbacks);
    void categoryFinished(const QXDownloadQueueHandlePtr& run, const QXEDownloadCategoryHandlePtr& category,
                          const QXCycleCallbacksPtr& callbacks);
    void categoryEnd(const QXDownloadQueueHandlePtr& run, const QXEDownloadCategoryHandlePtr& category,
                     const QXEDownloadItemHandlePtr& item, const QXCycleCallbacksPtr& callbacks);
    void itemFinished(const QXDownloadQueueHandlePtr& run, const QXEDownloadItemHandlePtr& item,
                      const QXCycleCallbacksPtr& callbacks);
    void itemEnd(const QXDownloadQueueHandlePtr& run, const QXEDownloadItemHandlePtr& item,
                 const QXCycleCallbacksPtr& callbacks);
    bool categoryCancelTest(const QXDownloadQueueHandlePtr& run, const QXEDownloadCategoryHandlePtr& category,
                            const QXCycleCallbacksPtr& callbacks);
    bool itemCancelTest(const QXDownloadQueueHandlePtr& run, const QXEDownloadItemHandlePtr& item,
                        const QXCycleCallbacksPtr& callbacks);
    void allEnd(const QXDownloadQueueHandlePtr& run, const QXCycleCallbacksPtr& callbacks);

    // ---- response handling and saving
    void issueRequest(const QXDownloadQueueHandlePtr& run, const QXEDownloadCategoryHandlePtr& category,
                      const QXEDownloadItemHandlePtr& item, const QXCycleCallbacksPtr& callbacks);
    bool channelStep(const QXDownloadQueueHandlePtr& run, const QXEDownloadItemHandlePtr& item,
                     const QXEItemChannelPtr& channel);
    bool articleStep(const QXDownloadQueueHandlePtr& run, const QXEDownloadItemHandlePtr& item,
                     const QXEModelPtr& model);
    bool stopTest(const std::weak_ptr<QXDownloadQueueHandle>& run, const std::weak_ptr<QXEDownloadItemHandle>& item);
    void completion(const QXDownloadQueueHandlePtr& run, const QXEDownloadItemHandlePtr& item,
                    const std::shared_ptr<QXWebURL>& response, bool superseded, bool stopped,
                    const QXCycleCallbacksPtr& callbacks);
    void saveStep(const QXDownloadQueueHandlePtr& run, const QXEDownloadItemHandlePtr& item,
                  std::pair<std::uint64_t, std::uint64_t> range, std::optional<pf::Dictionary> pending, double endTime,
                  bool fillExist, const QXCycleCallbacksPtr& callbacks);
    void installFeedBlocks(const QXDownloadQueueHandlePtr& run);
    void installInnerNewsBlocks(const QXDownloadQueueHandlePtr& run);
    void observe();
    void bindReadySite(const std::shared_ptr<QXAppSite>& site);
    std::vector<std::shared_ptr<QXECategory>> innerNewsCategories() const;

    std::shared_ptr<QXNewsManager> news_;
    std::shared_ptr<QXSite> site_;
    std::atomic<bool> siteHeld_{false};
    std::mutex siteLock_;
    void setSiteLocked(std::shared_ptr<QXSite> site);
    // The site's registration on its task, which the engine's end waits for.
    struct Binding {
        std::mutex lock;
        std::condition_variable changed;
        bool done = true;
        std::thread::id thread;
    };
    std::shared_ptr<Binding> binding_ = std::make_shared<Binding>();
    std::shared_ptr<SiteItem> item_;
    pf::DispatchQueuePtr saveQueue_;
    std::atomic<bool> haveDownloading_{false};
    mutable std::mutex listLock_;
    std::vector<QXDownloadQueueHandlePtr> downloadHandlers_;
    std::mutex sinkLock_;
    std::shared_ptr<QXEOfflineTaskSink> offlineSink_;

    std::atomic<bool> newsDocReady_{false};
    std::atomic<std::int64_t> loadingGroups_{0};
    std::atomic<bool> docUpdateNeedUpNews_{false};
    std::atomic<bool> recommendFromParser_{false};
    std::atomic<std::int64_t> loadEnds_{0};
    // The engine's object lock: the lists, the in-app news run and the timer.
    mutable std::mutex newsLock_;
    std::shared_ptr<QXEGroupList> groupList_, recommendGroupList_;
    QXDownloadQueueHandlePtr autoDownloadNewsHandleItem_;
    std::shared_ptr<pf::Timer> autoDownloadTimer_;
    std::vector<std::uint64_t> notificationTokens_;
    std::uint64_t settingsToken_ = 0;
};
using QXAppSiteMgPtr = std::shared_ptr<QXAppSiteMg>;

}  // namespace lunvex
