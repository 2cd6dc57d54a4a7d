#pragma once
// QXNewsManager: the news database. feeds.db holds the source tree (groups,
// categories, sources, channels, aggregates, styles, key-values, avatars,
// update records); data.db holds the articles, their bodies and offline
// tasks. Each file has its own database queue; data.db also has a read-only
// connection for the screens' queries, so a list never waits behind a save.
//
// The operations are spread over one file per concern (files and schema,
// migrations, key-value/style/avatar tables, article save, article rows,
// source-tree rows, channel rows, aggregates). Forms named ...InDB take the
// database of a block already running on the right queue.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/feeds/model/BTDBRecords.h"
#include "app/feeds/model/QXEAggregate.h"
#include "app/feeds/model/QXECateListInfo.h"
#include "app/feeds/model/QXECategory.h"
#include "app/feeds/model/QXEItStyles.h"
#include "app/feeds/model/QXEItemChannel.h"
#include "app/feeds/model/QXEModel.h"
#include "app/feeds/model/QXEModelContent.h"
#include "app/feeds/model/QXETag.h"
#include "app/feeds/newsdb/FilterFragment.h"
#include "app/feeds/newsdb/QXNewsFilterProvider.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/sql/Database.h"

namespace lunvex {

class QXNewsSpotlight;
class QXEOPMLDocument;

// A position range of the new articles of one save.
struct QXSaveRange {
    std::uint64_t location = 0;
    std::uint64_t length = 99999999;
};

// What a source tells the batch save.
struct QXSaveSource {
    OptInt rid;
    bool isPVExpirableContentUrl = false;
    bool isCheckUpdateContentItem = false;
    bool isSubscribed = true;
    bool isInnerNews = false;
    bool enableSpotlight = true;
};

struct QXSaveCounters {
    std::uint64_t save = 0, success = 0, failed = 0, exist = 0;
};

// Upsert callbacks (all optional).
struct QXUpsertCallbacks {
    std::function<void(pf::sql::ResultSet& row)> where;
    std::function<bool(const pf::Dictionary& stored, const std::vector<std::string>& keys, pf::sql::Database& db)> fill;
    std::function<void(pf::Dictionary& changes, pf::sql::Database& db)> update;
    std::function<void(pf::Dictionary& values, pf::sql::Database& db)> insert;
    std::function<void(std::int64_t rowId, pf::sql::Database& db)> insertEnd;
};

// A where entry: a value (equality) or value, operator, joiner.
struct QXWhereEntry {
    std::string column;
    pf::Value value;
    std::string op;      // "" means "="
    std::string joiner;  // "" means "and"
};

class QXNewsManager : public QXENewsRecordStore, public std::enable_shared_from_this<QXNewsManager> {
public:
    using ReadyCallback = std::function<void(bool failed, bool ready, std::int64_t already)>;

    // The one instance, opened on first use.
    static std::shared_ptr<QXNewsManager> mg();
    // Opens a manager of its own (tests; the instance of mg() is never reset).
    // A manager of its own over the given defaults (tests; the instance of mg() is never reset).
    static std::shared_ptr<QXNewsManager> makeForTesting(std::shared_ptr<pf::UserDefaults> defaults);
    const std::shared_ptr<pf::UserDefaults>& defaults() const { return defaults_; }
    ~QXNewsManager() override;

    // --- files and queues ---
    pf::sql::DatabaseQueuePtr queueDB();
    pf::sql::DatabaseQueuePtr dataDB();
    // The read-only connection of data.db for the screens' queries.
    pf::sql::DatabaseQueuePtr dataReadDB();
    std::string feedsFolder();
    std::string getValidDBName(bool dataDB);
    std::optional<std::string> lastValidDBName(bool dataDB);
    void setLastValidDBName(const std::optional<std::string>& name, bool dataDB);
    std::vector<std::string> badDBNames();
    void addBadDBName(const std::optional<std::string>& name);
    void removeBadDBName(const std::optional<std::string>& name);
    std::string _dataDbPath();
    std::string _sourceItemDbPath();
    void resetFeedDB();
    void resetFeedDataDB();
    bool copyDBToDoc();
    void delDBFromDoc();

    // --- readiness ---
    void readyLoading(ReadyCallback callback);
    bool dbReadyFinished() const;
    void _setUpdateKey(const std::optional<std::string>& key);
    void private_initVersionUpdate();
    void private_resetHistoryFeedDB();
    void private_initUserGroup();
    void private_initUserGroupAggregate();

    // --- migrations ---
    void backgroundUpdateDB(std::function<void(bool)> completion);

    // --- key-values, styles, avatars ---
    bool setMGKV(const std::string& key, const OptText& value);
    OptText getMGKV(const std::string& key);
    bool existMGKV(const std::string& key);
    bool inner_existMGKV(const std::string& key, pf::sql::Database& db);
    bool delMGKV(const std::string& key);
    bool delMGKVPrefix(const std::string& prefix);
    void setStyles(QXEItStyles& styles) override;
    QXEItStylesPtr getStylesForKey(const std::string& sid) override;
    QXEItStylesPtr getStylesForIdx(const OptInt& idx);
    void delStyles(const QXEItStyles& styles);
    std::optional<pf::Data> getAvatarImageFromSid(const std::string& sid);
    // Encoded image bytes; over 100 KB they are scaled to at most 200x200 and
    // re-encoded, and refused only when still too big.
    bool saveAvatarImage(const std::optional<pf::Data>& image, const std::string& sid);

