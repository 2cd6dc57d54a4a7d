// ctest-labels: unit
// ctest-asan-options: detect_leaks=0
// (LeakSanitizer cannot stop the threads of the TLS backend that these tests load.)
// A redirect chain over real servers on loopback (two http ports, one https
// port, a www name and its apex under localhost): every hop carries exactly
// the cookies RFC 6265 lets its URL have, checked on the server side.
#include <gtest/gtest.h>

#include <gio/gio.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <sstream>

#include "FixedUserAgent.h"
#include "LoopbackServer.h"
#include "TestCertificates.h"
#include "TestSupport.h"
#include "YWKit/Network/QXHTTPRequest.h"

namespace {
namespace cookie_hops_detail {

using lunvex::test::LoopbackServer;

std::set<std::string> pairs(const std::string& header) {
    std::set<std::string> out;
    std::stringstream in(header);
    std::string item;
    while (std::getline(in, item, ';')) {
        item.erase(0, item.find_first_not_of(' '));
        if (!item.empty()) out.insert(item);
    }
    return out;
}

// The test CA as the process's default trust, for the shared sessions.
void trustTestCA() {
    static bool done = [] {
        GError* err = nullptr;
        GTlsDatabase* db = g_tls_file_database_new(lunvex::test::TestCertificates::shared().caFile.c_str(), &err);
        if (!db) return false;
        g_tls_backend_set_default_database(g_tls_backend_get_default(), db);
        g_object_unref(db);
        return true;
    }();
    ASSERT_TRUE(done);
}

// http://www.a.localhost:A/1 -> http://www.a.localhost:B/2 (port) ->
// https://www.a.localhost:T/3 (upgrade) -> https://a.localhost:T/4 (apex) ->
// http://a.localhost:A/5 (back to plain http). `setCookies` lets hops 1 and 3
// set cookies.
struct Chain {
    LoopbackServer a, b;
    LoopbackServer t{LoopbackServer::TLS{lunvex::test::TestCertificates::shared().good.certificateFile,
                                         lunvex::test::TestCertificates::shared().good.keyFile}};
    std::string prefix;

    Chain(std::string p, bool setCookies) : prefix(std::move(p)) {
        auto hop = [](std::string next, std::vector<std::string> cookies) {
            return [next, cookies](const LoopbackServer::Request&) {
                LoopbackServer::Response r;
                r.status = 302;
                r.headers = {{"Location", next}};
                for (const auto& c : cookies) r.headers.push_back({"Set-Cookie", c});
                return r;
            };
        };
        std::vector<std::string> first, third;
        if (setCookies) {
            first = {prefix + "host=1; Path=/", prefix + "dom=1; Path=/; Domain=a.localhost"};
            third = {prefix + "sec=1; Path=/; Domain=a.localhost; Secure"};
        }
        a.handle("/" + prefix + "1", hop(b.url("/" + prefix + "2", "www.a.localhost"), first));
        b.handle("/" + prefix + "2", hop(t.url("/" + prefix + "3", "www.a.localhost"), {}));
        t.handle("/" + prefix + "3", hop(t.url("/" + prefix + "4", "a.localhost"), third));
        t.handle("/" + prefix + "4", hop(a.url("/" + prefix + "5", "a.localhost"), {}));
        a.handle("/" + prefix + "5", [](const LoopbackServer::Request&) {
            LoopbackServer::Response r;
            r.body = "end";
            return r;
        });
    }
    std::string start() const { return a.url("/" + prefix + "1", "www.a.localhost"); }

    // The Cookie header each hop's server received, by hop number.
    std::map<int, std::set<std::string>> received() const {
        std::map<int, std::set<std::string>> out;
        for (const auto* s : {&a, &b, &t})
            for (const auto& q : s->requests()) out[q.path.back() - '0'] = pairs(q.header("Cookie"));
        return out;
    }
};

bool runToEnd(const yw::QXHTTPRequestPtr& r) {
    std::atomic<bool> done{false};
    std::optional<pf::Error> error;
    r->completionBlock = [&](const auto&, const auto&, const auto&, const auto&, const std::optional<pf::Error>& e) {
        error = e;
        done = true;
    };
    EXPECT_TRUE(r->start());
    EXPECT_TRUE(lunvex::test::waitFor([&] { return done.load(); }, 20.0));
    EXPECT_FALSE(error) << error->localizedDescription();
    return done && !error;
}

yw::QXCookie cookie(const std::string& name, const std::string& domain, bool secure = false) {
    yw::QXCookie c;
    c.set(yw::kQXCookieName, name);
    c.set(yw::kQXCookieValue, std::string("1"));
    c.set(yw::kQXCookieDomain, domain);
    c.set(yw::kQXCookiePath, std::string("/"));
    c.set(yw::kQXCookieSecure, secure);
    return c;
}

}  // namespace cookie_hops_detail
}  // namespace

TEST(QXAURLBaseRequestCookieHops, TheRequestsOwnCookiesAreChosenAgainAtEveryHop) {
    namespace d = cookie_hops_detail;
    d::trustTestCA();
    d::Chain chain("own", false);
    auto r = yw::QXHTTPRequest::requestWithURL(pf::URL::parse(chain.start()));
    r->shouldHandleCookies = false;  // only the request's own cookies
    r->setRequestCookies({d::cookie("www", "www.a.localhost"), d::cookie("dom", ".a.localhost"),
                          d::cookie("sec", ".a.localhost", true)});
    ASSERT_TRUE(d::runToEnd(r));
    auto got = chain.received();
    using S = std::set<std::string>;
    EXPECT_EQ(got[1], (S{"www=1", "dom=1"}));
    EXPECT_EQ(got[2], (S{"www=1", "dom=1"}));  // another port: same cookies, same header text
    EXPECT_EQ(got[3], (S{"www=1", "dom=1", "sec=1"}));
    EXPECT_EQ(got[4], (S{"dom=1", "sec=1"}));  // the apex: no host cookie of www
    EXPECT_EQ(got[5], (S{"dom=1"}));           // plain http: no Secure cookie
}

TEST(QXAURLBaseRequestCookieHops, StoredCookiesFollowTheSameRules) {
    namespace d = cookie_hops_detail;
    d::trustTestCA();
    d::Chain chain("jar", true);
    auto r = yw::QXHTTPRequest::requestWithURL(pf::URL::parse(chain.start()));
    ASSERT_TRUE(d::runToEnd(r));
    auto got = chain.received();
    using S = std::set<std::string>;
    EXPECT_EQ(got[1], S{});
    EXPECT_EQ(got[2], (S{"jarhost=1", "jardom=1"}));
    EXPECT_EQ(got[3], (S{"jarhost=1", "jardom=1"}));
    EXPECT_EQ(got[4], (S{"jardom=1", "jarsec=1"}));
    EXPECT_EQ(got[5], (S{"jardom=1"}));
}
