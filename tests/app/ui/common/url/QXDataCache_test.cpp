// ctest-labels: unit
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "YWKit/Network/QXAFNetworkCenter.h"
#include "app/ui/common/url/QXDataCache.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"
#include "foundation/files/Folders.h"

namespace {
namespace qx_data_cache_test_detail {

namespace fs = std::filesystem;
using lunvex::QXDataCache;
using lunvex::test::LoopbackServer;
using lunvex::test::waitFor;

constexpr const char* kChildHome = "LUNVEX_DATACACHE_TEST_HOME";
constexpr const char* kChildURL = "LUNVEX_DATACACHE_TEST_URL";
constexpr const char* kChildExpected = "LUNVEX_DATACACHE_TEST_EXPECTED";

pf::Dictionary parameters() {
    pf::Dictionary p;
    p.set("q", pf::Value("news"));
    p.set("page", pf::Value(std::int64_t{2}));
    return p;
}

// One facade GET with response caching; the answers it gave.
struct Outcome {
    bool cacheCalled = false;
    pf::Value cached;
    bool succeeded = false;
    pf::Value response;
    std::optional<pf::Error> error;
    bool done() const { return succeeded || error.has_value(); }
};

std::shared_ptr<Outcome> cachedGET(const std::string& url) {
    auto out = std::make_shared<Outcome>();
    yw::QXAFNetworkCenter::GET(
        url, pf::Value(parameters()), nullptr,
        [out](const pf::Value& cached) {
            out->cacheCalled = true;
            out->cached = cached;
        },
        [out](const pf::Value& response) {
            out->succeeded = true;
            out->response = response;
        },
        [out](const pf::Error& error) { out->error = error; });
    return out;
}

std::string selfPath() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).string();
}

}  // namespace qx_data_cache_test_detail
}  // namespace

// Runs only as the second process started by DataCacheAcrossRuns below.
TEST(QXDataCacheSecondRun, ReadsTheFirstRunsAnswerFromDisk) {
    namespace d = qx_data_cache_test_detail;
    const char* home = std::getenv(d::kChildHome);
    if (!home) GTEST_SKIP() << "started by QXDataCacheAcrossRuns only";
    setenv("LUNVEX_HOME", home, 1);
    auto cache = lunvex::QXDataCache::Cache();
    ASSERT_TRUE(cache->dataCache());
    EXPECT_EQ(cache->dataCache()->memoryCount(), 0u);
    lunvex::QXDataCache::bindNetworkCenter();

    std::ifstream in(std::getenv(d::kChildExpected), std::ios::binary);
    pf::Data archive((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    pf::Value expected = pf::KeyedUnarchiver::unarchivedObject(pf::propertyListClasses(), archive);
    ASSERT_FALSE(expected.isNull());

    auto outcome = d::cachedGET(std::getenv(d::kChildURL));
    ASSERT_TRUE(outcome->cacheCalled);
    EXPECT_EQ(outcome->cached, expected);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return outcome->done(); }, 10));
    EXPECT_TRUE(outcome->succeeded);
}

TEST(QXDataCacheAcrossRuns, StoresOnDiskAndAnswersWhileTheServerIsDown) {
    namespace d = qx_data_cache_test_detail;
    auto server = std::make_unique<lunvex::test::LoopbackServer>();
    server->handle("/feed", [](const lunvex::test::LoopbackServer::Request& r) {
        lunvex::test::LoopbackServer::Response out;
        out.headers = {{"Content-Type", "application/json"}};
        out.body = "{\"items\":[\"a\",\"b\"],\"query\":\"" + r.query + "\"}";
        return out;
    });
    const std::string url = server->url("/feed");
    lunvex::QXDataCache::bindNetworkCenter();
    auto cache = lunvex::QXDataCache::Cache();
    cache->removeAllHttpCache();

    // Run 1: nothing cached yet; the answer is stored.
    auto first = d::cachedGET(url);
    EXPECT_TRUE(first->cacheCalled);
    EXPECT_TRUE(first->cached.isNull());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return first->done(); }, 10));
    ASSERT_TRUE(first->succeeded) << (first->error ? first->error->localizedDescription() : "");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !cache->httpCacheForURL(url, pf::Value(d::parameters())).isNull(); }));
    EXPECT_EQ(cache->httpCacheForURL(url, pf::Value(d::parameters())), first->response);
    EXPECT_GT(cache->getAllHttpCacheSize(), 0);
    EXPECT_EQ(lunvex::QXDataCache::cacheKeyWithURL(url, pf::Value(d::parameters())).size(), 32u);

    // Run 2: a new process over the same home, with an empty memory part.
    auto expectedPath = lunvex::test::makeTempDir("expected") / "response.archive";
    {
        pf::Data archive = pf::KeyedArchiver::archivedData(first->response);
        std::ofstream out(expectedPath, std::ios::binary);
        out.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
    }
    std::string command = std::string(d::kChildHome) + "='" + std::string(std::getenv("LUNVEX_HOME")) + "' " + d::kChildURL + "='" +
                          url + "' " + d::kChildExpected + "='" + expectedPath.string() + "' '" + d::selfPath() +
                          "' --gtest_filter=QXDataCacheSecondRun.* > '" + expectedPath.string() + ".log' 2>&1";
    int rc = std::system(command.c_str());
    std::ifstream log(expectedPath.string() + ".log");
    std::string childLog((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    ASSERT_EQ(rc, 0) << childLog;
    EXPECT_NE(childLog.find("[  PASSED  ] 1 test"), std::string::npos) << childLog;

    // Every request that reached the server: one per run.
    EXPECT_EQ(server->hits("/feed"), 2);

    // Server stopped: the cached object still arrives, the failure is reported.
    server.reset();
    auto third = d::cachedGET(url);
    EXPECT_EQ(third->cached, first->response);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return third->done(); }, 10));
    EXPECT_FALSE(third->succeeded);
    ASSERT_TRUE(third->error.has_value());

    cache->removeAllHttpCache();
    EXPECT_EQ(cache->getAllHttpCacheSize(), 0);
    // What memory holds stays until it is dropped.
    EXPECT_EQ(cache->httpCacheForURL(url, pf::Value(d::parameters())), first->response);
}