    // --- generic upsert ---
    std::int64_t _autoSetOrUpdateTable(const std::string& table, const pf::Dictionary& values,
                                       const std::vector<std::string>& updateKeys,
                                       const std::vector<QXWhereEntry>& where, const QXUpsertCallbacks& callbacks,
                                       pf::sql::Database& db);
    std::int64_t autoSetOrUpdateTable(const std::string& table, const pf::Dictionary& values,
                                      const std::vector<std::string>& updateKeys,
                                      const std::vector<QXWhereEntry>& where, const QXUpsertCallbacks& callbacks);

    // --- generic row updates ---
    bool updateTable(const std::string& table, const std::string& idKey, const pf::Value& idValue,
                     const pf::Dictionary& info, pf::sql::Database& db);
    bool updateQueueDBTable(const std::string& table, const std::string& idKey, const pf::Value& idValue,
                            const pf::Dictionary& info);
    bool updateDataDBTable(const std::string& table, const std::string& idKey, const pf::Value& idValue,
                           const pf::Dictionary& info);
    bool updateModel(const QXEModelPtr& model, const pf::Dictionary& info, pf::sql::Database& db);
    bool updateModel(const QXEModelPtr& model, const pf::Dictionary& info);
    // Subscribe flags of stored and live articles.
    std::vector<std::int64_t> queryDelOrNoSubscribeItemRids();
    std::vector<std::int64_t> updateModelsSubscribe(bool subscribed, const std::vector<std::int64_t>& rids);
    void updateInnerModelsSubscribe(bool subscribed);
    // Walks the live articles of a source, of an aggregate, or all (neither given), under the map lock.
    void _private_enumeratorModes(const std::function<void(const QXEModelPtr&)>& block, const BTDBItem* source,
                                  const QXEAggregate* aggregate);
    // Rewrites the address prefix of a source's stored articles in batches; answers the rows updated.
    std::int64_t synItemRid(const OptInt& rid, const std::string& prefix, const std::string& replacement,
                            std::optional<std::int64_t> perLimit = std::nullopt);
    // The columns a table has (names checked against them before any statement is built).
    std::vector<std::string> tableColumns(const std::string& table, pf::sql::Database& db);

    // --- articles: save ---
    std::vector<QXEModelPtr> addRssNews(const std::vector<QXEModelPtr>& items, const QXSaveSource& source,
                                        QXSaveRange range, bool shouldFillExist, QXSaveCounters* counters = nullptr);
    std::int64_t _existRssItemCount(const OptInt& rid, pf::sql::Database& db);
    OptText _lastModelUUIDRssItemRid(const OptInt& rid, pf::sql::Database& db);
    bool _existRssModel(const QXEModelPtr& model, pf::sql::Database& db, bool shouldFillExist, bool rewriteUrl);
    bool _insertRssModelAndContent(const QXEModelPtr& model, const QXSaveSource* source, pf::sql::Database& db);
    bool private_insertItem(const QXEModelPtr& model, const std::string& table, const QXSaveSource* source,
                            pf::sql::Database& db);
    bool private_updateItem(const QXEModelPtr& model, const std::string& table, pf::sql::Database& db);
    bool private_updateModeNid(const OptInt& nid, const pf::Dictionary& info, const std::string& table,
                               pf::sql::Database& db);
    // The site-rule save: the new articles at positions of the range, with state and ready callbacks.
    using ItemStateBlock = std::function<void(const QXEModelPtr&, bool existed, bool skipped, bool inserted)>;
    using ReadyBlock = std::function<void(const std::vector<QXEModelPtr>& selected, const std::vector<QXEModelPtr>& unlabelled)>;
    std::optional<std::vector<QXEModelPtr>> addNews(const std::vector<QXEModelPtr>& items, const QXSaveSource* source,
                                                    QXSaveRange range, const ItemStateBlock& state,
                                                    const ReadyBlock& ready, const std::optional<std::string>& table);
    bool private_addOrUpdateItem(const QXEModelPtr& model, const QXSaveSource* source, const std::string& table,
                                 bool update, bool* existed,
                                 const std::function<void(const QXEModelPtr&, bool willInsert)>& ready,
                                 pf::sql::Database& db);
    OptInt private_existInModel(const QXEModelPtr& model, const std::optional<std::string>& table, pf::sql::Database& db);
    OptInt private_itemNidForURL(const std::string& url, const std::string& table, pf::sql::Database& db);
    QXEModelPtr private_itemForURL(const std::string& url, const std::string& table, pf::sql::Database& db);
    QXEModelPtr private_itemForDBNid(const OptInt& nid, const std::string& table, pf::sql::Database& db);
    QXEModelPtr private_dbItemForItem(const QXEModelPtr& model, const std::string& table, pf::sql::Database& db);
    static std::optional<std::string> reportTableForItemModelType(std::int64_t type);
    static std::optional<std::string> reportTableForItem(const QXEModelPtr& model);

    // --- recommendation tables ---
    OptText news_category_version();
    OptText recommend_version();
    OptText load_recommend_version();
    bool update_category_version(const std::string& version);
    bool update_recommend_version(const std::string& version);
    bool update_recommend_category_version(const std::string& version);
    std::int64_t recommendCount();
    std::int64_t load_recommendCount();
    std::optional<std::vector<QXEModelPtr>> addNewsRecommend(const std::vector<QXEModelPtr>& models);
    std::int64_t deletedRecommendForBeforeDate(const std::optional<pf::Date>& date);
    std::int64_t deletedLoadRecommendForBeforeDate(const std::optional<pf::Date>& date);
    std::vector<QXEModelPtr> getDBRecommendModelsRandom(std::int64_t count);

