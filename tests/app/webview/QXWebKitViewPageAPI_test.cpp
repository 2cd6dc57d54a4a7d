// ctest-labels: gui
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "WebViewTestFixture.h"
#include "WebViewTestSupport.h"
#include "app/webview/QXWebKitView.h"
#include "ui/Application.h"
#include "ui/test/UITest.h"

namespace {
namespace qx_web_kit_view_page_api_test_detail {

using lunvex::test::LoopbackServer;

const char* kBridgeFrame = R"(<iframe src="https://__qxwvjb_queue_message__" style="display: none;"></iframe>)";

// One page content answer, handed over from the global queue.
struct ContentAnswer {
    std::mutex m;
    bool done = false;
    std::optional<std::string> url;
    pf::Value content;
    std::optional<pf::Dictionary> details;
    lunvex::QXWebKitView::PageContentCompletion completion() {
        return [this](std::optional<std::string> u, pf::Value c, std::optional<pf::Dictionary> d, std::optional<pf::Error>) {
            std::lock_guard<std::mutex> lock(m);
            url = std::move(u);
            content = std::move(c);
            details = std::move(d);
            done = true;
        };
    }
    bool wait() {
        return lunvex::test::waitFor([&] {
            std::lock_guard<std::mutex> lock(m);
            return done;
        }, 10);
    }
};

template <class T>
struct Answer {
    std::optional<T> value;
    bool wait() {
        return lunvex::test::waitFor([&] { return value.has_value(); }, 10);
    }
};

}  // namespace qx_web_kit_view_page_api_test_detail
}  // namespace

namespace qwpt = qx_web_kit_view_page_api_test_detail;

class QXWebKitViewPageAPI : public lunvex::test::WebViewTest {};

TEST_F(QXWebKitViewPageAPI, ContentFindAndPageCalls) {
    qwpt::LoopbackServer server;
    server.handle("/page", [](const auto&) {
        qwpt::LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/html; charset=utf-8"},
                     {"Set-Cookie", "hidden=1; HttpOnly; Path=/"},
                     {"Set-Cookie", "shown=a%20b; Path=/"}};
        r.body = std::string("<html><head><title>Page API</title></head><body><p id='p'>Alpha beta alpha. They say \"hi\" \\ now.</p>") +
                 qwpt::kBridgeFrame + "<p>Some more words so that the page is not white.</p></body></html>";
        return r;
    });
    auto view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 600, 400));
    std::string url = server.url("/page");
    ASSERT_TRUE(view->loadURL(pf::URL::parse(url)));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return view->realWebView()->url() == url && !view->realWebView()->isLoading(); }, 15));

    qwpt::Answer<std::optional<std::string>> title;
    view->js_documentTitle([&](std::optional<std::string> t) { title.value = t; });
    ASSERT_TRUE(title.wait());
    EXPECT_EQ(*title.value, "Page API");

    // The document keeps the bridge frame; the export drops it. Script-visible cookies only.
    qwpt::ContentAnswer doc, exported, text, cookies;
    view->qx_js_api_document(doc.completion());
    view->qx_js_api_save_out_document(exported.completion());
    view->qx_js_api_documentText(text.completion());
    view->qx_js_api_getCurrentDocumentCookies(cookies.completion());
    ASSERT_TRUE(doc.wait() && exported.wait() && text.wait() && cookies.wait());
    EXPECT_EQ(doc.url, url);
    ASSERT_TRUE(doc.content.isString());
    EXPECT_NE(doc.content.asString().find(qwpt::kBridgeFrame), std::string::npos);
    ASSERT_TRUE(exported.content.isString());
    EXPECT_EQ(exported.content.asString().find("__qxwvjb_queue_message__"), std::string::npos);
    EXPECT_NE(exported.content.asString().find("Alpha beta"), std::string::npos);
    ASSERT_TRUE(doc.details);
    EXPECT_EQ(doc.details->get("cookie").asString(), "shown=a%20b");
    ASSERT_TRUE(doc.details->get("cookies").isArray());
    ASSERT_EQ(doc.details->get("cookies").count(), 1u);
    EXPECT_EQ(doc.details->get("cookies")[0]["name"].asString(), "shown");
    EXPECT_EQ(doc.details->get("cookies")[0]["domain"].asString(), "127.0.0.1");
    EXPECT_EQ(doc.details->get("domain").asString(), "127.0.0.1");
    ASSERT_TRUE(text.content.isString());
    EXPECT_NE(text.content.asString().find("Alpha beta alpha."), std::string::npos);
    EXPECT_EQ(text.content.asString().find("<p"), std::string::npos);
    EXPECT_TRUE(cookies.content.isNull());
    ASSERT_TRUE(cookies.details);
    EXPECT_EQ(cookies.details->get("ok").integerValue(), 1);
    EXPECT_EQ(cookies.details->get("cookie").asString(), "shown=a%20b");

    // Find in page: case-insensitive, quotes and backslashes passed unchanged.
    std::vector<std::pair<std::string, std::int64_t>> found;
    auto record = [&](const std::string& w, std::int64_t n) { found.emplace_back(w, n); };
    view->qx_js_api_page_find_count("alpha", record);
    view->qx_js_api_page_find_count("say \"hi\" \\ now", record);
    view->qx_js_api_page_find_count("</script>\u2028", record);
    view->qx_js_api_page_find("ALPHA", record);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return found.size() == 4; }, 10));
    EXPECT_EQ(found[0], std::make_pair(std::string("alpha"), std::int64_t{2}));
    EXPECT_EQ(found[1].second, 1);
    EXPECT_EQ(found[2].second, 0);
    EXPECT_EQ(found[3], std::make_pair(std::string("ALPHA"), std::int64_t{2}));
    EXPECT_EQ(lunvex::test::web::evalNow(*view, "document.querySelectorAll('span.qxb-highlight').length", false).value_or(pf::Value()).integerValue(), 2);
    qwpt::Answer<bool> moved;
    view->qx_js_api_page_find_go(1, 0, [&](bool ok, std::optional<pf::Error>) { moved.value = ok; });
    ASSERT_TRUE(moved.wait());
    EXPECT_TRUE(*moved.value);
    view->qx_js_api_page_find("", record);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return found.size() == 5; }, 10));
    EXPECT_EQ(found[4], std::make_pair(std::string(""), std::int64_t{0}));
    EXPECT_EQ(lunvex::test::web::evalNow(*view, "document.querySelectorAll('span.qxb-highlight').length", false).value_or(pf::Value()).integerValue(), 0);
    EXPECT_EQ(lunvex::test::web::evalNow(*view, "document.getElementById('p').textContent", false).value_or(pf::Value()).asString(), "Alpha beta alpha. They say \"hi\" \\ now.");

    // Selection, geometry, text size and the white check.
    lunvex::test::web::evalNow(*view, "window.getSelection().selectAllChildren(document.getElementById('p')); 0", false);
    qwpt::Answer<std::optional<std::string>> selected;
    view->js_webSelectedString([&](std::optional<std::string> s) { selected.value = s; });
    ASSERT_TRUE(selected.wait());
    ASSERT_TRUE(*selected.value);
    EXPECT_NE((*selected.value)->find("Alpha beta"), std::string::npos);
    qwpt::Answer<double> height;
    view->js_webWindowInnerHeight([&](double h) { height.value = h; });
    ASSERT_TRUE(height.wait());
    EXPECT_GE(*height.value, 0);  // the view is in no window here
    qwpt::Answer<bool> sized, white;
    view->qx_js_SetTextSizeLevel(120, [&](unsigned long level, bool ok) { sized.value = ok && level == 120; });
    view->qx_js_checkWhiteContent([&](bool w) { white.value = w; });
    ASSERT_TRUE(sized.wait() && white.wait());
    EXPECT_TRUE(*sized.value);
    EXPECT_FALSE(*white.value);
    EXPECT_EQ(lunvex::test::web::evalNow(*view, "document.body.style.fontSize", false).value_or(pf::Value()).asString(), "120%");
    // Page-world scripts never see the page functions.
    EXPECT_EQ(lunvex::test::web::evalNow(*view, "typeof BJA_getPageContent", false).value_or(pf::Value()).asString(), "undefined");

    // Page colours: nothing without colours; once set, applied now and kept for later pages.
    std::size_t scripts = view->allUserScript().size();
    EXPECT_FALSE(view->js_documentBackgroundAndWebkitTextFillColorString());
    view->js_updateJSDocTextColor();
    EXPECT_EQ(view->allUserScript().size(), scripts);
    view->docBackgroundColor = pf::graphics::Color(17 / 255.0, 34 / 255.0, 51 / 255.0);
    view->webkitTextFillColor = pf::graphics::Color(1, 1, 1);
    EXPECT_EQ(view->js_documentBackgroundAndWebkitTextFillColorString(),
              "document.body.style.backgroundColor=\"#112233\";document.body.style.webkitTextFillColor=\"#ffffff\";");
    view->js_updateJSDocTextColor();
    view->js_updateJSDocTextColor();
    EXPECT_EQ(view->allUserScript().size(), scripts + 2);  // document start and end, main frame
    EXPECT_TRUE(lunvex::test::waitFor([&] { return lunvex::test::web::evalNow(*view, "document.body.style.backgroundColor", false).value_or(pf::Value()).asString() == "rgb(17, 34, 51)"; }, 10));
}

