// ctest-labels: unit asan
#include "YWKit/Network/QXWebRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "LoopbackServer.h"
#include "PlistFile.h"
#include "TestSupport.h"
#include "YWKit/QXUtils/QXFileUtil.h"
#include "foundation/date/DateFormatter.h"
#include "foundation/date/TimeZone.h"

using namespace yw;
using lunvex::test::LoopbackServer;
using lunvex::test::waitFor;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

std::string httpDate(double secondsFromNow) {
    pf::DateFormatter f("en_US_POSIX");
    f.setTimeZone(pf::TimeZone::gmt());
    f.setPattern("EEE, dd MMM yyyy HH:mm:ss 'GMT'");
    return f.format(pf::Date::now().addingSeconds(secondsFromNow));
}

class Recorder : public QXWebDownloadDelegate {
public:
    std::mutex m;
    std::vector<QXWebURLProtocolPtr> finished;
    std::vector<std::pair<QXWebURLProtocolPtr, pf::Error>> failed;
    std::atomic<int> allDone{0};
    std::atomic<int> pageFinished{0};
    std::atomic<int> pageStarted{0};
    std::atomic<int> subStarted{0};
    std::atomic<int> maxRunning{0};
    std::atomic<int> maxQueued{0};
    std::weak_ptr<QXWebRequest> page;

    void sample() {
        auto p = page.lock();
        if (!p) return;
        auto q = p->externalResourceQueue();
        if (!q) return;
        auto ops = q->operations();
        int running = static_cast<int>(std::count_if(ops.begin(), ops.end(), [](const auto& op) { return op->runing(); }));
        int queued = static_cast<int>(ops.size());
        int seen = maxRunning.load();
        while (running > seen && !maxRunning.compare_exchange_weak(seen, running)) {}
        seen = maxQueued.load();
        while (queued > seen && !maxQueued.compare_exchange_weak(seen, queued)) {}
    }

    void webRequestStarted(const QXWebRequestPtr&) override { ++pageStarted; }
    void webRequestFinished(const QXWebRequestPtr&) override { ++pageFinished; }
    void webSubRequestStarted(const QXWebRequestPtr&, const QXWebURLProtocolPtr&) override {
        ++subStarted;
        sample();
    }
    void webSubRequestDidReceiveData(const QXWebRequestPtr&, const QXWebURLProtocolPtr&, const pf::Data&) override {
        sample();
    }
    void webSubRequestFinished(const QXWebRequestPtr&, const QXWebURLProtocolPtr& r) override {
        std::lock_guard<std::mutex> g(m);
        finished.push_back(r);
    }
    void webSubRequestFailed(const QXWebRequestPtr&, const QXWebURLProtocolPtr& r, const pf::Error& e) override {
        std::lock_guard<std::mutex> g(m);
        failed.emplace_back(r, e);
    }
    void webAllRequestFinished(const QXWebRequestPtr&) override { ++allDone; }
};

QXWebRequestDownloadCache::Ptr pageCache() { return QXWebRequestDownloadCache::shareDownloadCache(); }

std::optional<pf::Dictionary> storedHeaders(const QXWebURLProtocolPtr& r) {
    return lunvex::test::readPlistDictionary(pageCache()->pathToCachedResponseHeadersForRequest(r));
}

// Starts the page request and waits for its completion.
bool runPage(const QXWebRequestPtr& page, const std::shared_ptr<Recorder>& rec) {
    int before = rec->pageFinished;
    if (!page->start()) return false;
    return waitFor([&] { return rec->pageFinished > before; }, 20);
}

}  // namespace

