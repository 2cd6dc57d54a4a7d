// ctest-labels: unit asan
#include "YWKit/Network/QXWebRequestDownloadCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "YWKit/Network/QXWebURL.h"
#include "YWKit/Network/QXWebURLCacheQueue.h"
#include "YWKit/QXUtils/QXFileUtil.h"
#include "PlistFile.h"
#include "TestSupport.h"

using namespace yw;
namespace fs = std::filesystem;

namespace {

std::atomic<int> g_serial{0};

// A record with a received 200 response, unique to the test.
QXWebURLPtr answered(std::int64_t policy, pf::Dictionary headers = {}, std::int64_t status = 200,
                     const std::string& ext = "html") {
    auto r = QXWebURL::WebURLFromString("http://cache.test/r" + std::to_string(++g_serial) + "." + ext);
    r->setCachePolicy(policy);
    if (!headers.contains("Content-Type")) headers.set("Content-Type", pf::Value("text/html"));
    r->setResponseHeader(headers);
    r->setResponseStatusCode(status);
    r->setResponseData(pf::Data(std::string_view("<html>body</html>")));
    return r;
}

QXWebRequestDownloadCache::Ptr cache() { return QXWebRequestDownloadCache::shareDownloadCache(); }

std::optional<pf::Dictionary> headerFile(const QXWebURLPtr& r) {
    return lunvex::test::readPlistDictionary(cache()->pathToStoreCachedResponseHeadersForRequest(r));
}

void writeCacheFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TEST(QXWebRequestDownloadCache, LayoutUnderTheCachesFolder) {
    auto c = cache();
    ASSERT_TRUE(c->storagePath());
    EXPECT_EQ(*c->storagePath(), QXWebRequestDownloadCache::RequestCacheRootDir());
    EXPECT_EQ(fs::path(*c->storagePath()).filename(), "QXRequestCache");
    EXPECT_TRUE(QXFileUtil::isFolder(*c->sessionCacheFolderPath()));
    EXPECT_TRUE(QXFileUtil::isFolder(*c->permanentCacheFolderPath()));
    auto r = answered(2);
    EXPECT_EQ(*c->pathToStoreCachedResponseDataForRequest(r),
              *c->permanentCacheFolderPath() + "/" + r->cacheRelativeResponseDataPath());
    r->setCacheStoragePolicy(0);
    EXPECT_EQ(*c->pathToStoreCachedResponseDataForRequest(r),
              *c->sessionCacheFolderPath() + "/" + r->cacheRelativeResponseDataPath());
}

// Which stored responses each cache policy uses, and which it stores.
TEST(QXWebRequestDownloadCache, PolicyTable) {
    struct Case {
        std::int64_t policy;
        bool stores;
        bool useFresh;       // stored, not expired, not complete
        bool useExpired;     // stored, expired
        bool useComplete;    // stored, complete
        bool useNothing;     // nothing stored
    } cases[] = {
        {0, true, true, false, true, false},  {1, false, false, false, false, false},
        {2, true, true, true, true, false},   {3, true, false, false, true, false},
        {4, false, false, false, false, false}, {5, true, true, true, true, true},
        {6, true, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("policy " + std::to_string(c.policy));
        auto fresh = answered(c.policy, pf::Dictionary{{"Cache-Control", pf::Value("max-age=600")}});
        EXPECT_EQ(cache()->storeResponseForRequest(fresh, 0), c.stores);
        EXPECT_EQ(headerFile(fresh).has_value(), c.stores);
        if (!c.stores) {
            // Store it under a policy that stores, then ask with the policy under test.
            fresh->setCachePolicy(2);
            ASSERT_TRUE(cache()->storeResponseForRequest(fresh, 0));
            fresh->setCachePolicy(c.policy);
        }
        EXPECT_EQ(cache()->canUseCachedDataForRequest(fresh), c.useFresh);

        auto expired = answered(2, pf::Dictionary{{"Cache-Control", pf::Value("max-age=-10")}});
        ASSERT_TRUE(cache()->storeResponseForRequest(expired, 0));
        expired->setCachePolicy(c.policy);
        EXPECT_EQ(cache()->canUseCachedDataForRequest(expired), c.useExpired);

        auto complete = answered(2, pf::Dictionary{{"Cache-Control", pf::Value("max-age=600")}});
        ASSERT_TRUE(cache()->storeResponseForRequest(complete, 0));
        complete->setCachePolicy(c.policy);
        complete->setComplete(true);
        complete->setResponseHeader(std::nullopt);  // no fresh response to compare validators with
        EXPECT_EQ(cache()->canUseCachedDataForRequest(complete), c.useComplete);

        auto nothing = answered(c.policy);
        EXPECT_EQ(cache()->canUseCachedDataForRequest(nothing), c.useNothing);
    }
}

TEST(QXWebRequestDownloadCache, StatusCodesThatAreStored) {
    struct Case {
        std::int64_t status;
        bool stored;
    } cases[] = {{200, true}, {301, true}, {302, true}, {303, true}, {307, true},
                 {304, false}, {404, false}, {500, false}, {206, false}};
    for (const auto& c : cases) {
        auto r = answered(2, {}, c.status);
        EXPECT_EQ(cache()->storeResponseForRequest(r, 0), c.stored) << c.status;
        EXPECT_EQ(cache()->pathToCachedResponseDataForRequest(r).has_value(), c.stored) << c.status;
    }
    auto failed = answered(2);
    failed->setError(pf::Error("x", 1));
    EXPECT_FALSE(cache()->storeResponseForRequest(failed, 0));
}

TEST(QXWebRequestDownloadCache, HeaderFileContents) {
    auto r = answered(2, pf::Dictionary{{"Content-Encoding", pf::Value("gzip")},
                                        {"Set-Cookie", pf::Value("sid=secret")},
                                        {"WWW-Authenticate", pf::Value("Basic")},
                                        {"ETag", pf::Value("\"v1\"")}});
    ASSERT_TRUE(cache()->storeResponseForRequest(r, 0));
    auto h = headerFile(r);
    ASSERT_TRUE(h);
    EXPECT_FALSE(h->contains("Content-Encoding"));
    EXPECT_FALSE(h->contains("Set-Cookie"));
    EXPECT_FALSE(h->contains("WWW-Authenticate"));
    EXPECT_EQ(h->get("ETag").asString(), "\"v1\"");
    EXPECT_EQ(h->get(kQXCacheStatusCodeKey).integerValue(), 200);
    EXPECT_FALSE(h->contains(kQXCacheExpiresKey));  // no max-age, no Expires
    auto body = cache()->cachedResponseDataForRequest(r);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->toString(), "<html>body</html>");
    auto response = cache()->cachedHTTPURLResponseForRequest(r);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->statusCode(), 200);
    EXPECT_EQ(response->url(), *r->url());
    // No temporary files are left beside the stored ones.
    for (const auto& e : fs::directory_iterator(fs::path(*cache()->pathToCachedResponseDataForRequest(r)).parent_path()))
        EXPECT_EQ(e.path().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST(QXWebRequestDownloadCache, ExpiryFollowsMaxAgeAndExpires) {
    double now = pf::Date::now().secondsSince1970;
    auto maxAge = answered(0, pf::Dictionary{{"Cache-Control", pf::Value("public, max-age=60")}});
    ASSERT_TRUE(cache()->storeResponseForRequest(maxAge, 0));
    EXPECT_NEAR(headerFile(maxAge)->get(kQXCacheExpiresKey).doubleValue() - now, 60, 5);
    EXPECT_TRUE(cache()->isCachedDataCurrentForRequest(maxAge));

    auto expires = answered(0, pf::Dictionary{{"Expires", pf::Value("Sun, 06 Nov 1994 08:49:37 GMT")}});
    ASSERT_TRUE(cache()->storeResponseForRequest(expires, 0));
    EXPECT_DOUBLE_EQ(headerFile(expires)->get(kQXCacheExpiresKey).doubleValue(), 784111777);
    EXPECT_FALSE(cache()->isCachedDataCurrentForRequest(expires));  // long past

    auto future = answered(0, pf::Dictionary{{"expires", pf::Value("Fri, 01 Jan 2100 00:00:00 GMT")}});
    ASSERT_TRUE(cache()->storeResponseForRequest(future, 0));
    EXPECT_TRUE(cache()->canUseCachedDataForRequest(future));

    auto none = answered(0);
    ASSERT_TRUE(cache()->storeResponseForRequest(none, 0));
    EXPECT_FALSE(cache()->isCachedDataCurrentForRequest(none));
    auto own = QXWebRequestDownloadCache::init();
    own->setShouldRespectCacheControlHeaders(false);
    EXPECT_TRUE(own->isCachedDataCurrentForRequest(none));

    // updateExpiry rewrites the stored date.
    cache()->updateExpiryForRequest(none, 120);
    EXPECT_NEAR(headerFile(none)->get(kQXCacheExpiresKey).doubleValue() - now, 120, 5);
    EXPECT_TRUE(cache()->isCachedDataCurrentForRequest(none));
}

TEST(QXWebRequestDownloadCache, ValidatorsOfACompleteRecord) {
    auto r = answered(0, pf::Dictionary{{"Cache-Control", pf::Value("max-age=600")},
                                        {"Etag", pf::Value("v1")},
                                        {"Last-Modified", pf::Value("Sun, 06 Nov 1994 08:49:37 GMT")}});
    ASSERT_TRUE(cache()->storeResponseForRequest(r, 0));
    r->setComplete(true);
    EXPECT_TRUE(cache()->isCachedDataCurrentForRequest(r));
    r->setResponseHeader(pf::Dictionary{{"Last-Modified", pf::Value("Sun, 06 Nov 1994 08:49:37 GMT")}});
    EXPECT_FALSE(cache()->isCachedDataCurrentForRequest(r));  // fresh response lacks Etag
    r->setResponseStatusCode(304);
    EXPECT_TRUE(cache()->isCachedDataCurrentForRequest(r));
}

TEST(QXWebRequestDownloadCache, SessionFileIsCopiedIntoThePermanentStore) {
    auto r = answered(2);
    r->setCacheStoragePolicy(0);
    ASSERT_TRUE(cache()->storeResponseForRequest(r, 0));
    r->setCacheStoragePolicy(1);
    std::string permanent = *cache()->pathToStoreCachedResponseDataForRequest(r);
    fs::remove(permanent);
    auto found = cache()->pathToCachedResponseDataForRequest(r);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, permanent);
    EXPECT_TRUE(QXFileUtil::isFileExist(permanent));
    // The session copy stays; pathToFileFrom looks in the session store first.
    EXPECT_EQ(cache()->pathToFileFrom(r, false)->find(*cache()->sessionCacheFolderPath()), 0u);
    // Removing all of a record's files takes the copies in both stores.
    cache()->removeCachedAllDataForWebURL(r);
    EXPECT_FALSE(cache()->pathToFileFrom(r, false));
    EXPECT_FALSE(cache()->pathToFileFrom(r, true));
}

TEST(QXWebRequestDownloadCache, DownloadedFileIsCopiedToTheBodyPath) {
    auto r = answered(2);
    r->setResponseData(std::nullopt);
    std::string downloaded = (lunvex::test::makeTempDir("dl") / "file.bin").string();
    writeCacheFile(downloaded, "from disk");
    r->setDestinationDownloadPath(downloaded);
    ASSERT_TRUE(cache()->storeResponseForRequest(r, 0));
    EXPECT_EQ(cache()->cachedResponseDataForRequest(r)->toString(), "from disk");
}

// A new response whose downloaded file is gone must not leave the previous
// body in place under the new headers: stale bytes would pass as current.
TEST(QXWebRequestDownloadCache, MissingDownloadedFileLeavesNoOldBody) {
    auto r = answered(2);
    ASSERT_TRUE(cache()->storeResponseForRequest(r, 0));
    ASSERT_EQ(cache()->cachedResponseDataForRequest(r)->toString(), "<html>body</html>");
    r->setResponseData(std::nullopt);
    r->setDestinationDownloadPath((lunvex::test::makeTempDir("dl") / "gone.bin").string());
    cache()->storeResponseForRequest(r, 0);
    EXPECT_FALSE(cache()->cachedResponseDataForRequest(r));
    EXPECT_FALSE(cache()->canUseCachedDataForRequest(r));
}

TEST(QXWebRequestDownloadCache, RecordNamesCannotLeaveTheStore) {
    auto r = answered(2);
    r->setCacheDomain(std::string("../../etc"));
    r->setCacheUseSpace(std::string("../.."));
    r->setCacheItemFolder(std::string("passwd"));
    ASSERT_TRUE(cache()->storeResponseForRequest(r, 0));
    auto body = cache()->pathToCachedResponseDataForRequest(r);
    ASSERT_TRUE(body);
    std::string store = fs::path(*cache()->permanentCacheFolderPath()).lexically_normal().string() + "/";
    EXPECT_EQ(fs::path(*body).lexically_normal().string().rfind(store, 0), 0u) << *body;
    EXPECT_FALSE(fs::exists(fs::path(*cache()->storagePath()).parent_path() / "etc"));
    // A relative path handed in directly is checked as well.
    EXPECT_FALSE(cache()->permanentCacheFolderPathFor(std::string("../../outside")));
    EXPECT_TRUE(cache()->permanentCacheFolderPathFor(std::string("inside/file")));
}

TEST(QXWebRequestDownloadCache, StoragePathFailures) {
    auto dir = lunvex::test::makeTempDir("store");
    std::string blocker = (dir / "file").string();
    writeCacheFile(blocker, "x");
    auto c = QXWebRequestDownloadCache::init();
    std::optional<pf::Error> err;
    EXPECT_FALSE(c->setStoragePath(blocker, &err));
    ASSERT_TRUE(err);
    EXPECT_EQ(err->domain, kQXFileExistsAtCachePath);
    EXPECT_EQ(c->storagePath(), std::optional<std::string>(blocker));  // the new path stays
    EXPECT_TRUE(c->setStoragePath((dir / "ok").string()));
    EXPECT_TRUE(QXFileUtil::isFolder((dir / "ok" / "SessionStore").string()));
    EXPECT_TRUE(c->setStoragePath(std::nullopt));
    EXPECT_FALSE(c->pathToStoreCachedResponseDataForRequest(answered(2)));
    EXPECT_FALSE(c->storeResponseForRequest(answered(2), 0));
}

TEST(QXWebRequestDownloadCache, OfflineSizeCountedApart) {
    std::string store = QXWebRequestDownloadCache::PermanentCacheFolderPath();
    std::int64_t offlineBefore = 0;
    std::int64_t before = QXWebRequestDownloadCache::QXRequestCacheSizeAnd(&offlineBefore);
    writeCacheFile(store + "/news_offline/a/b/file", std::string(1000, 'o'));
    writeCacheFile(store + "/plain_domain/a/b/file", std::string(300, 'p'));
    std::int64_t offline = 0;
    std::int64_t total = QXWebRequestDownloadCache::QXRequestCacheSizeAnd(&offline);
    EXPECT_EQ(offline - offlineBefore, QXFileUtil::folderSizeAtPath3(store + "/news_offline"));
    EXPECT_EQ(total - before, QXFileUtil::folderSizeAtPath3(store + "/plain_domain"));
    EXPECT_GE(offline - offlineBefore, 1000);
    EXPECT_GE(total - before, 300);
    EXPECT_GE(QXWebRequestDownloadCache::QXRequestCacheSize(), total + offline - 1);
}

TEST(QXWebRequestDownloadCache, ClearingAStoreRunsOnTheWorkQueue) {
    auto r = answered(2);
    r->setCacheStoragePolicy(0);
    ASSERT_TRUE(cache()->storeResponseForRequest(r, 0));
    QXWebRequestDownloadCache::ClearCachedResponsesForStoragePolicy(0);
    Syn_QXWebRequestDownloadCacheCallBack([] {});  // clearings run in order
    EXPECT_FALSE(cache()->pathToCachedResponseDataForRequest(r));
    EXPECT_TRUE(QXFileUtil::isFolder(QXWebRequestDownloadCache::SessionCacheFolderPath()));
}

TEST(QXWebURLCacheQueue, StackOrder) {
    auto stack = QXWebURLCacheQueue::make();
    auto a = QXWebURL::WebURLFromString(std::string("http://q.test/a"));
    auto b = QXWebURL::WebURLFromString(std::string("http://q.test/b"));
    auto c = QXWebURL::WebURLFromString(std::string("http://q.test/c"));
    EXPECT_TRUE(stack->pushArray(pf::Array{pf::Value(a), pf::Value(b), pf::Value(c)}));
    EXPECT_EQ(stack->popRecord(), c);
    EXPECT_EQ(stack->popRecord(), b);
    EXPECT_EQ(stack->popRecord(), a);
    EXPECT_FALSE(stack->popRecord());
    EXPECT_FALSE(stack->pushArray(pf::Array{}));
    EXPECT_FALSE(stack->push(pf::Value()));

    auto x = QXWebURL::WebURLFromString(std::string("http://q.test/x"));
    auto y = QXWebURL::WebURLFromString(std::string("http://q.test/y"));
    stack->pushArray(pf::Array{pf::Value(y), pf::Value(x), pf::Value(a)});  // a, x, y from the top
    stack->push(QXWebURLProtocolPtr(a));
    EXPECT_EQ(stack->count(), 3u);
    stack->push(QXWebURLProtocolPtr(y));  // y trades places with a
    EXPECT_EQ(stack->popRecord(), y);
    EXPECT_EQ(stack->popRecord(), x);
    EXPECT_EQ(stack->popRecord(), a);
}

TEST(QXWebRequestDownloadCache, LaunchClearEmptiesTheSessionStoreOncePerProcess) {
    std::string session = QXWebRequestDownloadCache::SessionCacheFolderPath();
    writeCacheFile(session + "/d/u/i/first", "1");
    QXWebRequestDownloadCache::SetLuanchClearFlag(true);
    auto first = QXWebRequestDownloadCache::init();
    EXPECT_TRUE(first->mLuanchClearFlag());
    Syn_QXWebRequestDownloadCacheCallBack([] {});
    EXPECT_FALSE(fs::exists(session + "/d/u/i/first"));
    writeCacheFile(session + "/d/u/i/second", "2");
    auto second = QXWebRequestDownloadCache::init();
    Syn_QXWebRequestDownloadCacheCallBack([] {});
    EXPECT_TRUE(fs::exists(session + "/d/u/i/second"));
    QXWebRequestDownloadCache::SetLuanchClearFlag(false);
}
