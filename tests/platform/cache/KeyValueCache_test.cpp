// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "foundation/cache/KeyValueCache.h"

TEST(KeyValueCacheStore, MemoryThenDiskAcrossReopening) {
    auto dir = lunvex::test::makeTempDir("kv");
    {
        auto cache = pf::KeyValueCache::open("store", dir.string());
        ASSERT_TRUE(cache);
        struct stat st {};
        ASSERT_EQ(::stat(cache->folder().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_TRUE(cache->setObject(pf::Value("both"), "a"));
        EXPECT_TRUE(cache->setObject(pf::Value("disk"), "b", true));
        EXPECT_FALSE(cache->setObject(pf::Value("x"), ""));
        EXPECT_EQ(cache->memoryCount(), 1u);
        EXPECT_EQ(cache->objectForKey("b"), pf::Value("disk"));
        EXPECT_EQ(cache->memoryCount(), 2u);  // a disk hit is kept in memory
        EXPECT_GT(cache->totalDiskSize(), 0);
    }
    auto again = pf::KeyValueCache::open("store", dir.string());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->memoryCount(), 0u);
    EXPECT_EQ(again->objectForKey("a"), pf::Value("both"));
    EXPECT_EQ(again->totalDiskCount(), 2);
    EXPECT_EQ(again->objectForKey("b"), pf::Value("disk"));
    again->removeObjectForKey("a");
    EXPECT_TRUE(again->objectForKey("a").isNull());
    again->removeAllDiskObjects();
    EXPECT_EQ(again->totalDiskSize(), 0);
    EXPECT_EQ(again->objectForKey("b"), pf::Value("disk"));  // still in memory
    again->removeAllObjects();
    EXPECT_TRUE(again->objectForKey("b").isNull());
    // Names stay inside the parent folder.
    EXPECT_FALSE(pf::KeyValueCache::open("../up", dir.string()));
    EXPECT_FALSE(pf::KeyValueCache::open("..", dir.string()));
}

TEST(KeyValueCacheStore, PrefixRangesAreExact) {
    auto cache = pf::KeyValueCache::open("prefix", lunvex::test::makeTempDir("kv").string());
    ASSERT_TRUE(cache);
    for (const char* k : {"icon:a", "icon:b", "icon;", "icon", "iconz:a", "other:a", "icon:%_"})
        cache->setObject(pf::Value(std::string(k)), k, true);
    auto found = cache->objectsForKeyPrefix("icon:");
    std::vector<std::string> keys;
    for (auto& [k, v] : found) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"icon:%_", "icon:a", "icon:b"}));
    // Pattern characters mean nothing: "%" is no wildcard.
    EXPECT_EQ(cache->objectsForKeyPrefix("icon:%").size(), 1u);
    cache->removeObjectsForKeyPrefix("icon:");
    EXPECT_TRUE(cache->objectForKey("icon:a").isNull());
    EXPECT_EQ(cache->objectForKey("icon;"), pf::Value("icon;"));
    EXPECT_EQ(cache->objectForKey("iconz:a"), pf::Value("iconz:a"));

    EXPECT_EQ(pf::KeyValueCache::prefixUpperBound("ab"), std::optional<std::string>("ac"));
    EXPECT_EQ(pf::KeyValueCache::prefixUpperBound("a\xff"), std::optional<std::string>("b"));
    EXPECT_EQ(pf::KeyValueCache::prefixUpperBound("\xff\xff"), std::nullopt);
}

TEST(KeyValueCacheStore, DiskCapEvictsLeastRecentlyUsed) {
    pf::KeyValueCache::Limits limits;
    limits.diskBytes = 5000;
    auto cache = pf::KeyValueCache::open("capped", lunvex::test::makeTempDir("kv").string(), limits);
    ASSERT_TRUE(cache);
    const std::string big(900, 'x');
    for (int i = 0; i < 4; ++i) cache->setObject(pf::Value(big + std::to_string(i)), "k" + std::to_string(i), true);
    EXPECT_EQ(cache->totalDiskCount(), 4);
    cache->setObject(pf::Value(big + "4"), "k4", true);
    cache->setObject(pf::Value(big + "5"), "k5", true);
    EXPECT_LE(cache->totalDiskSize(), 5000);
    EXPECT_TRUE(cache->objectForKey("k0").isNull());  // the oldest went first
    EXPECT_FALSE(cache->objectForKey("k5").isNull());
}

TEST(KeyValueCacheStore, MemoryPartIsBounded) {
    pf::KeyValueCache::Limits limits;
    limits.memoryCount = 3;
    auto cache = pf::KeyValueCache::open("lru", lunvex::test::makeTempDir("kv").string(), limits);
    ASSERT_TRUE(cache);
    for (int i = 0; i < 10; ++i) cache->setObject(pf::Value(std::int64_t{i}), "m" + std::to_string(i));
    EXPECT_EQ(cache->memoryCount(), 3u);
    EXPECT_EQ(cache->objectForKey("m0"), pf::Value(std::int64_t{0}));  // from disk
}

TEST(KeyValueCacheThreads, ConcurrentSetsAndGets) {
    auto cache = pf::KeyValueCache::open("threads", lunvex::test::makeTempDir("kv").string());
    ASSERT_TRUE(cache);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                std::string key = "t" + std::to_string(t) + ":" + std::to_string(i);
                cache->setObject(pf::Value(key), key, i % 2 == 0);
                if (cache->objectForKey(key) != pf::Value(key)) ++wrong;
                if (i % 50 == 0) cache->objectsForKeyPrefix("t" + std::to_string(t) + ":");
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(cache->totalDiskCount(), 800);
}