    // --- article counts and the feed page with recommended picks ---
    // Counts answer 0 when nothing matches, the table is unknown or the query fails.
    // A table of nullopt means manews; an empty list tests nothing.
    std::uint64_t modelCount();
    std::uint64_t modelCountForTable(const std::optional<std::string>& table);
    std::uint64_t modelCountForTypes(const std::vector<std::int64_t>& types);
    std::uint64_t modelCountForTypes(const std::vector<std::int64_t>& types, const std::vector<std::int64_t>& modeTypes);
    std::uint64_t modelCountForTypes(const std::vector<std::int64_t>& types, const std::vector<std::int64_t>& modeTypes,
                                     const std::optional<std::string>& table);
    std::uint64_t modelCountForTypes(std::int64_t type, double fromNid, const std::optional<std::string>& table);
    // The smallest nid among the 50 newest rows of the type; 0 when there is none.
    std::int64_t nidOfTodayForTypes(const OptInt& type);
    // Deletes the rows of the type created more than 7 days ago; nullopt does nothing.
    void removeOldModelBeforeToday(const OptInt& type);
    // One page of feed articles ("m", without equal repeats), the recommended
    // articles picked at random ("r", each reporting kind 2) and the nid of the
    // last article of "m" ("cid").
    struct QXModelPage {
        std::vector<QXEModelPtr> m;
        std::vector<QXEModelPtr> r;
        OptInt cid;
    };
    QXModelPage getDBModelsForTable(const std::optional<std::string>& table, std::int64_t offset, std::int64_t maxCount,
                                    const std::vector<std::int64_t>& types, const std::optional<std::string>& sortKey,
                                    bool sortDESC, std::int64_t recommend);
    using ModelPageBlock = std::function<void(std::int64_t offset, std::int64_t maxCount, std::vector<QXEModelPtr>& m,
                                              std::vector<QXEModelPtr>& r, const OptInt& cid)>;
    // The page read on the default-priority global queue; the completion runs there.
    void asynGetDBModelsForTable(const std::optional<std::string>& table, std::int64_t offset, std::int64_t maxCount,
                                 const std::vector<std::int64_t>& types, const std::optional<std::string>& sortKey,
                                 bool sortDESC, std::int64_t recommend, ModelPageBlock completion);
    void asynGetDBModelsForOffset(std::int64_t offset, std::int64_t maxCount, const std::vector<std::int64_t>& types,
                                  std::int64_t recommend, ModelPageBlock completion);
    // A copy of a with b's extra articles (those a lacks, repeats dropped, in
    // b's order) spread through it at even steps, the rest at the end.
    static std::vector<QXEModelPtr> mixA(const std::vector<QXEModelPtr>& a, const std::vector<QXEModelPtr>& b);

    // --- article bodies ---
    bool private_insertItemContent(QXEModelContent& content, const std::string& table, pf::sql::Database& db);
    bool _updateOrInsertContentItemToDB(QXEModelContent& content, bool overrideExContent, pf::sql::Database& db);
    std::optional<pf::Data> getOrginalDataFromModelContentId(const OptInt& contentId);
    OptText getContentStringFromModelContentId(const OptInt& contentId);
    OptText getAllDescFromModelContentId(const OptInt& contentId);
    OptText getOExtractFromModelContentId(const OptInt& contentId);
    pf::Dictionary getContentAndOExtractFromModelContentId(const OptInt& contentId);
    bool setContentToDB(const QXEModelContent& content, const pf::Dictionary& info, pf::sql::Database& db);
    bool _setContentODataToDB(const QXEModelContent& content, pf::sql::Database& db);
    bool synSetContentODataToDB(const QXEModelContent& content);
    bool synGetContentODataFromDB(QXEModelContent& content);
    bool _synContentItemToDB(QXEModelContent& content, pf::sql::Database& db);
    bool synContentItemToDB(QXEModelContent& content);
    bool updateContentFromDB(QXEModelContent& content);
    bool updateAllContentFromDB(QXEModelContent& content);
    QXEModelContentPtr getContentFromModel(const QXEModelPtr& model);

    // --- system search index (unavailable on this platform unless one is set) ---
    void _removeToSpotlight(const QXEModelPtr& model);
    void _removeToSpotlightModel(const OptInt& nid, const OptInt& ifid);
    void _removeItemAllModelsToSpotlight(const BTDBItem& item);

    // --- article map and row conversion ---
    QXEModelPtr private_itemForQueryResult(const pf::sql::ResultSet& rs);
    QXEModelPtr getModeFromMemeory(const OptInt& nid);
    void setModeToMemeory(const QXEModelPtr& model);
    void _privateSynModeMapTable(const std::function<void(std::map<std::int64_t, std::weak_ptr<QXEModel>>&)>& block);
    QXEModelPtr modeFromModelNid(const OptInt& nid);
    QXEModelPtr getModeFromMemeoryRid(const OptInt& rid);
    OptText modeURLFromModelNid(const OptInt& nid);
    QXEModelPtr randomModeFromModelNid(const OptInt& rid);
    OptText randomModeURLFromModelNid(const OptInt& rid);
    // The row conversion, with the source's ids filled where the row lacks them.
    QXEModelPtr private_itemForQueryResult(const BTDBItem& source, const pf::sql::ResultSet& rs);
    // The first article of the joined select with the condition (values bound).
    QXEModelPtr private_getModeFromDBSqlWhere(const std::string& where, const pf::sql::Params& params);
    static std::string manewsJoin1(bool plain);
    static std::string manewsJoin2(bool plain, const std::optional<std::string>& table);
    static std::string modelSqlForWhere(const std::string& where);

