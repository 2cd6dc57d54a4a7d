// ctest-labels: gui
#include <gtest/gtest.h>

#include <gtkmm.h>

#include "../StationTestDefaults.h"
#include "../WindowSnapshotTestSupport.h"
#include "TestSupport.h"
#include "app/shell/AppBaseDelegate.h"
#include "app/shell/RBMainSplitViewController.h"
#include "app/shell/router/RBRouter.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceItem.h"
#include "../ProgramTestSupport.h"

namespace {
namespace rb_router_sources_test_detail {

using namespace lunvex::shell;
using lunvex::RBRssPtr;

struct AccountFeed : lunvex::RBRssCommonProtocol {
    std::string title() const override { return "Account feed"; }
};
struct Unknown : lunvex::RBRssProtocol {
    std::string title() const override { return "Unknown"; }
};

// Runs body inside the delegate's first window once its data is ready.
void withWindow(const char* id, const std::function<void(AppDelegate&)>& body) {
    lunvex::test::useLoopbackStation();
    AppDelegate delegate(AppBaseDelegate::Options{id, true});
    bool finished = false;
    delegate.app().signal_activate().connect([&] {
        Glib::signal_idle().connect_once([&] {
            lunvex::test::waitFor([&] { return delegate.dataReady(); }, 20);
            lunvex::test::waitFor([&] { return delegate.window() && delegate.window()->get_width() > 0; }, 10);
            body(delegate);
            finished = true;
            lunvex::shell_test::closeAndQuit(delegate);
        });
    });
    lunvex::shell_test::runProgram(delegate);
    ASSERT_TRUE(finished);
}

const pf::Value* param(RBScreen* screen, const char* key) { return screen ? screen->parameters().find(key) : nullptr; }

void clear() {
    RBRouter::RootNav()->popToRootViewController(false);
    RBRouter::RootDetailNav()->popToRootViewController(false);
}

TEST(RBRouterSources, ListsSettingsAndDetailGoWhereTheSourceBelongs) {
    std::vector<std::pair<std::string, std::string>> lists;  // (what, master top)
    std::size_t masterAfterUnknown = 0, masterAfterBeto = 0, detailAfterSetsTwice = 0, detailAfterOfflineTwice = 0;
    std::string listTitle, betoAggregateTop, channelInNav, channelHome, lookTab, lookTop;
    std::size_t lookCount = 0, colours = 0;
    bool sourceCarried = false, detailDisabled = false, fromDetail = false;
    withWindow("app.lunvex.routersources", [&](AppDelegate& delegate) {
        auto* master = RBRouter::RootNav();
        auto* detail = RBRouter::RootDetailNav();
        auto feed = lunvex::RBSourceItem::make();
        auto folder = lunvex::RBSourceAggregateItem::make();
        auto news = lunvex::RBSourceAggregateItemAppNews::make();
        RBRssPtr account = std::make_shared<AccountFeed>();
        RBRssPtr unknown = std::make_shared<Unknown>();
        for (auto [what, source] : std::vector<std::pair<std::string, RBRssPtr>>{
                 {"feed", feed}, {"folder", folder}, {"news", news}, {"account", account}}) {
            RBRouter::RouterToRSSContentList(source);
            lists.emplace_back(what, master->topClassName());
            if (what == "feed") {
                const pf::Value* s = param(master->topViewController(), "source");
                sourceCarried = s && s->asObject() == std::static_pointer_cast<pf::Object>(feed);
            }
            if (what == "account") listTitle = master->topViewController()->title();
            clear();
        }
        EXPECT_FALSE(RBRouter::RouterToRSSContentList(unknown));
        masterAfterUnknown = master->stackCount();
        // Only a feed is shown as part of an aggregate.
        EXPECT_FALSE(RBRouter::RouterToRSSContentList(folder, folder));
        masterAfterBeto = master->stackCount();
        EXPECT_TRUE(RBRouter::RouterToRSSContentList(feed, folder));
        if (const pf::Value* a = param(master->topViewController(), "betoAggregate"))
            betoAggregateTop = a->asObject() == std::static_pointer_cast<pf::Object>(folder) ? "folder" : "other";
        clear();

        // All settings twice: one page on top, replaced; offline twice: stacked.
        RBRouter::RouterToRSSSourceSets(feed);
        RBRouter::RouterToRSSSourceSets(feed);
        detailAfterSetsTwice = detail->stackCount();
        clear();
        RBRouter::RouterToRSSSourceOffline(feed);
        RBRouter::RouterToRSSSourceOffline(feed);
        detailAfterOfflineTwice = detail->stackCount();
        clear();

        // The channel page stays in the asking navigation; without one it goes home, then to the detail.
        master->pushViewController(RBRouter::NewViewController("Asking"), false);
        RBRouter::RouterToRSSSourceChannel(feed, master);
        channelInNav = master->topClassName();
        RBRouter::RouterToRSSSourceChannel(feed, nullptr);
        channelHome = master->topClassName() + "|" + detail->topClassName();
        clear();

        // Subscribe and detail screen: on the given navigation, else the master one.
        RBRouter::RouterRSSSourceDetail(feed, nullptr, detail);
        fromDetail = detail->topClassName() == RBRouter::kSourceSettingsClass;
        detailDisabled = detail->topViewController() && detail->topViewController()->disableNavigationView();
        clear();

        // Looking at a source from another tab with screens pushed: home tab, list on top of it.
        auto* root = RBRouter::RootVC();
        root->selectTab("me");
        master->pushViewController(RBRouter::NewViewController("Other"), false);
        master->pushViewController(RBRouter::NewViewController("Other2"), false);
        RBRouter::RouterToLook(feed);
        lookTab = root->visibleTab();
        lookTop = master->topClassName();
        lookCount = master->stackCount();
        lunvex::test::waitFor([] { return false; }, 0.4);
        colours = lunvex::shell_test::distinctColours(*delegate.window(), ::testing::TempDir() + "router-look.png");
        clear();
    });
    const std::map<std::string, std::string> expected = {{"feed", "RBSCListController"},
                                                         {"folder", "RBSAggregateListController"},
                                                         {"news", "RBSCAppListController"},
                                                         {"account", "RBAcountMainViewController"}};
    ASSERT_EQ(lists.size(), expected.size());
    for (const auto& [what, top] : lists) EXPECT_EQ(top, expected.at(what)) << what;
    EXPECT_TRUE(sourceCarried);
    EXPECT_EQ(listTitle, "Account feed");
    EXPECT_EQ(masterAfterUnknown, 1u);
    EXPECT_EQ(masterAfterBeto, 1u);
    EXPECT_EQ(betoAggregateTop, "folder");
    EXPECT_EQ(detailAfterSetsTwice, 2u);
    EXPECT_EQ(detailAfterOfflineTwice, 3u);
    EXPECT_EQ(channelInNav, RBRouter::kSourceSettingsClass);
    EXPECT_EQ(channelHome, std::string("RBMainTabBarController|") + RBRouter::kSourceSettingsClass);
    EXPECT_TRUE(fromDetail);
    EXPECT_TRUE(detailDisabled);
    EXPECT_EQ(lookTab, "home");
    EXPECT_EQ(lookTop, "RBSCListController");
    EXPECT_EQ(lookCount, 2u);
    EXPECT_GT(colours, 8u);
}

TEST(RBRouterHome, FlagListsAreReusedAndOneOfEachStaysInTheDetail) {
    std::size_t favouritesTwice = 0, afterHistory = 0, backToFavourites = 0, addSourceTwice = 0;
    std::size_t keptWhileAdding = 0, homeOtherwise = 0;
    std::string mainAddInDetail;
    std::int64_t topFlag = -1;
    bool addDisabled = false, givenNavDisabled = true;
    std::string detailAfterFlag;
    withWindow("app.lunvex.routerhome", [&](AppDelegate&) {
        auto* master = RBRouter::RootNav();
        auto* detail = RBRouter::RootDetailNav();
        detail->pushViewController(RBRouter::NewViewController("Reader"), false);
        RBRouter::RouterToRSSFavorites();
        detailAfterFlag = detail->topClassName();
        RBRouter::RouterToRSSFavorites();
        favouritesTwice = master->stackCount();
        RBRouter::RouterToRSSHistory();
        afterHistory = master->stackCount();
        if (const pf::Value* f = param(master->topViewController(), "flagType")) topFlag = f->integerValue();
        // A favourites list under another screen is popped to, not pushed again.
        clear();
        RBRouter::RouterToRSSFavorites();
        master->pushViewController(RBRouter::NewViewController("Article"), false);
        RBRouter::RouterToRSSFavorites();
        backToFavourites = master->stackCount();
        clear();

        EXPECT_TRUE(RBRouter::RouterToAddSourceController(nullptr));
        EXPECT_FALSE(RBRouter::RouterToAddSourceController(nullptr));
        addSourceTwice = detail->stackCount();
        addDisabled = detail->topViewController()->disableNavigationView();
        clear();
        RBRouter::RouterToSourceList(master);
        givenNavDisabled = detail->topViewController()->disableNavigationView();
        clear();

        // Going home leaves a subscription being added alone.
        master->pushViewController(RBRouter::NewViewController("RBAddSourceViewController"), false);
        master->pushViewController(RBRouter::NewViewController("Preview"), false);
        RBRouter::RoutToMainAddSourceController();
        keptWhileAdding = master->stackCount();
        mainAddInDetail = detail->topClassName();
        clear();
        master->pushViewController(RBRouter::NewViewController("Other"), false);
        RBRouter::RoutToMainAddSourceController();
        homeOtherwise = master->stackCount();
        clear();
    });
    EXPECT_EQ(keptWhileAdding, 3u);
    EXPECT_EQ(mainAddInDetail, "RBAddSourceViewController");
    EXPECT_EQ(homeOtherwise, 1u);
    EXPECT_EQ(detailAfterFlag, "BRSplitDetailHomeEmpty") << "going home clears the detail";
    EXPECT_EQ(favouritesTwice, 2u);
    EXPECT_EQ(afterHistory, 2u) << "a history list replaces the favourites on the way home";
    EXPECT_EQ(topFlag, 2);
    EXPECT_EQ(backToFavourites, 2u);
    EXPECT_EQ(addSourceTwice, 2u);
    EXPECT_TRUE(addDisabled);
    EXPECT_FALSE(givenNavDisabled);
}

}  // namespace rb_router_sources_test_detail
}  // namespace