TEST(QXDataCacheKeys, UrlAloneOrDigestOfUrlAndParameters) {
    EXPECT_EQ(lunvex::QXDataCache::cacheKeyWithURL(std::string("https://a.example/x"), pf::Value()), "https://a.example/x");
    EXPECT_EQ(lunvex::QXDataCache::cacheKeyWithURL(std::string("https://a.example/x"), pf::Value(pf::Dictionary())),
              "https://a.example/x");
    EXPECT_EQ(lunvex::QXDataCache::cacheKeyWithURL(std::nullopt, pf::Value()), "");
    pf::Dictionary ab, ba;
    ab.set("a", pf::Value("1"));
    ab.set("b", pf::Value("2"));
    ba.set("b", pf::Value("2"));
    ba.set("a", pf::Value("1"));
    auto k1 = lunvex::QXDataCache::cacheKeyWithURL(std::string("u"), pf::Value(ab));
    EXPECT_EQ(k1.size(), 32u);
    EXPECT_EQ(k1, lunvex::QXDataCache::cacheKeyWithURL(std::string("u"), pf::Value(ab)));
    // Keys are not sorted before hashing: another order is another key.
    EXPECT_NE(k1, lunvex::QXDataCache::cacheKeyWithURL(std::string("u"), pf::Value(ba)));
}

TEST(QXDataCacheRequests, ItemsResponsesAndDiskOnlyValues) {
    auto cache = lunvex::QXDataCache::Cache();
    EXPECT_EQ(lunvex::QXDataCache::init(), cache);

    cache->setHttpCache(pf::Value("station data"), std::string("https://w.example/s"), pf::Value(), true);
    EXPECT_EQ(cache->httpCacheForURL(std::string("https://w.example/s"), pf::Value()), pf::Value("station data"));

    pf::URLRequest request;
    request.url = *pf::URL::parse("https://api.example/items?id=1");
    cache->setResponseCacheData(pf::Value(pf::Data::fromString("body")), request);
    cache->setResponseCacheHeader(pf::Value("header"), request);
    auto item = cache->getResponseCache(request);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->data, pf::Value(pf::Data::fromString("body")));
    EXPECT_EQ(item->header, pf::Value("header"));
    EXPECT_TRUE(item->date.isDate());

    // Another kind of object under the item key is no item.
    pf::URLRequest other;
    other.url = *pf::URL::parse("https://api.example/other");
    cache->setSingleResponseDataCache(pf::Value("x"), other);
    EXPECT_EQ(cache->getSingleResponseDataCache(other), pf::Value("x"));
    cache->setResponseCache(pf::Value("not an item"), other);
    EXPECT_FALSE(cache->getResponseCache(other));

    pf::HTTPURLResponse response;
    response.url = request.url;
    response.statusCode = 203;
    response.headers.append("ETag", "\"v1\"");
    cache->setURLResponseCache(pf::Value(pf::ObjectPtr(std::make_shared<lunvex::QXURLResponseObject>(response))),
                               request);
    // Read back from disk, through the archive.
    cache->dataCache()->removeAllMemoryObjects();
    auto stored = cache->getURLResponseCache(request);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->response.statusCode, 203);
    EXPECT_EQ(stored->response.headers.value("ETag").value_or(""), "\"v1\"");
    auto again = cache->getResponseCache(request);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->header, pf::Value("header"));
}
