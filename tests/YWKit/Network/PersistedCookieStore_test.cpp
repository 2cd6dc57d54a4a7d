// ctest-labels: unit
// ctest-asan-options: detect_leaks=0
// (LeakSanitizer cannot stop the threads of the TLS backend that these tests load.)
// The cookie store outlives the process: this program runs itself twice
// against servers of the parent run. The first child stores a cookie; the
// second child, a new process, sends it through the facade, the request
// object and the redirect-loop recovery fetch. An unreadable store file is
// moved aside and a new one started.
#include <gtest/gtest.h>

#include <gio/gio.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FixedUserAgent.h"
#include "LoopbackServer.h"
#include "TestCertificates.h"
#include "TestSupport.h"
#include "YWKit/Network/QXAFNetworkCenter.h"
#include "YWKit/Network/QXHTTPRequest.h"
#include "foundation/http/CookieStore.h"
#include "foundation/http/URLSession.h"
#include "foundation/log/Log.h"

namespace {
namespace persisted_cookies_detail {

using lunvex::test::LoopbackServer;

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Runs this program's child test in a new process; its exit status.
int runChild(const std::string& phase, const std::string& home, const std::string& plainURL, const std::string& tlsURL) {
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    gchar* argv[] = {const_cast<gchar*>(self.c_str()), const_cast<gchar*>("--gtest_filter=PersistedCookieStoreChild.*"), nullptr};
    gchar** envp = g_get_environ();
    envp = g_environ_setenv(envp, "LX_COOKIE_PHASE", phase.c_str(), TRUE);
    envp = g_environ_setenv(envp, "LX_COOKIE_HOME", home.c_str(), TRUE);
    envp = g_environ_setenv(envp, "LX_COOKIE_PLAIN", plainURL.c_str(), TRUE);
    envp = g_environ_setenv(envp, "LX_COOKIE_TLS", tlsURL.c_str(), TRUE);
    envp = g_environ_setenv(envp, "LX_COOKIE_CA", lunvex::test::TestCertificates::shared().caFile.c_str(), TRUE);
    gint status = -1;
    GError* err = nullptr;
    gboolean ok = g_spawn_sync(nullptr, argv, envp, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, nullptr, &status, &err);
    g_strfreev(envp);
    if (!ok) {
        ADD_FAILURE() << (err ? err->message : "spawn failed");
        g_clear_error(&err);
        return -1;
    }
    return g_spawn_check_wait_status(status, nullptr) ? 0 : 1;
}

LoopbackServer::Response echo(const LoopbackServer::Request&) {
    LoopbackServer::Response r;
    r.headers = {{"Content-Type", "text/plain"}};
    r.body = "seen";
    return r;
}

bool carries(const LoopbackServer::Request& q) { return q.header("Cookie").find("persist=yes") != std::string::npos; }

}  // namespace persisted_cookies_detail
}  // namespace

