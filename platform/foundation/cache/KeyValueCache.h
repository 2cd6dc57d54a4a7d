#pragma once
// pf::KeyValueCache: a named memory and disk key-value cache.
//
// The memory part is a least-recently-used map of decoded values (bounded by
// count and by archived bytes). The disk part is one SQLite file per named
// cache, <parent>/<name>/cache.sqlite in a folder of mode 0700, holding the
// key, the value as a keyed archive, its size and its last access; it is
// capped in bytes and evicts the least recently used entries first. Prefix
// lookups and removals are a bound key range, never a LIKE pattern.
//
// Every operation may be called from any thread.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/archive/Coder.h"
#include "foundation/value/Value.h"

namespace pf {

namespace sql {
class Database;
class DatabaseQueue;
}  // namespace sql

struct KeyValueCacheLimits {
    std::size_t memoryCount = 2000;
    std::size_t memoryBytes = 32u << 20;
    // 0: no cap on the disk part.
    std::int64_t diskBytes = 256ll << 20;
};

class KeyValueCache : public std::enable_shared_from_this<KeyValueCache> {
public:
    using Limits = KeyValueCacheLimits;

    // The cache `name` under `parentFolder` (the caches folder when empty);
    // nullptr when its folder or file cannot be made.
    static std::shared_ptr<KeyValueCache> open(const std::string& name, const std::string& parentFolder = {},
                                               Limits limits = {});
    ~KeyValueCache();
    KeyValueCache(const KeyValueCache&) = delete;
    KeyValueCache& operator=(const KeyValueCache&) = delete;

    const std::string& name() const { return name_; }
    // The cache's own folder and its database file.
    const std::string& folder() const { return folder_; }
    std::string databasePath() const;

    // Classes a decoded disk value may hold besides plain values.
    void setAllowedClasses(ClassSet classes);
    void setLimits(Limits limits);
    Limits limits() const;

    // Stores in memory and on disk, or on disk only. An empty key or a value
    // that cannot be archived stores nothing (false). A null value removes.
    bool setObject(const Value& value, const std::string& key, bool diskOnly = false);
    // Memory first, then disk (a disk hit is kept in memory); null when absent.
    Value objectForKey(const std::string& key);
    bool containsObjectForKey(const std::string& key);
    void removeObjectForKey(const std::string& key);

    // Entries whose keys begin with the prefix, in key order (disk and memory).
    std::vector<std::pair<std::string, Value>> objectsForKeyPrefix(const std::string& prefix);
    void removeObjectsForKeyPrefix(const std::string& prefix);

    void removeAllMemoryObjects();
    void removeAllDiskObjects();
    void removeAllObjects();

    // Bytes of archived values on disk, and their count.
    std::int64_t totalDiskSize();
    std::int64_t totalDiskCount();
    std::size_t memoryCount() const;

    // The smallest key greater than every key with the prefix; nullopt when
    // there is none (the prefix is all 0xFF bytes). Exposed for tests.
    static std::optional<std::string> prefixUpperBound(const std::string& prefix);

private:
    KeyValueCache(std::string name, std::string folder, std::shared_ptr<sql::DatabaseQueue> db, Limits limits);
    struct MemoryEntry {
        std::string key;
        Value value;
        std::size_t cost = 0;
    };
    using LRU = std::list<MemoryEntry>;

    void memorySet(const std::string& key, const Value& value, std::size_t cost);
    std::optional<Value> memoryGet(const std::string& key);
    void memoryRemove(const std::string& key);
    void memoryTrimLocked();
    void diskTrim();
    void flushAccessTimes(sql::Database& db);
    static constexpr std::int64_t kAccessGranularity = 5ll * 60 * 1000 * 1000;  // microseconds
    static constexpr std::size_t kAccessBatch = 256;
    std::int64_t now();

    std::string name_;
    std::string folder_;
    std::shared_ptr<sql::DatabaseQueue> db_;

    mutable std::mutex mutex_;  // memory part, limits, classes
    Limits limits_;
    ClassSet allowed_;
    LRU lru_;  // most recent first
    std::map<std::string, LRU::iterator> index_;
    std::size_t memoryBytes_ = 0;
    std::int64_t clock_ = 0;  // access order for the disk part
    // Touched only inside db_ blocks:
    std::int64_t diskBytes_ = 0;
    std::vector<std::pair<std::string, std::int64_t>> pendingAccess_;
};

using KeyValueCachePtr = std::shared_ptr<KeyValueCache>;

}  // namespace pf
