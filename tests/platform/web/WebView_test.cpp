// ctest-labels: gui
#include <gtest/gtest.h>

#include <cstdlib>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "foundation/value/JSON.h"
#include "ui/Application.h"
#include "ui/test/UITest.h"
#include "web/ContentFilterStore.h"
#include "web/WebView.h"

namespace {
namespace web_view_test_detail {

struct Recorder : pf::web::WebViewClient {
    std::vector<std::string> events;
    std::vector<pf::Error> failures;
    bool finished = false;
    std::vector<pf::web::PolicyDecisionPtr> held;
    bool holdNavigations = false;
    void webViewLoadChanged(pf::web::WebView&, pf::web::LoadEvent e) override {
        events.push_back(e == pf::web::LoadEvent::Started ? "started"
                         : e == pf::web::LoadEvent::Committed ? "committed"
                         : e == pf::web::LoadEvent::Finished ? "finished"
                                                             : "redirected");
        if (e == pf::web::LoadEvent::Finished) finished = true;
    }
    void webViewLoadFailed(pf::web::WebView&, const std::string&, const pf::Error& e, bool, void*) override {
        failures.push_back(e);
    }
    void webViewDecidePolicy(pf::web::WebView&, const pf::web::PolicyDecisionPtr& d) override {
        if (holdNavigations && d->kind() == pf::web::PolicyDecision::Kind::Navigation) {
            held.push_back(d);
        } else {
            d->use();
        }
    }
};

std::string evaluateNow(pf::web::WebView& view, const std::string& script, const std::string& world = {}) {
    std::optional<std::string> out;
    view.evaluate(script, world, [&](pf::web::EvaluationResult r) { out = r.ok ? r.json : "error:" + r.error.localizedDescription(); });
    lunvex::test::waitFor([&] { return out.has_value(); }, 10);
    return out.value_or("timeout");
}

}  // namespace web_view_test_detail
}  // namespace

class PfWebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1", 1);
        pf::ui::test::startGtk();
    }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }
};

TEST_F(PfWebViewTest, HiddenViewLoadsAPageAndAnswersADeferredDecisionLater) {
    lunvex::test::LoopbackServer server;
    server.handle("/page", [](const auto&) {
        lunvex::test::LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/html"}};
        r.body = "<html><head><title>Hello</title></head><body>x</body></html>";
        return r;
    });
    web_view_test_detail::Recorder rec;
    rec.holdNavigations = true;
    auto view = pf::web::WebView::create(pf::makeRect(0, 0, 400, 300), {});
    view->setClient(&rec);
    pf::web::WebSettings s;
    s.userAgent = "LunvexTest/1";
    view->setSettings(s);
    view->load(pf::URLRequest(*pf::URL::parse(server.url("/page"))));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !rec.held.empty(); }, 10));
    EXPECT_EQ(server.hits("/page"), 0);  // nothing is fetched before the answer
    rec.holdNavigations = false;
    rec.held.front()->use();
    rec.held.clear();
    // The title may arrive just after the finish.
    ASSERT_TRUE(lunvex::test::waitFor([&] { return rec.finished && !view->title().empty(); }, 15));
    EXPECT_EQ(view->title(), "Hello");
    EXPECT_EQ(rec.events.front(), "started");
    EXPECT_EQ(rec.events.back(), "finished");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].header("User-Agent"), "LunvexTest/1");
}

TEST_F(PfWebViewTest, MessageHandlersOfAWorldAreInvisibleToThePage) {
    auto content = std::make_shared<pf::web::UserContentController>();
    std::vector<std::string> got;
    content->addMessageHandler("Probe", "lxworld", [&](const std::string& json) { got.push_back(json); });
    content->addUserScript({"window.webkit.messageHandlers.Probe.postMessage({from: 'world'});",
                            pf::web::InjectionTime::DocumentEnd, true, "lxworld"});
    web_view_test_detail::Recorder rec;
    pf::web::WebViewConfiguration config;
    config.userContent = content;
    auto view = pf::web::WebView::create(pf::makeRect(0, 0, 400, 300), config);
    view->setClient(&rec);
    view->loadHTML("<html><body><script>var seen = !!(window.webkit && window.webkit.messageHandlers && "
                   "window.webkit.messageHandlers.Probe);</script></body></html>",
                   "http://127.0.0.1/");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return rec.finished && !got.empty(); }, 15));
    EXPECT_EQ(got[0], "{\"from\":\"world\"}");
    EXPECT_EQ(web_view_test_detail::evaluateNow(*view, "seen"), "false");
    EXPECT_EQ(web_view_test_detail::evaluateNow(*view, "typeof window.webkit.messageHandlers.Probe", "lxworld"), "\"object\"");
}

TEST_F(PfWebViewTest, ContentFilterBlocksAResourceAndConnectionFailuresMapToURLCodes) {
    lunvex::test::LoopbackServer server;
    server.handle("/page", [](const auto&) {
        lunvex::test::LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/html"}};
        r.body = "<html><body><img src='/ad.png'><img src='/ok.png'></body></html>";
        return r;
    });
    pf::web::ContentFilterStore store((lunvex::test::makeTempDir("filters") / "store").string());
    pf::web::ContentFilterPtr filter;
    bool done = false;
    store.compile("ads", R"([{"trigger":{"url-filter":"/ad\\.png"},"action":{"type":"block"}}])",
                  [&](pf::web::ContentFilterPtr f, std::optional<pf::Error>) {
                      filter = f;
                      done = true;
                  });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return done; }, 20));
    ASSERT_TRUE(filter);
    auto content = std::make_shared<pf::web::UserContentController>();
    content->addFilter(filter);
    EXPECT_EQ(content->filterIdentifiers(), std::vector<std::string>{"ads"});
    web_view_test_detail::Recorder rec;
    pf::web::WebViewConfiguration config;
    config.userContent = content;
    auto view = pf::web::WebView::create(pf::makeRect(0, 0, 400, 300), config);
    view->setClient(&rec);
    view->load(pf::URLRequest(*pf::URL::parse(server.url("/page"))));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return rec.finished && server.hits("/ok.png") > 0; }, 15));
    EXPECT_EQ(server.hits("/ad.png"), 0);

    // A port nobody listens on.
    int closedPort = 0;
    {
        lunvex::test::LoopbackServer gone;
        closedPort = gone.port();
    }
    rec.finished = false;
    view->load(pf::URLRequest(*pf::URL::parse("http://127.0.0.1:" + std::to_string(closedPort) + "/")));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !rec.failures.empty(); }, 15));
    EXPECT_EQ(rec.failures[0].domain, "NSURLErrorDomain");
    EXPECT_EQ(rec.failures[0].code, -1009);
}
