// ctest-labels: unit
// ctest-asan-options: quarantine_size_mb=0
// The page downloader and its cache over real runs on loopback: a second run
// within the expiry asks the server for nothing, a stale page is revalidated,
// and a large body is streamed into the cache's data file and written once.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "YWKit/Network/QXWebRequest.h"
#include "YWKit/Network/QXWebRequestDownloadCache.h"
#include "YWKit/Network/QXWebURL.h"

namespace {
namespace cache_runs_detail {

using lunvex::test::LoopbackServer;
using lunvex::test::waitFor;

class RunRecorder : public yw::QXWebDownloadDelegate {
public:
    std::atomic<int> pageFinished{0};
    std::atomic<int> subFinished{0};
    std::atomic<int> subFailed{0};
    std::atomic<int> allDone{0};
    void webRequestFinished(const yw::QXWebRequestPtr&) override { ++pageFinished; }
    void webSubRequestFinished(const yw::QXWebRequestPtr&, const yw::QXWebURLProtocolPtr&) override { ++subFinished; }
    void webSubRequestFailed(const yw::QXWebRequestPtr&, const yw::QXWebURLProtocolPtr&, const pf::Error&) override {
        ++subFailed;
    }
    void webAllRequestFinished(const yw::QXWebRequestPtr&) override { ++allDone; }
};

yw::QXWebRequestDownloadCache::Ptr cache() { return yw::QXWebRequestDownloadCache::shareDownloadCache(); }

yw::QXWebURLPtr pageRecord(const std::string& url, const std::string& folder) {
    auto record = yw::QXWebURL::MainWebURLFromString(url);
    record->setCacheDomain(std::string("cacheruns"));
    record->setCacheItemFolder(folder);
    record->setCachePolicy(0);  // stored data is used while it is fresh
    return record;
}

// One run of a page and, when given, its sub-resources; false when it did not end.
bool runPage(const yw::QXWebURLPtr& record, const pf::Array& subResources = {}) {
    auto page = yw::QXWebRequestDownloadCache::addRequestQXWebURL(record);
    auto rec = std::make_shared<RunRecorder>();
    page->setDelegate(rec);
    if (!page->start() || !waitFor([&] { return rec->pageFinished > 0; }, 30)) return false;
    bool ok = true;
    if (!subResources.empty()) {
        page->addSubResourceListToCacheQueue(subResources, true);
        ok = waitFor([&] { return rec->subFinished + rec->subFailed == static_cast<int>(subResources.size()) && rec->allDone > 0; }, 30);
        EXPECT_EQ(rec->subFailed, 0);
    }
    page->setDelegate(nullptr);
    return ok;
}

long long statusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stoll(line.substr(std::string(key).size()));
    return -1;
}

}  // namespace cache_runs_detail
}  // namespace

TEST(QXWebRequestCacheRuns, ASecondRunWithinTheExpiryAsksForNothing) {
    namespace d = cache_runs_detail;
    d::LoopbackServer server;
    std::atomic<int> requests{0};
    server.handle("/fresh/page.html", [&](const d::LoopbackServer::Request&) {
        ++requests;
        d::LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/html; charset=utf-8"}, {"Cache-Control", "public, max-age=600"}};
        r.body = "<html><body>fresh page</body></html>";
        return r;
    });
    pf::Array subs;
    for (int i = 0; i < 20; ++i) {
        std::string path = "/fresh/res/" + std::to_string(i) + ".css";
        server.handle(path, [&requests, i](const d::LoopbackServer::Request&) {
            ++requests;
            d::LoopbackServer::Response r;
            r.headers = {{"Content-Type", "text/css"}, {"Cache-Control", "max-age=600"}};
            r.body = "body { order: " + std::to_string(i) + "; }";
            return r;
        });
        subs.push_back(pf::Value(server.url(path)));
    }
    ASSERT_TRUE(d::runPage(d::pageRecord(server.url("/fresh/page.html"), "fresh"), subs));
    EXPECT_EQ(requests, 21);

    auto again = d::pageRecord(server.url("/fresh/page.html"), "fresh");
    ASSERT_TRUE(d::runPage(again, subs));
    EXPECT_EQ(requests, 21) << "the second run went to the server";
    EXPECT_TRUE(again->isUsedCacheData());
    EXPECT_EQ(again->responseStatusCode(), 200);
    ASSERT_TRUE(again->destinationDownloadPath());
    EXPECT_EQ(d::cache()->cachedResponseDataForRequest(again)->toString(), "<html><body>fresh page</body></html>");
}

