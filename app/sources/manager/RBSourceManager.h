#pragma once
// RBSourceManager: the one owner of every live source while the application
// runs. It builds them from the news database, keeps the registry (three
// lists by kind and the id map) and the home session lists, and connects the
// update engine's new articles to offline reading.
#include <atomic>
#include <optional>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/feeds/model/RBFilterWrap.h"
#include "app/sources/manager/RBAccountInterface.h"
#include "app/sources/manager/RBAddOption.h"
#include "app/sources/manager/RBFirstLetter.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceCommonItem.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/sources/manager/RBSourceLocker.h"
#include "foundation/notification/NotificationCenter.h"
#include "foundation/value/Date.h"

namespace lunvex {

class QXNewsManager;
class QXAppSiteMg;
class QXEOfflineReading;
class QXEModel;
class QXEItem;
class QXEModelBase;
class QXDownloadQueueHandle;
class RBMgStyles;
struct QXEOfflineSettings;

inline constexpr const char* kRSMUserSourceDBReadyNotification = "_RSM_USERSOURCE_DB_READY_NOTIF_";
inline constexpr const char* kRSMUserSourceAddNotification = "_RSM_USERSOURCE_ADD_NOTIF_";
inline constexpr const char* kRSMUserSourceDelNotification = "_RSM_USERSOURCE_DEL_NOTIF_";
inline constexpr const char* kRSMUserSourceNewOutNotification = "_RSM_USERSOURCE_NEWOUT_NOTIF_";
inline constexpr const char* kRSMUserSourceSessionChangedNotification = "_RSM_USERSOURCE_SESSION_CHANGED_NOTIF_";
inline constexpr const char* kQXAppDataReadyFinishedNotification = "__QXAPP_APP_DATA_READY_FINISHED__";
inline constexpr const char* kRSMSessionTopKey = "_rsm_key_sesstionTopDbIdStrings";
inline constexpr const char* kRSMSessionNormalKey = "_rsm_key_sesstionNormalDbIdStrings";

class RBSourceManager : public pf::Object {
public:
    struct Environment {
        std::shared_ptr<QXNewsManager> news;          // the shared one when null
        std::shared_ptr<RBAccountManager> accounts;   // none: no account feeds
        pf::NotificationCenter* center = nullptr;     // the default centre when null
        // Stores the setting "bSubscribeAppRss" (the settings store when null).
        std::function<void(bool)> setSubscribeAppRss;
        // Reads "bSubscribeAppRss" (the settings store when null).
        std::function<bool()> subscribeAppRss;
        // The engine that downloads the sources (also set by connectUpdateEngine).
        std::shared_ptr<QXAppSiteMg> engine;
        // Reads "batchSubscribeAfterUpdate" (the settings store when null).
        std::function<bool()> batchSubscribeAfterUpdate;
        // The device memory level (3 or more: at least 1 GiB); from the system when null.
        std::function<std::int64_t()> memoryLevel;
    };

    // Blocks of a checked add; each may be empty.
    struct AddBlocks {
        std::function<void(const RBSourceItemPtr&)> startCheck;
        std::function<bool(const RBSourceItemPtr&)> checkCancel;
        // (source, content found, already existed, stored, subscribed)
        std::function<void(const RBSourceItemPtr&, bool, bool, bool, bool)> addResult;
        std::function<void(const RBSourceItemPtr&)> handleContent;
        std::function<void(const RBSourceItemPtr&)> completion;
    };
    // The same with the candidate first.
    struct AddOptionBlocks {
        std::function<void(const RBAddOptionPtr&, const RBSourceItemPtr&)> startCheck;
        std::function<bool(const RBAddOptionPtr&, const RBSourceItemPtr&)> checkCancel;
        std::function<void(const RBAddOptionPtr&, const RBSourceItemPtr&, bool, bool, bool, bool)> addResult;
        std::function<void(const RBAddOptionPtr&, const RBSourceItemPtr&)> handleContent;
        std::function<void(const RBAddOptionPtr&, const RBSourceItemPtr&)> completion;
    };
    // (the list given, added, existed, invalid, failed)
    template <class T>
    using BulkCompletion = std::function<void(const std::vector<T>&, std::int64_t, std::int64_t, std::int64_t,
                                              std::int64_t)>;

