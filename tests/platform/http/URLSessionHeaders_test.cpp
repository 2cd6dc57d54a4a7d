// ctest-labels: unit asan
// Not under ThreadSanitizer: these runs go through libsoup's cache writer, GIO's
// stream threads and SQLite, whose hand-overs it cannot see.
// Headers a caller sets itself next to the session's own machinery: the
// Cookie header beside the cookie store, Accept-Encoding beside the disk cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HttpTestSupport.h"
#include "LoopbackServer.h"
#include "TestSupport.h"
#include "foundation/crypto/Gzip.h"

using namespace pf;
using lunvex::test::LoopbackServer;
using lunvex::test::waitFor;
using Server = LoopbackServer;

namespace {

using httptest::Result;

std::shared_ptr<Result> fetch(URLSession& s, URLRequest req, URLSessionTaskCallbacks cb = {}) {
    auto r = std::make_shared<Result>();
    s.dataTask(std::move(req), httptest::collect(r, std::move(cb)))->resume();
    EXPECT_TRUE(waitFor([&] { return r->done.load(); }, 10));
    return r;
}

URLRequest withHeaders(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers) {
    auto req = httptest::request(url);
    for (const auto& [n, v] : headers) req.setValue(v, n);
    return req;
}

// Echoes the Cookie header it received as the body.
Server::Response echoCookie(const Server::Request& q) {
    Server::Response r;
    r.body = q.header("Cookie");
    return r;
}

}  // namespace

// --- Cookie header --------------------------------------------------------

class OwnCookieHeader : public ::testing::Test {
protected:
    void SetUp() override {
        session = URLSession::create();
        httptest::clearCookies(*session);
        server.handle("/echo", echoCookie);
        site = *URL::parse(server.url("/"));
    }
    std::string sentCookie(const std::string& own, bool handle = true) {
        auto req = httptest::request(server.url("/echo"));
        if (!own.empty()) req.setValue(own, "Cookie");
        req.shouldHandleCookies = handle;
        auto r = fetch(*session, req);
        EXPECT_FALSE(r->error) << (r->error ? r->error->localizedDescription() : "");
        return r->body.toString();
    }

    Server server;
    std::shared_ptr<URLSession> session;
    URL site;
};

namespace {

// The pairs of a Cookie header, in order.
std::vector<std::string> pairs(const std::string& header) {
    std::vector<std::string> out;
    for (size_t at = 0; at < header.size();) {
        size_t semi = header.find("; ", at);
        out.push_back(header.substr(at, semi == std::string::npos ? std::string::npos : semi - at));
        at = semi == std::string::npos ? header.size() : semi + 2;
    }
    return out;
}

}  // namespace

TEST_F(OwnCookieHeader, OwnHeaderLeadsAndStoredCookiesFollowUnlessNamed) {
    session->setCookies({"b=2; Path=/", "a=stored; Path=/"}, site);
    struct Case {
        std::string own;
        bool handle;
        std::vector<std::string> lead;    // the caller's pairs, first and in order
        std::vector<std::string> stored;  // then these, in the store's order
    } cases[] = {
        {"a=1", true, {"a=1"}, {"b=2"}},  // a stored "a" never joins the caller's
        {"a=1; b=9", true, {"a=1", "b=9"}, {}},
        {"a=1;b=9;", true, {"a=1;b=9"}, {}},  // spacing is the caller's own
        {"x=7", true, {"x=7"}, {"a=stored", "b=2"}},
        {"", true, {}, {"a=stored", "b=2"}},  // nothing of its own: the store alone
        {"a=1", false, {"a=1"}, {}},          // handling off: exactly the caller's text
        {"", false, {}, {}},
    };
    for (const auto& c : cases) {
        auto got = pairs(sentCookie(c.own, c.handle));
        SCOPED_TRACE("own='" + c.own + "' handle=" + std::to_string(c.handle));
        ASSERT_EQ(got.size(), c.lead.size() + c.stored.size());
        EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + c.lead.size()), c.lead);
        std::vector<std::string> rest(got.begin() + c.lead.size(), got.end());
        std::sort(rest.begin(), rest.end());
        EXPECT_EQ(rest, c.stored);
    }
}

TEST_F(OwnCookieHeader, SetCookieIsStillStoredWhenTheCallerSendsItsOwn) {
    server.handle("/set", [](const Server::Request&) {
        Server::Response r;
        r.headers = {{"Set-Cookie", "sid=abc; Path=/"}};
        return r;
    });
    auto r = fetch(*session, withHeaders(server.url("/set"), {{"Cookie", "mine=1"}}));
    ASSERT_FALSE(r->error);
    EXPECT_EQ(session->cookieHeaderForURL(site), "sid=abc");
    EXPECT_EQ(sentCookie("mine=1"), "mine=1; sid=abc");
}

