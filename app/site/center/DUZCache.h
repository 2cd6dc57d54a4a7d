#pragma once
// DUZCache: the site engine's key-value cache. An optional LRU memory part in
// front of a disk part: an SQLite manifest (key, inline bytes or file name,
// size, access time) in the cache folder, with values above the inline
// threshold in files of their own named by the SHA-256 of the key, so a key
// never becomes a path. Values are keyed archives; reading checks the
// archive's classes against the allowed set. Thread-safe.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "foundation/archive/Coder.h"
#include "foundation/error/Error.h"
#include "foundation/value/Value.h"

namespace pf::sql {
class Database;
}

namespace lunvex {

inline constexpr const char* kDUZCacheErrorDomain = "DUZCacheErrorDomain";

class DUZCache : public std::enable_shared_from_this<DUZCache> {
public:
    struct Options {
        std::string folder;
        bool memory = true;
        // Values whose archive is larger go to their own file (0: always inline).
        std::size_t inlineThreshold = 0;
        // The disk part evicts least recently used entries while the volume has less free.
        std::uint64_t freeDiskSpaceLimit = 0;
        // Seconds between automatic trims on the main loop (0: none).
        unsigned trimInterval = 0;
        // Classes (besides plain values) an archived value may hold.
        pf::ClassSet allowedClasses;
    };

    // Creates the folder and opens its manifest; nullptr and the error when that fails.
    static std::shared_ptr<DUZCache> open(Options options, pf::ErrorOut error = nullptr);
    ~DUZCache();
    DUZCache(const DUZCache&) = delete;
    DUZCache& operator=(const DUZCache&) = delete;

    const std::string& folder() const { return options_.folder; }

    // Memory and disk. Storing null removes the entry.
    bool setObject(const pf::Value& value, const std::string& key, pf::ErrorOut error = nullptr);
    pf::Value objectForKey(const std::string& key, pf::ErrorOut error = nullptr);
    bool containsObjectForKey(const std::string& key);
    void removeObjectForKey(const std::string& key);
    // Removes every entry whose key starts with the prefix.
    void removeAllPrefixKey(const std::string& prefix);
    void removeAllObjects();
    void removeAllDiskObjects();

    // The memory part alone (transient values other parts share).
    void setMMObject(const pf::Value& value, const std::string& key);
    pf::Value MMObjectForKey(const std::string& key) const;
    void removeAllMemoryObjects();

    // Evicts least recently used disk entries while free space is below the limit.
    void trimDisk();
    // The free bytes of the cache's volume; tests replace it.
    void setFreeSpaceProvider(std::function<std::uint64_t()> provider);
    // For tests: the file holding a key's value, nullopt when it is stored inline or absent.
    std::optional<std::string> filePathForKey(const std::string& key);

private:
    explicit DUZCache(Options options);
    void touchMemory(const std::string& key, const pf::Value& value);
    void dropMemory(const std::string& key);
    bool removeDiskLocked(const std::string& key);
    std::uint64_t freeSpace() const;
    void startTimers();

    Options options_;
    mutable std::mutex mutex_;
    std::shared_ptr<pf::sql::Database> db_;
    std::list<std::pair<std::string, pf::Value>> lru_;
    std::unordered_map<std::string, std::list<std::pair<std::string, pf::Value>>::iterator> memory_;
    std::function<std::uint64_t()> freeSpaceProvider_;
    unsigned trimSource_ = 0;
    void* memoryMonitor_ = nullptr;
    unsigned long memorySignal_ = 0;
    struct TimerToken;
    std::shared_ptr<TimerToken> timerToken_;
};

}  // namespace lunvex
