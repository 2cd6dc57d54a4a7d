// ctest-labels: unit
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "LoopbackServer.h"
#include "../StationTestDefaults.h"
#include "TestSupport.h"
#include "app/shell/station/QXWebStation.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/value/Date.h"

namespace {
namespace web_station_test_detail {

using lunvex::shell::QXWebServerURL;
using lunvex::shell::QXWebStation;
using lunvex::test::LoopbackServer;

struct Station : ::testing::Test {
    // Real time (check durations) moved on by the test.
    std::atomic<double> offset{0};
    void SetUp() override {
        auto d = pf::UserDefaults::standard();
        d->removeObjectForKey(lunvex::shell::kAppServerSiteTypeKey);
        for (const char* k : {"app_server_base_url_0", "app_server_base_url_1", "app_server_base_url_2"})
            d->removeObjectForKey(k);
    }
    void TearDown() override {
        SetUp();
        lunvex::test::useLoopbackStation();
    }
    QXWebServerURL::Environment serverEnv() {
        QXWebServerURL::Environment e;
        e.fetch = QXWebStation::defaultStatusFetch();
        e.haveNet = [] { return true; };
        e.now = [this] { return pf::Date::now().secondsSince1970 + offset.load(); };
        return e;
    }
    // Checks the server and waits for the answer.
    bool check(const QXWebServerURL::Ptr& server) {
        std::atomic<bool> done{false}, verdict{false};
        server->checkAppSiteStatus([&](const QXWebServerURL::Ptr&, bool v) {
            verdict = v;
            done = true;
        });
        EXPECT_TRUE(lunvex::test::waitFor([&] { return done.load(); }, 20));
        return verdict;
    }
    void configure(const std::vector<std::string>& bases) {
        auto d = pf::UserDefaults::standard();
        for (std::size_t i = 0; i < bases.size(); ++i)
            d->setObject(pf::Value(bases[i]), "app_server_base_url_" + std::to_string(i));
    }
    std::shared_ptr<QXWebStation> station() {
        QXWebStation::Environment e;
        e.server = serverEnv();
        return QXWebStation::create(e);
    }
    void runCheck(const std::shared_ptr<QXWebStation>& s) {
        std::atomic<bool> done{false};
        s->checkAppSiteStatus([&] { done = true; });
        ASSERT_TRUE(lunvex::test::waitFor([&] { return done.load(); }, 30));
    }
};

// A loopback URL nothing listens on.
std::string downURL() {
    LoopbackServer gone;
    return gone.url("/down/");
}

TEST_F(Station, NotFoundCountsAsReachedServerErrorChangesNothing) {
    LoopbackServer server;
    int status = 404;
    std::string body = "";
    server.handle("/a/version", [&](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.status = status;
        r.body = body;
        return r;
    });
    auto url = QXWebServerURL::create(server.url("/a/"), 1, serverEnv());
    EXPECT_FALSE(url->valid());
    EXPECT_TRUE(check(url));
    EXPECT_TRUE(url->valid());
    EXPECT_FALSE(url->serverValid()) << "empty body";
    EXPECT_GT(url->checkedTimeInterval(), 0.0);

    // Within 3 days: no request at all.
    EXPECT_FALSE(check(url));
    EXPECT_EQ(server.hits("/a/version"), 1);

    // After 3 days, a 500 leaves the verdict and its date alone.
    const auto date = url->lastChangedDate();
    offset = offset + 259200.0 + 1;
    status = 500;
    EXPECT_FALSE(check(url));
    EXPECT_EQ(server.hits("/a/version"), 2);
    EXPECT_TRUE(url->valid());
    EXPECT_EQ(url->lastChangedDate(), date);

    // The verdict, the body flag and the duration survive a restart.
    status = 200;
    body = "1.0";
    EXPECT_TRUE(check(url));
    EXPECT_TRUE(url->serverValid());
    auto again = QXWebServerURL::create(server.url("/a/"), 1, serverEnv());
    EXPECT_TRUE(again->valid());
    EXPECT_TRUE(again->serverValid());
    EXPECT_DOUBLE_EQ(again->checkedTimeInterval(), url->checkedTimeInterval());
    EXPECT_EQ(again->score(), std::int64_t(100 + 60.0 - url->checkedTimeInterval()));
}

TEST_F(Station, RefusedHostTurnsAValidServerInvalidAndWidensTheWindow) {
    const std::string base = downURL();
    auto url = QXWebServerURL::create(base, 0, serverEnv());
    // Not valid before: a refused connection records nothing.
    EXPECT_FALSE(check(url));
    EXPECT_FALSE(url->lastChangedDate());
    url->setValid(true);
    EXPECT_TRUE(check(url));
    EXPECT_FALSE(url->valid());
    EXPECT_EQ(url->hostError(), 1);
    // 3 days and one hour for one host error.
    offset = offset + 259200.0 + 1800.0;
    EXPECT_FALSE(check(url));
    EXPECT_FALSE(url->checking());
}

TEST_F(Station, BothBasesDownPicksTheBackupAndStoresIt) {
    LoopbackServer backup;
    backup.handle("/b/version", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.body = "ok";
        return r;
    });
    configure({downURL(), downURL(), backup.url("/b/")});
    auto s = station();
    EXPECT_EQ(s->svBaseType(), 1);
    runCheck(s);
    EXPECT_EQ(s->svBaseType(), 2);
    EXPECT_EQ(pf::UserDefaults::standard()->integerForKey(lunvex::shell::kAppServerSiteTypeKey), 2);
    EXPECT_EQ(s->baseServerURL(), backup.url("/b/"));
    EXPECT_EQ(s->rssSiteDBZipURL(), backup.url("/b/") + "rssappcommon/db/browser/db.zip");
    // A second station reads the stored choice.
    EXPECT_EQ(station()->svBaseType(), 2);
}

TEST_F(Station, ChoiceStaysOnBaseOneWhenItAnswers) {
    LoopbackServer one;
    one.handle("/one/version", [](const LoopbackServer::Request&) { return LoopbackServer::Response{}; });
    LoopbackServer zero;
    configure({zero.url("/zero/"), one.url("/one/"), downURL()});
    auto s = station();
    runCheck(s);
    EXPECT_EQ(s->svBaseType(), 1);
    EXPECT_EQ(zero.requests().size(), 0u) << "base server 0 is not asked";
    EXPECT_EQ(s->webNavURL(), one.url("/one/") + "nav/index.html");
    EXPECT_EQ(s->ruleAdURL(), one.url("/one/") + "rssappcommon/sites/browser/plug/rules/qx_ad_blocker.json.zip");
    EXPECT_EQ(s->readFontZipURL("../x"), one.url("/one/") + "readfonts/..%2Fx.zip");
}

TEST_F(Station, BinaryFilesComeFromAServerThatServesThem) {
    LoopbackServer zero, one, backup;
    for (auto* s : {&zero, &one, &backup})
        s->handle("/w/version", [](const LoopbackServer::Request&) {
            LoopbackServer::Response r;
            r.body = "v";
            return r;
        });
    // Base server 0 sits on the static-page host.
    pf::UserDefaults::standard()->setObject(pf::Value(std::string("static.localhost")), "app_server_static_host_fragment");
    configure({zero.url("/w/", "static.localhost"), one.url("/w/"), backup.url("/w/")});
    pf::UserDefaults::standard()->setInteger(0, lunvex::shell::kAppServerSiteTypeKey);
    auto s = station();
    EXPECT_EQ(s->svBaseType(), 0);
    // Base server 1 has not answered with a body yet: the backup serves the archives.
    EXPECT_EQ(s->rssSiteDBZipURL(), backup.url("/w/") + "rssappcommon/db/browser/db.zip");
    EXPECT_EQ(s->webNavURL(), zero.url("/w/", "static.localhost") + "nav/index.html");
    runCheck(s);
    EXPECT_EQ(s->svBaseType(), 0) << "base server 0 still answers";
    EXPECT_TRUE(s->base1()->serverValid());
    EXPECT_EQ(s->readFontZipURL("serif"), one.url("/w/") + "readfonts/serif.zip");
    pf::UserDefaults::standard()->removeObjectForKey("app_server_static_host_fragment");
}

TEST_F(Station, BaseURLsMustBeHttpsUnlessLoopback) {
    struct Case {
        const char* text;
        const char* accepted;  // nullptr: refused
    } cases[] = {
        {"https://example.org/web", "https://example.org/web/"},
        {"http://example.org/web/", nullptr},
        {"http://127.0.0.1:8080/w/", "http://127.0.0.1:8080/w/"},
        {"http://a.localhost/", "http://a.localhost/"},
        {"https://user:pw@example.org/", nullptr},
        {"ftp://example.org/", nullptr},
        {"not a url", nullptr},
    };
    for (const auto& c : cases) {
        auto got = QXWebStation::acceptedBaseURL(c.text);
        if (c.accepted) {
            ASSERT_TRUE(got) << c.text;
            EXPECT_EQ(*got, c.accepted);
        } else {
            EXPECT_FALSE(got) << c.text;
        }
    }
    configure({"http://example.org/plain/"});
    EXPECT_EQ(QXWebStation::baseServers()[0], QXWebStation::defaultBaseServers()[0]);
    for (const auto& base : QXWebStation::defaultBaseServers()) EXPECT_EQ(base.rfind("https://", 0), 0u);
}

TEST_F(Station, ScoreFromVerdictErrorsAndDuration) {
    auto url = QXWebServerURL::create(downURL(), 1, serverEnv());
    url->setValid(true);
    url->setCheckedTimeInterval(12.5);
    EXPECT_EQ(url->score(), 147);
}

}  // namespace web_station_test_detail
}  // namespace
