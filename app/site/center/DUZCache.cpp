#include "app/site/center/DUZCache.h"

#include <gio/gio.h>
#include <glib.h>
#include <sys/statvfs.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"
#include "foundation/crypto/Digest.h"
#include "foundation/sql/Database.h"

namespace lunvex {

namespace duz_cache_detail {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS manifest ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " inline_data BLOB,"
    " filename TEXT,"
    " size INTEGER NOT NULL DEFAULT 0,"
    " last_access_time INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS manifest_access ON manifest(last_access_time);";

std::int64_t nowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The file name of a key: its digest, never the key itself.
std::string fileNameForKey(const std::string& key) { return pf::hexString(pf::digest(pf::DigestAlgorithm::SHA256, key)); }

std::filesystem::path dataFolder(const std::string& folder) { return std::filesystem::path(folder) / "data"; }

bool writeFileAtomically(const std::filesystem::path& path, const pf::Data& data) {
    auto tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

std::optional<pf::Data> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return pf::Data(std::move(bytes));
}

}  // namespace duz_cache_detail

struct DUZCache::TimerToken {
    std::weak_ptr<DUZCache> cache;
};

std::shared_ptr<DUZCache> DUZCache::open(Options options, pf::ErrorOut error) {
    namespace d = duz_cache_detail;
    std::error_code ec;
    std::filesystem::create_directories(d::dataFolder(options.folder), ec);
    if (ec) {
        if (error) *error = pf::Error::make(kDUZCacheErrorDomain, 1, "cannot create the cache folder " + options.folder);
        return nullptr;
    }
    auto db = pf::sql::Database::open((std::filesystem::path(options.folder) / "manifest.sqlite").string(),
                                      pf::sql::Database::Mode::ReadWriteCreate, error);
    if (!db || !db->executeScript(d::kSchema, error)) return nullptr;
    std::shared_ptr<DUZCache> cache(new DUZCache(std::move(options)));
    cache->db_ = std::move(db);
    cache->startTimers();
    return cache;
}

DUZCache::DUZCache(Options options) : options_(std::move(options)) {}

DUZCache::~DUZCache() {
    if (trimSource_) g_source_remove(trimSource_);
    if (memoryMonitor_) {
        g_signal_handler_disconnect(memoryMonitor_, memorySignal_);
        g_object_unref(memoryMonitor_);
    }
}

void DUZCache::startTimers() {
    timerToken_ = std::make_shared<TimerToken>();
    timerToken_->cache = weak_from_this();
    if (options_.trimInterval > 0) {
        // The timer only schedules the trim: SQLite work never runs on the main loop.
        auto* token = new std::weak_ptr<TimerToken>(timerToken_);
        trimSource_ = g_timeout_add_seconds_full(
            G_PRIORITY_LOW, options_.trimInterval,
            [](gpointer p) -> gboolean {
                auto tok = static_cast<std::weak_ptr<TimerToken>*>(p)->lock();
                if (!tok) return G_SOURCE_REMOVE;
                std::weak_ptr<DUZCache> weak = tok->cache;
                std::thread([weak] {
                    if (auto c = weak.lock()) c->trimDisk();
                }).detach();
                return G_SOURCE_CONTINUE;
            },
            token, [](gpointer p) { delete static_cast<std::weak_ptr<TimerToken>*>(p); });
    }
    if (options_.memory) {
        GMemoryMonitor* monitor = g_memory_monitor_dup_default();
        if (monitor) {
            memoryMonitor_ = monitor;
            auto* token = new std::weak_ptr<TimerToken>(timerToken_);
            memorySignal_ = g_signal_connect_data(
                monitor, "low-memory-warning",
                G_CALLBACK(+[](GMemoryMonitor*, GMemoryMonitorWarningLevel, gpointer p) {
                    auto tok = static_cast<std::weak_ptr<TimerToken>*>(p)->lock();
                    if (!tok) return;
                    if (auto c = tok->cache.lock()) c->removeAllMemoryObjects();
                }),
                token, [](gpointer p, GClosure*) { delete static_cast<std::weak_ptr<TimerToken>*>(p); }, GConnectFlags(0));
        }
    }
}

void DUZCache::touchMemory(const std::string& key, const pf::Value& value) {
    if (!options_.memory) return;
    auto it = memory_.find(key);
    if (it != memory_.end()) lru_.erase(it->second);
    lru_.emplace_front(key, value);
    memory_[key] = lru_.begin();
}

void DUZCache::dropMemory(const std::string& key) {
    auto it = memory_.find(key);
    if (it == memory_.end()) return;
    lru_.erase(it->second);
    memory_.erase(it);
}

bool DUZCache::removeDiskLocked(const std::string& key) {
    namespace d = duz_cache_detail;
    auto rows = db_->query("SELECT filename FROM manifest WHERE key = ?", {pf::Value(key)});
    bool found = false;
    while (rows && rows->next()) {
        found = true;
        if (auto name = rows->optionalString("filename")) {
            std::error_code ec;
            std::filesystem::remove(d::dataFolder(options_.folder) / *name, ec);
        }
    }
    rows.reset();
    if (found) db_->execute("DELETE FROM manifest WHERE key = ?", {pf::Value(key)});
    return found;
}

bool DUZCache::setObject(const pf::Value& value, const std::string& key, pf::ErrorOut error) {
    namespace d = duz_cache_detail;
    if (key.empty()) return false;
    if (value.isNull()) {
        removeObjectForKey(key);
        return true;
    }
    pf::Data archive = pf::KeyedArchiver::archivedData(value, error);
    if (archive.empty()) return false;
    std::lock_guard lock(mutex_);
    touchMemory(key, value);
    const auto now = pf::Value(d::nowMicros());
    const auto size = pf::Value(static_cast<std::int64_t>(archive.size()));
    if (options_.inlineThreshold > 0 && archive.size() > options_.inlineThreshold) {
        const std::string name = d::fileNameForKey(key);
        if (!d::writeFileAtomically(d::dataFolder(options_.folder) / name, archive)) {
            if (error) *error = pf::Error::make(kDUZCacheErrorDomain, 2, "cannot write the cache file of " + key);
            return false;
        }
        return db_->execute(
            "INSERT OR REPLACE INTO manifest (key, inline_data, filename, size, last_access_time) VALUES (?, NULL, ?, ?, ?)",
            {pf::Value(key), pf::Value(name), size, now}, error);
    }
    // A value that shrank below the threshold leaves its old file behind otherwise.
    std::error_code ec;
    std::filesystem::remove(d::dataFolder(options_.folder) / d::fileNameForKey(key), ec);
    return db_->execute(
        "INSERT OR REPLACE INTO manifest (key, inline_data, filename, size, last_access_time) VALUES (?, ?, NULL, ?, ?)",
        {pf::Value(key), pf::Value(archive), size, now}, error);
}

pf::Value DUZCache::objectForKey(const std::string& key, pf::ErrorOut error) {
    namespace d = duz_cache_detail;
    std::lock_guard lock(mutex_);
    if (auto it = memory_.find(key); it != memory_.end()) {
        pf::Value v = it->second->second;
        touchMemory(key, v);
        // The disk part's eviction order follows reads from memory too.
        db_->execute("UPDATE manifest SET last_access_time = ? WHERE key = ?", {pf::Value(d::nowMicros()), pf::Value(key)});
        return v;
    }
    std::optional<pf::Data> archive;
    {
        auto rows = db_->query("SELECT inline_data, filename FROM manifest WHERE key = ?", {pf::Value(key)});
        if (!rows || !rows->next()) return {};
        if (auto name = rows->optionalString("filename")) {
            archive = d::readFile(d::dataFolder(options_.folder) / *name);
        } else {
            archive = rows->data("inline_data");
        }
    }
    if (!archive) {
        // The file went away behind our back: the entry is simply absent.
        removeDiskLocked(key);
        return {};
    }
    pf::ClassSet allowed = pf::propertyListClasses();
    allowed.insert(options_.allowedClasses.begin(), options_.allowedClasses.end());
    pf::Value value = pf::KeyedUnarchiver::unarchivedObject(allowed, *archive, error);
    if (value.isNull()) return {};
    db_->execute("UPDATE manifest SET last_access_time = ? WHERE key = ?", {pf::Value(d::nowMicros()), pf::Value(key)});
    touchMemory(key, value);
    return value;
}

bool DUZCache::containsObjectForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (memory_.count(key)) return true;
    auto v = db_->scalar("SELECT 1 FROM manifest WHERE key = ?", {pf::Value(key)});
    return v.has_value();
}

