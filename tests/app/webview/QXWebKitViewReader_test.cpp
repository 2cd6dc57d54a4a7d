// ctest-labels: gui
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "WebViewTestFixture.h"
#include "app/webview/QXWebKitView.h"
#include "ui/Application.h"
#include "ui/test/UITest.h"

namespace {
namespace qx_web_kit_view_reader_test_detail {

using lunvex::test::LoopbackServer;

bool hasScript(const lunvex::QXWebKitView& view, const std::optional<pf::web::UserScript>& script) {
    if (!script) return false;
    auto all = view.allUserScript();
    return std::any_of(all.begin(), all.end(), [&](const pf::web::UserScript& s) { return s.source == script->source; });
}

pf::Value answer(std::optional<std::string> html, std::optional<std::string> title) {
    pf::Dictionary d;
    if (html) d.set("html", *html);
    if (title) d.set("title", *title);
    return pf::Value(d);
}

}  // namespace qx_web_kit_view_reader_test_detail
}  // namespace

namespace qwrt = qx_web_kit_view_reader_test_detail;

TEST(QXWebKitViewReaderPage, TemplateMerge) {
    const std::string tpl = "<title>Zaraza</title><h1>Zaraza</h1><div id=\"article\" role=\"article\"></div>";
    using V = lunvex::QXWebKitView;
    EXPECT_FALSE(V::qx_readerDocument(pf::Value("html"), tpl));
    EXPECT_FALSE(V::qx_readerDocument(qwrt::answer(std::nullopt, "T"), tpl));
    EXPECT_EQ(V::qx_readerDocument(qwrt::answer("<p>a</p>", std::nullopt), tpl),
              "<title>Zaraza</title><h1>Zaraza</h1><div id=\"article\" role=\"article\"><div style=\"position: absolute; \"><p>a</p></div></div>");
    // The title is text: escaped, inserted once even when it holds the placeholder.
    EXPECT_EQ(V::qx_readerDocument(qwrt::answer("", "Zaraza <b>&"), tpl),
              "<title>Zaraza &lt;b&gt;&amp;</title><h1>Zaraza &lt;b&gt;&amp;</h1><div id=\"article\" role=\"article\"><div style=\"position: absolute; \"></div></div>");
    // Placeholders past the first 300 characters stay; no marker, no article.
    std::string longTpl = std::string(300, ' ') + "Zaraza";
    EXPECT_EQ(V::qx_readerDocument(qwrt::answer("<p>a</p>", "T"), longTpl), longTpl);
}

class QXWebKitViewReader : public lunvex::test::WebViewTest {};

TEST_F(QXWebKitViewReader, ScriptsFollowTheSwitchesAndTheArticleComesBackClean) {
    auto off = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 600, 400), nullptr, [](lunvex::QXWebKitView& v) { v.setInitConfigReaderMode(false); });
    EXPECT_FALSE(off->enableReaderMode());
    EXPECT_FALSE(off->userCheckReaderModeScript());
    EXPECT_FALSE(off->isAddedMessageName(lunvex::kQXJSController));
    std::optional<bool> offAnswer;
    off->checkReaderMode([&](bool b) { offAnswer = b; });
    EXPECT_EQ(offAnswer, false);  // at once, nothing asked of the page

    auto view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 600, 400));
    ASSERT_TRUE(view->userCheckReaderModeScript());
    ASSERT_TRUE(view->userReaderModeScript());
    EXPECT_TRUE(qwrt::hasScript(*view, view->userCheckReaderModeScript()));
    EXPECT_FALSE(qwrt::hasScript(*view, view->userReaderModeScript()));
    EXPECT_TRUE(view->isAddedMessageName(lunvex::kQXJSController));
    view->setIsShowReader(true);
    EXPECT_TRUE(qwrt::hasScript(*view, view->userReaderModeScript()));
    auto reader = view->userReaderModeScript(), check = view->userCheckReaderModeScript();
    view->setEnableReaderMode(false);
    EXPECT_FALSE(qwrt::hasScript(*view, reader));
    EXPECT_FALSE(qwrt::hasScript(*view, check));
    EXPECT_FALSE(view->userCheckReaderModeScript());
    EXPECT_FALSE(view->isAddedMessageName(lunvex::kQXJSController));
    view->setEnableReaderMode(true);
    EXPECT_TRUE(qwrt::hasScript(*view, reader));
    EXPECT_TRUE(qwrt::hasScript(*view, check));
    EXPECT_TRUE(view->isAddedMessageName(lunvex::kQXJSController));
    std::size_t count = view->allUserScript().size();
    view->configReaderMode();
    EXPECT_EQ(view->allUserScript().size(), count);

    qwrt::LoopbackServer server;
    std::string para = "<p>" + std::string(60, 'w') + " words of the article body that make it long enough to read.</p>";
    server.handle("/article", [&](const auto&) {
        qwrt::LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        r.body = "<html><head><title>News &lt;script&gt; &amp; more</title></head><body><nav><a href='/'>home</a></nav>"
                 "<article><h2>Heading</h2>" + para + para + para +
                 "<p><img src='x.png' onerror='window.pwned=1'><a href='javascript:alert(1)'>link</a></p>"
                 "<script>window.inArticle=1</script><iframe src='/other'></iframe></article></body></html>";
        return r;
    });
    server.handle("/empty", [](const auto&) {
        qwrt::LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/html"}};
        r.body = "<html><head><title>e</title></head><body><p>short</p></body></html>";
        return r;
    });
    auto loaded = [&](const std::string& path) {
        std::string url = server.url(path);
        return view->loadURL(pf::URL::parse(url)) &&
               lunvex::test::waitFor([&] { return view->realWebView()->url() == url && !view->realWebView()->isLoading(); }, 15);
    };
    ASSERT_TRUE(loaded("/empty"));
    std::optional<bool> readable;
    view->checkReaderMode([&](bool b) { readable = b; });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return readable.has_value(); }, 10));
    EXPECT_FALSE(*readable);

    ASSERT_TRUE(loaded("/article"));
    readable.reset();
    view->checkReaderMode([&](bool b) { readable = b; });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return readable.has_value(); }, 10));
    EXPECT_TRUE(*readable);
    std::optional<std::optional<std::string>> page;
    view->js_reader_document([&](std::optional<std::string> p) { page = p; });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page.has_value(); }, 10));
    ASSERT_TRUE(*page);
    const std::string& html = **page;
    EXPECT_NE(html.find("<title>News &lt;script&gt; &amp; more</title>"), std::string::npos);
    EXPECT_NE(html.find("<div id=\"article\" role=\"article\"><div style=\"position: absolute; \">"), std::string::npos);
    EXPECT_NE(html.find("Heading"), std::string::npos);
    EXPECT_NE(html.find("x.png"), std::string::npos);
    EXPECT_EQ(html.find("home"), std::string::npos);
    for (const char* bad : {"onerror", "javascript:", "<script", "inArticle", "<iframe"}) EXPECT_EQ(html.find(bad), std::string::npos) << bad;
    // The page's own world sees none of it.
    std::optional<pf::Value> seen;
    view->evaluateJavaScript("typeof haveJSReaderArticle", [&](std::optional<pf::Value> v, std::optional<pf::Error>) { seen = v.value_or(pf::Value()); });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return seen.has_value(); }, 10));
    EXPECT_EQ(seen->asString(), "undefined");
}