    // The process-wide instance over the shared news database.
    static std::shared_ptr<RBSourceManager> mg();
    // The accounts the process-wide instance shows as account feeds: set
    // once at start-up, before mg() is first asked (none: no account feeds).
    static void setSharedAccountManager(std::shared_ptr<RBAccountManager> accounts);
    // A manager of its own (tests).
    static std::shared_ptr<RBSourceManager> create(Environment env);
    ~RBSourceManager() override;
    std::string className() const override { return "RBSourceManager"; }

    // ---- life cycle
    // 0 not started, 1 start step running, 2 started.
    int initState() const { return initState_.load(); }
    // Runs the start step once, when the application data is ready.
    void observeAppDataReady();
    std::int64_t startStepRuns() const { return startStepRuns_.load(); }
    // Start-step work of the parts built over the manager (the refresh
    // timer): runs in the start step on the main thread, or on the main
    // queue at once when the step has already run.
    void addStartStepHandler(std::function<void()> handler);
    bool sourceDownloadFlag() const { return sourceDownloadFlag_.load(); }
    // 0 no network, 1 Wi-Fi, 2 cellular, as the network-change notification last said.
    std::int64_t netState() const { return netState_.load(); }
    // The style record the start step loads (off the main thread); none before.
    std::shared_ptr<RBMgStyles> styles();

    // Asks the database to get ready; every answer rebuilds the sources, a
    // usable database also posts "_RSM_USERSOURCE_DB_READY_NOTIF_".
    void readySourceFromDB();
    void loadDataFromDB(bool reset, bool ready);
    std::int64_t buildCount() const { return buildCount_.load(); }
    // Every live source drops its caches (the home screen's memory warning).
    void cleanSourceData();

    // ---- update engine and offline reading
    // New articles the engine saves reach reading's task queue.
    void connectUpdateEngine(const std::shared_ptr<QXAppSiteMg>& engine,
                             const std::shared_ptr<QXEOfflineReading>& reading);

    // The offline settings as the settings store holds them.
    static QXEOfflineSettings storedOfflineSettings();
    // One offline setting changed: the connected reading's scheduler gets
    // that one value (and so reacts to that key only). A value that is not a
    // number changes nothing. "autoFetchFeeds" is the refresh timer's own.
    void offlineSettingDidChange(const std::string& key, const pf::Value& value);

    // ---- registry (plain forms expect the caller to hold sourceLocker)
    // 0 refused, 1 entered in the map, 2 the map already had the id.
    int _addToSourceItem(const RBRssPtr& source);
    int _safe_addToSourceItem(const RBRssPtr& source);
    int _addToSourceAggregateItem(const RBRssPtr& source);
    int _safe_addToSourceAggregateItem(const RBRssPtr& source);
    int _safe_addCommonItem(const RBRssPtr& source);
    void _removeSourceItem(const RBRssPtr& source);
    void _safe_removeSourceItem(const RBRssPtr& source);
    void _removeSourceAggregateItem(const RBRssPtr& source);
    void _safe_removeSourceAggregateItem(const RBRssPtr& source);
    void _safe_delCommonItem(const RBRssPtr& source);
    RBSourceCommonItemPtr _safe_getCommonItemForKey(const std::string& sid);
    std::size_t _sourceItemListCount();
    RBSourceItemPtr _sourceItemListAt(std::size_t index);

    // Registry and home list in one step.
    bool _subscribeValidSourceItem(const RBSourceItemPtr& source);
    bool _subscribeValidSourceAggregateItem(const RBSourceAggregateItemPtr& source);
    bool subscribeValidSourceItem(const RBSourceItemPtr& source);
    bool subscribeValidSourceAggregateItem(const RBSourceAggregateItemPtr& source);
    bool _createSubscribeValidCommonSourceItem(const RBRssPtr& source);
    bool _deletedSubscribeValidCommonSourceItem(const RBRssPtr& source);
    bool activeSubscribedCommonSourceItem(bool active, bool force, const RBRssPtr& source);
    std::int64_t removeSubscribedCommonSourceItem(const RBRssPtr& source);

    // Deletes a folder's record first; only then does it leave the registry
    // and the sessions. The in-app news is switched off, never deleted.
    // Answers the database's result.
    bool _deleteSourceAggregateItem(const RBRssPtr& source);

