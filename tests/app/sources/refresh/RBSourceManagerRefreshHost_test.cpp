// ctest-labels: unit
// Not under ThreadSanitizer: on this test's save path it reports a double
// lock of SQLite's own allocator mutex, which SQLite never takes twice (the
// thread would hang); the one-run guard has its concurrency test beside it.
#include "app/sources/refresh/RBSourceManagerRefreshHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "app/settings/Settings.h"
#include "app/sources/refresh/RBSourceRefresh.h"
#include "app/update/QXAppSiteMg.h"
#include "app/update/QXEItem.h"
#include "app/update/QXHostGate.h"
#include "tests/app/sources/manager/SourceManagerTestSupport.h"

namespace lunvex {

using namespace source_manager_test;

namespace manager_refresh_host_test {

std::string feedBody(const std::string& path) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>" + path +
                    "</title><link>https://loop.example" + path + "</link><description>d</description>";
    for (int i = 0; i < 2; ++i) {
        auto link = "https://loop.example" + path + "/a" + std::to_string(i);
        s += "<item><title>A " + std::to_string(i) + "</title><link>" + link + "</link><guid>" + link +
             "</guid><description>Body</description></item>";
    }
    return s + "</channel></rss>";
}

struct Env {
    Fixture fx{freshHome("refresh-host")};
    test::LoopbackServer server;
    std::shared_ptr<RBSourceManagerRefreshHost> host;
    std::shared_ptr<RBSourceRefresh> refresh;
    static constexpr int kFeeds = 50;

    Env() {
        QXHostGate::shared().reset();
        auto defaults = pf::UserDefaults::standard();
        defaults->setBool(true, "af_net_checked");
        defaults->setInteger(2, "af_netstatus");
        server.handle("/f/*", [](const test::LoopbackServer::Request& request) {
            test::LoopbackServer::Response r;
            r.headers = {{"Content-Type", "application/rss+xml; charset=UTF-8"}};
            r.body = feedBody(request.path);
            r.delayMs = 200;
            return r;
        });
        for (int i = 0; i < kFeeds; ++i) {
            auto item = QXEItem::RSSItemWithUrlString(server.url("/f/" + std::to_string(i)));
            item->gid = fx.news->userGroup()->gid;
            item->cateid = fx.news->userCategory()->cateid;
            item->bSubscribe = 1;
            item->bAutoupdate = i % 2;
            item->setTitle("Feed " + std::to_string(i));
            fx.news->synItemToDB(*item);
        }
        fx.mg->connectUpdateEngine(QXAppSiteMg::initWithAppName("Lunvex", "9999999", "app_rss", fx.news), nullptr);
        fx.mg->loadDataFromDB(true, false);
        host = std::make_shared<RBSourceManagerRefreshHost>(fx.mg);
        RBSourceRefresh::Options o;
        o.defaults = fx.home.defaults;
        refresh = RBSourceRefresh::create(host, o);
    }
    ~Env() {
        pf::UserDefaults::standard()->removeObjectForKey("af_net_checked");
        pf::UserDefaults::standard()->removeObjectForKey("af_netstatus");
    }
};

}  // namespace manager_refresh_host_test

using namespace manager_refresh_host_test;

TEST(RBSourceManagerRefreshHost, ManyRequestsStartOneRunAndEachFeedIsFetchedOnce) {
    Env env;
    ASSERT_TRUE(test::waitFor([&] { return env.fx.mg->sourceItemList().size() == Env::kFeeds; }, 20));
    Settings::set()->setBgOnlyUpdateSessionSource(false);

    // Half the feeds have automatic update off: only a manual run takes them.
    auto timerChoice = env.host->getAllUpdateItems(true, false, 0, 1, std::nullopt);
    EXPECT_EQ(timerChoice.records.size(), std::size_t(Env::kFeeds / 2));
    auto manualChoice = env.host->getAllUpdateItems(true, true, 0, 1, std::nullopt);
    EXPECT_EQ(manualChoice.records.size(), std::size_t(Env::kFeeds));

    std::atomic<int> started{0}, refused{0}, ended{0};
    std::atomic<std::int64_t> added{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = t; i < 100; i += 8) {
                env.refresh->fetchAllFeed(
                    true, false, [&](bool ok) { ++(ok ? started : refused); }, nullptr,
                    [&](const std::optional<std::string>&, std::int64_t code, std::int64_t, std::int64_t,
                        std::uint64_t n) {
                        if (code == kRBRefreshEnded) {
                            added = static_cast<std::int64_t>(n);
                            ++ended;
                        }
                    });
            }
        });
    }
    for (auto& t : threads) t.join();
    ASSERT_TRUE(test::waitFor([&] { return started + refused == 100; }, 20));
    EXPECT_EQ(started.load(), 1);

    // While the run goes on, neither a tick nor a background fetch starts anything.
    if (ended == 0) {
        auto timer = yw::QXTimer::init();
        env.refresh->handleFetchTimer(*timer);
        EXPECT_EQ(env.refresh->fetchCount(), 0);
        std::atomic<std::int64_t> bgCode{99};
        env.refresh->backgroundFetchFeedsBlock(nullptr, nullptr,
                                               [&](const std::optional<std::string>&, std::int64_t code, std::int64_t,
                                                   std::int64_t, std::uint64_t) { bgCode = code; });
        ASSERT_TRUE(test::waitFor([&] { return bgCode != 99; }));
        EXPECT_EQ(bgCode.load(), kRBRefreshInProgress);
    }

    ASSERT_TRUE(test::waitFor([&] { return ended == 1; }, 90));
    EXPECT_EQ(added.load(), 2 * Env::kFeeds);
    std::map<std::string, int> hits;
    for (const auto& r : env.server.requests()) ++hits[r.path];
    EXPECT_EQ(hits.size(), std::size_t(Env::kFeeds));
    for (const auto& [path, n] : hits) EXPECT_EQ(n, 1) << path;
    EXPECT_EQ(RBSourceRefresh::activeLoadingCount().value(), 0);
}

}  // namespace lunvex
