// ctest-labels: gui
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "app/ui/browser/PABaseViewController.h"
#include "tests/app/webview/WebViewTestFixture.h"
#include "tests/app/webview/WebViewTestSupport.h"
#include "app/settings/Settings.h"
#include "foundation/notification/NotificationCenter.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

using namespace lunvex::browser;

namespace {
namespace pa_base_view_controller_test {

// A web source whose page HTML is prepared later, on another thread.
class LateSource : public QXPBaseWebSource {
public:
    std::atomic<bool> ready{false};
    std::atomic<int> asked{0};
    bool readyDataFinished(long type) const override { return type != 0 || ready; }
    void asyn(bool asynchronous, long type) override {
        if (type == 0 && !ready) {
            ++asked;
            return;
        }
        QXPBaseWebSource::asyn(asynchronous, type);
    }
    void deliver() {
        ready = true;
        QXPBaseWebSource::asyn(true, 0);
    }
};

class CountingPage : public PABaseViewController {
public:
    std::vector<WebSourcePtr> changedTo;
    void cpSourceChangedTo(const WebSourcePtr& source) override { changedTo.push_back(source); }
    std::vector<std::string> pageTitles;
    void webViewUpdateTitle(lunvex::QXWebKitView& host, const std::optional<std::string>& title) override {
        if (title) pageTitles.push_back(*title);
        PABaseViewController::webViewUpdateTitle(host, title);
    }
};

}  // namespace pa_base_view_controller_test
}  // namespace

namespace pabt = pa_base_view_controller_test;

class PABaseViewControllerPage : public lunvex::test::WebViewTest {};

TEST_F(PABaseViewControllerPage, OpensStartSourceOnceDataIsReadyAndFetchesNeighbours) {
    lunvex::test::LoopbackServer server;
    std::atomic<int> startHits{0}, nextHits{0};
    server.handle("/start", [&](const auto&) {
        ++startHits;
        return lunvex::test::web::titledPage("Start page");
    });
    server.handle("/next", [&](const auto&) {
        ++nextHits;
        return lunvex::test::web::titledPage("Next page");
    });
    auto late = std::make_shared<pabt::LateSource>();
    late->url = pf::URL::parse(server.url("/start"));
    late->titleText = "Start";
    auto source = QXPSource::initStartWebSource(late);
    auto page = std::make_shared<pabt::CountingPage>();
    page->setSource(source);

    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 640, 480));
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    ASSERT_TRUE(page->webView());
    EXPECT_EQ(page->navTitle, "Start");
    // The data is not ready: nothing loads, the request waits.
    EXPECT_GT(page->webReadyFinishedLoad, 0);
    EXPECT_FALSE(page->isLoadingFlag());
    EXPECT_EQ(startHits.load(), 0);

    std::thread([&] { late->deliver(); }).join();
    // Loaded and recorded as loaded by the source.
    ASSERT_TRUE(lunvex::test::waitFor([&] { return late->loadState() == 2; }, 20)) << late->loadState();
    // The start title was given: it stays over the page's own.
    // A source switch while the page still loads would be refused, so wait for the end.
    ASSERT_TRUE(lunvex::test::waitFor(
        [&] {
            return !page->isLoadingFlag() &&
                   std::count(page->pageTitles.begin(), page->pageTitles.end(), "Start page") > 0;
        },
        20));
    EXPECT_EQ(page->navTitle, "Start");
    EXPECT_EQ(page->webReadyFinishedLoad, 0);
    EXPECT_EQ(page->startURL, late->url);
    // Appearing again with the page finished loads nothing more.
    page->viewDidAppear(false);
    EXPECT_FALSE(page->isLoadingFlag());
    EXPECT_EQ(startHits.load(), 1);

    // A neighbour fetch: a second request while it runs is busy with state 2.
    std::mutex mutex;
    QXPSource::OptionCompletion held;
    source->optionWebSource = [&](QXPSource&, long, QXPSource::OptionCompletion completion) {
        std::lock_guard lock(mutex);
        held = std::move(completion);
    };
    std::vector<std::tuple<bool, long, WebSourcePtr>> firstAnswers;
    QXPSource::HandleSourceCompletion handler;
    source->showSource(1, [&](long, bool busy, long state, const WebSourcePtr& web, QXPSource::HandleSourceCompletion h) {
        firstAnswers.emplace_back(busy, state, web);
        handler = std::move(h);
    });
    std::optional<std::pair<bool, long>> second;
    source->showSource(0, [&](long, bool busy, long state, const WebSourcePtr&, QXPSource::HandleSourceCompletion) {
        second = {busy, state};
    });
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->first);
    EXPECT_EQ(second->second, 2);
    EXPECT_TRUE(firstAnswers.empty());

    ASSERT_TRUE(lunvex::test::waitFor([&] {
        std::lock_guard lock(mutex);
        return static_cast<bool>(held);
    }));
    auto next = QXPBaseWebSource::make();
    next->url = pf::URL::parse(server.url("/next"));
    {
        std::lock_guard lock(mutex);
        held(next, 0);
    }
    ASSERT_EQ(firstAnswers.size(), 1u);
    EXPECT_FALSE(std::get<0>(firstAnswers[0]));
    ASSERT_TRUE(handler);
    // Made current: the screen hears of it and loads it once; without a
    // title of its own the page's title shows.
    handler(next, true);
    ASSERT_FALSE(page->changedTo.empty());
    EXPECT_EQ(page->changedTo.back(), next);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return next->loadState() == 2; }, 20)) << next->loadState();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page->navTitle == std::string("Next page") && !page->isLoadingFlag(); }, 20));
    EXPECT_EQ(nextHits.load(), 1);
    EXPECT_EQ(startHits.load(), 1);
    EXPECT_FALSE(source->isLoadingNextSource());

    // A new user agent loads the current source again, with that agent.
    std::mutex agentMutex;
    std::string agentSeen;
    server.handle("/next", [&](const auto& request) {
        {
            std::lock_guard lock(agentMutex);
            agentSeen = request.header("User-Agent");
        }
        ++nextHits;
        return lunvex::test::web::titledPage("Next page");
    });
    pf::NotificationCenter::defaultCenter().post(lunvex::kQXSettingsWebUserAgentChanged, nullptr, {{"value", "LunvexTest/2"}});
    ASSERT_TRUE(lunvex::test::waitFor([&] { return nextHits == 2; }, 20));
    std::lock_guard lock(agentMutex);
    EXPECT_EQ(agentSeen.rfind("LunvexTest/2", 0), 0u) << agentSeen;
    EXPECT_EQ(startHits.load(), 1);
}

