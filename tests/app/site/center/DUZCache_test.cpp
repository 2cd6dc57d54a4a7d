// ctest-labels: unit asan
#include "app/site/center/DUZCache.h"

#include <gtest/gtest.h>
#include <webp/encode.h>

#include <filesystem>
#include <vector>

#include "app/site/center/DUZCenter.h"
#include "tests/support/TestSupport.h"

namespace {
namespace duz_cache_test_detail {
lunvex::DUZCache::Options optionsIn(const std::filesystem::path& folder) {
    lunvex::DUZCache::Options o;
    o.folder = folder.string();
    o.inlineThreshold = 204800;
    return o;
}
pf::Data bytes(std::size_t n) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i * 31);
    return pf::Data(std::move(v));
}
}  // namespace duz_cache_test_detail
}  // namespace

TEST(SiteEngineCache, LargeValuesGetAFileSmallOnesStayInlineBothSurviveARestart) {
    using namespace duz_cache_test_detail;
    auto folder = lunvex::test::makeTempDir("cache");
    {
        auto cache = lunvex::DUZCache::open(optionsIn(folder));
        ASSERT_TRUE(cache);
        ASSERT_TRUE(cache->setObject(pf::Value(bytes(300 * 1024)), "../../etc/passwd"));
        ASSERT_TRUE(cache->setObject(pf::Value(bytes(1024)), "small"));
        auto file = cache->filePathForKey("../../etc/passwd");
        ASSERT_TRUE(file);
        // The key never becomes a path: the file is a digest inside the cache folder.
        EXPECT_EQ(std::filesystem::path(*file).parent_path().parent_path(), folder);
        EXPECT_EQ(std::filesystem::path(*file).filename().string().size(), 64u);
        EXPECT_GT(std::filesystem::file_size(*file), 300u * 1024u);
        EXPECT_FALSE(cache->filePathForKey("small"));
    }
    auto reopened = lunvex::DUZCache::open(optionsIn(folder));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->objectForKey("../../etc/passwd").asData(), bytes(300 * 1024));
    EXPECT_EQ(reopened->objectForKey("small").asData(), bytes(1024));
    reopened->setObject(pf::Value(), "small");
    EXPECT_FALSE(reopened->containsObjectForKey("small"));
}

TEST(SiteEngineCache, LowFreeSpaceEvictsTheLeastRecentlyUsed) {
    using namespace duz_cache_test_detail;
    auto o = optionsIn(lunvex::test::makeTempDir("cache"));
    o.freeDiskSpaceLimit = 1000;
    auto cache = lunvex::DUZCache::open(o);
    ASSERT_TRUE(cache);
    cache->setObject(pf::Value("old"), "a");
    cache->setObject(pf::Value("newer"), "b");
    cache->objectForKey("a");  // "a" is now the more recent
    int free = 0;
    cache->setFreeSpaceProvider([&] { return static_cast<std::uint64_t>(free++ < 1 ? 10 : 5000); });
    cache->trimDisk();
    cache->removeAllMemoryObjects();
    EXPECT_TRUE(cache->containsObjectForKey("a"));
    EXPECT_FALSE(cache->containsObjectForKey("b"));
    cache->setFreeSpaceProvider([] { return std::uint64_t{5000}; });
    cache->trimDisk();
    EXPECT_TRUE(cache->containsObjectForKey("a"));
}

TEST(SiteEngineCache, PrefixRemovalAndMemoryPart) {
    auto cache = lunvex::DUZCache::open(duz_cache_test_detail::optionsIn(lunvex::test::makeTempDir("cache")));
    ASSERT_TRUE(cache);
    cache->setObject(pf::Value(1), "12_icon");
    cache->setObject(pf::Value(2), "12_time");
    cache->setObject(pf::Value(3), "123_icon");
    cache->setObject(pf::Value(4), "1%_icon");
    cache->removeAllPrefixKey("12_");
    EXPECT_FALSE(cache->containsObjectForKey("12_icon"));
    EXPECT_FALSE(cache->containsObjectForKey("12_time"));
    EXPECT_TRUE(cache->containsObjectForKey("123_icon"));
    EXPECT_TRUE(cache->containsObjectForKey("1%_icon"));
    cache->setMMObject(pf::Value("transient"), "form");
    EXPECT_EQ(cache->MMObjectForKey("form").asString(), "transient");
    cache->removeAllMemoryObjects();
    EXPECT_TRUE(cache->MMObjectForKey("form").isNull());
    EXPECT_EQ(cache->objectForKey("123_icon").integerValue(), 3);
}

TEST(SiteEngineCache, CentreCachesLiveUnderTheHomeAndKeepSiteData) {
    auto& center = lunvex::DUZCenter::Center();
    EXPECT_FALSE(center.savePlugCacheData(pf::Value(1), "icon", ""));
    EXPECT_TRUE(center.savePlugCacheData(pf::Value(pf::Array{pf::Value(1)}), "list", "7"));
    auto list = center.plugCacheArrayData("list", "7");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 1u);
    EXPECT_TRUE(center.savePlugCacheData(pf::Value(pf::Dictionary{{"a", pf::Value(1)}}), "dict", "7"));
    EXPECT_FALSE(center.plugCacheArrayData("dict", "7"));
    center.savePlugCacheData(pf::Value(), "list", "7");
    EXPECT_TRUE(center.plugCacheData("list", "7").isNull());
    EXPECT_EQ(std::filesystem::path(center.plugsDataCache()->folder()).filename(), "plugsCaches");
    EXPECT_EQ(std::filesystem::path(center.plugsDataCache()->folder()).string().rfind(lunvex::test::homeDir().string(), 0), 0u);
}

TEST(SiteEngineCache, WebPComesOutAsPNGAndOversizedImagesAreRefused) {
    std::vector<std::uint8_t> rgba(4 * 4 * 4, 0x80);
    std::uint8_t* out = nullptr;
    std::size_t n = WebPEncodeLosslessRGBA(rgba.data(), 4, 4, 16, &out);
    ASSERT_GT(n, 0u);
    pf::Data webp(std::vector<std::uint8_t>(out, out + n));
    WebPFree(out);
    auto png = lunvex::DUZCenter::PNGDataFromImageData(webp);
    ASSERT_TRUE(png);
    ASSERT_GE(png->size(), 8u);
    EXPECT_EQ((*png)[1], 'P');
    EXPECT_EQ((*png)[2], 'N');
    // A PNG header claiming 9000 x 10 pixels is refused before any decoding.
    std::vector<std::uint8_t> header{0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                     0, 0, 0x23, 0x28, 0, 0, 0, 10};
    std::optional<pf::Error> error;
    EXPECT_FALSE(lunvex::DUZCenter::PNGDataFromImageData(pf::Data(header), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, 13);
    EXPECT_FALSE(lunvex::DUZCenter::PNGDataFromImageData(pf::Data(std::vector<std::uint8_t>(21u * 1024u * 1024u, 0))));
}
