// ctest-labels: gui
// The program's home refresh over 200 feeds on a loopback server: the main
// loop keeps answering while every feed is fetched and stored.
#include <gtest/gtest.h>

#include <gtkmm.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "LoopbackServer.h"
#include "StationTestDefaults.h"
#include "TestSupport.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/shell/AppBaseDelegate.h"
#include "app/shell/ListMenu.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/sources/refresh/RBSourceRefresh.h"
#include "app/update/QXEItem.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/notification/NotificationCenter.h"
#include "ProgramTestSupport.h"

namespace {
namespace home_refresh_probe_test_detail {

using lunvex::shell::AppBaseDelegate;
using lunvex::shell::AppDelegate;
using Clock = std::chrono::steady_clock;

constexpr int kFeeds = 200;
constexpr int kArticlesPerFeed = 2;

std::string feedBody(const std::string& path) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>" + path +
                    "</title><link>https://loop.example" + path + "</link><description>d</description>";
    for (int i = 0; i < kArticlesPerFeed; ++i) {
        auto link = "https://loop.example" + path + "/a" + std::to_string(i);
        s += "<item><title>Article " + std::to_string(i) + "</title><link>" + link + "</link><guid>" + link +
             "</guid><description>Body of the article</description></item>";
    }
    return s + "</channel></rss>";
}

// The news database of this program's home, with the subscribed feeds.
void seedFeeds(lunvex::test::LoopbackServer& server) {
    auto news = lunvex::QXNewsManager::mg();
    auto ready = std::make_shared<std::atomic<bool>>(false);
    news->readyLoading([ready](bool, bool, std::int64_t) { *ready = true; });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return ready->load(); }, 20));
    if (news->needUpdateDataBase) {
        auto updated = std::make_shared<std::atomic<bool>>(false);
        news->backgroundUpdateDB([updated](bool) { *updated = true; });
        ASSERT_TRUE(lunvex::test::waitFor([&] { return updated->load(); }, 20));
    }
    for (int i = 0; i < kFeeds; ++i) {
        auto item = lunvex::QXEItem::RSSItemWithUrlString(server.url("/f/" + std::to_string(i)));
        item->gid = news->userGroup()->gid;
        item->cateid = news->userCategory()->cateid;
        item->bSubscribe = 1;
        item->bAutoupdate = 1;
        item->setTitle("Feed " + std::to_string(i));
        news->synItemToDB(*item);
    }
}

TEST(AppShellHomeRefresh, MenuRefreshOf200FeedsKeepsTheMainLoopAnswering) {
    lunvex::test::useLoopbackStation();
    lunvex::test::LoopbackServer server;
    server.handle("/f/*", [](const lunvex::test::LoopbackServer::Request& request) {
        lunvex::test::LoopbackServer::Response r;
        r.headers = {{"Content-Type", "application/rss+xml; charset=UTF-8"}};
        r.body = feedBody(request.path);
        return r;
    });
    seedFeeds(server);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    AppDelegate delegate(AppBaseDelegate::Options{"app.lunvex.homerefresh", true});
    std::vector<std::int64_t> mainStates;
    auto& centre = pf::NotificationCenter::defaultCenter();
    auto token = centre.addObserver(lunvex::shell::kListRefreshMainNotification, nullptr, nullptr,
                                    [&](const pf::Notification& n) {
                                        const pf::Value* s = n.userInfo.find("state");
                                        mainStates.push_back(s ? s->integerValue() : -99);
                                    });
    std::atomic<std::uint64_t> stored{0};
    std::atomic<bool> polling{true};
    Clock::duration longestWait{};
    std::size_t sourcesLoaded = 0;
    bool allStored = false, finished = false;

    delegate.app().signal_activate().connect([&] {
        Glib::signal_idle().connect_once([&] {
            EXPECT_TRUE(lunvex::test::waitFor([&] { return delegate.dataReady(); }, 20));
            auto manager = lunvex::RBSourceManager::mg();
            lunvex::test::waitFor([&] { return manager->sourceItemList().size() == std::size_t(kFeeds); }, 20);
            sourcesLoaded = manager->sourceItemList().size();
            // The launch's network check has answered; the loopback counts as a network.
            auto defaults = pf::UserDefaults::standard();
            lunvex::test::waitFor([&] { return defaults->boolForKey("af_net_checked"); }, 10);
            defaults->setBool(true, "af_net_checked");
            defaults->setInteger(2, "af_netstatus");

            // The probe: a 10 ms timer, and how late each tick came.
            auto last = Clock::now();
            auto probe = Glib::signal_timeout().connect(
                [&] {
                    const auto now = Clock::now();
                    longestWait = std::max(longestWait, now - last - std::chrono::milliseconds(10));
                    last = now;
                    return true;
                },
                10);
            std::thread poller([&] {
                auto news = lunvex::QXNewsManager::mg();
                while (polling) {
                    stored = news->modelCount();
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
            });
            delegate.app().activate_action("list-command",
                                           Glib::Variant<Glib::ustring>::create("menu_refreshHomeAction"));
            allStored = lunvex::test::waitFor(
                [&] { return stored.load() >= std::uint64_t(kFeeds * kArticlesPerFeed); }, 120);
            probe.disconnect();
            // The run ends (its counts and messages) before the program does.
            lunvex::test::waitFor([] { return lunvex::RBSourceRefresh::activeLoadingCount().value() == 0; }, 30);
            polling = false;
            poller.join();
            finished = true;
            lunvex::shell_test::closeAndQuit(delegate);
        });
    });
    lunvex::shell_test::runProgram(delegate);
    centre.removeObserver(token);

    ASSERT_TRUE(finished);
    EXPECT_EQ(sourcesLoaded, std::size_t(kFeeds));
    ASSERT_TRUE(allStored) << "stored " << stored.load();
    std::set<std::string> fetched;
    for (const auto& r : server.requests()) fetched.insert(r.path);
    EXPECT_EQ(fetched.size(), std::size_t(kFeeds));
    ASSERT_FALSE(mainStates.empty());
    EXPECT_EQ(mainStates.front(), 1) << "the refresh started";
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(longestWait).count();
    RecordProperty("longestWaitMs", std::to_string(waited));
    RecordProperty("stored", std::to_string(stored.load()));
    EXPECT_LE(waited, 100);
}

}  // namespace home_refresh_probe_test_detail
}  // namespace
