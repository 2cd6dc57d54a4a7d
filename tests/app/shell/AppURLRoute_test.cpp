// ctest-labels: unit
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/AppURLRoute.h"
#include "app/shell/RUIItemManger.h"

namespace {
namespace app_url_route_test_detail {

using lunvex::shell::AppURLRoute;
using lunvex::shell::RUIItemManger;

pf::URL url(const std::string& text) { return *pf::URL::parse(text); }

// Records which step was offered the URL; each step answers as told.
struct Road {
    bool hasAppFn = true, appAnswer = false, extensionAnswer = true, deskAnswer = true, inBoxAnswer = false,
         docAnswer = false, inBox = false;
    std::vector<std::string> steps;
    std::string host;
    AppURLRoute::Handlers handlers() {
        AppURLRoute::Handlers h;
        if (hasAppFn)
            h.appScheme = [this](const std::string&, const std::string& lowered, const pf::Dictionary&) {
                steps.push_back("app");
                host = lowered;
                return appAnswer;
            };
        h.handleExtensionURL = [this](const pf::URL&, const std::string& scheme) {
            steps.push_back("widget:" + scheme);
            return extensionAnswer;
        };
        h.openDeskLinkCallBack = [this](const pf::URL&) {
            steps.push_back("desk");
            return deskAnswer;
        };
        h.openAppInBoxDocFileUrl = [this](const pf::URL&) {
            steps.push_back("inbox");
            return inBoxAnswer;
        };
        h.openDocFileUrl = [this](const pf::URL&) {
            steps.push_back("doc");
            return docAnswer;
        };
        h.isAppDocFileUrl = [this](const pf::URL&) { return inBox; };
        return h;
    }
};

TEST(AppURLRouteChain, EachKindOfURLTakesItsRoad) {
    struct Case {
        const char* url;
        bool appAnswer, inBox, inBoxAnswer, docAnswer;
        std::vector<std::string> steps;
        bool result;
    } cases[] = {
        {"readerlunvex://favorite", true, false, false, false, {"app"}, true},
        // A widget URL whose host the function does not take reaches the widget manager.
        {"readerlunvexwta://widget/today?action=see&value=12", false, false, false, false, {"app", "widget:readerlunvexwta"}, true},
        // Web links go to the function first, then to the browser.
        {"https://example.com/a", false, false, false, false, {"app", "desk"}, true},
        {"http://example.com/a", false, false, false, false, {"app", "desk"}, true},
        // Documents: inside the documents folder, else elsewhere; the browser as the fallback.
        {"file:///home/u/Documents/a.opml", false, true, false, false, {"app", "inbox", "desk"}, true},
        {"file:///home/u/Documents/a.opml", false, true, true, false, {"app", "inbox"}, true},
        {"file:///tmp/a.opml", false, false, false, true, {"app", "doc"}, true},
        {"file:///tmp/a.opml", false, false, false, false, {"app", "doc", "desk"}, true},
        // Nobody takes it: dropped.
        {"mailto:a@example.com", false, false, false, false, {"app"}, false},
    };
    for (const auto& c : cases) {
        Road road;
        road.appAnswer = c.appAnswer;
        road.inBox = c.inBox;
        road.inBoxAnswer = c.inBoxAnswer;
        road.docAnswer = c.docAnswer;
        EXPECT_EQ(AppURLRoute::openURL(url(c.url), road.handlers()), c.result) << c.url;
        EXPECT_EQ(road.steps, c.steps) << c.url;
    }
}

TEST(AppURLRouteChain, HostArrivesLoweredAndWithoutAFunctionTheRestStillRuns) {
    Road road;
    AppURLRoute::openURL(url("readerlunvex://SUBSCRIBE?url=feed://a.example/rss"), road.handlers());
    EXPECT_EQ(road.host, "subscribe");

    Road none;
    none.hasAppFn = false;
    EXPECT_TRUE(AppURLRoute::openURL(url("https://example.com/"), none.handlers()));
    EXPECT_EQ(none.steps, std::vector<std::string>{"desk"});
    EXPECT_EQ(AppURLRoute::APP_EXTENSION_SCHEMEList(), std::vector<std::string>{"readerlunvexwta"});
}

TEST(RUIItemMangerLaunchOptions, RecordsAreTakenOnceAndClearedByTheBackground) {
    RUIItemManger store;
    EXPECT_FALSE(store.hasLaunchOptions());
    store.recordOpenURLContexts({});
    EXPECT_FALSE(store.hasLaunchOptions()) << "an empty set records nothing";

    store.recordConnectionOptions({std::nullopt, {url("feed:http://127.0.0.1/a.xml")}}, true);
    store.recordConnectionOptions({std::nullopt, {url("https://a.example/")}}, false);
    store.recordConnectionOptions({std::nullopt, {url("https://b.example/")}}, false);
    auto main = store.takeMainConnectionOptions();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->URLContexts.at(0).absoluteString(), "feed:http://127.0.0.1/a.xml");
    EXPECT_FALSE(store.takeMainConnectionOptions()) << "taken once";
    auto sub = store.takeSubConnectionOptions();
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->URLContexts.at(0).absoluteString(), "https://b.example/") << "the newest replaces an older one";

    store.recordShortcutItem({nullptr, {"app.lunvex.favorite", std::nullopt}, {}});
    store.recordOpenURLContexts({url("https://c.example/")});
    EXPECT_TRUE(store.hasLaunchOptions());
    store.clearLaunchOptions();
    EXPECT_FALSE(store.hasLaunchOptions());
    EXPECT_FALSE(store.takeShortcutItem());
    EXPECT_FALSE(store.takeOpenURLContexts());
}

TEST(RUIItemMangerLaunchOptions, HandledContextsAreNotReplayedAndDoNotHideLaterOnes) {
    RUIItemManger store;
    store.recordOpenURLContexts({url("https://a.example/")});
    store.markOpenURLContextsRun();
    auto handled = store.takeOpenURLContexts();
    ASSERT_TRUE(handled);
    EXPECT_TRUE(handled->run);

    // Handled, then a second one that failed: only the second waits, unmarked.
    store.recordOpenURLContexts({url("https://a.example/")});
    store.markOpenURLContextsRun();
    store.recordOpenURLContexts({url("https://b.example/")});
    auto pending = store.takeOpenURLContexts();
    ASSERT_TRUE(pending);
    EXPECT_FALSE(pending->run);
    ASSERT_EQ(pending->URLContexts.size(), 1u);
    EXPECT_EQ(pending->URLContexts[0].absoluteString(), "https://b.example/");

    // Two that both failed both wait.
    store.recordOpenURLContexts({url("https://c.example/")});
    store.recordOpenURLContexts({url("https://d.example/")});
    EXPECT_EQ(store.takeOpenURLContexts()->URLContexts.size(), 2u);
}

}  // namespace app_url_route_test_detail
}  // namespace
