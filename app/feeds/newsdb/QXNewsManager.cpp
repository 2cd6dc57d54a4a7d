#include "app/feeds/newsdb/QXNewsManager.h"

#include <sys/stat.h>

#include <filesystem>

#include "app/feeds/newsdb/QXNewsSchema.h"
#include "app/feeds/newsdb/QXNewsSpotlight.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/files/Folders.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace news_manager_detail {

constexpr const char* kQueueValidName = "_queueDb_valid_name_";
constexpr const char* kDataValidName = "_dataDb_valid_name_";
constexpr const char* kBadNames = "_dataDb_bad_name_";
constexpr const char* kNeedUpdate = "needUpdateDataBase";
constexpr const char* kInnerVersion = "RSS_INNER_VERSION";
constexpr const char* kFirstLaunch = "_app_isFirstLaunch";

// "name_(N).ext" for N = 0, 1, ... : the first that does not exist in folder.
std::string freeName(const std::string& folder, const std::string& name) {
    namespace fs = std::filesystem;
    if (!fs::exists(fs::path(folder) / name)) return name;
    auto dot = name.rfind('.');
    std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot);
    for (int n = 0;; ++n) {
        std::string candidate = stem + "_(" + std::to_string(n) + ")" + ext;
        if (!fs::exists(fs::path(folder) / candidate)) return candidate;
    }
}

void setPragmas(pf::sql::Database& db) {
    db.enableAutoVacuum();
    db.executeScript("PRAGMA journal_mode=WAL");
    db.executeScript("PRAGMA synchronous=NORMAL");
}

std::string fill(std::string templ, std::initializer_list<std::string> values) {
    for (const auto& v : values) {
        auto at = templ.find("%@");
        if (at == std::string::npos) break;
        templ.replace(at, 2, v);
    }
    return templ;
}

// The columns of an index, comma-separated ("" when there is none).
std::string indexColumns(pf::sql::Database& db, const std::string& index) {
    std::string out;
    auto rs = db.query("SELECT name FROM pragma_index_info(?) ORDER BY seqno", {index});
    while (rs && rs->next()) {
        if (!out.empty()) out += ',';
        out += rs->string(0);
    }
    return out;
}

}  // namespace news_manager_detail

// ---- life cycle ------------------------------------------------------------------

QXNewsManager::QXNewsManager(std::shared_ptr<pf::UserDefaults> defaults)
    : defaults_(std::move(defaults)), spotlight_(std::make_shared<QXNewsSpotlight>()) {}

QXNewsManager::~QXNewsManager() = default;

std::shared_ptr<QXNewsManager> QXNewsManager::mg() {
    // Never destroyed: workers may still reach the manager during exit.
    static auto* instance = new std::shared_ptr<QXNewsManager>([] {
        auto m = std::shared_ptr<QXNewsManager>(new QXNewsManager(pf::UserDefaults::standard()));
        m->init();
        return m;
    }());
    return *instance;
}

std::shared_ptr<QXNewsManager> QXNewsManager::makeForTesting(std::shared_ptr<pf::UserDefaults> defaults) {
    auto m = std::shared_ptr<QXNewsManager>(new QXNewsManager(std::move(defaults)));
    m->init();
    return m;
}

void QXNewsManager::init() {
    feedDBReady = true;
    feedDataDBReady = true;
    _dataDbPath();
    _sourceItemDbPath();
    // Stale inspection copies go in the background.
    auto weak = std::weak_ptr<QXNewsManager>(shared_from_this());
    pf::DispatchQueue::global(pf::QoS::Background)->async([weak] {
        if (auto self = weak.lock()) self->delDBFromDoc();
    });
    queueDB();
    dataDB();
    private_initVersionUpdate();
    if (!needUpdateDataBase) feedDataDBReady = false;
    setNewsRecordStore(shared_from_this());
}

pf::Dictionary QXNewsManager::updateDataBaseInfo() const {
    std::lock_guard lk(stateMutex_);
    return updateDataBaseInfo_;
}

void QXNewsManager::_setUpdateKey(const std::optional<std::string>& key) {
    if (!key) return;
    {
        std::lock_guard lk(stateMutex_);
        updateDataBaseInfo_.set(*key, 1);
    }
    needUpdateDataBase = true;
    defaults_->setBool(true, news_manager_detail::kNeedUpdate);
    defaults_->synchronize();
}

