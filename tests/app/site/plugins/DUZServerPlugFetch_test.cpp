// ctest-labels: unit
#include "app/site/plugins/DUZServerPlugFetch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>

#include "LoopbackServer.h"
#include "PlugTestSupport.h"
#include "TestSupport.h"
#include "app/site/plugins/DUZUtils.h"
#include "app/site/plugins/QXWebStation.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/url/URL.h"

using lunvex::DUZServerPlugFetch;
using lunvex::DUZUtils;
using lunvex::QXSiteXMLInfo;

namespace {
namespace server_plug_fetch_test_detail {

using FetchStore = lunvex::plug_test::SingleCopyStore;

using FetchRootScope = lunvex::plug_test::EngineRootScope;

std::string pathOf(const std::optional<std::string>& url) { return pf::URL::parse(url.value_or(""))->path(); }

std::string fetchRule(const std::string& version) {
    return "<site version=\"" + version + "\" xmlns:parsers=\"https://lunvex.app/ns/site-rules/parsers\"><parsers:topic>"
           "<html><condition name=\"list\" xpath=\"//li\"/></html></parsers:topic></site>";
}

}  // namespace server_plug_fetch_test_detail
}  // namespace

using namespace server_plug_fetch_test_detail;

TEST(DUZServerPlugFetch, TheServerStageOverLoopbackInstallsOnlyCheckedCopiesFromTheEngineRoot) {
    lunvex::test::LoopbackServer server;
    lunvex::test::LoopbackServer elsewhere;
    FetchRootScope scope(server.url(""));
    const std::string versionPath = pathOf(DUZUtils::ServerEncsiteSiteParserVersionURLString(std::string("srv"), 1));
    const std::string rulePath = pathOf(DUZUtils::ServerEncsiteSiteParserURLString(std::string("srv"), 1));
    ASSERT_EQ(versionPath.rfind("/rssappcommon/", 0), 0U);

    std::atomic<int> versionStatus{304};
    server.handle(versionPath, [&](const auto&) {
        lunvex::test::LoopbackServer::Response r;
        r.status = versionStatus;
        r.body = versionStatus == 304 ? "" : "2.0";
        return r;
    });
    const std::string mirror = rulePath + ".mirror";
    elsewhere.handle(rulePath, [&](const auto&) { return lunvex::test::LoopbackServer::Response{200, {}, fetchRule("2")}; });

    auto store = std::make_shared<FetchStore>();
    auto info = std::make_shared<QXSiteXMLInfo>("srv", 1, std::nullopt, store);
    info->plugVersion = 1.0F;
    info->from = 1;
    auto run = [&] {
        std::atomic<std::int64_t> code{99};
        info->private_setupOrUpdateFromServer(true, true, DUZServerPlugFetch::centerFetch(),
                                              [&](bool, std::int64_t c) { code = c; });
        EXPECT_TRUE(lunvex::test::waitFor([&] { return code != 99; }, 60));
        return code.load();
    };

    // Not modified: the same copy, and the check date moves.
    EXPECT_EQ(run(), 1);
    ASSERT_TRUE(info->lateServerCheckDate);
    const double checked = info->lateServerCheckDate->secondsSince1970;

    versionStatus = 200;
    struct Refused {
        const char* what;
        std::function<void()> serve;
        std::int64_t code;
    } refused[] = {
        {"redirected to another port", [&] { server.redirect(rulePath, elsewhere.url(rulePath)); }, -1},
        {"5 MB",
         [&] {
             server.handle(rulePath, [](const auto&) {
                 lunvex::test::LoopbackServer::Response r;
                 r.streamBytes = 5LL * 1024 * 1024;
                 return r;
             });
         },
         -1},
        {"truncated",
         [&] { server.handle(rulePath, [](const auto&) { return lunvex::test::LoopbackServer::Response{200, {}, fetchRule("2").substr(0, 90)}; }); },
         -2},
        {"not a site document",
         [&] { server.handle(rulePath, [](const auto&) { return lunvex::test::LoopbackServer::Response{200, {}, "<html><body>busy</body></html>"}; }); },
         -2},
    };
    for (const auto& c : refused) {
        c.serve();
        EXPECT_EQ(run(), c.code) << c.what;
        EXPECT_FALSE(store->stored) << c.what;
        EXPECT_FLOAT_EQ(info->plugVersion.value_or(0), 1.0F) << c.what;
        EXPECT_EQ(info->lateServerCheckDate->secondsSince1970, checked) << c.what;
    }
    EXPECT_EQ(elsewhere.hits(rulePath), 0);

    // A redirect that stays below the engine root is followed and the copy installs.
    server.redirect(rulePath, server.url(mirror));
    server.handle(mirror, [](const auto&) { return lunvex::test::LoopbackServer::Response{200, {}, fetchRule("2")}; });
    EXPECT_EQ(run(), 0);
    EXPECT_FLOAT_EQ(info->plugVersion.value_or(0), 2.0F);
    EXPECT_EQ(info->from, 2);
    ASSERT_TRUE(store->stored);
    EXPECT_EQ(std::string(store->stored->begin(), store->stored->end()), fetchRule("2"));
    ASSERT_TRUE(info->siteDoc());
}