TEST(QXWebRequest, PageWithFiftySubResourcesRunsFourAtATimeAndIsServedFromTheCache) {
    LoopbackServer server;
    std::mutex arrivalsLock;
    std::vector<double> arrivals;
    const int kDelayMs = 40;
    const auto t0 = Clock::now();
    server.handle("/site/page.html", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/html; charset=utf-8"}, {"Cache-Control", "public, max-age=60"}};
        r.body = "<html><body>page</body></html>";
        return r;
    });
    std::map<std::string, std::string> bodies;
    for (int i = 0; i < 50; ++i) {
        std::string path = "/site/res/" + std::to_string(i) + (i % 2 || i >= 48 ? ".css" : ".png");
        std::string body = "resource-" + std::to_string(i) + std::string(static_cast<std::size_t>(i) * 37, 'x');
        bodies[path] = body;
        server.handle(path, [&, i, body](const LoopbackServer::Request&) {
            {
                std::lock_guard<std::mutex> g(arrivalsLock);
                arrivals.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            }
            LoopbackServer::Response r;
            r.delayMs = kDelayMs;
            r.body = body;
            if (i == 48) {
                r.headers = {{"Content-Type", "text/css"}, {"Cache-Control", "max-age=0"}};  // no expiry
            } else if (i == 49) {
                r.headers = {{"Content-Type", "text/css"}, {"Expires", httpDate(-3600)}};  // already expired
            } else if (i % 2) {
                r.headers = {{"Content-Type", "text/css"}, {"Cache-Control", "max-age=120"}};
            } else {
                r.headers = {{"Content-Type", "image/png"}, {"Expires", httpDate(3600)}};
            }
            return r;
        });
    }

    auto record = QXWebURL::MainWebURLFromString(server.url("/site/page.html"));
    ASSERT_TRUE(record);
    record->setCacheDomain(std::string("pagedl"));
    record->setCacheItemFolder(std::string("fifty"));
    record->setCachePolicy(0);  // stored data is used while it is fresh
    auto page = QXWebRequestDownloadCache::addRequestQXWebURL(record);
    ASSERT_TRUE(page);
    auto rec = std::make_shared<Recorder>();
    rec->page = page;
    page->setDelegate(rec);
    ASSERT_TRUE(runPage(page, rec));
    EXPECT_EQ(rec->pageStarted, 1);
    EXPECT_EQ(record->responseStatusCode(), 200);
    EXPECT_EQ(record->responseWebType(), 1);
    EXPECT_TRUE(pageCache()->canUseCachedDataForRequest(record));
    EXPECT_EQ(pageCache()->cachedResponseDataForRequest(record)->toString(), "<html><body>page</body></html>");

    pf::Array list;
    for (const auto& [path, body] : bodies) list.push_back(pf::Value(server.url(path)));
    bool called = false;
    std::int64_t accepted = -1, rejected = -1;
    EXPECT_TRUE(page->addSubResourceListToCacheQueue(list, true, [&](bool ok, std::int64_t a, std::int64_t r) {
        called = ok;
        accepted = a;
        rejected = r;
    }));
    EXPECT_TRUE(called);
    EXPECT_EQ(accepted, 50);
    EXPECT_EQ(rejected, 0);
    ASSERT_TRUE(waitFor(
        [&] {
            rec->sample();
            std::lock_guard<std::mutex> g(rec->m);
            return rec->finished.size() + rec->failed.size() == 50 && rec->allDone > 0;
        },
        60));
    EXPECT_TRUE(rec->failed.empty());
    EXPECT_EQ(rec->subStarted, 50);
    EXPECT_LE(rec->maxRunning, 4);
    EXPECT_GE(rec->maxRunning, 2);  // they did run side by side
    EXPECT_LE(rec->maxQueued, 4);
    // The server saw the same: no more than four requests inside one response delay.
    {
        std::lock_guard<std::mutex> g(arrivalsLock);
        ASSERT_EQ(arrivals.size(), 50u);
        std::sort(arrivals.begin(), arrivals.end());
        for (std::size_t i = 0; i + 4 < arrivals.size(); ++i)
            EXPECT_GE(arrivals[i + 4] - arrivals[i], kDelayMs - 5) << "five requests inside one delay at " << i;
    }

    // Every resource is now served from the cache, without a request.
    int hitsBefore = static_cast<int>(server.requests().size());
    std::lock_guard<std::mutex> g(rec->m);
    ASSERT_EQ(rec->finished.size(), 50u);
    for (const auto& r : rec->finished) {
        std::string path = r->requestUrl()->path();
        SCOPED_TRACE(path);
        EXPECT_EQ(r->cacheDomain(), "pagedl");  // taken from the page's record
        EXPECT_EQ(r->responseStatusCode(), 200);
        auto body = pageCache()->cachedResponseDataForRequest(r);
        ASSERT_TRUE(body);
        EXPECT_EQ(body->toString(), bodies[path]);
        EXPECT_EQ(r->destinationDownloadPath(), pageCache()->pathToStoreCachedResponseDataForRequest(r));
        auto headers = storedHeaders(r);
        ASSERT_TRUE(headers);
        EXPECT_EQ(headers->get(kQXCacheStatusCodeKey).integerValue(), 200);
        bool fresh = path != "/site/res/48.css" && path != "/site/res/49.css";
        EXPECT_EQ(headers->contains(kQXCacheExpiresKey), path != "/site/res/48.css");
        EXPECT_EQ(pageCache()->canUseCachedDataForRequest(r), fresh);
        if (headers->contains(kQXCacheExpiresKey)) {
            double in = headers->get(kQXCacheExpiresKey).doubleValue() - pf::Date::now().secondsSince1970;
            if (path == "/site/res/49.css")
                EXPECT_LT(in, -3000);
            else if (path.find(".css") != std::string::npos)
                EXPECT_NEAR(in, 120, 10);
            else
                EXPECT_NEAR(in, 3600, 10);
        }
    }
    EXPECT_EQ(static_cast<int>(server.requests().size()), hitsBefore);
    // No half-received files are left in the item folder.
    fs::path folder = fs::path(*pageCache()->pathToStoreCachedResponseDataForRequest(record)).parent_path();
    for (const auto& e : fs::directory_iterator(folder))
        EXPECT_EQ(e.path().string().find(".download-"), std::string::npos) << e.path();
    page->setDelegate(nullptr);
}