void DUZCache::removeObjectForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    dropMemory(key);
    removeDiskLocked(key);
}

void DUZCache::removeAllPrefixKey(const std::string& prefix) {
    if (prefix.empty()) return;
    std::lock_guard lock(mutex_);
    for (auto it = lru_.begin(); it != lru_.end();) {
        if (it->first.rfind(prefix, 0) == 0) {
            memory_.erase(it->first);
            it = lru_.erase(it);
        } else {
            ++it;
        }
    }
    // Prefix test by substr, not LIKE: keys may hold '%' or '_'.
    std::vector<std::string> keys;
    {
        auto rows = db_->query("SELECT key FROM manifest WHERE substr(key, 1, ?) = ?",
                               {pf::Value(static_cast<std::int64_t>(prefix.size())), pf::Value(prefix)});
        while (rows && rows->next()) keys.push_back(rows->string("key"));
    }
    for (const auto& k : keys) removeDiskLocked(k);
}

void DUZCache::removeAllObjects() {
    removeAllMemoryObjects();
    removeAllDiskObjects();
}

void DUZCache::removeAllDiskObjects() {
    namespace d = duz_cache_detail;
    std::lock_guard lock(mutex_);
    db_->execute("DELETE FROM manifest");
    std::error_code ec;
    std::filesystem::remove_all(d::dataFolder(options_.folder), ec);
    std::filesystem::create_directories(d::dataFolder(options_.folder), ec);
}