TEST(QXWebKitViewPageAPIRules, WhiteContentAndDetails) {
    auto dict = [](std::int64_t body, std::int64_t any) {
        pf::Dictionary d;
        d.set("bodylen", body);
        d.set("anylen", any);
        return std::optional<pf::Value>(pf::Value(d));
    };
    auto failure = std::optional<pf::Error>(pf::Error::make("WKErrorDomain", 4, "exception"));
    EXPECT_TRUE(lunvex::QXWebKitView::qx_isWhiteContent(dict(19, 19), std::nullopt));
    EXPECT_FALSE(lunvex::QXWebKitView::qx_isWhiteContent(dict(20, 0), std::nullopt));
    EXPECT_TRUE(lunvex::QXWebKitView::qx_isWhiteContent(pf::Value(pf::Dictionary{}), std::nullopt));
    EXPECT_TRUE(lunvex::QXWebKitView::qx_isWhiteContent(std::nullopt, failure));
    EXPECT_FALSE(lunvex::QXWebKitView::qx_isWhiteContent(pf::Value("text"), std::nullopt));

    pf::Dictionary r;
    r.set("u", "https://a.example/x");
    r.set("c", "k=v%3D1; bad; e=%E2%82%AC");
    r.set("referrer", "");
    auto d = lunvex::QXWebKitView::qx_pageContentDetails(r);
    EXPECT_EQ(d.get("cookie").asString(), "k=v=1; bad; e=\xE2\x82\xAC");
    ASSERT_EQ(d.get("cookies").count(), 2u);
    EXPECT_EQ(d.get("cookies")[0]["value"].asString(), "v=1");
    EXPECT_EQ(d.get("cookies")[1]["domain"].asString(), "a.example");
    EXPECT_TRUE(d.contains("referrer"));
    EXPECT_FALSE(d.contains("domain"));
    // A malformed escape gives no cookie at all.
    r.set("c", "k=%ZZ");
    EXPECT_FALSE(lunvex::QXWebKitView::qx_pageContentDetails(r).contains("cookie"));
}
