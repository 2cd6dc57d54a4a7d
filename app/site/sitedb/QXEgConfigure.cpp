#include "app/site/sitedb/QXEgConfigure.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>

#include "app/site/download/SiteZip.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/Folders.h"
#include "foundation/http/URLSession.h"
#include "foundation/log/Log.h"
#include "foundation/notification/NotificationCenter.h"
#include "foundation/sql/Database.h"
#include "foundation/value/JSON.h"
#include "foundation/value/UUID.h"

namespace lunvex {

namespace fs = std::filesystem;

namespace {
namespace eg_configure_detail {

// The tables the lookups read; a candidate must have every one.
const char* const egKRequiredTables[] = {
    "Browser_Site", "Browser_SiteHome", "Browser_TopSite", "Browser_NovelSite", "Browser_ForumSite",
    "Browser_NewsSite", "Browser_VideoSite", "Browser_viewport_noset", "FadeWordkeys", "RSS_RSite",
    "RSS_Channel", "RSS_ContentDes", "RSS_Top", "MIMETYPE_MAP", "version"};

void egHarden(pf::sql::Database& db) {
    sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    db.execute("PRAGMA trusted_schema=OFF");
}

std::optional<float> egVersionIn(pf::sql::Database& db) {
    std::optional<float> out;
    bool failed = false;
    db.queryResult([&](pf::sql::Database&, pf::sql::ResultSet* row, int, const pf::Error* error, bool&) {
        if (error) failed = true;
        if (row && !row->isNull(0)) out = static_cast<float>(row->real(0));
    }, "select site_ver from version");
    if (failed || !out) return 0.0f;
    return out;
}

bool egCopyFileAtomically(const std::string& from, const std::string& to) {
    std::error_code ec;
    std::string temp = to + ".part-" + pf::uuidString();
    fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
    fs::rename(temp, to, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

struct egFetched {
    bool done = false;
    int status = 0;
    pf::Data body;
    std::optional<pf::Error> error;
};

// A GET that waits on a condition variable (never on the main thread).
egFetched egFetch(const std::string& url, const std::string& trustFile, double timeout) {
    egFetched out;
    auto request = pf::URLRequest::withString(url);
    if (!request || pf::DispatchQueue::isMainThread()) return out;
    request->timeoutInterval = timeout;
    pf::URLSessionConfiguration cfg;
    cfg.trustedCertificatesFile = trustFile;
    auto session = pf::URLSession::create(cfg);
    auto state = std::make_shared<std::pair<std::mutex, std::condition_variable>>();
    auto result = std::make_shared<egFetched>();
    pf::URLSessionTaskCallbacks callbacks;
    callbacks.completion = [state, result](pf::URLSessionTask&, const std::optional<pf::HTTPURLResponse>& response,
                                           const pf::Data& body, const std::optional<pf::Error>& error) {
        std::lock_guard g(state->first);
        result->status = response ? response->statusCode : 0;
        result->body = body;
        result->error = error;
        result->done = true;
        state->second.notify_all();
    };
    session->dataTask(*request, callbacks)->resume();
    std::unique_lock lk(state->first);
    state->second.wait_for(lk, std::chrono::duration<double>(timeout * 2 + 5), [&] { return result->done; });
    return result->done ? *result : out;
}

bool egIsHttps(const std::string& url) { return url.rfind("https://", 0) == 0; }

}  // namespace eg_configure_detail
}  // namespace

using namespace eg_configure_detail;

QXEgConfigure::QXEgConfigure(Paths paths) : paths_(std::move(paths)) {}

QXEgConfigure::~QXEgConfigure() {
    if (foregroundToken_) pf::NotificationCenter::defaultCenter().removeObserver(foregroundToken_);
    closeDB();
}

QXEgConfigure::Paths QXEgConfigure::defaultPaths() {
    return {(fs::path(pf::Bundle::main().resourcePath()) / "sites.sqlite").string(),
            (fs::path(pf::folders::configDir()) / "sitesdb").string()};
}

QXEgConfigure& QXEgConfigure::sharedConfigure() {
    // Never destroyed: workers may still reach it during exit.
    static auto* shared = new std::shared_ptr<QXEgConfigure>([] {
        auto c = std::make_shared<QXEgConfigure>(defaultPaths());
        c->openDB();
        return c;
    }());
    return **shared;
}

std::string QXEgConfigure::localDBPath() const { return (fs::path(paths_.localFolder) / "sites.sqlite").string(); }
std::string QXEgConfigure::writesPath() const { return (fs::path(paths_.localFolder) / "local-writes.json").string(); }

std::shared_ptr<pf::sql::DatabaseQueue> QXEgConfigure::queue() const {
    std::lock_guard g(lock_);
    return dbQueue_;
}

bool QXEgConfigure::isOpen() const { return queue() != nullptr; }

std::shared_ptr<pf::sql::DatabaseQueue> QXEgConfigure::openReadOnly(const std::string& path) const {
    auto q = pf::sql::DatabaseQueue::open(path, pf::sql::Database::Mode::ReadOnly);
    if (!q || !q->isOpen()) return nullptr;
    q->inDatabase([](pf::sql::Database& db) {
        egHarden(db);
        db.execute("PRAGMA query_only=ON");
    });
    return q;
}

std::optional<float> QXEgConfigure::DBVersionFromPath(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    auto db = pf::sql::Database::open(path, pf::sql::Database::Mode::ReadOnly);
    if (!db) {
        pf::log::write("打开db path[" + path + "]失败");
        return std::nullopt;
    }
    egHarden(*db);
    return egVersionIn(*db);
}

float QXEgConfigure::siteDBVersion() const {
    auto q = queue();
    if (!q) return 0;
    float v = 0;
    q->inDatabase([&](pf::sql::Database& db) { v = egVersionIn(db).value_or(0); });
    return v;
}

bool QXEgConfigure::needSetUp() const {
    auto local = DBVersionFromPath(localDBPath());
    if (!local || *local == 0) return true;
    auto shipped = DBVersionFromPath(paths_.shippedPath);
    if (!shipped || *shipped == 0) {
        pf::log::write("bundle DB is in valid");
        return false;
    }
    return *local < *shipped;
}

bool QXEgConfigure::installShipped() {
    std::error_code ec;
    fs::create_directories(paths_.localFolder, ec);
    if (!fs::is_regular_file(paths_.shippedPath, ec)) {
        pf::log::write("db update failed1!");
        return false;
    }
    bool ok = egCopyFileAtomically(paths_.shippedPath, localDBPath());
    pf::log::write(ok ? "[" + className() + "]db update success" : std::string("db update failed1!"));
    return ok;
}

bool QXEgConfigure::openDB() {
    bool installed = false;
    if (needSetUp()) installed = installShipped();
    std::error_code ec;
    std::shared_ptr<pf::sql::DatabaseQueue> q;
    if (fs::is_regular_file(localDBPath(), ec)) q = openReadOnly(localDBPath());
    {
        std::lock_guard g(lock_);
        dbQueue_ = q;
        writeQueue_.reset();
    }
    if (installed) {
        replayWrites();
        pf::NotificationCenter::defaultCenter().post(kResetSiteDBFileNotification);
    }
    return q != nullptr;
}

void QXEgConfigure::closeDB() {
    std::shared_ptr<pf::sql::DatabaseQueue> q, w;
    {
        std::lock_guard g(lock_);
        q = std::move(dbQueue_);
        w = std::move(writeQueue_);
        dbQueue_.reset();
        writeQueue_.reset();
    }
    if (q) q->close();
    if (w) w->close();
}

std::string QXEgConfigure::checkCandidate(const std::string& path, float currentVersion, float* version) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return "site db file " + path + " not exist";
    auto db = pf::sql::Database::open(path, pf::sql::Database::Mode::ReadOnly);
    if (!db) return "site db file " + path + " is error.";
    egHarden(*db);
    db->execute("PRAGMA query_only=ON");
    auto check = db->stringForQuery("PRAGMA quick_check");
    if (!check || *check != "ok") return "site db file " + path + " is error.";
    for (const char* table : egKRequiredTables) {
        if (!db->tableExists(table)) return "site db file " + path + " lacks " + table;
    }
    float v = egVersionIn(*db).value_or(0);
    if (version) *version = v;
    if (v == 0) return "site db file " + path + " is error.";
    if (v <= currentVersion) return "site db version is old";
    return {};
}

bool QXEgConfigure::setupDBFromPath(const std::string& path, std::string* why) {
    auto fail = [&](const std::string& text) {
        pf::log::write(text);
        if (why) *why = text;
        return false;
    };
    std::error_code ec;
    if (fs::weakly_canonical(path, ec) == fs::weakly_canonical(localDBPath(), ec)) return fail("site db[" + path + "] ready exist");
    float version = 0;
    std::string refused = checkCandidate(path, siteDBVersion(), &version);
    if (!refused.empty()) return fail(refused);

    // The new copy is placed beside the old one and renamed over it; the old
    // copy stays open until the new one has opened.
    fs::create_directories(paths_.localFolder, ec);
    std::string staged = localDBPath() + ".new-" + pf::uuidString();
    fs::copy_file(path, staged, fs::copy_options::overwrite_existing, ec);
    if (ec) return fail("site db setup " + path + " to " + localDBPath() + " failed.");
    auto fresh = openReadOnly(staged);
    float stagedVersion = 0;
    if (!fresh || !checkCandidate(staged, siteDBVersion(), &stagedVersion).empty()) {
        if (fresh) fresh->close();
        fs::remove(staged, ec);
        return fail("site db setup " + path + " to " + localDBPath() + " failed.");
    }
    fresh->close();
    std::string backup = localDBPath() + ".old";
    fs::remove(backup, ec);
    bool hadOld = fs::exists(localDBPath(), ec);
    if (hadOld) fs::create_hard_link(localDBPath(), backup, ec);
    fs::rename(staged, localDBPath(), ec);
    if (ec) {
        fs::remove(staged, ec);
        return fail("site db setup " + path + " to " + localDBPath() + " failed.");
    }
    auto opened = openReadOnly(localDBPath());
    if (!opened) {
        if (hadOld) fs::rename(backup, localDBPath(), ec);
        return fail("site db setup " + path + " to " + localDBPath() + " failed.");
    }
    pf::NotificationCenter::defaultCenter().post(kSiteDBWillUpdateNotification);
    std::shared_ptr<pf::sql::DatabaseQueue> old, oldWriter;
    {
        std::lock_guard g(lock_);
        old = std::move(dbQueue_);
        oldWriter = std::move(writeQueue_);
        dbQueue_ = opened;
        writeQueue_.reset();
        urlSiteMaps_.clear();
        fadeTitleWordkeys_.reset();
        fadeWordkeys_.reset();
    }
    if (old) old->close();
    if (oldWriter) oldWriter->close();
    fs::remove(backup, ec);
    replayWrites();
    pf::log::write("site db update " + path + " to " + localDBPath() + " success.");
    pf::NotificationCenter::defaultCenter().post(kSiteDBDidUpdateNotification);
    return true;
}

// --- Server check --------------------------------------------------------------------

void QXEgConfigure::setService(Service service) {
    std::lock_guard g(lock_);
    service_ = std::move(service);
    serviceProvider_ = nullptr;
}

void QXEgConfigure::setServiceProvider(ServiceProvider provider) {
    std::lock_guard g(lock_);
    serviceProvider_ = std::move(provider);
}

void QXEgConfigure::observeForeground(const std::string& notificationName) {
    auto& centre = pf::NotificationCenter::defaultCenter();
    std::weak_ptr<QXEgConfigure> weak = std::static_pointer_cast<QXEgConfigure>(shared_from_this());
    auto token = centre.addObserver(notificationName, nullptr, nullptr, [weak](const pf::Notification&) {
        if (auto me = weak.lock()) me->backgroundCheck();
    });
    std::uint64_t old = 0;
    {
        std::lock_guard g(lock_);
        old = std::exchange(foregroundToken_, token);
    }
    if (old) centre.removeObserver(old);
}

std::optional<pf::Date> QXEgConfigure::latestUpdate() const {
    pf::Value v = pf::UserDefaults::standard()->objectForKey(kSiteDBUpdateDefaultsKey);
    if (v.isDate()) return v.asDate();
    if (v.isNumber()) return pf::Date{v.doubleValue()};
    return std::nullopt;
}

void QXEgConfigure::setLatestUpdate(const pf::Date& date) {
    auto defaults = pf::UserDefaults::standard();
    auto old = latestUpdate();
    if (old && old->secondsSince1970 == date.secondsSince1970) return;
    defaults->setObject(pf::Value(date), kSiteDBUpdateDefaultsKey);
    defaults->synchronize();
}

double QXEgConfigure::checkInterval() const {
    pf::Value v = pf::UserDefaults::standard()->objectForKey(kSiteDBCheckIntervalDefaultsKey);
    return v.isNumber() && v.doubleValue() > 0 ? v.doubleValue() : kSiteDBDefaultCheckInterval;
}

bool QXEgConfigure::isCheckDue() const {
    auto last = latestUpdate();
    return !last || last->secondsSince1970 + checkInterval() <= pf::Date::now().secondsSince1970;
}

void QXEgConfigure::backgroundCheck() {
    if (updating_ || !isCheckDue()) return;
    auto me = std::static_pointer_cast<QXEgConfigure>(shared_from_this());
    pf::DispatchQueue::global(pf::QoS::Background)->async([me] { me->checkDBFromServer([](bool, bool) {}); });
}

void QXEgConfigure::checkDBFromServer(const std::function<void(bool, bool)>& completion) {
    Service service;
    ServiceProvider provider;
    {
        std::lock_guard g(lock_);
        service = service_;
        provider = serviceProvider_;
    }
    if (provider && !pf::DispatchQueue::isMainThread()) service = provider();
    auto done = [&](bool received, bool skipped) {
        if (completion) completion(received, skipped);
    };
    // Only the configured service, and only over https with its certificate checked.
    if (!egIsHttps(service.versionURL) || !egIsHttps(service.zipURL) || !isCheckDue() || pf::DispatchQueue::isMainThread()) {
        done(false, true);
        return;
    }
    if (updating_.exchange(true)) {
        done(false, true);
        return;
    }
    struct Clear {
        std::atomic<bool>& flag;
        ~Clear() { flag = false; }
    } clear{updating_};
    float local = siteDBVersion();
    egFetched version = egFetch(service.versionURL, service.trustedCertificatesFile, 30);
    if (version.error || version.status < 200 || version.status > 299 || version.body.empty()) return done(false, false);
    std::string text(version.body.begin(), version.body.end());
    char* end = nullptr;
    float remote = std::strtof(text.c_str(), &end);
    while (end && *end && std::isspace(static_cast<unsigned char>(*end))) ++end;
    if (!end || end == text.c_str() || *end != '\0' || local >= remote) return done(false, false);

    egFetched archive = egFetch(service.zipURL, service.trustedCertificatesFile, 120);
    if (archive.error || archive.status < 200 || archive.status > 299 || archive.body.empty()) return done(false, false);
    std::error_code ec;
    fs::create_directories(pf::folders::tmpDir(), ec);
    std::string zipPath = (fs::path(pf::folders::tmpDir()) / (pf::uuidString() + ".zip")).string();
    {
        std::ofstream out(zipPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(archive.body.data()), static_cast<std::streamsize>(archive.body.size()));
    }
    ::chmod(zipPath.c_str(), 0600);
    // The first entry named "...sqlite" alone is taken out.
    std::string chosen;
    SiteZipResult unpacked = SiteZip::extract(zipPath, [&](const std::string& name) {
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!chosen.empty() || lower.size() < 6 || lower.compare(lower.size() - 6, 6, "sqlite") != 0) return false;
        chosen = name;
        return true;
    });
    fs::remove(zipPath, ec);
    if (!unpacked.failure.empty() || unpacked.files.empty()) {
        if (!unpacked.failure.empty()) pf::log::write("site db archive refused: " + unpacked.failure);
        SiteZip::removeFolder(unpacked.folder);
        return done(false, false);
    }
    if (setupDBFromPath(unpacked.files.front())) {
        setLatestUpdate(pf::Date::now());
    } else {
        pf::log::write("数据库安装更新失败");
    }
    SiteZip::removeFolder(unpacked.folder);
    done(true, false);
}

// --- Rows the application writes --------------------------------------------------------

std::shared_ptr<pf::sql::DatabaseQueue> QXEgConfigure::writer() {
    std::lock_guard g(lock_);
    if (!dbQueue_) return nullptr;
    if (!writeQueue_) {
        writeQueue_ = pf::sql::DatabaseQueue::open(localDBPath(), pf::sql::Database::Mode::ReadWrite);
        if (writeQueue_) writeQueue_->inDatabase([](pf::sql::Database& db) { egHarden(db); });
    }
    return writeQueue_;
}

void QXEgConfigure::keepWrite(pf::Dictionary op) {
    std::lock_guard g(lock_);
    pf::Array ops;
    std::ifstream in(writesPath());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (auto parsed = pf::jsonParse(text); parsed && parsed->isArray()) ops = parsed->asArray();
    ops.push_back(std::move(op));
    if (auto out = pf::jsonSerialize(pf::Value(ops))) {
        std::string temp = writesPath() + ".part";
        std::ofstream(temp, std::ios::trunc) << *out;
        std::error_code ec;
        fs::rename(temp, writesPath(), ec);
    }
}

bool QXEgConfigure::applyWrite(pf::sql::Database& db, const pf::Dictionary& op) {
    const std::string kind = op.get("op").isString() ? op.get("op").asString() : "";
    if (kind == "insertRss") {
        return db.transaction([&](pf::sql::Database& d) {
            auto count = d.longForQuery("select count(*) from RSS_RSite where url=? ", {op.get("url")});
            if (count && *count > 0) return true;
            return d.execute("INSERT INTO RSS_RSite (url,channel,rcd,name,icon)VALUES(?,?,?,?,?)",
                             {op.get("url"), op.get("channel"), pf::Value(0), op.get("name"), op.get("icon")});
        });
    }
    if (kind == "updateSite") {
        std::string sql = "update Browser_Site set site_disable=? where site_id=?";
        bool ok = db.execute(sql, {pf::Value(op.get("valid").boolValue() ? 0 : 1), op.get("sid")});
        pf::log::write(ok ? "exceute sql done. " + sql : "execute sql fail " + sql);
        return ok;
    }
    return false;
}

void QXEgConfigure::replayWrites() {
    std::ifstream in(writesPath());
    if (!in) return;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto parsed = pf::jsonParse(text);
    if (!parsed || !parsed->isArray()) return;
    auto w = writer();
    if (!w) return;
    w->inDatabase([&](pf::sql::Database& db) {
        for (const pf::Value& op : parsed->asArray()) {
            if (op.isDictionary()) applyWrite(db, op.asDictionary());
        }
    });
}

bool QXEgConfigure::insertRss(const std::string& url, const std::string& name, const std::string& channelId,
                              const std::string& icon) {
    auto w = writer();
    if (!w) return false;
    pf::Dictionary op{{"op", "insertRss"}, {"url", url}, {"name", name}, {"channel", channelId}, {"icon", icon}};
    bool ok = false;
    w->inDatabase([&](pf::sql::Database& db) { ok = applyWrite(db, op); });
    if (ok) keepWrite(op);
    return ok;
}

void QXEgConfigure::updateSite(const SiteDBItem& item, bool valid) {
    auto w = writer();
    if (!w) return;
    pf::Dictionary op{{"op", "updateSite"}, {"sid", item.sid}, {"valid", valid}};
    bool ok = false;
    w->inDatabase([&](pf::sql::Database& db) { ok = applyWrite(db, op); });
    if (ok) keepWrite(op);
}

}  // namespace lunvex