    // Lookups.
    RBRssPtr getSourceItemFromRSSId(const std::string& sid);
    RBSourceItemPtr getSourceItemFromRSSRId(std::int64_t rid);
    RBSourceItemPtr getSourceItemFromItem(const BTDBItemPtr& item);
    // A built-in source (id 4999 or less) without a live feed gives the in-app news.
    RBRssPtr getSourceItemFromRSSModel(const std::shared_ptr<QXEModel>& model);
    RBSourceItemPtr getExistSourceItemFromURL(const std::string& url);

    std::vector<RBSourceItemPtr> sourceItemList();
    std::vector<RBSourceAggregateItemPtr> sourceAgItemList();
    std::vector<RBSourceCommonItemPtr> sourceCommonItemList();
    std::shared_ptr<RBSourceAggregateItemAppNews> appNewsAggregateItem();

    // ---- preparing and storing records
    RBSourceItemPtr getSourceItemFromAddOption(const RBAddOptionPtr& option);
    BTDBItemPtr getDBExistItemFromURL(const std::string& url);
    BTDBItemPtr getDBExistItemFromURL(const std::string& url, std::int64_t conftype);
    BTDBItemPtr getDBItemFromWebPluginURL(const std::string& url);
    // A new live source (not registered) over the stored record of the
    // candidate's address, or over a new record made from the candidate.
    RBSourceItemPtr loadOrCreateSourceItemWithAddOption(const RBAddOptionPtr& option);
    // Stores the record and, when it is subscribed, registers the source.
    bool private_addItem(const BTDBItemPtr& record, const RBSourceItemPtr& source, bool autoSubscribe,
                         std::int64_t from, bool addToSession = true);
    bool private_backgroundAddItem(const BTDBItemPtr& record, const RBSourceItemPtr& source, bool autoSubscribe,
                                   std::int64_t from) {
        return private_addItem(record, source, autoSubscribe, from, false);
    }
    // Stores a web page's feed plug-in as a disabled, unsubscribed source.
    bool addWebPluginItem(const BTDBItemPtr& record);

    // ---- adding and subscribing
    // Downloads the source once and stores it when the feed delivers a
    // channel or an article; the result block is called once.
    void addSourceItem(const RBSourceItemPtr& source, std::int64_t from, bool autoSubscribe, bool autoCheck,
                       const pf::ObjectPtr& onLifeObject, AddBlocks blocks);
    void addSourceItemFromAddOption(const RBAddOptionPtr& option, bool autoSubscribe, bool autoCheck,
                                    const pf::ObjectPtr& onLifeObject, AddOptionBlocks blocks);
    bool cancelDownloadForLifeObject(const pf::ObjectPtr& object);
    void subscribeAddOptionList(const std::vector<RBAddOptionPtr>& options,
                                const BulkCompletion<RBAddOptionPtr>& completion);
    void subscribeRSSWebPluginSourceItems(const std::vector<RBSourceItemPtr>& sources,
                                          const BulkCompletion<RBSourceItemPtr>& completion);
    void subscribeAppRss();
    void unSubscribeAppRss();
    // state 0 the account was added, 1 deleted; others are ignored.
    void sourceCommonChangedNotificationAccount(const RBAccountPtr& account, std::int64_t state);
    void setSubscribSourceItemToSession(const RBRssPtr& source);
    void removeSourceItemFromSession(const RBRssPtr& source);
    void setSessionSubscribe(const RBRssPtr& source, bool toTop);
    bool isSubscribeForUrl(const std::string& url);
    std::shared_ptr<QXAppSiteMg> engine();