// Switching to another source while the start page still loads shows the new one.
TEST_F(PABaseViewControllerPage, SwitchDuringLoadOpensTheNewSource) {
    lunvex::test::LoopbackServer server;
    server.handle("/slow", [](const auto&) {
        auto r = lunvex::test::web::titledPage("slow");
        r.delayMs = 600000;
        return r;
    });
    server.handle("/other", [](const auto&) { return lunvex::test::web::titledPage("Other"); });
    auto page = PABaseViewController::NewViewController(pf::URL::parse(server.url("/slow")));
    auto source = page->source();
    ASSERT_TRUE(source);
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 640, 480));
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return server.hits("/slow") == 1; }, 20));
    ASSERT_TRUE(page->isLoadingFlag());
    // The same source again while it loads starts nothing.
    EXPECT_FALSE(page->openWorkWebSource());

    auto other = QXPBaseWebSource::make();
    other->url = pf::URL::parse(server.url("/other"));
    source->StartLoad(other);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return other->loadState() == 2; }, 20)) << other->loadState();
    EXPECT_EQ(page->startURL, other->url);
    EXPECT_EQ(server.hits("/other"), 1);
    EXPECT_EQ(server.hits("/slow"), 1);
}

TEST_F(PABaseViewControllerPage, WithoutSourceShowsTheBlankPage) {
    auto page = PABaseViewController::NewViewController();
    EXPECT_FALSE(page->source());
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 640, 480));
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    ASSERT_TRUE(page->webView());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page->webView()->isNullPage() && !page->webView()->isLoading(); }, 15));
    EXPECT_FALSE(page->startURL);

    // The same start information twice without force changes nothing the second time.
    auto url = pf::URL::parse("http://127.0.0.1:1/x");
    EXPECT_TRUE(page->updateReloadUrl(url, std::string("t"), std::nullopt, true, nullptr, false));
    EXPECT_FALSE(page->updateReloadUrl(url, std::string("t"), std::nullopt, true, nullptr, false));
    EXPECT_FALSE(page->updateReloadUrl(std::nullopt, std::nullopt, std::nullopt, false, nullptr, false));
    // Force with no information empties the start information.
    page->startURLInfo.set("k", 1);
    EXPECT_TRUE(page->updateReloadUrl(url, std::nullopt, std::nullopt, true, nullptr, true));
    EXPECT_TRUE(page->startURLInfo.empty());
}
