#include "foundation/cache/KeyValueCache.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <system_error>

#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"
#include "foundation/files/Folders.h"
#include "foundation/log/Log.h"
#include "foundation/sql/Database.h"

namespace pf {

namespace key_value_cache_detail {

constexpr const char* kSchema =
    // Keyed by the key itself, so prefix ranges are one contiguous stretch.
    // No index on last_access: it is read only to evict, which is rare.
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL,"
    " size INTEGER NOT NULL, last_access INTEGER NOT NULL) WITHOUT ROWID;";

bool makePrivateFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (!std::filesystem::is_directory(path, ec)) return false;
    ::chmod(path.c_str(), 0700);
    return true;
}

// The keys of a prefix range as bound parameters and the matching SQL tail.
struct Range {
    std::string where;
    sql::Params params;
};

Range rangeFor(const std::string& prefix) {
    auto upper = KeyValueCache::prefixUpperBound(prefix);
    if (upper) return {"key >= ? AND key < ?", {Value(prefix), Value(*upper)}};
    return {"key >= ?", {Value(prefix)}};
}

}  // namespace key_value_cache_detail

std::optional<std::string> KeyValueCache::prefixUpperBound(const std::string& prefix) {
    std::string upper = prefix;
    while (!upper.empty() && static_cast<unsigned char>(upper.back()) == 0xFF) upper.pop_back();
    if (upper.empty()) return std::nullopt;
    upper.back() = static_cast<char>(static_cast<unsigned char>(upper.back()) + 1);
    return upper;
}

std::shared_ptr<KeyValueCache> KeyValueCache::open(const std::string& name, const std::string& parentFolder,
                                                   Limits limits) {
    namespace d = key_value_cache_detail;
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return nullptr;
    std::string parent = parentFolder.empty() ? folders::cachesDir() : parentFolder;
    std::string folder = (std::filesystem::path(parent) / name).string();
    if (!d::makePrivateFolder(folder)) return nullptr;
    std::optional<Error> openError;
    auto db = sql::DatabaseQueue::open((std::filesystem::path(folder) / "cache.sqlite").string(),
                                       sql::Database::Mode::ReadWriteCreate, &openError);
    if (!db) {
        log::write("key-value cache " + name + ": cannot open its database");
        return nullptr;
    }
    bool ok = false;
    std::int64_t bytes = 0;
    db->inDatabase([&](sql::Database& database) {
        database.executeScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
        ok = database.executeScript(d::kSchema);
        if (ok) bytes = database.longForQuery("SELECT COALESCE(SUM(size), 0) FROM entries").value_or(0);
    });
    if (!ok) return nullptr;
    ::chmod((std::filesystem::path(folder) / "cache.sqlite").c_str(), 0600);
    auto cache = std::shared_ptr<KeyValueCache>(new KeyValueCache(name, folder, std::move(db), limits));
    cache->diskBytes_ = bytes;
    return cache;
}

KeyValueCache::KeyValueCache(std::string name, std::string folder, std::shared_ptr<sql::DatabaseQueue> db,
                             Limits limits)
    : name_(std::move(name)), folder_(std::move(folder)), db_(std::move(db)), limits_(limits),
      allowed_(propertyListClasses()) {}

KeyValueCache::~KeyValueCache() {
    if (db_) db_->inDatabase([this](sql::Database& db) { flushAccessTimes(db); });
}

std::string KeyValueCache::databasePath() const { return db_->path(); }

void KeyValueCache::setAllowedClasses(ClassSet classes) {
    std::lock_guard lk(mutex_);
    allowed_ = propertyListClasses();
    allowed_.insert(classes.begin(), classes.end());
}

void KeyValueCache::setLimits(Limits limits) {
    {
        std::lock_guard lk(mutex_);
        limits_ = limits;
        memoryTrimLocked();
    }
    diskTrim();
}

KeyValueCache::Limits KeyValueCache::limits() const {
    std::lock_guard lk(mutex_);
    return limits_;
}

std::int64_t KeyValueCache::now() {
    // Wall-clock microseconds, kept strictly increasing so that accesses in
    // one run stay ordered and later runs come after earlier ones.
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    std::lock_guard lk(mutex_);
    clock_ = std::max<std::int64_t>(clock_ + 1, us);
    return clock_;
}

// ---- memory part ----------------------------------------------------------------

void KeyValueCache::memorySet(const std::string& key, const Value& value, std::size_t cost) {
    std::lock_guard lk(mutex_);
    auto it = index_.find(key);
    if (it != index_.end()) {
        memoryBytes_ -= it->second->cost;
        lru_.erase(it->second);
        index_.erase(it);
    }
    lru_.push_front(MemoryEntry{key, value, cost});
    index_[key] = lru_.begin();
    memoryBytes_ += cost;
    memoryTrimLocked();
}