void QXNewsManager::private_initVersionUpdate() {
    std::int64_t v = defaults_->integerForKey(news_manager_detail::kInnerVersion);
    bool first = defaults_->boolForKey(news_manager_detail::kFirstLaunch);
    if (v == 0 && !first) _setUpdateKey(std::string("vshouldLoadInit"));
    else if (v == 1) _setUpdateKey(std::string("fixcontentclean"));
}

bool QXNewsManager::dbReadyFinished() const {
    return !needUpdateDataBase && !feedDBReady && !isUpdatingDataBase && !feedDataDBReady && !istrimDB;
}

void QXNewsManager::readyLoading(ReadyCallback callback) {
    if (!feedDBReady) {
        if (callback) callback(false, true, 1);
        return;
    }
    {
        std::lock_guard lk(stateMutex_);
        readyDBBlock_ = callback;
    }
    auto self = shared_from_this();
    pf::DispatchQueue::global(pf::QoS::UserInitiated)->async([self] {
        self->private_resetHistoryFeedDB();
        self->private_initUserGroup();
        self->private_initUserGroupAggregate();
        self->feedDBReady = false;
        ReadyCallback cb;
        bool pending = self->needUpdateDataBase;
        {
            std::lock_guard lk(self->stateMutex_);
            cb = self->readyDBBlock_;
            if (!pending) self->readyDBBlock_ = nullptr;
        }
        if (cb) cb(false, !pending, 0);
    });
}

// ---- files --------------------------------------------------------------------

std::string QXNewsManager::feedsFolder() {
    namespace fs = std::filesystem;
    fs::path folder = fs::path(pf::folders::libraryDir()) / "com.qx.appconfigs" / "feeds";
    std::error_code ec;
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) fs::remove(folder, ec);
    if (!fs::exists(folder, ec)) fs::create_directories(folder, ec);
    return folder.string();
}

std::optional<std::string> QXNewsManager::lastValidDBName(bool dataDB) {
    return defaults_->stringForKey(dataDB ? news_manager_detail::kDataValidName : news_manager_detail::kQueueValidName);
}

void QXNewsManager::setLastValidDBName(const std::optional<std::string>& name, bool dataDB) {
    if (!name) return;
    defaults_->setObject(*name, dataDB ? news_manager_detail::kDataValidName : news_manager_detail::kQueueValidName);
    defaults_->synchronize();
}

std::vector<std::string> QXNewsManager::badDBNames() {
    std::vector<std::string> out;
    if (auto a = defaults_->arrayForKey(news_manager_detail::kBadNames))
        for (const auto& v : *a)
            if (v.isString()) out.push_back(v.asString());
    return out;
}

void QXNewsManager::addBadDBName(const std::optional<std::string>& name) {
    if (!name) return;
    auto list = badDBNames();
    for (const auto& n : list)
        if (n == *name) return;
    list.push_back(*name);
    pf::Array a(list.begin(), list.end());
    defaults_->setObject(a, news_manager_detail::kBadNames);
    defaults_->synchronize();
}

void QXNewsManager::removeBadDBName(const std::optional<std::string>& name) {
    if (!name) return;
    pf::Array a;
    for (const auto& n : badDBNames())
        if (n != *name) a.emplace_back(n);
    defaults_->setObject(a, news_manager_detail::kBadNames);
    defaults_->synchronize();
}

std::string QXNewsManager::getValidDBName(bool dataDB) {
    std::string def = dataDB ? "data.db" : "feeds.db";
    auto stored = lastValidDBName(dataDB);
    std::string name = stored.value_or(def);
    auto bad = badDBNames();
    bool isBad = false;
    for (const auto& b : bad) isBad |= b == name;
    if (isBad) {
        std::string fresh = news_manager_detail::freeName(feedsFolder(), name);
        removeBadDBName(fresh);
        setLastValidDBName(fresh, dataDB);
        return fresh;
    }
    if (!stored) setLastValidDBName(def, dataDB);
    return name;
}

std::string QXNewsManager::_dataDbPath() { return feedsFolder() + "/" + getValidDBName(true); }
std::string QXNewsManager::_sourceItemDbPath() { return feedsFolder() + "/" + getValidDBName(false); }