TEST_F(OwnCookieHeader, RedirectHopsStoreTheirCookiesAndKeepTheCallersHeader) {
    server.handle("/hop", [this](const Server::Request&) {
        Server::Response r;
        r.status = 302;
        r.headers = {{"Set-Cookie", "hop=1; Path=/"}, {"Location", server.url("/echo")}};
        return r;
    });
    auto r = fetch(*session, withHeaders(server.url("/hop"), {{"Cookie", "mine=1"}}));
    ASSERT_FALSE(r->error);
    EXPECT_EQ(r->body.toString(), "mine=1; hop=1");
    EXPECT_EQ(session->cookieHeaderForURL(site), "hop=1");
}

TEST_F(OwnCookieHeader, TheCallersHeaderStaysWithItsOrigin) {
    // 127.0.0.2 is another origin on the same server.
    server.handle("/away", [this](const Server::Request&) {
        Server::Response r;
        r.status = 302;
        r.headers = {{"Location", server.url("/echo", "127.0.0.2")}};
        return r;
    });
    auto r = fetch(*session, withHeaders(server.url("/away"), {{"Cookie", "secret=1"}}));
    ASSERT_FALSE(r->error);
    EXPECT_EQ(r->body.toString(), "");

    // Not even when the redirect hook hands the header back unchanged.
    URLSessionTaskCallbacks cb;
    cb.willPerformHTTPRedirection = [](URLSessionTask&, const HTTPURLResponse&, URLRequest proposed,
                                       std::function<void(std::optional<URLRequest>)> decide) {
        proposed.setValue(std::string("secret=1"), "Cookie");
        decide(std::move(proposed));
    };
    auto again = fetch(*session, withHeaders(server.url("/away"), {{"Cookie", "secret=1"}}), cb);
    ASSERT_FALSE(again->error);
    EXPECT_EQ(again->body.toString(), "");
}

TEST_F(OwnCookieHeader, AHandlingOffRequestStoresNothing) {
    server.handle("/set", [](const Server::Request&) {
        Server::Response r;
        r.headers = {{"Set-Cookie", "sid=abc; Path=/"}};
        return r;
    });
    auto req = withHeaders(server.url("/set"), {{"Cookie", "mine=1"}});
    req.shouldHandleCookies = false;
    ASSERT_FALSE(fetch(*session, req)->error);
    EXPECT_EQ(session->cookieHeaderForURL(site), "");
    EXPECT_EQ(server.requests().back().header("Cookie"), "mine=1");
}

// --- disk cache and Accept-Encoding --------------------------------------

class CacheWithOwnHeaders : public ::testing::Test {
protected:
    void SetUp() override {
        URLSessionConfiguration cfg;
        cfg.cacheDirectory = (lunvex::test::makeTempDir("cache") / "http").string();
        cfg.cacheCapacity = 10 * 1024 * 1024;
        session = URLSession::create(cfg);
    }
    std::string get(const std::string& path, const std::vector<std::pair<std::string, std::string>>& headers) {
        auto r = fetch(*session, withHeaders(server.url(path), headers));
        EXPECT_FALSE(r->error) << (r->error ? r->error->localizedDescription() : "");
        return r->body.toString();
    }

    Server server;
    std::shared_ptr<URLSession> session;
};

TEST_F(CacheWithOwnHeaders, FreshResponseAnswersARequestThatSetsAcceptEncoding) {
    server.handle("/feed", [](const Server::Request&) {
        Server::Response r;
        r.headers = {{"Cache-Control", "max-age=60"}, {"Content-Type", "application/xml"}};
        r.body = "<rss/>";
        return r;
    });
    EXPECT_EQ(get("/feed", {{"Accept-Encoding", "gzip"}}), "<rss/>");
    EXPECT_EQ(get("/feed", {{"Accept-Encoding", "gzip"}}), "<rss/>");
    EXPECT_EQ(server.hits("/feed"), 1);
}

TEST_F(CacheWithOwnHeaders, CompressedBodyIsServedDecodedFromTheStore) {
    // Large and varied enough to arrive in many reads.
    std::string text;
    for (unsigned i = 0, x = 1; i < 400000; ++i, x = x * 1103515245u + 12345u) text += static_cast<char>('a' + (x >> 16) % 26);
    auto packed = gzipCompress(Data(text.begin(), text.end()));
    ASSERT_TRUE(packed);
    std::string wire(packed->begin(), packed->end());
    server.handle("/gz", [wire](const Server::Request&) {
        Server::Response r;
        r.headers = {{"Cache-Control", "max-age=60"}, {"Content-Encoding", "gzip"}, {"Vary", "Accept-Encoding"},
                     {"Content-Type", "text/plain"}};
        r.body = wire;
        return r;
    });
    EXPECT_EQ(get("/gz", {{"Accept-Encoding", "gzip"}}), text);
    EXPECT_EQ(get("/gz", {{"Accept-Encoding", "gzip"}}), text);
    EXPECT_EQ(server.hits("/gz"), 1);
}