std::optional<Value> KeyValueCache::memoryGet(const std::string& key) {
    std::lock_guard lk(mutex_);
    auto it = index_.find(key);
    if (it == index_.end()) return std::nullopt;
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->value;
}

void KeyValueCache::memoryRemove(const std::string& key) {
    std::lock_guard lk(mutex_);
    auto it = index_.find(key);
    if (it == index_.end()) return;
    memoryBytes_ -= it->second->cost;
    lru_.erase(it->second);
    index_.erase(it);
}

void KeyValueCache::memoryTrimLocked() {
    while (!lru_.empty() && (lru_.size() > limits_.memoryCount || memoryBytes_ > limits_.memoryBytes)) {
        memoryBytes_ -= lru_.back().cost;
        index_.erase(lru_.back().key);
        lru_.pop_back();
    }
}

std::size_t KeyValueCache::memoryCount() const {
    std::lock_guard lk(mutex_);
    return lru_.size();
}

void KeyValueCache::removeAllMemoryObjects() {
    std::lock_guard lk(mutex_);
    lru_.clear();
    index_.clear();
    memoryBytes_ = 0;
}

// ---- both parts -------------------------------------------------------------------

bool KeyValueCache::setObject(const Value& value, const std::string& key, bool diskOnly) {
    if (key.empty()) return false;
    if (value.isNull()) {
        removeObjectForKey(key);
        return true;
    }
    std::optional<Error> archiveError;
    Data archive = KeyedArchiver::archivedData(value, &archiveError);
    if (archive.empty()) {
        log::write("key-value cache " + name_ + ": a value is not archivable");
        return false;
    }
    if (!diskOnly) memorySet(key, value, archive.size());
    std::int64_t stamp = now();
    bool ok = false;
    db_->inDatabase([&](sql::Database& db) {
        std::int64_t old = db.longForQuery("SELECT size FROM entries WHERE key = ?", {Value(key)}).value_or(0);
        ok = db.execute("INSERT OR REPLACE INTO entries (key, value, size, last_access) VALUES (?, ?, ?, ?)",
                        {Value(key), Value(archive), Value(static_cast<std::int64_t>(archive.size())), Value(stamp)});
        if (ok) diskBytes_ += static_cast<std::int64_t>(archive.size()) - old;
    });
    diskTrim();
    return ok;
}

Value KeyValueCache::objectForKey(const std::string& key) {
    if (key.empty()) return Value();
    if (auto v = memoryGet(key)) return *v;
    std::optional<Data> archive;
    std::int64_t stamp = now();
    bool flush = false;
    db_->inDatabase([&](sql::Database& db) {
        auto rs = db.query("SELECT value, last_access FROM entries WHERE key = ?", {Value(key)});
        if (rs && rs->next()) {
            archive = rs->data("value");
            // Access times are kept to a few minutes and written in batches,
            // so a read does not wait for a write.
            if (stamp - rs->integer(1) > kAccessGranularity) {
                pendingAccess_.emplace_back(key, stamp);
                flush = pendingAccess_.size() >= kAccessBatch;
            }
        }
    });
    if (flush) {
        std::weak_ptr<KeyValueCache> weak = weak_from_this();
        db_->async([weak](sql::Database& db) {
            if (auto self = weak.lock()) self->flushAccessTimes(db);
        });
    }
    if (!archive) return Value();
    ClassSet allowed;
    {
        std::lock_guard lk(mutex_);
        allowed = allowed_;
    }
    std::optional<Error> err;
    Value v = KeyedUnarchiver::unarchivedObject(allowed, *archive, &err);
    if (v.isNull()) return Value();
    memorySet(key, v, archive->size());
    return v;
}

bool KeyValueCache::containsObjectForKey(const std::string& key) {
    if (key.empty()) return false;
    {
        std::lock_guard lk(mutex_);
        if (index_.count(key)) return true;
    }
    bool found = false;
    db_->inDatabase([&](sql::Database& db) {
        found = db.scalar("SELECT 1 FROM entries WHERE key = ?", {Value(key)}).has_value();
    });
    return found;
}

void KeyValueCache::removeObjectForKey(const std::string& key) {
    if (key.empty()) return;
    memoryRemove(key);
    db_->inDatabase([&](sql::Database& db) {
        std::int64_t old = db.longForQuery("SELECT size FROM entries WHERE key = ?", {Value(key)}).value_or(0);
        if (db.execute("DELETE FROM entries WHERE key = ?", {Value(key)})) diskBytes_ -= old;
    });
}