// Moves a damaged file (and its WAL and shared-memory files) aside under
// "<name>.bad-<time>"; false when it cannot be moved.
bool QXNewsManager::moveAsideDamaged(const std::string& path) {
    namespace fs = std::filesystem;
    std::string stamp = std::to_string(static_cast<long long>(pf::Date::now().secondsSince1970));
    std::string target = path + ".bad-" + stamp;
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        pf::log::write("删除无效数据库失败:" + path + ",error:" + ec.message());
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code e2;
        if (fs::exists(path + suffix, e2)) fs::rename(path + suffix, target + suffix, e2);
    }
    pf::log::write("damaged database moved aside: " + path + " -> " + target);
    return true;
}

namespace news_manager_detail {
// Opens a file; a file SQLite reports as damaged (or not a database) answers
// damaged instead of a queue.
pf::sql::DatabaseQueuePtr openChecked(const std::string& path, bool* damaged) {
    *damaged = false;
    auto q = pf::sql::DatabaseQueue::open(path);
    if (!q) return nullptr;
    bool bad = false;
    q->inDatabase([&](pf::sql::Database& db) {
        if (!db.scalar("PRAGMA schema_version")) bad = pf::sql::Database::isDamageCode(db.lastErrorCode());
    });
    if (bad) {
        q->close();
        *damaged = true;
        return nullptr;
    }
    return q;
}
}  // namespace news_manager_detail

pf::sql::DatabaseQueuePtr QXNewsManager::queueDB() {
    {
        std::lock_guard p(ptrMutex_);
        if (queueDB_ || dbInitFlag) return queueDB_;
    }
    std::lock_guard lk(dbInitLocker_);
    {
        std::lock_guard p(ptrMutex_);
        if (queueDB_) return queueDB_;
    }
    dbInitFlag = true;
    auto q = openFeedsDB();
    {
        std::lock_guard p(ptrMutex_);
        queueDB_ = q;
    }
    dbInitFlag = false;
    return q;
}

pf::sql::DatabaseQueuePtr QXNewsManager::openFeedsDB() {
    std::string path = _sourceItemDbPath();
    bool damaged = false;
    auto q = news_manager_detail::openChecked(path, &damaged);
    if (damaged) {
        if (!moveAsideDamaged(path)) addBadDBName(getValidDBName(false));
        path = _sourceItemDbPath();
        q = news_manager_detail::openChecked(path, &damaged);
    }
    if (!q) return nullptr;
    q->inDatabase([&](pf::sql::Database& db) { setupFeedsDB(db); });
    return q;
}

pf::sql::DatabaseQueuePtr QXNewsManager::dataDB() {
    {
        std::lock_guard p(ptrMutex_);
        if (dataDB_ || dataDBInitFlag) return dataDB_;
    }
    std::lock_guard lk(dbInitLocker_);
    {
        std::lock_guard p(ptrMutex_);
        if (dataDB_) return dataDB_;
    }
    dataDBInitFlag = true;
    auto q = openDataDB();
    {
        std::lock_guard p(ptrMutex_);
        dataDB_ = q;
    }
    dataDBInitFlag = false;
    return q;
}

pf::sql::DatabaseQueuePtr QXNewsManager::dataReadDB() {
    auto writer = dataDB();
    std::lock_guard p(ptrMutex_);
    if (!dataReadDB_ && writer) dataReadDB_ = pf::sql::DatabaseQueue::open(writer->path(), pf::sql::Database::Mode::ReadOnly);
    return dataReadDB_;
}

pf::sql::DatabaseQueuePtr QXNewsManager::openDataDB() {
    std::string path = _dataDbPath();
    bool damaged = false;
    auto q = news_manager_detail::openChecked(path, &damaged);
    if (damaged) {
        if (!moveAsideDamaged(path)) addBadDBName(getValidDBName(true));
        path = _dataDbPath();
        q = news_manager_detail::openChecked(path, &damaged);
    }
    if (!q) return nullptr;
    q->inDatabase([&](pf::sql::Database& db) { setupDataDB(db); });
    return q;
}