void DUZCache::setMMObject(const pf::Value& value, const std::string& key) {
    if (key.empty()) return;
    std::lock_guard lock(mutex_);
    if (value.isNull()) {
        dropMemory(key);
        return;
    }
    if (!options_.memory) return;
    touchMemory(key, value);
}

pf::Value DUZCache::MMObjectForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = memory_.find(key);
    return it == memory_.end() ? pf::Value() : it->second->second;
}

void DUZCache::removeAllMemoryObjects() {
    std::lock_guard lock(mutex_);
    memory_.clear();
    lru_.clear();
}

void DUZCache::setFreeSpaceProvider(std::function<std::uint64_t()> provider) {
    std::lock_guard lock(mutex_);
    freeSpaceProvider_ = std::move(provider);
}

std::uint64_t DUZCache::freeSpace() const {
    if (freeSpaceProvider_) return freeSpaceProvider_();
    struct statvfs st {};
    if (statvfs(options_.folder.c_str(), &st) != 0) return UINT64_MAX;
    return static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
}

void DUZCache::trimDisk() {
    std::lock_guard lock(mutex_);
    if (options_.freeDiskSpaceLimit == 0) return;
    while (freeSpace() < options_.freeDiskSpaceLimit) {
        std::optional<std::string> oldest;
        {
            auto rows = db_->query("SELECT key FROM manifest ORDER BY last_access_time ASC LIMIT 1");
            if (rows && rows->next()) oldest = rows->string("key");
        }
        if (!oldest) break;
        dropMemory(*oldest);
        removeDiskLocked(*oldest);
    }
}

std::optional<std::string> DUZCache::filePathForKey(const std::string& key) {
    namespace d = duz_cache_detail;
    std::lock_guard lock(mutex_);
    auto rows = db_->query("SELECT filename FROM manifest WHERE key = ?", {pf::Value(key)});
    if (!rows || !rows->next()) return std::nullopt;
    auto name = rows->optionalString("filename");
    if (!name) return std::nullopt;
    return (d::dataFolder(options_.folder) / *name).string();
}

}  // namespace lunvex
