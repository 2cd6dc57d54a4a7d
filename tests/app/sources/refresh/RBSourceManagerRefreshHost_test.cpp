// ctest-labels: unit
// Not under ThreadSanitizer: on this test's save path it reports a double
// lock of SQLite's own allocator mutex, which SQLite never takes twice (the
// thread would hang); the one-run guard has its concurrency test beside it.
#include "tests/app/update/ClosedEngineRoot.h"
#include "app/sources/refresh/RBSourceManagerRefreshHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "app/settings/Settings.h"
#include "app/sources/refresh/RBSourceRefresh.h"
#include "app/update/QXAppSiteMg.h"
#include "app/update/QXEItem.h"
#include "app/update/QXHostGate.h"
#include "foundation/dispatch/DispatchQueue.h"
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
    update_test::ClosedEngineRoot root;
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

namespace manager_refresh_host_test {

// An account whose every sync brings gain unread articles.
struct SyncingAccount : RBAccount {
    std::string id;
    bool active;
    std::int64_t gain;
    std::atomic<std::int64_t> unread{0};
    std::atomic<int> syncs{0};
    SyncingAccount(std::string i, bool a, std::int64_t g) : id(std::move(i)), active(a), gain(g) {}
    std::string accountID() const override { return id; }
    std::string nameForDisplay() const override { return "Account " + id; }
    bool isActive() const override { return active; }
    void setActive(bool on) override { active = on; }
    std::int64_t unreadCount() const override { return unread; }
    pf::Value othersObjectForKey(const std::string& key) const override {
        std::lock_guard lock(othersMutex);
        return others.get(key);
    }
    void setOthersObject(const pf::Value& value, const std::string& key) override {
        std::lock_guard lock(othersMutex);
        if (value.isNull())
            others.remove(key);
        else
            others.set(key, value);
    }
    mutable std::mutex othersMutex;
    pf::Dictionary others;
    void refreshAll(std::function<void(const std::optional<RBAccountSyncError>&)> completion) override {
        ++syncs;
        unread += gain;
        pf::DispatchQueue::global(pf::QoS::Utility)->async([completion] { completion(std::nullopt); });
    }
};

}  // namespace manager_refresh_host_test

TEST(RBSourceManagerRefreshHost, AManualRunSyncsTheActiveAccountFeedsAndCountsWhatTheyBrought) {
    Fixture fx(freshHome("refresh-host-accounts"));
    fx.mg->loadDataFromDB(true, false);
    fx.mg->observeAppDataReady();
    fx.center.post(kQXAppDataReadyFinishedNotification);
    ASSERT_TRUE(test::waitFor([&] { return fx.mg->initState() == 2; }));
    auto syncing = std::make_shared<SyncingAccount>("1", true, 3);
    auto inactive = std::make_shared<SyncingAccount>("2", true, 5);
    for (const auto& account : {syncing, inactive})
        fx.center.post(kUserDidAddAccountNotification, nullptr,
                       pf::Dictionary{{RBAccountUserInfoKey::account, pf::Value(std::make_shared<RBAccountBox>(account))}});
    ASSERT_TRUE(test::waitFor([&] { return fx.mg->sourceCommonItemList().size() == 2; }));
    inactive->active = false;  // switched off by the user since it was added
    Settings::set()->setBgOnlyUpdateSessionSource(false);

    auto host = std::make_shared<RBSourceManagerRefreshHost>(fx.mg);
    auto choice = host->getAllUpdateItems(true, true, 0, 1, std::nullopt);
    ASSERT_EQ(choice.accounts.size(), 1u) << "an inactive account feed is never refreshed";
    EXPECT_EQ(choice.accounts[0]->dbIdString(), "ac_1_ac");

    RBSourceRefresh::Options o;
    o.defaults = fx.home.defaults;
    auto refresh = RBSourceRefresh::create(host, o);
    std::atomic<int> ends{0};
    std::atomic<std::int64_t> code{99}, items{0}, updated{0};
    std::atomic<std::uint64_t> added{0};
    std::optional<std::string> title;
    refresh->fetchAllFeed(true, false, nullptr, nullptr,
                          [&](const std::optional<std::string>& t, std::int64_t c, std::int64_t i, std::int64_t u,
                              std::uint64_t a) {
                              title = t;
                              code = c;
                              items = i;
                              updated = u;
                              added = a;
                              ++ends;
                          });
    ASSERT_TRUE(test::waitFor([&] { return ends == 1; }, 20));
    EXPECT_EQ(code.load(), kRBRefreshEnded);
    EXPECT_EQ(items.load(), 1);
    EXPECT_EQ(updated.load(), 1);
    EXPECT_EQ(added.load(), 3u);
    EXPECT_EQ(title.value_or(""), "Account 1");
    EXPECT_EQ(syncing->syncs.load(), 1);
    EXPECT_EQ(inactive->syncs.load(), 0);
    EXPECT_EQ(RBSourceRefresh::activeLoadingCount().value(), 0);
}

}  // namespace lunvex