void QXNewsManager::resetFeedDB() {
    if (!feedDBBad) return;
    dbInitFlag = true;
    {
        std::lock_guard lk(dbInitLocker_);
        pf::sql::DatabaseQueuePtr old;
        {
            std::lock_guard p(ptrMutex_);
            old = std::move(queueDB_);
        }
        std::string path = old ? old->path() : _sourceItemDbPath();
        if (old) old->close();
        if (!moveAsideDamaged(path)) addBadDBName(std::filesystem::path(path).filename().string());
    }
    dbInitFlag = false;
    feedDBBad = queueDB() == nullptr;
}

void QXNewsManager::resetFeedDataDB() {
    if (!feeddataDBBad) return;
    {
        std::lock_guard lk(mapLocker_);
        modeMapTable_.clear();
    }
    dataDBInitFlag = true;
    {
        std::lock_guard lk(dbInitLocker_);
        pf::sql::DatabaseQueuePtr old, reader;
        {
            std::lock_guard p(ptrMutex_);
            old = std::move(dataDB_);
            reader = std::move(dataReadDB_);
        }
        std::string path = old ? old->path() : _dataDbPath();
        if (reader) reader->close();
        if (old) old->close();
        if (!moveAsideDamaged(path)) addBadDBName(std::filesystem::path(path).filename().string());
    }
    dataDBInitFlag = false;
    feeddataDBBad = dataDB() == nullptr;
    private_resetHistoryFeedDB();
}

bool QXNewsManager::copyDBToDoc() {
    namespace fs = std::filesystem;
    fs::path folder = fs::path(pf::folders::documentsDir()) / "Downloads";
    std::error_code ec;
    fs::create_directories(folder, ec);
    bool all = true;
    for (auto q : {queueDB(), dataDB()}) {
        if (!q) {
            all = false;
            continue;
        }
        fs::path target = folder / fs::path(q->path()).filename();
        fs::remove(target, ec);
        bool ok = false;
        std::optional<pf::Error> err;
        // The online backup gives a consistent copy even while the WAL is in use.
        q->inDatabase([&](pf::sql::Database& db) { ok = db.backupTo(target.string(), &err); });
        if (ok) ::chmod(target.c_str(), 0600);
        else pf::log::write("copy database failed: " + target.string() + " " + (err ? err->localizedDescription() : std::string()));
        all &= ok;
    }
    return all;
}

void QXNewsManager::delDBFromDoc() {
    namespace fs = std::filesystem;
    fs::path folder = fs::path(pf::folders::documentsDir()) / "Downloads";
    std::error_code ec;
    for (bool data : {false, true}) {
        auto name = lastValidDBName(data);
        if (name) fs::remove(folder / *name, ec);
    }
}

// ---- set-up -------------------------------------------------------------------