TEST(QXWebRequest, NotFoundIsNotStoredAndKeepsWhatWasCached) {
    LoopbackServer server;
    std::atomic<int> status{200};
    server.handle("/doc.html", [&](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.status = status;
        // no-store keeps the session's own HTTP cache out of the way.
        r.headers = {{"Content-Type", "text/html"}, {"Cache-Control", "no-store"}};
        r.body = status == 200 ? "good body" : "not found page";
        return r;
    });
    auto record = QXWebURL::WebURLFromString(server.url("/doc.html"));
    record->setCacheItemFolder(std::string("notfound"));
    // Freshness decides (the default policy would answer the second run from
    // the stored copy); without an expiry every run asks the server.
    record->setCachePolicy(0);
    auto rec = std::make_shared<Recorder>();
    auto page = QXWebRequest::create(record);
    page->setDelegate(rec);
    ASSERT_TRUE(runPage(page, rec));
    ASSERT_EQ(pageCache()->cachedResponseDataForRequest(record)->toString(), "good body");

    status = 404;
    auto again = QXWebRequest::create(record);
    again->setDelegate(rec);
    ASSERT_TRUE(runPage(again, rec));
    EXPECT_EQ(record->responseStatusCode(), 404);
    // The earlier good entry is still the cached one.
    EXPECT_EQ(pageCache()->cachedResponseDataForRequest(record)->toString(), "good body");
    EXPECT_EQ(storedHeaders(record)->get(kQXCacheStatusCodeKey).integerValue(), 200);

    // A 404 for a record with nothing stored leaves nothing behind.
    auto fresh = QXWebURL::WebURLFromString(server.url("/doc.html") + "?other");
    fresh->setCacheItemFolder(std::string("notfound"));
    auto third = QXWebRequest::create(fresh);
    third->setDelegate(rec);
    ASSERT_TRUE(runPage(third, rec));
    EXPECT_EQ(fresh->responseStatusCode(), 404);
    EXPECT_FALSE(pageCache()->pathToCachedResponseDataForRequest(fresh));
    EXPECT_FALSE(pageCache()->pathToCachedResponseHeadersForRequest(fresh));
}

TEST(QXWebRequest, HostileCacheNamesCannotWriteOutsideTheStore) {
    LoopbackServer server;
    server.handle("/plain.html", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.body = "plain";
        return r;
    });
    auto record = QXWebURL::WebURLFromString(server.url("/plain.html"));
    record->setCacheDomain(std::string("../../etc"));
    record->setCacheUseSpace(std::string("..\\.."));
    record->setCacheItemFolder(std::string("/tmp"));
    auto rec = std::make_shared<Recorder>();
    auto page = QXWebRequest::create(record);
    page->setDelegate(rec);
    ASSERT_TRUE(runPage(page, rec));
    EXPECT_EQ(record->responseStatusCode(), 200);
    auto body = pageCache()->pathToCachedResponseDataForRequest(record);
    ASSERT_TRUE(body);
    std::string store = fs::path(*pageCache()->permanentCacheFolderPath()).lexically_normal().string() + "/";
    EXPECT_EQ(fs::path(*body).lexically_normal().string().rfind(store, 0), 0u) << *body;
    EXPECT_EQ(pageCache()->cachedResponseDataForRequest(record)->toString(), "plain");
    fs::path root = fs::path(*pageCache()->storagePath());
    EXPECT_FALSE(fs::exists(root / "etc"));
    EXPECT_FALSE(fs::exists(root.parent_path() / "etc"));
    EXPECT_FALSE(fs::exists(root.parent_path().parent_path() / "etc"));
}