TEST(QXWebRequestCacheRuns, AStalePageIsRevalidated) {
    namespace d = cache_runs_detail;
    d::LoopbackServer server;
    std::atomic<int> full{0}, confirmed{0};
    server.handle("/stale/page.html", [&](const d::LoopbackServer::Request& q) {
        d::LoopbackServer::Response r;
        // Expired at once; no-store keeps the session's own HTTP cache out of the way.
        r.headers = {{"Content-Type", "text/html"}, {"ETag", "\"v1\""}, {"Cache-Control", "no-store"},
                     {"Expires", "Thu, 01 Jan 2004 00:00:00 GMT"}};
        if (q.header("If-None-Match") == "\"v1\"") {
            ++confirmed;
            r.status = 304;
            return r;
        }
        ++full;
        r.body = "<html>stale but good</html>";
        return r;
    });
    ASSERT_TRUE(d::runPage(d::pageRecord(server.url("/stale/page.html"), "stale")));
    EXPECT_EQ(full, 1);
    auto again = d::pageRecord(server.url("/stale/page.html"), "stale");
    ASSERT_TRUE(d::runPage(again));
    EXPECT_EQ(full, 1);
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(again->isUsedCacheData());
    EXPECT_EQ(again->destinationDownloadPath(), d::cache()->pathToStoreCachedResponseDataForRequest(again));
    EXPECT_EQ(d::cache()->cachedResponseDataForRequest(again)->toString(), "<html>stale but good</html>");
}

TEST(QXWebRequestCacheRuns, ALargeBodyIsStreamedIntoTheCacheAndWrittenOnce) {
    namespace d = cache_runs_detail;
    const long long kBytes = 200LL * 1024 * 1024;
    d::LoopbackServer server;
    server.handle("/big/page.html", [&](const d::LoopbackServer::Request&) {
        d::LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/html"}, {"Cache-Control", "max-age=600"}};
        r.streamBytes = kBytes;
        return r;
    });
    auto record = d::pageRecord(server.url("/big/page.html"), "big");
    auto page = yw::QXWebRequestDownloadCache::addRequestQXWebURL(record);
    auto rec = std::make_shared<d::RunRecorder>();
    page->setDelegate(rec);
    // The file the body goes into, seen while it grows: its inode, and its
    // sizes never shrinking (a second write would start again from nothing).
    std::mutex m;
    std::set<ino_t> receivingInodes;
    std::string partial = (lunvex::test::homeDir() / "Caches" / "Downloads.partial").string();
    std::uintmax_t lastSize = 0;
    bool shrank = false;
    page->downloadProgressBlock = [&](const auto&, const auto&) {
        std::lock_guard lk(m);
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(partial, ec)) {
            struct stat st {};
            if (stat(e.path().c_str(), &st) != 0) continue;
            receivingInodes.insert(st.st_ino);
            if (static_cast<std::uintmax_t>(st.st_size) < lastSize) shrank = true;
            lastSize = static_cast<std::uintmax_t>(st.st_size);
        }
    };
    // The peak is measured from here (clear_refs 5 resets it to the current size).
    std::ofstream("/proc/self/clear_refs") << "5";
    long long before = d::statusKb("VmRSS:");
    ASSERT_TRUE(page->start());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return rec->pageFinished > 0; }, 120));
    long long growthKb = d::statusKb("VmHWM:") - before;
    page->setDelegate(nullptr);

    EXPECT_FALSE(record->error());
    EXPECT_LT(growthKb, 30 * 1024) << "peak memory grew by " << growthKb << " KiB";
    auto body = d::cache()->pathToStoreCachedResponseDataForRequest(record);
    ASSERT_TRUE(body);
    struct stat st {};
    ASSERT_EQ(stat(body->c_str(), &st), 0);
    EXPECT_EQ(st.st_size, kBytes);
    std::lock_guard lk(m);
    ASSERT_EQ(receivingInodes.size(), 1u);
    EXPECT_EQ(*receivingInodes.begin(), st.st_ino) << "the body was copied, not moved into place";
    EXPECT_FALSE(shrank);
    EXPECT_FALSE(record->responseData()) << "the body was kept in memory";
}