TEST_F(CacheWithOwnHeaders, VaryDecidesWhichRequestsAStoredResponseAnswers) {
    std::atomic<int> n{0};
    server.handle("/vary", [&n](const Server::Request& q) {
        Server::Response r;
        r.headers = {{"Cache-Control", "max-age=60"}, {"Vary", "Accept-Encoding, Accept-Language"}};
        r.body = "v" + std::to_string(++n) + ":" + q.header("Accept-Encoding");
        return r;
    });
    auto first = fetch(*session, withHeaders(server.url("/vary"), {{"Accept-Encoding", "gzip"}}));
    EXPECT_EQ(first->body.toString(), "v1:gzip");
    // The cache's bookkeeping stays inside the session.
    ASSERT_TRUE(first->response);
    for (const auto& [n, v] : first->response->headers.fields()) EXPECT_EQ(n.find("Lunvex"), std::string::npos) << n;
    auto served = fetch(*session, withHeaders(server.url("/vary"), {{"Accept-Encoding", "gzip"}}));
    ASSERT_TRUE(served->response);
    EXPECT_EQ(served->response->headers.value("Vary"), "Accept-Encoding, Accept-Language");
    for (const auto& [n, v] : served->response->headers.fields()) EXPECT_EQ(n.find("Lunvex"), std::string::npos) << n;
    // Same selecting headers (case and spacing aside): served from the store.
    EXPECT_EQ(get("/vary", {{"Accept-Encoding", "GZIP"}}), "v1:gzip");
    EXPECT_EQ(server.hits("/vary"), 1);
    // Another Accept-Encoding, or a selecting header the stored request lacked: the server answers.
    EXPECT_EQ(get("/vary", {{"Accept-Encoding", "identity"}}), "v2:identity");
    EXPECT_EQ(get("/vary", {{"Accept-Encoding", "identity"}, {"Accept-Language", "de"}}), "v3:identity");
    EXPECT_EQ(server.hits("/vary"), 3);
}

TEST_F(CacheWithOwnHeaders, AVariedEntryStillAnswersAfterARestart) {
    server.handle("/kept", [](const Server::Request&) {
        Server::Response r;
        r.headers = {{"Cache-Control", "max-age=60"}, {"Vary", "Accept-Encoding"}};
        r.body = "kept";
        return r;
    });
    URLSessionConfiguration cfg;
    cfg.cacheDirectory = (lunvex::test::makeTempDir("cache") / "http").string();
    for (int round = 0; round < 2; ++round) {
        auto s = URLSession::create(cfg);
        auto r = fetch(*s, withHeaders(server.url("/kept"), {{"Accept-Encoding", "gzip"}}));
        EXPECT_EQ(r->body.toString(), "kept");
    }
    EXPECT_EQ(server.hits("/kept"), 1);
}

TEST_F(CacheWithOwnHeaders, VaryStarIsNeverServedFromTheStore) {
    server.handle("/star", [](const Server::Request&) {
        Server::Response r;
        r.headers = {{"Cache-Control", "max-age=60"}, {"Vary", "*"}};
        r.body = "star";
        return r;
    });
    get("/star", {{"Accept-Encoding", "gzip"}});
    get("/star", {{"Accept-Encoding", "gzip"}});
    EXPECT_EQ(server.hits("/star"), 2);
}

TEST_F(CacheWithOwnHeaders, ReloadPolicyStillGoesToTheServer) {
    server.handle("/feed", [](const Server::Request&) {
        Server::Response r;
        r.headers = {{"Cache-Control", "max-age=60"}};
        r.body = "x";
        return r;
    });
    get("/feed", {{"Accept-Encoding", "gzip"}});
    auto req = withHeaders(server.url("/feed"), {{"Accept-Encoding", "gzip"}});
    req.cachePolicy = URLRequestCachePolicy::ReloadIgnoringLocalCacheData;
    ASSERT_FALSE(fetch(*session, req)->error);
    EXPECT_EQ(server.hits("/feed"), 2);
    // What made the cache step aside is not sent; the caller's own Pragma is.
    EXPECT_EQ(server.requests().back().header("Pragma"), "");
    req.setValue(std::string("x-trace"), "Pragma");
    ASSERT_FALSE(fetch(*session, req)->error);
    EXPECT_EQ(server.hits("/feed"), 3);
    EXPECT_EQ(server.requests().back().header("Pragma"), "x-trace");
}