TEST(QXWebRequest, RedirectNotFollowedIsStored) {
    LoopbackServer server;
    server.handle("/target", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.body = "target";
        return r;
    });
    server.redirect("/moved", server.url("/target"), 302);
    auto record = QXWebURL::WebURLFromString(server.url("/moved"));
    record->setShouldRedirect(false);
    record->setCacheItemFolder(std::string("redirect"));
    auto rec = std::make_shared<Recorder>();
    auto page = QXWebRequest::create(record);
    page->setDelegate(rec);
    ASSERT_TRUE(runPage(page, rec));
    EXPECT_EQ(record->responseStatusCode(), 302);
    auto headers = storedHeaders(record);
    ASSERT_TRUE(headers);
    EXPECT_EQ(headers->get(kQXCacheStatusCodeKey).integerValue(), 302);
    EXPECT_EQ(server.hits("/target"), 0);
}

TEST(QXWebRequest, SubResourcesOfOtherOriginsGetNoCredentials) {
    LoopbackServer server;
    auto ok = [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/plain"}};
        r.body = "ok";
        return r;
    };
    server.handle("/page", ok);
    server.handle("/same.txt", ok);
    server.handle("/other.txt", ok);
    server.handle("/own-referer.txt", ok);
    auto record = QXWebURL::MainWebURLFromString(server.url("/page"));
    record->setCacheItemFolder(std::string("creds"));
    record->setRequestHeader(pf::Dictionary{{"Authorization", pf::Value("Bearer page-secret")}});
    auto page = QXWebRequest::create(record);
    page->setUsername(std::string("user"));
    page->setPassword(std::string("pw"));
    auto rec = std::make_shared<Recorder>();
    rec->page = page;
    page->setDelegate(rec);
    ASSERT_TRUE(runPage(page, rec));

    auto own = QXWebURL::WebURLFromString(server.url("/own-referer.txt"), record);
    own->setRequestHeader(pf::Dictionary{{"Referer", pf::Value("http://elsewhere.test/")}});
    pf::Array list{pf::Value(server.url("/same.txt")), pf::Value(server.url("/other.txt", "127.0.0.2")),
                   pf::Value(pf::ObjectPtr(own))};
    ASSERT_TRUE(page->addSubResourceListToCacheQueue(list, true));
    ASSERT_TRUE(waitFor(
        [&] {
            std::lock_guard<std::mutex> g(rec->m);
            return rec->finished.size() + rec->failed.size() == 3;
        },
        20));
    std::map<std::string, LoopbackServer::Request> seen;
    for (const auto& r : server.requests()) seen[r.path] = r;
    ASSERT_TRUE(seen.count("/same.txt") && seen.count("/other.txt") && seen.count("/own-referer.txt"));
    EXPECT_FALSE(seen["/page"].header("Authorization").empty());
    EXPECT_FALSE(seen["/same.txt"].header("Authorization").empty());
    EXPECT_TRUE(seen["/other.txt"].header("Authorization").empty()) << seen["/other.txt"].header("Authorization");
    EXPECT_EQ(seen["/same.txt"].header("Referer"), server.url("/page"));
    EXPECT_EQ(seen["/other.txt"].header("Referer"), server.url("/page"));
    EXPECT_EQ(seen["/own-referer.txt"].header("Referer"), "http://elsewhere.test/");
    page->setDelegate(nullptr);
}