TEST(PersistedCookieStore, ACookieOfOneRunIsSentByTheNext) {
    namespace d = persisted_cookies_detail;
    const auto& certs = lunvex::test::TestCertificates::shared();
    d::LoopbackServer plain;
    d::LoopbackServer tls(d::LoopbackServer::TLS{certs.good.certificateFile, certs.good.keyFile});
    plain.handle("/set", [](const d::LoopbackServer::Request&) {
        d::LoopbackServer::Response r;
        r.headers = {{"Set-Cookie", "persist=yes; Path=/; Max-Age=3600"}};
        r.body = "set";
        return r;
    });
    plain.handle("/facade", d::echo);
    plain.handle("/request", d::echo);
    // A redirect loop over https whose 302s carry a page: the session gives
    // up, and the recovery fetches the start URL once more on its own.
    tls.handle("/loop", [&tls](const d::LoopbackServer::Request&) {
        d::LoopbackServer::Response r;
        r.status = 302;
        r.headers = {{"Location", tls.url("/loop")}, {"Content-Type", "text/html"}};
        r.body = std::string(800, 'p');
        return r;
    });
    std::string home = lunvex::test::makeTempDir("persisted-home").string();

    ASSERT_EQ(d::runChild("set", home, plain.url(""), tls.url("")), 0);
    EXPECT_EQ(plain.hits("/set"), 1);
    struct stat st {};
    ASSERT_EQ(stat((home + "/Library/Cookies.sqlite").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ASSERT_EQ(d::runChild("send", home, plain.url(""), tls.url("")), 0);
    auto seen = plain.requests();
    auto find = [&](const std::string& path) {
        return std::find_if(seen.begin(), seen.end(), [&](const auto& q) { return q.path == path; });
    };
    ASSERT_NE(find("/facade"), seen.end());
    EXPECT_TRUE(d::carries(*find("/facade"))) << find("/facade")->header("Cookie");
    ASSERT_NE(find("/request"), seen.end());
    EXPECT_TRUE(d::carries(*find("/request"))) << find("/request")->header("Cookie");
    auto loops = tls.requests();
    // The facade's own hops and at least one recovery request after them.
    ASSERT_GT(loops.size(), 17u);
    for (const auto& q : loops) EXPECT_TRUE(d::carries(q)) << q.header("Cookie");
}

TEST(PersistedCookieStoreChild, Run) {
    namespace d = persisted_cookies_detail;
    std::string phase = d::env("LX_COOKIE_PHASE");
    if (phase.empty()) GTEST_SKIP() << "run by PersistedCookieStore";
    // Before any session exists: the store opens in the shared home.
    setenv("LUNVEX_HOME", d::env("LX_COOKIE_HOME").c_str(), 1);
    GError* err = nullptr;
    GTlsDatabase* db = g_tls_file_database_new(d::env("LX_COOKIE_CA").c_str(), &err);
    ASSERT_TRUE(db);
    g_tls_backend_set_default_database(g_tls_backend_get_default(), db);
    g_object_unref(db);
    std::string plain = d::env("LX_COOKIE_PLAIN"), tls = d::env("LX_COOKIE_TLS");

    if (phase == "set") {
        auto session = pf::URLSession::create();
        std::atomic<bool> done{false};
        pf::URLSessionTaskCallbacks callbacks;
        callbacks.completion = [&](auto&, const auto&, const auto&, const auto&) { done = true; };
        session->dataTask(*pf::URLRequest::withString(plain + "/set"), callbacks)->resume();
        ASSERT_TRUE(lunvex::test::waitFor([&] { return done.load(); }, 10));
        return;
    }
    std::atomic<int> finished{0};
    yw::QXAFNetworkCenter::GET(
        plain + "/facade", pf::Value(), nullptr, [&](const pf::Value&) { ++finished; }, [&](const pf::Error&) { ++finished; });
    auto r = yw::QXHTTPRequest::requestWithURL(pf::URL::parse(plain + "/request"));
    r->completionBlock = [&](const auto&, const auto&, const auto&, const auto&, const auto&) { ++finished; };
    ASSERT_TRUE(r->start());
    yw::QXAFNetworkCenter::GET(
        tls + "/loop", pf::Value(), nullptr, [&](const pf::Value&) { ++finished; }, [&](const pf::Error&) { ++finished; });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return finished.load() == 3; }, 30));
}

TEST(PersistedCookieStore, AnUnreadableFileIsMovedAsideAndANewOneStarted) {
    // Only this test opens the store in this process, in a home of its own.
    std::string home = lunvex::test::makeTempDir("broken-home").string();
    std::filesystem::create_directories(home + "/Library");
    {
        std::ofstream f(home + "/Library/Cookies.sqlite");
        f << "this is no database, just some text long enough to be read as a header of one";
    }
    std::vector<std::string> lines;
    auto token = pf::log::addSink([&](const std::string& m) { lines.push_back(m); });
    std::string saved = std::getenv("LUNVEX_HOME");
    setenv("LUNVEX_HOME", home.c_str(), 1);
    auto session = pf::URLSession::create();
    session->setCookies({"fresh=1; Path=/; Max-Age=60"}, *pf::URL::parse("http://a.localhost/"));
    setenv("LUNVEX_HOME", saved.c_str(), 1);
    pf::log::removeSink(token);

    EXPECT_EQ(session->cookieHeaderForURL(*pf::URL::parse("http://a.localhost/")), "fresh=1");
    bool asideFound = false;
    for (const auto& e : std::filesystem::directory_iterator(home + "/Library"))
        if (e.path().filename().string().rfind("Cookies.sqlite.unreadable-", 0) == 0) asideFound = true;
    EXPECT_TRUE(asideFound);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("moved aside") != std::string::npos; }));
    struct stat st {};
    ASSERT_EQ(stat((home + "/Library/Cookies.sqlite").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}