    // --- source tree ---
    bool existGroupForId(const OptInt& gid);
    bool existCategoryForId(const OptInt& cateid);
    bool existItemForId(const OptInt& rid);
    bool validItemForId(const OptInt& rid);
    bool synGroupToDB(BTDBGroup& group);
    bool synCatetoryToDB(BTDBCategory& category);
    std::int64_t synItemToDB(BTDBItem& item);
    void synItemFromDB(BTDBItem& item);
    BTDBGroupPtr createGroupName(const std::string& name, std::int64_t conf);
    std::shared_ptr<QXECategory> createCategoryName(const std::string& name, const OptInt& gid, std::int64_t conf);
    bool synItemRID(const OptInt& rid, const pf::Dictionary& info);
    bool synItem(BTDBItem& item, const pf::Dictionary& info);
    bool existGroupForId(const OptInt& gid, pf::sql::Database& db);
    bool validGroupForId(const OptInt& gid);
    bool validCategoryForId(const OptInt& cateid);
    void synGroupFromDB(BTDBGroup& group);
    void synCatetoryFromDB(BTDBCategory& category);
    BTDBItemPtr createItemName(const std::string& name, const OptText& url, const OptText& icon, std::int64_t conftype,
                               const OptInt& cateid, const OptInt& gid, std::int64_t conf,
                               const std::optional<pf::Dictionary>& others);
    bool synItemTable(const std::string& table, const std::string& idKey, const pf::Value& id, const pf::Dictionary& info);
    bool setItemFromFlag(const OptInt& rid, std::int64_t fromId);
    bool setItemSubscribe(const OptInt& rid, bool subscribed);
    BTDBItemPtr getItemUrl(const OptText& url, const OptInt& cateid, const OptInt& gid,
                           std::optional<std::int64_t> conftype = std::nullopt);
    BTDBItemPtr getUserItemUrl(const OptText& url, std::optional<std::int64_t> conftype = std::nullopt);
    BTDBItemPtr getUserItemNotScribteFromUrl(const OptText& url, std::optional<std::int64_t> conftype = std::nullopt);

    // --- removing sources ---
    bool _removeGroup(const OptInt& gid, pf::sql::Database& db);
    bool _removeCategory(const OptInt& cateid, pf::sql::Database& db);
    bool _removeItem(bool force, const OptInt& rid, pf::sql::Database& db);
    bool _removeItemChannel(const OptInt& rid, pf::sql::Database& db);
    bool _removeItemRelatedContents(const OptInt& rid, pf::sql::Database& db,
                                    const std::function<void(bool articles, bool contents)>& finished);
    bool _removeRelatedCategory(const OptInt& cateid, pf::sql::Database& db,
                                const std::function<void(const std::vector<std::int64_t>&)>& rids);
    bool removeGroup(const OptInt& gid);
    bool removeCategory(const OptInt& cateid);
    bool removeItem(const OptInt& rid);
    bool _removeItemContent(const OptInt& rid);
    bool removeContentItem(const QXEModelContent& content);
    bool removeAndCleanItemObject(BTDBItem& item);
    void asynRemoveItemAndRelatedContents(const OptInt& rid, std::function<void(bool)> itemFinished,
                                          std::function<void(bool, bool, bool, bool)> allFinished);
    bool removeRelatedCategory(const OptInt& cateid);
    bool removeRelatedGroup(const OptInt& gid);
    bool removeRelatedRowsNotAppConfigVersion(const std::string& version);
    bool setItemDeleteFlag(const OptInt& rid, bool deleted);
    bool setItemDeleteFlag(const OptInt& rid, bool deleted, bool subscribed);
    bool setItemObjectDeleteFlag(BTDBItem& item, bool deleted, bool subscribed);
    bool setItemObjectRemarks(BTDBItem& item, const OptText& remarks);
    bool setItemObjectName(BTDBItem& item, const OptText& name);
    bool setItemObjectTop(BTDBItem& item, bool top);
    bool setItemObjectDisable(BTDBItem& item, bool disable);
    bool setItemObjectListFirstId(BTDBItem& item, const OptInt& id, bool force);
    bool setItemObjectListMaxId(BTDBItem& item, const OptInt& id, bool force);
    bool setItemObjectListNextCount(BTDBItem& item, const OptInt& count, bool force);
    bool setItemObjectFlsessionDate(BTDBItem& item, const OptReal& date);
    bool saveItemObjectOthers(BTDBItem& item);
    bool saveItemOthersTitle(BTDBItem& item, const std::optional<pf::Dictionary>& others, const OptText& title);
    bool setItemObjectConftype(BTDBItem& item, std::int64_t conftype);
    std::vector<BTDBItemPtr> userItems();

    // --- channels ---
    bool synChannelToDB(QXEItemChannel& channel);
    void synChannelFromDB(QXEItemChannel& channel);
    bool synChannelRID(const OptInt& rid, const pf::Dictionary& info);
    QXEItemChannelPtr getChannelFromDB(const OptInt& rid, const OptText& guid = std::nullopt);

    // --- aggregates ---
    bool synAggregateToDB(const QXEAggregatePtr& aggregate) override;
    std::vector<QXEAggregatePtr> userAggregates();
    QXEAggregatePtr innerNewsAggregate();

    // ===== queries: pages, marks, counts, deletion, cleaning, aggregates, tags =====
    // Read-only queries run on the read connection of data.db, writes on its
    // write queue; every result block is called on the calling thread before
    // the call returns. Conditions arrive as FilterFragment only.

    // The filter model's answers (none until it installs a provider).
    void setFilterProvider(std::shared_ptr<QXNewsFilterProvider> provider);
    std::shared_ptr<QXNewsFilterProvider> filterProvider() const;
    std::optional<FilterFragment> itemDbLoadFilterConsider(const BTDBItem& item);
    std::optional<FilterFragment> aggregateDbLoadFilterConsider(const QXEAggregate& aggregate);