TEST(QXWebRequest, ListCountsAndQueueErrors) {
    auto parent = QXWebURL::MainWebURLFromString(std::string("http://127.0.0.1:9/page.html"));
    parent->setCacheDomain(std::string("listdom"));
    parent->setCachePolicy(3);
    auto page = QXWebRequest::create(parent);
    auto other = QXWebURL::WebURLFromString(std::string("http://127.0.0.1:9/x.css"));
    pf::Array list{pf::Value("img/a.png"), pf::Value(pf::ObjectPtr(pf::URLObject::make(*pf::URL::parse("http://127.0.0.1:9/b.js")))),
                   pf::Value(pf::ObjectPtr(other)), pf::Value(42)};
    std::int64_t accepted = -1, rejected = -1;
    bool result = false;
    // Only stacked: nothing is started.
    EXPECT_TRUE(page->addSubResourceListToCacheQueue(list, false, false, [&](bool ok, std::int64_t a, std::int64_t r) {
        result = ok;
        accepted = a;
        rejected = r;
    }));
    EXPECT_TRUE(result);
    EXPECT_EQ(accepted, 3);
    EXPECT_EQ(rejected, 1);
    EXPECT_EQ(page->mSubWebURLCacheQueue()->count(), 3u);
    auto top = page->mSubWebURLCacheQueue()->popRecord();
    EXPECT_EQ(top, other);  // the last of the list is fetched first
    page->mSubWebURLCacheQueue()->popRecord();
    auto relative = page->mSubWebURLCacheQueue()->popRecord();
    ASSERT_TRUE(relative);
    EXPECT_FALSE(relative->requestUrl()->host());
    EXPECT_EQ(relative->cacheDomain(), "listdom");
    EXPECT_EQ(relative->cachePolicy(), 3);
    EXPECT_FALSE(page->addSubResourceListToCacheQueue(pf::Array{}, true));

    std::vector<std::int64_t> codes;
    auto collect = [&](const QXWebURLProtocolPtr& r, const pf::Error& e) {
        EXPECT_EQ(e.domain, kQXFHTTPRequestErrorDomain);
        if (r) {
            ASSERT_TRUE(r->error());
            EXPECT_EQ(r->error()->code, e.code);
        }
        codes.push_back(e.code);
    };
    auto invalid = std::make_shared<QXWebURL>();  // no URL
    page->setAddToQueueFailedBlock(collect);
    EXPECT_FALSE(page->addSubResourceToQueue(invalid, true));
    // A page request made without a record cannot open a sub-resource queue.
    auto bare = QXWebRequest::init();
    bare->setAddToQueueFailedBlock(collect);
    EXPECT_FALSE(bare->addSubResourceToQueue(QXWebURL::WebURLFromString(std::string("http://127.0.0.1:9/y")), true));
    EXPECT_EQ(codes, (std::vector<std::int64_t>{700, 702}));
}

TEST(QXWebRequest, ContentKindsAndCachePath) {
    struct Case {
        const char* type;
        std::int64_t kind;
    } cases[] = {{"text/css", 1}, {"index.php", 1}, {"TEXT", 7}, {"", -1}, {"application/json", 7}, {"audio", 4}};
    for (const auto& c : cases) EXPECT_EQ(QXWebRequest::HandleWebContentType(std::string(c.type)), c.kind) << c.type;
    auto page = QXWebRequest::initWithURL(pf::URL::parse("http://127.0.0.1:9/a.html"));
    page->setDownloadCache(nullptr);
    auto path = page->cachePathForRequest();
    ASSERT_TRUE(path);
    std::string name = fs::path(*path).filename().string();
    EXPECT_EQ(name.size(), 32u + 5u);
    EXPECT_EQ(name.substr(32), ".html");
    EXPECT_TRUE(std::all_of(name.begin(), name.begin() + 32, [](char c) { return std::isdigit(c) || (c >= 'A' && c <= 'F'); }));
}

// The record's cookies decide what the request sends: deleted ones, ones for
// a dot-less domain, and another site's cookie of a name the host already has
// never reach the send list; without a cookie list the request handles cookies.
TEST(QXWebRequest, RecordCookiesChooseTheSendList) {
    auto cookie = [](const char* name, const char* value, const char* domain) {
        return QXCookie{{kQXCookieName, pf::Value(name)}, {kQXCookieValue, pf::Value(value)}, {kQXCookieDomain, pf::Value(domain)}};
    };
    auto record = QXWebURL::WebURLFromString(std::string("http://www.site.test/page"));
    record->setRequestCookies(QXCookieList{cookie("a", "2", "other.org"), cookie("gone", "DeLeTeD", "www.site.test"),
                                           cookie("lh", "1", "localhost"), cookie("a", "1", ".site.test"),
                                           cookie("b", "3", "other.org")});
    auto page = QXWebRequest::create(record);
    EXPECT_FALSE(page->shouldHandleCookies);
    std::vector<std::string> sent;
    for (const auto& c : page->requestCookies())
        sent.push_back(c.get(kQXCookieName).asString() + "=" + c.get(kQXCookieValue).asString());
    EXPECT_EQ(sent, (std::vector<std::string>{"a=1", "b=3"}));

    auto plain = QXWebRequest::create(QXWebURL::WebURLFromString(std::string("http://www.site.test/other")));
    EXPECT_TRUE(plain->shouldHandleCookies);
    EXPECT_TRUE(plain->requestCookies().empty());
}