namespace lunvex {

using namespace source_manager_test;
using namespace manager_refresh_host_test;

TEST(RBSourceManagerRefreshHost, AnAccountFeedWithoutAutoUpdateIsLeftToManualRefreshes) {
    Fixture fx(freshHome("refresh-host-auto-update"));
    fx.mg->loadDataFromDB(true, false);
    fx.mg->observeAppDataReady();
    fx.center.post(kQXAppDataReadyFinishedNotification);
    ASSERT_TRUE(test::waitFor([&] { return fx.mg->initState() == 2; }));
    auto keeps = std::make_shared<SyncingAccount>("1", true, 1);
    auto manualOnly = std::make_shared<SyncingAccount>("2", true, 1);
    for (const auto& account : {keeps, manualOnly})
        fx.center.post(kUserDidAddAccountNotification, nullptr,
                       pf::Dictionary{{RBAccountUserInfoKey::account, pf::Value(std::make_shared<RBAccountBox>(account))}});
    ASSERT_TRUE(test::waitFor([&] { return fx.mg->sourceCommonItemList().size() == 2; }));
    Settings::set()->setBgOnlyUpdateSessionSource(false);

    RBSourceCommonItemPtr item;
    for (const auto& a : fx.mg->sourceCommonItemList())
        if (a->dbIdString() == "ac_2_ac") item = a;
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->config_autoUpdate()) << "never set reads YES";
    item->setConfig_autoUpdate(false);
    EXPECT_TRUE(manualOnly->othersObjectForKey("config_autoUpdate").isNumber()) << "kept in the account's metadata";
    EXPECT_FALSE(item->autoUpdate());
    EXPECT_FALSE(RBSourceCommonItem::makeWithAccountId("0")->autoUpdate()) << "without an account every option reads NO";

    auto host = std::make_shared<RBSourceManagerRefreshHost>(fx.mg);
    auto ids = [](const RBRefreshCandidates& c) {
        std::vector<std::string> out;
        for (const auto& a : c.accounts) out.push_back(a->dbIdString());
        return out;
    };
    // Timed (1) and background (2) runs leave it out; a manual run takes it.
    EXPECT_EQ(ids(host->getAllUpdateItems(true, false, 1, 1, std::nullopt)), std::vector<std::string>{"ac_1_ac"});
    EXPECT_EQ(ids(host->getAllUpdateItems(true, false, 1, 2, std::nullopt)), std::vector<std::string>{"ac_1_ac"});
    EXPECT_EQ(ids(host->getAllUpdateItems(true, true, 2, 1, std::nullopt)),
              (std::vector<std::string>{"ac_1_ac", "ac_2_ac"}));
    item->setConfig_autoUpdate(true);
    EXPECT_EQ(ids(host->getAllUpdateItems(true, false, 1, 1, std::nullopt)),
              (std::vector<std::string>{"ac_1_ac", "ac_2_ac"}));
}

}  // namespace lunvex