    // --- paged article queries ---
    using CancelBlock = std::function<bool(const FilterFragment&)>;
    using PageResultBlock = std::function<void(const BTDBItemPtr& item, const QXEAggregatePtr& aggregate,
                                               const OptInt& listMaxId, std::int64_t preLastOrNext,
                                               std::uint64_t pageSize, std::vector<QXEModelPtr>& articles,
                                               std::int64_t before, std::int64_t after, bool ran)>;
    // What the statement builder is given.
    struct QXPageQuery {
        OptInt ifid;             // a source id, or 5000 with innerFlag
        bool innerFlag = false;  // ifid below the id
        OptText itemIds;         // an aggregate's member list text
        OptInt offsetNid;
        bool autoLast = false;
        bool containOffset = false;
        std::uint64_t pageSize = 0;
        bool before = false;  // the page before the offset
        bool reverseOrder = false;
        OptText sqlSelect;  // fixed extra select expressions of the caller's code
        FilterFragment consider;
    };
    std::vector<QXEModelPtr> _queryDBModelListForIfid(const QXPageQuery& q, pf::sql::Database& db,
                                                      const CancelBlock& cancel);
    std::int64_t _queryDBModelCountForIfid(const QXPageQuery& q, pf::sql::Database& db);
    void queryLastDBModelsForItem(const BTDBItemPtr& item, const QXEAggregatePtr& aggregate, const OptInt& offsetModelNid,
                                  std::int64_t preLastOrNext, bool reverseOrder, std::uint64_t pageSize,
                                  const OptText& sqlSelect, const std::optional<FilterFragment>& otherSqlConsider,
                                  bool autoOffset, bool autoLast, bool useDefaultLastSessionModelNid, bool search,
                                  const std::optional<pf::Dictionary>& userInfo, const CancelBlock& cancel,
                                  const PageResultBlock& resultBlock);
    void queryLastDBModelsForItem(const BTDBItemPtr& item, const QXEAggregatePtr& aggregate, const OptInt& offsetModelNid,
                                  std::int64_t preLastOrNext, bool reverseOrder, std::uint64_t pageSize,
                                  const std::optional<FilterFragment>& otherSqlConsider, bool autoOffset,
                                  const std::optional<pf::Dictionary>& userInfo, const PageResultBlock& resultBlock);
    using ShortPageBlock = std::function<void(const BTDBItemPtr&, const QXEAggregatePtr&, const OptInt& listMaxId,
                                              std::uint64_t pageSize, std::vector<QXEModelPtr>&, std::int64_t before,
                                              std::int64_t after, bool ran)>;
    void queryLastDBModelsForItem(const BTDBItemPtr& item, const QXEAggregatePtr& aggregate, std::uint64_t pageSize,
                                  bool reverseOrder, const std::optional<FilterFragment>& otherSqlConsider,
                                  const ShortPageBlock& resultBlock);
    using AllPageBlock = std::function<void(std::uint64_t pageSize, std::vector<QXEModelPtr>&, std::int64_t before,
                                            std::int64_t after, bool ran)>;
    void queryAllDBModelsPageSize(std::uint64_t pageSize, bool reverseOrder, const OptText& sqlSelect,
                                  const std::optional<FilterFragment>& otherSqlConsider, const AllPageBlock& resultBlock);
    // The condition that title, desc or a sub-description contains the keyword
    // (bound; "%" and "_" keep their LIKE meaning).
    static FilterFragment keywordConsider(const std::string& keyword);
    using KeywordPageBlock = std::function<void(const std::string& keyword, const BTDBItemPtr&, const QXEAggregatePtr&,
                                                std::int64_t preLastOrNext, std::uint64_t pageSize,
                                                std::vector<QXEModelPtr>&, std::int64_t before, std::int64_t after,
                                                bool ran)>;
    void queryDBModelsKeyword(const std::string& keyword, const BTDBItemPtr& item, const QXEAggregatePtr& aggregate,
                              const OptInt& offsetModelNid, std::int64_t preLastOrNext, bool reverseOrder,
                              std::uint64_t pageSize, std::optional<bool> autoLast,
                              const std::optional<FilterFragment>& otherSqlConsider,
                              const std::function<bool(const std::string&)>& cancel,
                              const KeywordPageBlock& resultBlock);

    // --- mark lists, batch marks and counts ---
    using MarkPageBlock = std::function<void(std::uint64_t mark, const OptReal& offsetTime, std::uint64_t pageSize,
                                             bool preOrNext, std::vector<QXEModelPtr>&, std::int64_t before,
                                             std::int64_t after)>;
    void queryDBModelsFroMark(std::uint64_t mark, const OptReal& offsetTime, const OptInt& notNid,
                              std::uint64_t pageSize, bool preOrNext, const MarkPageBlock& resultBlock);
    // The page, or with countFlag only the count (in count).
    std::vector<QXEModelPtr> _queryDBModelsFroMark(std::uint64_t mark, const OptReal& offsetTime, const OptInt& notNid,
                                                   std::uint64_t pageSize, bool preOrNext, bool countFlag,
                                                   pf::sql::Database& db, std::int64_t* count);
    void batchModelsMark(std::uint64_t mark, bool option,
                         const std::function<void(std::uint64_t, bool, std::int64_t, bool)>& resultBlock);
    using MarkReadBlock = std::function<void(const BTDBItemPtr&, const QXEAggregatePtr&, bool readed,
                                             std::int64_t count, bool success,
                                             const std::optional<std::vector<std::int64_t>>& sourceIds,
                                             const OptInt& listMaxId)>;
    void batchModelsMarkToReaded(bool readed, const OptInt& fromNid, bool toMaxNid, const BTDBItemPtr& item,
                                 const QXEAggregatePtr& aggregate, const std::optional<FilterFragment>& otherSqlConsider,
                                 const MarkReadBlock& resultBlock);
    using MarkCountBlock = std::function<void(const BTDBItemPtr&, const QXEAggregatePtr&,
                                              const std::vector<std::int64_t>& codes,
                                              const std::vector<std::int64_t>& counts, bool success)>;
    void queryModelCountMarks(const std::vector<std::int64_t>& codes, const BTDBItemPtr& item,
                              const QXEAggregatePtr& aggregate, const MarkCountBlock& resultBlock);
    void queryModelBaseCountItem(const BTDBItemPtr& item, const QXEAggregatePtr& aggregate,
                                 const std::function<void(const BTDBItemPtr&, const QXEAggregatePtr&, std::int64_t,
                                                          std::int64_t, bool)>& resultBlock);

