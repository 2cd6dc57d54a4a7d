// ctest-labels: gui
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "WebViewTestFixture.h"
#include "WebViewTestSupport.h"
#include "app/webview/QXWebKitView.h"
#include "foundation/http/URLError.h"
#include "ui/Application.h"
#include "ui/test/UITest.h"

namespace {
namespace qx_web_kit_view_loading_test_detail {

using lunvex::test::LoopbackServer;
using lunvex::test::web::titledPage;

// Waits until the platform view rests on `url`.
bool restsOn(lunvex::QXWebKitView& view, const std::string& url) {
    return lunvex::test::waitFor([&] { return view.realWebView()->url() == url && !view.realWebView()->isLoading(); }, 15);
}

}  // namespace qx_web_kit_view_loading_test_detail
}  // namespace

namespace qwlt = qx_web_kit_view_loading_test_detail;

class QXWebKitViewHistory : public lunvex::test::WebViewTest {};

TEST_F(QXWebKitViewHistory, StepsClearingResetAndSafeStop) {
    qwlt::LoopbackServer server;
    for (const char* name : {"a", "b", "c", "d"}) {
        server.handle(std::string("/") + name, [name](const auto&) { return qwlt::titledPage(name); });
    }
    auto view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 600, 400));
    for (const char* name : {"a", "b", "c"}) {
        ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url(std::string("/") + name))));
        ASSERT_TRUE(qwlt::restsOn(*view, server.url(std::string("/") + name))) << name;
    }
    EXPECT_FALSE(view->canGoForward());
    EXPECT_EQ(view->goForward(), 2);

    // A step below 1 is one step back; step 0 otherwise names the oldest entry.
    ASSERT_TRUE(view->gobackWithStep(0));
    ASSERT_TRUE(qwlt::restsOn(*view, server.url("/b")));
    EXPECT_TRUE(view->canGoForward());
    ASSERT_TRUE(view->gobackWithStep(7));  // past the end: the nearest entry
    ASSERT_TRUE(qwlt::restsOn(*view, server.url("/a")));
    EXPECT_FALSE(view->canGoBack());
    EXPECT_FALSE(view->gobackWithStep(1));
    ASSERT_EQ(view->goForward(), 1);
    ASSERT_TRUE(qwlt::restsOn(*view, server.url("/b")));

    // Clearing hides every item behind and ahead of the current page.
    view->clearBackForwardList();
    EXPECT_FALSE(view->canGoBack());
    EXPECT_FALSE(view->canGoForward());
    EXPECT_EQ(view->goBack(), 2);
    EXPECT_EQ(view->goForward(), 2);
    EXPECT_FALSE(view->gobackWithStep(0));
    EXPECT_TRUE(view->realWebView()->canGoBack());

    // Pages shown after the clearing have a history again, down to the clearing point.
    ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url("/d"))));
    ASSERT_TRUE(qwlt::restsOn(*view, server.url("/d")));
    EXPECT_TRUE(view->canGoBack());
    ASSERT_EQ(view->goBack(), 1);
    ASSERT_TRUE(qwlt::restsOn(*view, server.url("/b")));
    EXPECT_FALSE(view->canGoBack());
    EXPECT_TRUE(view->canGoForward());

    // Resetting forgets the page and its history as well.
    EXPECT_GT(view->finishedCounts, 0u);
    view->resetWeb();
    EXPECT_EQ(view->finishedCounts, 0u);
    EXPECT_FALSE(view->currentWebURL());
    EXPECT_FALSE(view->currentRequest);
    EXPECT_FALSE(view->latestError);
    EXPECT_FALSE(view->canGoBack());
    EXPECT_FALSE(view->canGoForward());

    // A stop for good marks the view and ends a no-trace session.
    view->safeStop();
    EXPECT_TRUE(view->shouldDestroy);
    EXPECT_FALSE(view->isNotraceModal());
}

TEST_F(QXWebKitViewHistory, StopLoadingEndsALoadAndForgetsTheURLsNotToLoad) {
    qwlt::LoopbackServer server;
    server.handle("/a", [](const auto&) { return qwlt::titledPage("a"); });
    server.handle("/stall", [](const auto&) {
        qwlt::LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/html"}};
        r.streamBytes = 1024 * 1024;
        r.chunked = true;
        r.chunkDelayMs = 60000;  // the first chunk, then silence
        return r;
    });
    auto view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 600, 400));
    ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url("/a"))));
    ASSERT_TRUE(qwlt::restsOn(*view, server.url("/a")));
    // Nothing loading: the lists stay.
    view->notLoadURLs = {"https://x.example/"};
    view->stopLoading();
    EXPECT_EQ(view->notLoadURLs.size(), 1u);

    // Stopped at once, while the navigation waits for its answer: the request never goes out.
    ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url("/stall"))));
    view->stopLoading();
    lunvex::test::waitFor([] { return false; }, 1.0);
    EXPECT_EQ(server.hits("/stall"), 0);

    ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url("/stall"))));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return view->estimatedProgress > 0.2; }, 15));
    view->notLoadURLs = {"https://x.example/"};
    view->notRedirctURLs = {"https://y.example/"};
    view->stopLoading();
    EXPECT_TRUE(view->notLoadURLs.empty());
    EXPECT_TRUE(view->notRedirctURLs.empty());
    EXPECT_TRUE(lunvex::test::waitFor([&] { return !view->realWebView()->isLoading(); }, 15))
        << view->realWebView()->url() << " " << view->estimatedProgress;
}

namespace {
namespace qx_web_kit_view_loading_test_detail {

// Keeps each main load state with its error code (0 for none).
struct StateRecorder : lunvex::QXWebKitViewDelegate {
    std::vector<std::pair<long, std::int64_t>> states;
    void webViewLoadMainURLWithState(lunvex::QXWebKitView&, const lunvex::QXURL&, long state, bool,
                                     const std::optional<pf::Error>& error) override {
        states.emplace_back(state, error ? error->code : 0);
    }
    bool sawState(long state) const {
        for (auto& [s, code] : states)
            if (s == state) return true;
        return false;
    }
};

}  // namespace qx_web_kit_view_loading_test_detail
}  // namespace

// A server that sends nothing: the request time-out ends the main load as
// failed and timed out, not as cancelled.
TEST_F(QXWebKitViewHistory, RequestWithoutResponseTimesOut) {
    qwlt::LoopbackServer server;
    server.handle("/silent", [](const auto&) {
        auto r = qwlt::titledPage("late");
        r.delayMs = 600000;
        return r;
    });
    qwlt::StateRecorder recorder;
    auto view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 600, 400), &recorder);
    view->requestTimeout = 0.4;
    ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url("/silent"))));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return recorder.sawState(7) || recorder.sawState(8); }, 20))
        << ::testing::PrintToString(recorder.states);
    EXPECT_TRUE(lunvex::test::waitFor([&] { return !view->isLoading(); }, 5));
    EXPECT_FALSE(recorder.sawState(8)) << ::testing::PrintToString(recorder.states);
    ASSERT_TRUE(view->latestMainError);
    EXPECT_EQ(view->latestMainError->code, pf::URLErrorTimedOut);
    EXPECT_EQ(server.hits("/silent"), 1);
}