    // ---- aggregates
    // The first folder whose members are exactly these ids, in any order.
    RBSourceAggregateItemPtr existSourceAggregateItemFromIds(const std::vector<std::string>& ids);
    RBSourceAggregateItemPtr createNullSourceAggregateName(
        const std::string& name, bool filter, const std::function<void(const QXEAggregatePtr&)>& itemConfig);
    RBSourceAggregateItemPtr createNullSourceAggregateName(const std::string& name) {
        return createNullSourceAggregateName(name, false, nullptr);
    }
    RBSourceAggregateItemPtr createNullFilterSourceAggregateName(const std::string& name) {
        return createNullSourceAggregateName(name, true, nullptr);
    }
    // Works off the main thread; the completion (aggregate, ok, existed) runs on the main queue.
    void createSourceAggregateName(const std::string& name, const std::vector<RBSourceItemPtr>& sources,
                                   std::function<void(const RBSourceAggregateItemPtr&, bool, bool)> completion);
    // (added, existed, failed, ok)
    void addSourceItems(const std::vector<RBSourceItemPtr>& sources, const RBSourceAggregateItemPtr& aggregate,
                        const std::function<void(std::int64_t, std::int64_t, std::int64_t, bool)>& completion);
    // (the sources given, removed, missing, failed, ok)
    void removeSourceItems(const std::vector<RBSourceItemPtr>& sources, const RBSourceAggregateItemPtr& aggregate,
                           const std::function<void(const std::vector<RBSourceItemPtr>&, std::int64_t, std::int64_t,
                                                    std::int64_t, bool)>& completion);
    // A folder from candidates, storing the new ones; the state block hears
    // each candidate with 1 (stored in this call), 2 (existed) or -1 (failed).
    // Completion: (aggregate, ok, existed, stored count).
    void createSourceAggregate(const std::string& name, const std::vector<RBAddOptionPtr>& options,
                               const std::function<void(const RBAddOptionPtr&, std::int64_t)>& stateCall,
                               const std::function<void(const RBSourceAggregateItemPtr&, bool, bool, std::int64_t)>&
                                   completion);
    // (aggregate, added, existed, failed, ok)
    using AggregateAddCompletion =
        std::function<void(const RBSourceAggregateItemPtr&, std::int64_t, std::int64_t, std::int64_t, bool)>;
    void addOptionFromItems(const std::vector<RBAddOptionPtr>& options, const RBSourceAggregateItemPtr& aggregate,
                            const AggregateAddCompletion& completion);
    void addRSSWebPluginSourceItems(const std::vector<RBSourceItemPtr>& sources,
                                    const RBSourceAggregateItemPtr& aggregate, const AggregateAddCompletion& completion);
    RBSourceAggregateItemPtr getTodayFilterAggregate();
    RBSourceAggregateItemPtr getMarkReadedFilterAggregate();
    RBSourceAggregateItemPtr createTodayFilterAggregate();
    RBSourceAggregateItemPtr createMarkReadedFilterAggregate();

    // ---- associate events and counts
    // Every aggregate but the source itself hears the event, under sourceLocker.
    void sourceAssociateEvent(const RBRssPtr& source, std::int64_t code, const pf::Dictionary& info);
    // The same later, on the task queue.
    void bgSourceAssociateEvent(const RBRssPtr& source, std::int64_t code, const pf::Dictionary& info);
    // The live feed of the id hears the event from itself, without user info.
    void sourceItemRidAssociateEvent(std::optional<std::int64_t> rid, std::int64_t code, const pf::Dictionary& info);
    using SourceBlock = std::function<void(const RBRssPtr&)>;
    void asynInitRSSItemFromDB(const RBRssPtr& source, SourceBlock block);
    void refreshSynDBLoading(const RBRssPtr& source, const SourceBlock& block);
    void refreshAsynDBLoading(const RBRssPtr& source, SourceBlock block);
    void refreshSynDBLoadingItem(const RBSourceAggregateItemPtr& aggregate, const RBSourceItemPtr& member,
                                 const std::function<void(const RBSourceAggregateItemPtr&, const RBSourceItemPtr&)>& block);
    void refreshAsynDBLoadingItem(const RBSourceAggregateItemPtr& aggregate, const RBSourceItemPtr& member,
                                  std::function<void(const RBSourceAggregateItemPtr&, const RBSourceItemPtr&)> block);
    void updateAggregateNextCountAddItems(const RBSourceAggregateItemPtr& aggregate,
                                          const std::vector<RBSourceItemPtr>& members);
    void updateSourceItemNextCount(const RBSourceItemPtr& source);

    // ---- article flags (written off the main thread; completions on the main queue)
    using ModelCompletion = std::function<void(const std::shared_ptr<QXEModel>&, bool)>;
    void trySaveModelMarkReaded(const std::shared_ptr<QXEModel>& model, bool readed, ModelCompletion completion);
    void trySaveModelFavor(const std::shared_ptr<QXEModel>& model, bool favor, ModelCompletion completion);
    void trySaveModelDelete(const std::shared_ptr<QXEModel>& model, bool deleted, std::function<void(bool)> deletedBlock,
                            ModelCompletion completion);