    // --- single-article marks ---
    bool updateDBModel(const QXEModelPtr& model, std::int64_t access);
    bool updateDBModelMarkReaded(const QXEModelPtr& model, bool readed);
    bool updateDBModelFavor(const QXEModelPtr& model, bool favor);
    bool updateDBModelDelete(const QXEModelPtr& model, bool deleted);
    // The trash mark of each article in one turn of the queue; answers how many were written.
    std::int64_t updateDBModelsDelete(const std::vector<QXEModelPtr>& models, bool deleted);
    bool updateDBModelAccess(const QXEModelPtr& model);  // the row object's own access value
    bool updateDBModelReveal(const QXEModelPtr& model);
    bool updateDBModelDisable(const QXEModelPtr& model, bool disable);  // by nid, else by address
    bool updateDBModelLastReadDate(const QXEModelPtr& model, const pf::Date& date);
    bool deleteDBModel(const QXEModelPtr& model);

    // --- list sessions and next-more counts ---
    OptText queryListFirstSessionObjectSourceId(const std::string& sid);
    bool saveSourceId(const std::string& sid, const OptText& value);
    void initItem(const BTDBItemPtr& item);
    void refreshInitItemNextCount(const BTDBItemPtr& item);
    void initAggregateItem(const QXEAggregatePtr& aggregate, const std::vector<BTDBItemPtr>& items);
    void refreshAggregateItemNextCount(const QXEAggregatePtr& aggregate, const std::vector<BTDBItemPtr>& items);
    std::int64_t updateAggregateItemNextCount(const QXEAggregatePtr& aggregate, const std::vector<BTDBItemPtr>& items);
    void refreshAggregateItemNextCount(const QXEAggregatePtr& aggregate, const BTDBItemPtr& item);
    std::int64_t queryItemNextMoreCount(const BTDBItemPtr& item, const QXEAggregatePtr& aggregate);
    std::int64_t queryItemNextMoreCount(const BTDBItemPtr& item, const QXEAggregatePtr& aggregate,
                                        std::map<std::int64_t, std::int64_t>* nextInfo, pf::sql::Database& db);
    std::int64_t pv_queryItemNextMoreCount(const std::string& sid, const OptInt& llsmaxid, const OptInt& rid,
                                           const std::optional<FilterFragment>& consider, pf::sql::Database& db);
    std::int64_t queryInnerNewsNextMoreCount();
    std::int64_t queryAggerateOnlyFilterNextMoreCount(const QXEAggregatePtr& aggregate);
    // The next-more statement: scope (source id, in-app, or none), max id, defaults, fragment.
    std::int64_t nextMoreCountInDB(const OptInt& ifid, bool inner, std::int64_t maxId, const FilterFragment& consider,
                                   pf::sql::Database& db);

    // --- deletion ---
    using DeleteBlock = std::function<void(std::int64_t deleted, std::int64_t remaining, std::int64_t unread,
                                           std::int64_t unaccess)>;
    using TypedDeleteBlock = std::function<void(std::int64_t type, std::int64_t deleted, std::int64_t remaining,
                                                std::int64_t unread, std::int64_t unaccess)>;
    using FilterDeleteBlock = std::function<void(std::int64_t deleted, const std::vector<std::int64_t>& ids)>;
    using TypedFilterDeleteBlock =
        std::function<void(std::int64_t type, std::int64_t deleted, const std::vector<std::int64_t>& ids)>;
    std::int64_t deleteArticle(std::int64_t type, const BTDBItemPtr& item, const TypedDeleteBlock& block);
    std::int64_t deleteItemAllArticle(const BTDBItemPtr& item, const DeleteBlock& block);
    std::int64_t deleteArticleInAdditionToFavorites(const BTDBItemPtr& item, const DeleteBlock& block);
    std::int64_t deleteItemSameTitleArticle(const BTDBItemPtr& item, const DeleteBlock& block);
    std::int64_t deleteArticleFromAppNews(std::int64_t type, const QXEAggregatePtr& appNews,
                                          const TypedDeleteBlock& block);
    std::int64_t deleteAppNewsAllArticle(const QXEAggregatePtr& appNews, const DeleteBlock& block);
    std::int64_t deleteArticleAppNewsInAdditionToFavorites(const QXEAggregatePtr& appNews, const DeleteBlock& block);
    std::int64_t deleteAppNewsSameTitleArticle(const QXEAggregatePtr& appNews, const DeleteBlock& block);
    std::int64_t deleteArticle(std::int64_t type, const std::optional<FilterFragment>& consider,
                               const TypedFilterDeleteBlock& block);
    std::int64_t deleteAggAllArticle(const std::optional<FilterFragment>& consider, bool notContains,
                                     const FilterDeleteBlock& block);
    std::int64_t deleteAggSameTitleArticle(const std::optional<FilterFragment>& consider, const FilterDeleteBlock& block);
    std::int64_t synDeleteDuplicateTitleArticle();
    std::int64_t sortOutRepeatArticleItem(const BTDBItemPtr& item);
    // The in-app news aggregate's reset after a deletion (its save block writes by aggid).
    void updateAppNewsDeletedArticles(const QXEAggregatePtr& appNews, std::int64_t deleted, std::int64_t remaining,
                                      std::int64_t unread, std::int64_t unaccess, std::int64_t state);

