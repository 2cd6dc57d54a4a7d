// ctest-labels: unit asan
// ctest-asan-options: detect_leaks=0
// (LeakSanitizer cannot stop the threads of the TLS backend that these tests load.)
#include "app/shell/SiteDBService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#include "LoopbackServer.h"
#include "StationTestDefaults.h"
#include "TestCertificates.h"
#include "TestSupport.h"
#include "app/shell/AppBaseDelegate.h"
#include "app/shell/station/QXWebStation.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/files/Folders.h"
#include "foundation/notification/NotificationCenter.h"
#include "foundation/value/UUID.h"

namespace {
namespace site_db_service_test_detail {

using lunvex::QXEgConfigure;
using lunvex::shell::QXWebStation;
using lunvex::test::LoopbackServer;
namespace fs = std::filesystem;

constexpr const char* kVersionPath = "/rssappcommon/db/browser/version.txt";

struct SiteDBService : ::testing::Test {
    LoopbackServer server{LoopbackServer::TLS{lunvex::test::TestCertificates::shared().good.certificateFile,
                                              lunvex::test::TestCertificates::shared().good.keyFile}};
    std::shared_ptr<QXEgConfigure> configure;
    std::atomic<int> anyHits{0};

    void SetUp() override {
        auto d = pf::UserDefaults::standard();
        d->removeObjectForKey(lunvex::kSiteDBUpdateDefaultsKey);
        d->removeObjectForKey(lunvex::shell::kAppServerSiteTypeKey);
        // The server's version is not newer than the (missing) local copy: no archive is fetched.
        server.handle(kVersionPath, [](const LoopbackServer::Request&) {
            LoopbackServer::Response r;
            r.body = "0";
            return r;
        });
        server.handle("/*", [this](const LoopbackServer::Request&) {
            ++anyHits;
            LoopbackServer::Response r;
            r.status = 404;
            return r;
        });
        fs::path dir = fs::path(pf::folders::tmpDir()) / ("sdbs-" + pf::uuidString());
        fs::create_directories(dir);
        configure = std::make_shared<QXEgConfigure>(
            QXEgConfigure::Paths{(dir / "none.sqlite").string(), (dir / "sitesdb").string()});
    }
    void TearDown() override {
        lunvex::test::waitFor([&] { return !configure->updating(); }, 30);
        pf::UserDefaults::standard()->removeObjectForKey(lunvex::shell::kAppServerSiteTypeKey);
        lunvex::test::useLoopbackStation();
    }
    // A station whose base servers are all the given one.
    static std::shared_ptr<QXWebStation> stationAt(const std::string& base) {
        auto d = pf::UserDefaults::standard();
        for (const char* k : {"app_server_base_url_0", "app_server_base_url_1", "app_server_base_url_2"})
            d->setObject(pf::Value(base), k);
        return QXWebStation::create({});
    }
    // One check on a worker while the main loop turns.
    std::pair<bool, bool> check() {
        std::atomic<bool> done{false};
        std::pair<bool, bool> out{false, false};
        std::thread worker([&] {
            configure->checkDBFromServer([&](bool received, bool skipped) { out = {received, skipped}; });
            done = true;
        });
        lunvex::test::waitFor([&] { return done.load(); }, 60);
        worker.join();
        return out;
    }
};

TEST_F(SiteDBService, TheStartAndEveryReturnToTheForegroundAskTheStationsServer) {
    auto station = stationAt(server.url("/"));
    ASSERT_EQ(station->rssSiteDBVersionURL(), server.url(kVersionPath));
    lunvex::shell::startSiteDBService(*configure, [station] { return station; },
                                      lunvex::test::TestCertificates::shared().caFile);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return server.hits(kVersionPath) == 1; }, 30));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !configure->updating(); }, 30));
    // The owner answers the shell's foreground notification with another check.
    pf::NotificationCenter::defaultCenter().post(lunvex::shell::kAppFromBackgroundToActiveNotification);
    EXPECT_TRUE(lunvex::test::waitFor([&] { return server.hits(kVersionPath) == 2; }, 30));
    EXPECT_EQ(anyHits, 0);
}

TEST_F(SiteDBService, WithoutABaseServerNothingIsAskedAndTheEndpointsAreReadAtEachCheck) {
    std::mutex lock;
    std::shared_ptr<QXWebStation> current;
    std::atomic<int> asked{0};
    lunvex::shell::startSiteDBService(
        *configure,
        [&] {
            ++asked;
            std::lock_guard g(lock);
            return current;
        },
        lunvex::test::TestCertificates::shared().caFile);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return asked.load() >= 1; }, 30));
    EXPECT_EQ(check(), std::make_pair(false, true));
    EXPECT_EQ(server.hits(kVersionPath), 0);

    // A base the station accepts (plain http on loopback) is still no https service.
    LoopbackServer plain;
    plain.handle("/*", [](const LoopbackServer::Request&) { return LoopbackServer::Response{}; });
    {
        std::lock_guard g(lock);
        current = stationAt(plain.url("/"));
    }
    EXPECT_EQ(check(), std::make_pair(false, true));
    EXPECT_EQ(plain.hits(kVersionPath), 0);

    // Once the station knows the server, the next check asks it.
    {
        std::lock_guard g(lock);
        current = stationAt(server.url("/"));
    }
    EXPECT_EQ(check(), std::make_pair(false, false));
    EXPECT_EQ(server.hits(kVersionPath), 1);
}

}  // namespace site_db_service_test_detail
}  // namespace