    using ModelsCompletion = std::function<void(const std::vector<std::shared_ptr<QXEModel>>&, bool)>;
    void trySaveModelsDelete(const std::vector<std::shared_ptr<QXEModel>>& models, bool deleted,
                             std::function<void(bool)> deletedBlock, ModelsCompletion completion);
    void trySaveModelLastReadDate(const std::shared_ptr<QXEModel>& model, const pf::Date& date,
                                  ModelCompletion completion);
    void tryDeleteModelFromDB(const std::shared_ptr<QXEModel>& model, ModelCompletion completion);
    // An opened article: its access count goes up by one; the feed and the
    // aggregate it was opened from record it and the aggregates hear event 3.
    void tryAddModelAccess(const std::shared_ptr<QXEModel>& model, const RBRssPtr& source,
                           const RBRssPtr& aggregate, ModelCompletion completion);

    // ---- article queries and batch marks
    using ModelList = std::vector<std::shared_ptr<QXEModel>>;
    // The condition text of a list mode (above 100 for aggregates) and a
    // filter condition list; a column the filter already tests is left to it.
    static FilterFragment private_considerFromFilterSet(
        std::int64_t filterSet, bool subscribe, const std::optional<std::vector<QXFConditionEntry>>& otherFilter);
    // (source, asked, anchor nid, page size, direction, page, before, after, ran)
    using PageBlock = std::function<void(const RBRssPtr&, bool, const OptInt&, std::uint64_t, std::int64_t, ModelList&,
                                         std::int64_t, std::int64_t, bool)>;
    // Without an anchor the direction is 0. A source that is no feed, folder
    // or in-app news answers at once with an empty page, -1 and -1.
    void queryDBModels(const RBRssPtr& source, const OptInt& modelNid, std::uint64_t pageSize,
                       std::int64_t currentOrPreOrNext, bool reverseOrder, std::int64_t filterSet,
                       const std::optional<std::vector<QXFConditionEntry>>& otherFilter,
                       const std::optional<pf::Dictionary>& userInfo, const PageBlock& resultBlock);
    // (source, asked, page size, page, before, after, ran)
    using LastPageBlock = std::function<void(const RBRssPtr&, bool, std::uint64_t, ModelList&, std::int64_t,
                                             std::int64_t, bool)>;
    // The last-page answer as a source item hands it on: recount runs when the
    // query read in the list's own order, and a page read for "pre" comes
    // reversed, its first count 0 and its second the larger one.
    using ItemLastPageAnswer =
        std::function<void(const RBRssPtr&, std::uint64_t, ModelList&, std::int64_t, std::int64_t, bool)>;
    static LastPageBlock itemLastPageAnswer(bool reverseOrder, bool preOrNext, std::function<void()> recount,
                                            ItemLastPageAnswer resultBlock);
    void queryLastDBModels(const RBRssPtr& source, std::uint64_t pageSize, bool reverseOrder, std::int64_t filterSet,
                           const std::optional<std::vector<QXFConditionEntry>>& otherFilter,
                           const LastPageBlock& resultBlock);
    // (keyword, source, anchor nid, page size, direction, page, before, after, ran)
    using KeywordBlock = std::function<void(const std::string&, const RBRssPtr&, const OptInt&, std::uint64_t,
                                            std::int64_t, ModelList&, std::int64_t, std::int64_t, bool)>;
    // A source of another kind is searched over all articles.
    void queryDBModelsKeyword(const std::string& keyword, const RBRssPtr& forItem, const OptInt& modelNid,
                              std::uint64_t pageSize, std::int64_t currentOrPreOrNext, bool reverseOrder,
                              std::int64_t filterSet, const std::optional<std::vector<QXFConditionEntry>>& otherFilter,
                              const std::function<bool(const std::string&)>& cancel, const KeywordBlock& resultBlock);
    using AllPageBlock = std::function<void(std::uint64_t, ModelList&, std::int64_t, std::int64_t, bool)>;
    void queryAllDBModelsPageSize(std::uint64_t pageSize, bool reverseOrder, const OptText& sqlSelect,
                                  const std::optional<FilterFragment>& otherSqlConsider, const AllPageBlock& resultBlock);
    using MarkPageBlock = std::function<void(std::uint64_t, const OptReal&, std::uint64_t, bool, ModelList&,
                                             std::int64_t, std::int64_t)>;
    void queryDBModelsFroMark(std::uint64_t mark, const OptReal& offsetTime, const OptInt& notNid,
                              std::uint64_t pageSize, bool preOrNext, const MarkPageBlock& resultBlock);
    // Off the main thread; the block runs on the main queue.
    void batchModelsMark(std::uint64_t mark, bool option,
                         std::function<void(std::uint64_t, bool, std::int64_t, bool)> resultBlock);
    // (source, read, count, success, source ids, list max id)
    using MarkReadBlock = std::function<void(const RBRssPtr&, bool, std::int64_t, bool,
                                             const std::optional<std::vector<std::int64_t>>&, const OptInt&)>;
    // Marks every article of a feed, folder, filter set or the in-app news
    // read (YES) or unread, off the main thread, and sends one associate
    // event (9 read, 10 unread) for the whole batch. Account feeds and other
    // kinds are left alone and the block is not called.
    void batchModelsMarkToReaded(bool readed, const RBRssPtr& rssItem, MarkReadBlock resultBlock);
    // (source, count, count, success): feeds and the in-app news only.
    using CountBlock = std::function<void(const RBRssPtr&, std::int64_t, std::int64_t, bool)>;
    void queryModelBaseCountItem(const RBRssPtr& source, CountBlock resultBlock);