void QXNewsManager::setupFeedsDB(pf::sql::Database& db) {
    namespace S = news_schema;
    using news_manager_detail::fill;
    news_manager_detail::setPragmas(db);
    for (const char* sql : {S::kRecommendVersion, S::kUprecordAll, S::kUprecordCategory, S::kUprecordRequest,
                            S::kGroupTable, S::kCategoryTable})
        db.executeScript(sql);
    if (db.executeScript(S::kItemTable)) {
        const char* t = "mg_item_tb";
        db.addColumn(t, "totalAddedResult", "integer");
        db.addColumn(t, "luptime", "double DEFAULT(-1)");
        if (!db.columnExists(t, "lastReadId"))
            db.addColumns(t,
                          {"lastReadId", "flastAddDate", "flsessionDate", "readCount", "collectCount", "browsetime",
                           "llsmaxid", "llsid", "lupdateFirstId", "lupdateLastId", "lupdateTitle"},
                          {"integer DEFAULT(0)", "double DEFAULT(-1)", "double DEFAULT(-1)", "integer DEFAULT(0)",
                           "integer DEFAULT(0)", "double DEFAULT(0)", "integer DEFAULT(0)", "integer DEFAULT(0)",
                           "integer DEFAULT(0)", "integer DEFAULT(0)", "text DEFAULT(NULL)"});
        if (!db.columnExists(t, "rsid") && db.addColumn(t, "rsid", "text")) _setUpdateKey(std::string("_add_item_rsid_"));
        db.addColumn(t, "nextCount", "integer DEFAULT(-1)");
    }
    db.executeScript(S::kChannelTable);
    db.executeScript(S::kTagTable);
    if (db.executeScript(S::kAggregateTable)) {
        const char* t = "mg_aggregate_tb";
        if (!db.columnExists(t, "llsmaxid"))
            db.addColumns(t, {"lastReadId", "llsmaxid", "llsid"},
                          {"integer DEFAULT(0)", "integer DEFAULT(0)", "integer DEFAULT(0)"});
        if (!db.columnExists(t, "rsid") && db.addColumn(t, "rsid", "text")) _setUpdateKey(std::string("_add_agg_rsid_"));
        db.addColumn(t, "nextCount", "integer DEFAULT(-1)");
    } else {
        pf::log::write("数据库mg_aggregate_tb初始化失败!");
    }
    auto triggers = db.listTriggers();
    auto hasTrigger = [&](const std::string& n) {
        for (const auto& t : triggers)
            if (t == n) return true;
        return false;
    };
    if (!hasTrigger("m_item_tb_trigger_rid_del")) db.executeScript(S::kItemChannelTrigger);
    // InitNMBLOB
    if (db.executeScript(S::kBlobTable)) {
        for (const char* c : {"type", "skey", "vlen"}) db.executeScript(fill(S::kBlobIndexTemplate, {c, c}));
        if (!hasTrigger("m_b_trigger_rsid_del")) db.executeScript(S::kBlobItemTrigger);
        if (!hasTrigger("m_b_trigger_agg_rsid_del")) db.executeScript(S::kBlobAggregateTrigger);
    }
    // InitMGKV
    db.executeScript(S::kKVTable);
    // InitStyles
    if (db.executeScript(S::kStylesTable)) {
        db.executeScript(fill(S::kStylesIndexTemplate, {"sid", "sid"}));
        if (!hasTrigger("mgss_trigger_rsid_del")) db.executeScript(S::kStylesItemTrigger);
        if (!hasTrigger("mgss_trigger_agg_rsid_del")) db.executeScript(S::kStylesAggregateTrigger);
    }
}

std::string QXNewsManager::_sqlTableDataNews(const std::string& table) {
    return news_manager_detail::fill(news_schema::kNewsTableTemplate, {table});
}

bool QXNewsManager::_create_indexs_at_content_table(pf::sql::Database& db) {
    bool any = false;
    for (const char* c : {"rid", "mid"}) any |= db.executeScript(news_manager_detail::fill(news_schema::kContentIndexTemplate, {c, c}));
    return any;
}