    // --- cleaning ---
    void cleanEasyCache(const std::function<void()>& block);
    void cleanDBArticleBeforeDate(const pf::Date& date,
                                  const std::function<void(const std::optional<std::vector<std::int64_t>>& ids,
                                                           std::int64_t removed, std::int64_t removedOutsideTrash)>&
                                      completion);

    // --- user group, in-app news aggregate and aggregate storage ---
    BTDBGroupPtr userGroup() { return userGP; }
    std::shared_ptr<QXECategory> userCategory() { return userCATE; }
    QXEAggregatePtr appNewsAggregate() { return innerNewsAggregate(); }
    std::vector<pf::ObjectPtr> userAllItems();
    QXEAggregatePtr createInnerNewsAggregate();
    bool delAggregateToDB(const QXEAggregatePtr& aggregate);
    bool synAggregateItemId(const OptInt& aggid, const pf::Dictionary& info);
    bool synAggregateItemId(const OptInt& aggid, const pf::Dictionary& info, pf::sql::Database& db);
    // The record store's single-column write (udate added).
    bool synAggregateColumns(const OptInt& aggid, const pf::Dictionary& info) override;
    bool synAggregateItem(const QXEAggregatePtr& aggregate, bool subscribe);
    bool setAggregateToDBRemarks(const QXEAggregatePtr& aggregate, const OptText& remarks);
    bool setAggregateToDBName(const QXEAggregatePtr& aggregate, const OptText& name);
    bool setAggregateToDBIds(const QXEAggregatePtr& aggregate, const OptText& ids);
    bool setAggregateToDBOthers(const QXEAggregatePtr& aggregate, const OptText& others);
    bool setAggregateToDBIdsOthers(const QXEAggregatePtr& aggregate, const OptText& ids, const OptText& others);
    bool setAggregateToDBTop(const QXEAggregatePtr& aggregate, bool top);
    bool saveAggregateOthersToDB(const QXEAggregatePtr& aggregate);
    bool setAggregateToDBListFirstId(const QXEAggregatePtr& aggregate, const OptInt& id, bool force);
    bool setAggregateToDBListMaxId(const QXEAggregatePtr& aggregate, const OptInt& id, bool force);
    bool setAggregateToDBListMaxId(const QXEAggregatePtr& aggregate, const OptInt& id, pf::sql::Database& db, bool force);
    bool setAggregateToDBListNextCount(const QXEAggregatePtr& aggregate, const OptInt& count, bool force);

    // --- source tags ---
    std::vector<QXETagPtr> userTags();
    std::vector<pf::Dictionary> tagBaseInfoForItemIdString(const OptText& sid);
    std::vector<std::string> tagNamesForItemIdString(const OptText& sid);
    std::vector<QXETagPtr> tagsForItemIdString(const OptText& sid);
    QXETagPtr tagForItemTagid(const OptInt& tagid);
    QXETagPtr tagForName(const OptText& name);
    OptInt tagIdForName(const OptText& name);
    bool synTag(const QXETagPtr& tag, const pf::Dictionary& info);
    bool synTagToDB(const QXETagPtr& tag);
    bool synTagIds(const QXETagPtr& tag);
    QXETagPtr synTag(const QXETagPtr& tag, const std::string& newName);
    bool removeNoApplicationTags();
    void private_initUserGroupTag() {}

    // --- OPML of item lists ---
    using OPMLExportCompletion = std::function<void(const std::string& url, bool success, std::int64_t outlines)>;
    // What the export asks of a source beyond its stored fields (the live source record answers it).
    struct QXOPMLItemTraits {
        std::function<bool(const BTDBItem&)> isAtom;
        std::function<OptText(const BTDBItem&)> othersIconUrl;
    };
    void exportItemList(const std::vector<BTDBItemPtr>& items, const OptText& title, const OptText& url,
                        const OPMLExportCompletion& completion, const QXOPMLItemTraits& traits = {});
    // Items under a folder outline named folder, or at the top level without one.
    struct QXOPMLExportGroup {
        OptText folder;
        std::vector<BTDBItemPtr> items;
    };
    // The same with folders; the count is the number of feed outlines.
    void exportItemGroups(const std::vector<QXOPMLExportGroup>& groups, const OptText& title, const OptText& url,
                          const OPMLExportCompletion& completion, const QXOPMLItemTraits& traits = {});
    // Reads the OPML files one after another on a background queue. Each document read
    // is listed in opmlImportDocuments() until the run ends; the completion then runs
    // on that queue with the documents read (in file order), the counts of files read
    // and failed, and whether the run was cancelled.
    using OPMLImportCompletion = std::function<void(const std::vector<std::shared_ptr<QXEOPMLDocument>>& documents,
                                                    long success, long failed, bool cancelled)>;
    void _paserOPMLFiles(const std::vector<std::string>& files, std::function<bool()> cancel,
                         OPMLImportCompletion completion);
    std::vector<std::shared_ptr<QXEOPMLDocument>> opmlImportDocuments();