    // ---- downloads
    // (source, ok, sources that brought new articles, new articles); a refused
    // download reports (source, NO, 0, 0).
    using DownloadCancel = std::function<bool(const RBRssPtr&)>;
    using DownloadCompletion = std::function<void(const RBRssPtr&, bool, std::int64_t, std::int64_t)>;
    // Answers whether a download was started; account feeds are refused.
    bool downloadRss(const RBRssPtr& source, bool force, bool manual, DownloadCancel cancel,
                     DownloadCompletion completion);
    bool downloadRssSource(const RBSourceItemPtr& source, bool force, bool manual, DownloadCancel cancel,
                           DownloadCompletion completion);
    // The in-app news while its categories load answers NO without a completion.
    bool downloadRssAggregateSource(const RBSourceAggregateItemPtr& aggregate, bool force, bool manual,
                                    DownloadCancel cancel, DownloadCompletion completion);
    void cancelDownloadRss(const RBRssPtr& source);
    bool inDownloadQueueForItem(const RBSourceItemPtr& source);
    bool inNormalDownloadQueueForItem(const RBSourceItemPtr& source);
    bool inBackgroundDownloadQueueForItem(const RBSourceItemPtr& source);
    bool inBackgroundLoopDownloadQueueForItem(const RBSourceItemPtr& source);
    bool inGroupIdDownloadQueueForItem(std::optional<std::int64_t> groupId, const RBSourceItemPtr& source);
    bool inGroupDownloadQueueForGroupId(std::optional<std::int64_t> groupId);
    // 2 utility, 8 background, 9 background on a private serial queue.
    static std::int64_t runEnvironmentFor(bool background, std::size_t count, std::int64_t memoryLevel);
    std::int64_t deviceTotalMemoryLevel();
    // The refresh result: (title, code 0, cancelled, items, updated items, added).
    using StepCompletion = std::function<void(const OptText&, std::int64_t, bool, std::int64_t, std::int64_t,
                                              std::int64_t)>;
    // One engine run for a batch of feed records, in the caller's order; the
    // completion runs where the engine ends the run (the main queue).
    std::shared_ptr<QXDownloadQueueHandle> p_addRSSSourceDownloadQueue(
        bool background, const std::vector<std::shared_ptr<QXEItem>>& items,
        const std::vector<RBSourceAggregateItemPtr>& aggregateItems, bool manual, DownloadCancel cancel,
        StepCompletion completion);
    // Every account feed syncs at once; the completion runs on the main queue
    // when all have answered.
    void p_updateAllAccounts(const std::vector<RBSourceCommonItemPtr>& accounts, bool manual, DownloadCancel cancel,
                             StepCompletion completion);
    void p_updateInnerNews(const std::shared_ptr<RBSourceAggregateItemAppNews>& news, DownloadCancel cancel,
                           StepCompletion completion);
    // Every single-source download is cancelled at its next check.
    void setApplicationExiting(bool exiting);
    bool applicationExiting() const { return exiting_.load(); }

