// ctest-labels: concurrency
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "../site/plugins/PlugTestSupport.h"
#include "LoopbackServer.h"
#include "TestSupport.h"
#include "UpdateTestSupport.h"
#include "app/site/center/QXSite.h"
#include "app/site/plugins/QXSiteXMLInfo.h"

namespace {
namespace qx_app_site_mg_exit_test {

// The engine's site has no shipped copy, so registering it asks the engine
// root for the plug-in's version; the server holds that request until told.
TEST(QXAppSiteMgExit, AnEngineEndingWhileItsSiteCheckWaitsOnTheServerStopsTheCheck) {
    lunvex::test::LoopbackServer server;
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto asked = std::make_shared<std::atomic<int>>(0);
    server.handle("/*", [release, asked](const auto&) {
        ++*asked;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!release->load() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        lunvex::test::LoopbackServer::Response r;
        r.status = 404;
        return r;
    });
    lunvex::plug_test::EngineRootScope root(server.url(""));
    lunvex::update_test::UpdateHome home("exit-check");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return asked->load() > 0; }, 20)) << "the site check reached the server";
    ASSERT_TRUE(home.engine->site());
    auto plug = home.engine->site()->plug();
    ASSERT_TRUE(plug);
    EXPECT_TRUE(plug->isChecking());

    std::weak_ptr<lunvex::QXAppSiteMg> engine = home.engine;
    home.engine.reset();
    // The engine is gone and its check ended without the server's answer.
    EXPECT_TRUE(lunvex::test::waitFor([&] { return engine.expired() && !plug->isChecking(); }, 10));
    EXPECT_FALSE(release->load());
    release->store(true);
}

}  // namespace qx_app_site_mg_exit_test
}  // namespace
