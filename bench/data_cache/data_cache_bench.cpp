// The memory and disk key-value cache under 100,000 entries: the slowest of
// many gets from memory and from disk, and one prefix removal of 10,000 keys.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "foundation/cache/KeyValueCache.h"

namespace data_cache_bench_detail {

double ms(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

std::string key(int group, int i) { return "group" + std::to_string(group) + ":item" + std::to_string(i); }

}  // namespace data_cache_bench_detail

int main() {
    namespace d = data_cache_bench_detail;
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("bench_data_cache_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    pf::KeyValueCache::Limits limits;
    limits.diskBytes = 0;
    auto cache = pf::KeyValueCache::open("bench", dir.string(), limits);
    if (!cache) return 1;
    const std::string value(200, 'v');
    auto fill0 = std::chrono::steady_clock::now();
    for (int g = 0; g < 10; ++g)
        for (int i = 0; i < 10000; ++i) cache->setObject(pf::Value(value), d::key(g, i), true);
    std::printf("filled 100,000 entries in %.1f s\n", d::ms(fill0) / 1000);

    std::mt19937 rng(7);
    cache->objectForKey(d::key(0, 0));  // statements prepared once
    double worstMemory = 0, worstDisk = 0, sumDisk = 0;
    std::vector<double> disks;
    for (int n = 0; n < 1000; ++n) {
        std::string k = d::key(static_cast<int>(rng() % 10), static_cast<int>(rng() % 10000));
        cache->removeAllMemoryObjects();
        auto t0 = std::chrono::steady_clock::now();
        bool ok = !cache->objectForKey(k).isNull();
        double disk = d::ms(t0);
        t0 = std::chrono::steady_clock::now();
        ok = ok && !cache->objectForKey(k).isNull();  // now from memory
        double memory = d::ms(t0);
        if (!ok) return 3;
        worstDisk = std::max(worstDisk, disk);
        sumDisk += disk;
        disks.push_back(disk);
        worstMemory = std::max(worstMemory, memory);
    }
    auto t0 = std::chrono::steady_clock::now();
    cache->removeObjectsForKeyPrefix("group3:");
    double removal = d::ms(t0);
    bool gone = cache->objectForKey(d::key(3, 5)).isNull() && !cache->objectForKey(d::key(4, 5)).isNull();

    std::printf("get from memory: worst %.3f ms (goal < 1 ms)\n", worstMemory);
    std::sort(disks.begin(), disks.end());
    std::printf("get from disk: worst %.3f ms, 99th percentile %.3f ms, mean %.3f ms (goal < 5 ms)\n", worstDisk,
                disks[disks.size() * 99 / 100], sumDisk / 1000);
    std::printf("remove 10,000 keys by prefix: %.1f ms (goal < 100 ms)%s\n", removal, gone ? "" : " WRONG KEYS");
    fs::remove_all(dir);
    bool met = worstMemory < 1 && worstDisk < 5 && removal < 100 && gone;
    std::printf("%s\n", met ? "all goals met" : "a goal was missed");
    return met ? 0 : 2;
}