    // ---- source attributes (feeds and folders; other kinds answer NO)
    bool tryItemToNewRemarks(const RBRssPtr& source, const std::optional<std::string>& remarks);
    bool tryItemToAlias(const RBRssPtr& source, const std::optional<std::string>& name);
    bool tryItemFlsessionDate(const RBRssPtr& source, double date);
    // Adds (no old name), renames or removes (no new name) one tag of the source.
    bool tryItemModifyTag(const RBRssPtr& source, const std::optional<std::string>& oldTag,
                          const std::optional<std::string>& newTag);
    // On a background queue: the record's tags from the database; the completion runs there.
    void tryReloadItemTags(const RBRssPtr& source, std::function<void(const RBRssPtr&, bool)> completion);
    bool buildSourceChannel(const RBSourceItemPtr& source);
    // The avatar stored for the source's id, else the icon chosen for it in
    // the plug-in centre. Reads the database on the caller's thread.
    std::optional<pf::graphics::Image> getUserSetAvatarForSource(const RBRssPtr& source);
    // A user's own choice goes to the news database (none removes it),
    // anything else to the plug-in centre's icons under the same id.
    void storeUserSetAvatarImage(const std::optional<pf::graphics::Image>& image, const RBRssPtr& source,
                                 bool userSet);
    // The source's record in the engine's form; a record read back from the
    // database is copied into one and the source is bound to the copy.
    static std::shared_ptr<QXEItem> engineRecordOfSource(const RBSourceItemPtr& source);

    // ---- deleting
    bool deleteSourceItem(const RBRssPtr& source);
    // A feed keeps its record (marked deleted) and articles; any other kind
    // is removed with its articles.
    bool _deleteSourceItem(const RBRssPtr& source);
    // Deletes the folder, then each former member; the block hears the
    // folder first, then each member that was deleted.
    bool deleteSourceAggregateItem(const RBRssPtr& source, bool withDelItems,
                                   const std::function<void(const RBRssPtr&)>& delItemBlock);
    bool removeAndCleanSourceItem(const RBSourceItemPtr& source);

    // ---- groupings for the source pickers (over copies of the registry lists)
    using SourceTest = std::function<bool(const RBRssPtr&)>;
    // Every feed source under the feeds list's three header rows (new on each call).
    RBFirstLetter allSourceItemFirstLetter();
    // Every feed source, with the given header rows first.
    RBFirstLetter allSourceItemFirstLetter(const std::vector<RBFirstLetter::Row>& headerItems);
    // Feed sources, leaving out those the test answers YES for.
    RBFirstLetter interestSourceItemFirstLetter(const SourceTest& test);
    // Folders and filter sets but the in-app news, leaving out those the test answers YES for.
    RBFirstLetter interestClipAgItemFirstLetter(const SourceTest& test);
    RBFirstLetter allSourceAccountsFirstLetter();
    // The Today widget's rows: at most 6 unopened articles over all sources
    // that arrived in the last 30 hours (an empty list when none).
    ModelList todayWidgetRowsInfo();
    // The deleted feed records, newest change first, each in a new unregistered
    // source; none when there is none.
    std::optional<std::vector<RBSourceItemPtr>> allDeletedSources();

    // ---- home sessions (plain forms expect the caller to hold sesstionLocker)
    std::vector<RBRssPtr> sesstionItemList();
    std::vector<std::string> sesstionDbIdStrings();
    std::vector<std::string> sesstionTopDbIdStrings();
    std::vector<std::string> sesstionNormalDbIdStrings();
    bool _safe_insertObjectToSessionTopIds(const RBRssPtr& source, std::size_t position);
    bool _safe_insertObjectToSessionNormalIds(const RBRssPtr& source, std::size_t position);
    bool _safe_removeSessionObjectFromSession(const RBRssPtr& source);
    // Aggregates only: out of the pinned group, else out of the other group.
    void _safe_removeSessionAggregateItemFromSession(const RBRssPtr& source);
    bool _safe_setSessionChangeToSessionTopOrNormal(const RBRssPtr& source, bool toTop);