    // --- source tree queries ---
    std::vector<BTDBGroupPtr> getDBGroups(std::int64_t option);
    std::vector<std::shared_ptr<QXECategory>> getDBCategoryInGroup(const OptInt& gid, std::int64_t option);
    std::vector<BTDBItemPtr> getDBCategoryItems(const BTDBCategory* category, std::int64_t option, const OptInt& delFlag,
                                                const OptInt& subscribe, const OptInt& disable,
                                                std::optional<bool> orderBySort, const OptInt& limit);
    std::vector<BTDBItemPtr> getDBCategoryItems(const BTDBCategory* category, std::int64_t option,
                                                const OptInt& subscribe, const OptInt& disable);
    std::vector<BTDBItemPtr> getDBDeletedItems();
    // A page of a source's articles from a first nid, by creation time, read on a
    // background queue; the completion runs there.
    using SourcePageBlock = std::function<void(const BTDBItemPtr& item, const OptInt& firstNid, std::int64_t found,
                                               std::int64_t pageSize, const std::vector<QXEModelPtr>& models)>;
    void queryDBModelsFor(const BTDBItemPtr& item, const OptInt& firstNid, std::int64_t pageSize,
                          SourcePageBlock completion);
    BTDBItemPtr getItemFromModel(const QXEModelPtr& model, bool dbCheck);
    QXEAggregatePtr getAggregateItemFromModel(const QXEModelPtr& model);
    static bool isAppNewsAggregateId(const OptInt& id) { return id && *id < 5000; }

private:
    std::shared_ptr<QXNewsFilterProvider> filterProvider_;
    std::mutex opmlLock_;
    std::vector<std::shared_ptr<QXEOPMLDocument>> opmlImportDocuments_;
    std::vector<std::shared_ptr<pf::Object>> opmlRunningQueues_;
    // Marks the live articles of the scope deleted (a kind's model test decides).
    void markModelsDeleted(const BTDBItem* item, const QXEAggregate* aggregate,
                           const std::function<bool(const QXEModelPtr&)>& test);
public:
    // ===== end of queries =====

    // --- state (plain flags, as the start-up, repair and migration code sets them) ---
    std::atomic<bool> dbInitFlag{false}, dataDBInitFlag{false};
    std::atomic<bool> feedDBBad{false}, feeddataDBBad{false};
    std::atomic<bool> feedDBReady{true}, feedDataDBReady{true};
    std::atomic<bool> needUpdateDataBase{false}, isUpdatingDataBase{false};
    std::atomic<bool> dataDBRebuild{false}, istrimDB{false}, exporting{false};
    pf::Dictionary updateDataBaseInfo() const;
    std::shared_ptr<BTDBGroup> userGP;
    std::shared_ptr<QXECategory> userCATE;
    std::shared_ptr<QXNewsSpotlight> spotlight() const { return spotlight_; }
    // A platform search index in place of the default (which answers "unavailable").
    void setSpotlight(std::shared_ptr<QXNewsSpotlight> s) { spotlight_ = std::move(s); }

private:
    explicit QXNewsManager(std::shared_ptr<pf::UserDefaults> defaults);
    void init();
    std::shared_ptr<pf::UserDefaults> defaults_;
    pf::sql::DatabaseQueuePtr openFeedsDB();
    pf::sql::DatabaseQueuePtr openDataDB();
    void setupFeedsDB(pf::sql::Database& db);
    void setupDataDB(pf::sql::Database& db);
public:
    static std::string _sqlTableDataNews(const std::string& table);
    bool _create_indexs_at_content_table(pf::sql::Database& db);
    // Sets every row's description length from its body, `batch` rows a transaction;
    // false when a batch failed (the rows before it stay filled).
    bool fillNewsDescLen(pf::sql::DatabaseQueue& data, std::int64_t batch = 2000);
private:
    bool moveAsideDamaged(const std::string& path);
    void runMigrationSteps();
    bool updateFlag(const std::string& key);
    void addToSpotlight(const QXEModelPtr& model);
    std::int64_t assignId(pf::sql::Database& db, const char* maxSql, std::int64_t base, std::int64_t userLimit,
                          bool isUser);

    mutable std::recursive_mutex stateMutex_;
    std::mutex dbInitLocker_;
    std::mutex ptrMutex_;  // guards the three queue pointers
    pf::sql::DatabaseQueuePtr queueDB_, dataDB_, dataReadDB_;
    pf::Dictionary updateDataBaseInfo_;
    ReadyCallback readyDBBlock_;
    std::mutex mapLocker_;
    std::map<std::int64_t, std::weak_ptr<QXEModel>> modeMapTable_;
    std::vector<QXEAggregatePtr> userAggregateArray_;
    QXEAggregatePtr innerNewsAggregate_;
    std::shared_ptr<QXNewsSpotlight> spotlight_;
    std::map<std::string, std::vector<std::string>> columnCache_;
    std::mutex columnCacheMutex_;

    // ==== update records, recommendation pick, search-index removal by key ====
public:
    // A row per category download and per source download; false without
    // the record or its start or end date.
    bool addCategoryLoadInfo(const QXECateInfoPtr& info);
    bool addCategoryRequestLoadInfo(const QXEItemInfoPtr& info);
    // A row per refresh run, and the newest one read back (nil when none).
    bool upLatestUprecord(const QXECateListInfoPtr& info);
    QXECateListInfoPtr getLatestUprecord();
    // getDBRecommendModelsRandom on the default-priority global queue; the
    // completion runs there with the count asked for and the articles.
    void asynGetDBRecommendModelsRandom(std::int64_t count,
                                        std::function<void(std::int64_t, std::vector<QXEModelPtr>)> completion);
    // Removes the item of nid in the domain of a feed key the caller formed.
    void _removeModelNidToSpotlight(const OptInt& nid, const OptText& feedKey);
};

}  // namespace lunvex
