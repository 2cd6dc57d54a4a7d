// ctest-labels: gui
#include <gtest/gtest.h>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "WebViewTestFixture.h"
#include "WebViewTestSupport.h"
#include "app/webview/QXWebKitView.h"
#include "foundation/charset/Encoding.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"
#include "web/WebContext.h"

namespace {
namespace qx_web_kit_view_utilities_test_detail {

using lunvex::test::LoopbackServer;

struct Delegate : lunvex::QXWebKitViewDelegate {
    int finished = 0;
    void webViewLoadMainURLWithState(lunvex::QXWebKitView&, const lunvex::QXURL&, long state, bool,
                                     const std::optional<pf::Error>&) override {
        if (state == lunvex::BWEBLS_END) ++finished;
    }
};

}  // namespace qx_web_kit_view_utilities_test_detail
}  // namespace

namespace qut = qx_web_kit_view_utilities_test_detail;

class QXWebKitViewUtilities : public lunvex::test::WebViewTest {};

TEST_F(QXWebKitViewUtilities, EncodingNamesMapToTheirNumbers) {
    using V = lunvex::QXWebKitView;
    struct Case {
        std::optional<std::string> name;
        std::uint32_t cf;
    };
    const Case cases[] = {
        {std::string("UTF8"), pf::kCFStringEncodingUTF8},
        {std::string("utf-8"), pf::kCFStringEncodingUTF8},
        {std::string("GB2312"), pf::kCFStringEncodingGB_18030_2000},
        {std::string("gb18030"), pf::kCFStringEncodingGB_18030_2000},
        {std::string("GBK"), pf::kCFStringEncodingDOSChineseSimplif},
        {std::string("iso-8859-1"), pf::charset::cfEncodingFromIANAName("iso-8859-1")},
        {std::string("no-such-charset"), pf::kCFStringEncodingInvalidId},
        {std::nullopt, pf::kCFStringEncodingInvalidId},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(V::QXCFEncodingValueFromName(c.name), c.cf) << c.name.value_or("(none)");
    }
    EXPECT_EQ(V::QXNSEncodingValueFromName(std::string("utf-8")), pf::kUTF8StringEncoding);
    EXPECT_EQ(V::QXNSEncodingValueFromName(std::nullopt), 0xFFFFFFFFull);
    EXPECT_TRUE(V::CFStringEncodingInvalidId(pf::kCFStringEncodingInvalidId));
    EXPECT_FALSE(V::CFStringEncodingInvalidId(pf::kCFStringEncodingUTF8));
}

TEST_F(QXWebKitViewUtilities, PageScriptsForCookiesGesturesViewportAndHeight) {
    qut::LoopbackServer server;
    server.handle("/page*", [](const auto&) {
        return lunvex::test::web::html("<html><head><title>u</title></head><body><div id='content' style='height:345px'>x</div></body></html>");
    });
    qut::Delegate d;
    auto view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 600, 400), &d);
    view->plug_setViewPort(true);
    view->plug_DisableLongEvent(true);
    ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url("/page"))));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return d.finished > 0; }, 15));

    // The user scripts ran in the page: a device-width viewport and no selection.
    EXPECT_EQ(lunvex::test::web::evalNow(*view, "document.querySelector('meta[name=viewport]').content", false).value_or(pf::Value()).asString(),
              "width=device-width");
    EXPECT_EQ(lunvex::test::web::evalNow(*view, "getComputedStyle(document.body).webkitUserSelect", false).value_or(pf::Value()).asString(), "none");

    // The view takes the height of the page's content element.
    view->js_finished_autoWebHeight();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return view->frame().size.height == 345; }, 10));
    EXPECT_EQ(view->frame().size.width, 600);

    // Cookies of the shared store reach document.cookie, HttpOnly ones never.
    pf::web::storeResponseCookiesInSharedStore(server.url("/page"), {"shown=a%20b; Path=/", "hidden=1; HttpOnly; Path=/"});
    bool done = false;
    view->js_setDocumentCookie([&](std::optional<pf::Value>, std::optional<pf::Error>) { done = true; });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return done; }, 10));
    std::string cookies = lunvex::test::web::evalNow(*view, "document.cookie", false).value_or(pf::Value()).asString();
    EXPECT_NE(cookies.find("shown=a%20b"), std::string::npos) << cookies;
    EXPECT_EQ(cookies.find("hidden"), std::string::npos) << cookies;

    // Turned off, the next page has neither script.
    view->plug_setViewPort(false);
    view->plug_DisableLongEvent(false);
    ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url("/page2"))));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return d.finished > 1; }, 15));
    EXPECT_EQ(lunvex::test::web::evalNow(*view, "document.querySelectorAll('meta[name=viewport]').length", false).value_or(pf::Value()).integerValue(), 0);
    EXPECT_NE(lunvex::test::web::evalNow(*view, "getComputedStyle(document.body).webkitUserSelect", false).value_or(pf::Value()).asString(), "none");
}

TEST_F(QXWebKitViewUtilities, SnapshotsAreTheShownSizeAndNullWhileHidden) {
    auto view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 320, 240), nullptr);
    EXPECT_TRUE(view->imageSnapshot().isNull()) << "not shown yet";
    EXPECT_TRUE(view->imageWebSnapshot().isNull());
    auto shown = lunvex::test::web::showInWindow(view, pf::makeRect(0, 0, 320, 240));
    auto& window = shown.window;
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    ASSERT_TRUE(view->loadHTMLString("<html><body style='background:#fff'>shown</body></html>", std::nullopt));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !view->isLoading(); }, 15));
    // The pixels of a web page's surface are not readable in every build
    // (the sanitizer build's copy stays blank), so only the extent is checked.
    // A busy machine may draw the first frame after the load ends.
    pf::graphics::Image host;
    lunvex::test::waitFor([&] { return !(host = view->imageSnapshot()).isNull(); }, 10);
    auto page = view->imageWebSnapshot();
    ASSERT_FALSE(host.isNull());
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(host.size().width, 320);
    EXPECT_EQ(page.size().height, 240);
}