std::vector<std::pair<std::string, Value>> KeyValueCache::objectsForKeyPrefix(const std::string& prefix) {
    std::vector<std::pair<std::string, Value>> out;
    if (prefix.empty()) return out;
    auto range = key_value_cache_detail::rangeFor(prefix);
    std::vector<std::pair<std::string, Data>> rows;
    db_->inDatabase([&](sql::Database& db) {
        auto rs = db.query("SELECT key, value FROM entries WHERE " + range.where + " ORDER BY key", range.params);
        while (rs && rs->next()) rows.emplace_back(rs->string(0), rs->data("value"));
    });
    ClassSet allowed;
    std::map<std::string, Value> memory;
    {
        std::lock_guard lk(mutex_);
        allowed = allowed_;
        for (auto it = index_.lower_bound(prefix); it != index_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
             ++it)
            memory.emplace(it->first, it->second->value);
    }
    for (auto& [key, archive] : rows) {
        auto m = memory.find(key);
        if (m != memory.end()) {
            out.emplace_back(key, m->second);
            memory.erase(m);
            continue;
        }
        std::optional<Error> err;
        Value v = KeyedUnarchiver::unarchivedObject(allowed, archive, &err);
        if (!v.isNull()) out.emplace_back(key, std::move(v));
    }
    // Entries still held only in memory (their disk copy was removed).
    for (auto& entry : memory) out.emplace_back(entry.first, entry.second);
    return out;
}

void KeyValueCache::removeObjectsForKeyPrefix(const std::string& prefix) {
    if (prefix.empty()) return;
    {
        std::lock_guard lk(mutex_);
        auto it = index_.lower_bound(prefix);
        while (it != index_.end() && it->first.compare(0, prefix.size(), prefix) == 0) {
            memoryBytes_ -= it->second->cost;
            lru_.erase(it->second);
            it = index_.erase(it);
        }
    }
    auto range = key_value_cache_detail::rangeFor(prefix);
    db_->inDatabase([&](sql::Database& db) {
        std::int64_t old = db.longForQuery("SELECT COALESCE(SUM(size), 0) FROM entries WHERE " + range.where, range.params).value_or(0);
        if (db.execute("DELETE FROM entries WHERE " + range.where, range.params)) diskBytes_ -= old;
    });
}

void KeyValueCache::removeAllDiskObjects() {
    db_->inDatabase([&](sql::Database& db) {
        if (db.execute("DELETE FROM entries")) diskBytes_ = 0;
    });
}

void KeyValueCache::removeAllObjects() {
    removeAllMemoryObjects();
    removeAllDiskObjects();
}

std::int64_t KeyValueCache::totalDiskSize() {
    std::int64_t total = 0;
    db_->inDatabase([&](sql::Database&) { total = diskBytes_; });
    return total;
}

std::int64_t KeyValueCache::totalDiskCount() {
    std::int64_t total = 0;
    db_->inDatabase([&](sql::Database& db) { total = db.longForQuery("SELECT COUNT(*) FROM entries").value_or(0); });
    return total;
}

void KeyValueCache::flushAccessTimes(sql::Database& db) {
    if (pendingAccess_.empty()) return;
    auto pending = std::move(pendingAccess_);
    pendingAccess_.clear();
    db.transaction([&](sql::Database& d) {
        for (const auto& [key, stamp] : pending)
            d.execute("UPDATE entries SET last_access = ? WHERE key = ?", {Value(stamp), Value(key)});
        return true;
    });
}

void KeyValueCache::diskTrim() {
    std::int64_t cap = limits().diskBytes;
    if (cap <= 0) return;
    db_->inDatabase([&](sql::Database& db) {
        if (diskBytes_ <= cap) return;
        flushAccessTimes(db);
        // Drop the least recently used entries until the cap holds again.
        std::int64_t excess = diskBytes_ - cap;
        std::vector<std::string> victims;
        auto rs = db.query("SELECT key, size FROM entries ORDER BY last_access");
        while (excess > 0 && rs && rs->next()) {
            victims.push_back(rs->string(0));
            excess -= rs->integer(1);
        }
        rs.reset();
        db.transaction([&](sql::Database& d) {
            for (const auto& k : victims) d.execute("DELETE FROM entries WHERE key = ?", {Value(k)});
            return true;
        });
        diskBytes_ = db.longForQuery("SELECT COALESCE(SUM(size), 0) FROM entries").value_or(0);
    });
}

}  // namespace pf