    RBSourceLocker& sourceLocker() { return sourceLocker_; }
    RBSourceLocker& sesstionLocker() { return sesstionLocker_; }
    const std::shared_ptr<QXNewsManager>& news() const { return env_.news; }

private:
    explicit RBSourceManager(Environment env);
    struct SessionGroup {
        std::optional<std::vector<std::string>> ids;  // loaded on first use
        std::vector<RBRssPtr> items;
    };

    void runStartStep();
    // The start step's observers of the offline settings.
    void observeOfflineSettings();
    std::shared_ptr<QXEOfflineReading> offlineReading();
    void observeOnMain(const char* name, std::function<void(RBSourceManager&, const pf::Notification&)> handler);
    void builderAllSourceItem();
    void builderSesstionItemList();
    std::vector<std::string>& groupIds(SessionGroup& group, const char* key);
    std::vector<std::string> loadSessionIds(const char* key);
    void saveSessionIds(const char* key, const std::vector<std::string>& ids);
    // The plain session operations; insertNormal answers whether the map
    // lacks the id (the caller enters it under sourceLocker).
    bool insertIntoGroup(SessionGroup& group, const char* key, const RBRssPtr& source, std::size_t position);
    bool removeFromGroup(SessionGroup& group, const char* key, const RBRssPtr& source);
    bool removeFromSessions(const RBRssPtr& source);
    void enterInMapIfMissing(const RBRssPtr& source);
    int addToList(std::vector<RBRssPtr>& list, const RBRssPtr& source);
    void post(const char* name, const pf::ObjectPtr& object);
    void postOnMain(const char* name, const pf::ObjectPtr& object, pf::Dictionary userInfo = {});
    bool appRssSetting();
    // With "batchSubscribeAfterUpdate" on, each source a bulk subscription added downloads once.
    void downloadAfterBulkSubscribe(const std::vector<RBSourceItemPtr>& added);
    bool inSessionIds(const std::string& sid);
    // Gives a live source the manager's count loading.
    void attachCountLoader(const RBRssPtr& source);
    // The store, then the event to the aggregates and to the article's feed.
    void saveFlag(const std::shared_ptr<QXEModel>& model, std::function<bool()> store, std::int64_t code,
                  std::function<void(bool)> deletedBlock, ModelCompletion completion);
    RBSourceAggregateItemPtr createAggregate(const std::string& name, bool filter, const std::vector<std::string>& ids,
                                             const std::vector<std::string>& titles,
                                             const std::vector<RBSourceItemPtr>& members,
                                             const std::function<void(const QXEAggregatePtr&)>& itemConfig);
    void addCollectedToAggregate(const std::vector<RBSourceItemPtr>& collected,
                                 const std::vector<RBSourceItemPtr>& stored, const RBSourceAggregateItemPtr& aggregate,
                                 std::int64_t existed, std::int64_t failed, const AggregateAddCompletion& completion);
    RBSourceAggregateItemPtr createBuiltInFilter(const std::string& name, std::int64_t flag);

    Environment env_;
    RBSourceLocker sourceLocker_{RBSourceLocker::Level::Manager, "sourceLocker"};
    RBSourceLocker sesstionLocker_{RBSourceLocker::Level::Manager, "sesstionLocker"};

    // Under sourceLocker.
    std::vector<RBRssPtr> sourceItems_, agItems_, commonItems_;
    std::map<std::string, RBRssPtr> sourceMap_;
    std::shared_ptr<RBSourceAggregateItemAppNews> appNews_;
    // Under sesstionLocker.
    SessionGroup top_, normal_;

    std::atomic<int> initState_{0};
    std::atomic<std::int64_t> startStepRuns_{0};
    std::atomic<std::int64_t> buildCount_{0};
    std::atomic<bool> sourceDownloadFlag_{false};
    std::atomic<std::int64_t> netState_{0};
    std::mutex stylesMutex_;
    std::shared_ptr<RBMgStyles> styles_;
    std::weak_ptr<QXEOfflineReading> reading_;  // under engineMutex_
    std::atomic<bool> exiting_{false};
    std::mutex engineMutex_;
    std::vector<pf::NotificationCenter::Token> tokens_;
    std::shared_ptr<pf::Object> observedSettings_;  // under tokensMutex_
    std::vector<pf::Object::Token> settingsTokens_;  // under tokensMutex_
    std::vector<std::function<void()>> startHandlers_;  // under tokensMutex_
    std::mutex tokensMutex_;
};

}  // namespace lunvex