void QXNewsManager::setupDataDB(pf::sql::Database& db) {
    namespace S = news_schema;
    using news_manager_detail::fill;
    news_manager_detail::setPragmas(db);
    // private_checkAndCreateDataDb
    bool newsExisted = db.tableExists("manews");
    if (!newsExisted) dataDBRebuild = true;
    if (db.executeScript(_sqlTableDataNews("manews"))) {
        const char* t = "manews";
        db.addColumn(t, "guid", "text DEFAULT(NULL)");
        if (!db.columnExists(t, "uuid")) {
            bool a = db.addColumn(t, "uuid", "text DEFAULT(NULL)");
            bool b = db.addColumn(t, "permaLink", "integer DEFAULT(1)");
            if (a || b) _setUpdateKey(std::string("uuid"));
        }
        if (!db.columnExists(t, "contentLen") && db.addColumn(t, "contentLen", "integer DEFAULT(-1)"))
            _setUpdateKey(std::string("contentLen"));
        if (!db.columnExists(t, "readed") && db.addColumn(t, "readed", "integer DEFAULT(0)"))
            _setUpdateKey(std::string("readed"));
        if (!db.columnExists(t, "subscribe") && db.addColumn(t, "subscribe", "integer DEFAULT(1)"))
            _setUpdateKey(std::string("subscribe"));
        if (db.columnExists(t, "alldescLen")) _setUpdateKey(std::string("_delete_alldescLen"));
        // The description length of the row. An older file's rows are filled by a step; the
        // mark is written before the column so that a run cut short is taken up again.
        if (!db.columnExists(t, S::kNewsDescLenColumn)) {
            if (newsExisted) {
                defaults_->setBool(true, S::kNewsDescLenFillKey);
                defaults_->synchronize();
            }
            db.addColumn(t, S::kNewsDescLenColumn, S::kNewsDescLenType);
        }
        if (db.columnExists(t, S::kNewsDescLenColumn) && defaults_->boolForKey(S::kNewsDescLenFillKey))
            _setUpdateKey(std::string("manews_desclen"));
        for (const char* c : {"content_type", "type", "nid", "ifid", "uuid", "liked", "ifcontentid", "access", "readed"})
            db.executeScript(fill(S::kNewsIndexTemplate, {c, "manews", c}));
        // A new file gets the count indexes now; an existing one through the
        // migration steps, which also rebuild a count index of an older column list.
        bool hasPageIndex = false;
        for (const auto& i : db.listIndexes(t)) hasPageIndex |= i == "manews_page_idx";
        if (!newsExisted) {
            db.executeScript(S::kNewsCountIndex);
            db.executeScript(S::kNewsPageIndex);
        } else {
            if (news_manager_detail::indexColumns(db, "manews_count_idx") != S::kNewsCountIndexColumns)
                _setUpdateKey(std::string("manews_count_index"));
            if (!hasPageIndex) _setUpdateKey(std::string("manews_page_index"));
        }
    }
    // private_checkAndCreateNewsContentDb
    bool contentExisted = db.tableExists("manews_content");
    if (db.executeScript(S::kContentTable)) {
        const char* t = "manews_content";
        if (!contentExisted) {
            _create_indexs_at_content_table(db);
        } else {
            if (!db.columnExists(t, "contentLen") && db.addColumn(t, "contentLen", "integer DEFAULT(-1)"))
                _setUpdateKey(std::string("contentLen"));
            if (!db.columnExists(t, "odata"))
                db.addColumns(t, {"oLen", "odata"}, {"integer DEFAULT(0)", "blob DEFAULT(NULL)"});
            if (!db.columnExists(t, "oextract"))
                db.addColumns(t, {"excontentlen", "oextractlen", "oextract"},
                              {"integer DEFAULT(0)", "integer DEFAULT(0)", "text DEFAULT(NULL)"});
            for (const auto& old : {"mct_nid_idx", "mct_rid_idx"}) {
                for (const auto& i : db.listIndexes(t))
                    if (i == old) db.dropIndex(old);
            }
            if (db.columnExists(t, "nid")) {
                bool bad = false;
                if (!db.renameColumn(t, "nid", "mid", &bad) && bad) pf::log::write("_\n__\n__db______bad__\n__\n_");
            }
            if (!db.listIndexes(t).empty()) _create_indexs_at_content_table(db);
            else _setUpdateKey(std::string("manews_content_create_index"));
        }
    }
    auto triggers = db.listTriggers();
    auto hasTrigger = [&](const std::string& n) {
        for (const auto& tr : triggers)
            if (tr == n) return true;
        return false;
    };
    if (!hasTrigger("m_c_trigger_niddelete")) db.executeScript(S::kContentTrigger);
    if (db.columnExists("manews", S::kNewsDescLenColumn))
        for (const char* tr : {S::kDescLenContentInsertTrigger, S::kDescLenContentUpdateTrigger, S::kDescLenContentDeleteTrigger,
                               S::kDescLenNewsInsertTrigger, S::kDescLenNewsLinkTrigger})
            db.executeScript(tr);
    // initOFFLINE
    if (!db.tableExists("manews_oltask") && !dataDBRebuild) _setUpdateKey(std::string("checkAllModelOLTask"));
    if (db.executeScript(S::kOLTaskTable)) {
        for (const char* c : {"mrid", "mdid", "ollevel", "contentid"})
            db.executeScript(fill(S::kOLTaskIndexTemplate, {c, c}));
        if (!hasTrigger("m_t_trigger_niddelete")) db.executeScript(S::kOLTaskDeleteTrigger);
        if (!hasTrigger("m_t_trigger_url_update")) db.executeScript(S::kOLTaskUrlTrigger);
    }
}

std::string QXNewsManager::modelSqlForWhere(const std::string& where) {
    return "select * " + manewsJoin1(false) + " from manews " + manewsJoin2(false, std::nullopt) + " where " + where;
}

}  // namespace lunvex
