// ctest-labels: gui
#include <gtest/gtest.h>

#include <cstdlib>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "WebViewTestFixture.h"
#include "WebViewTestSupport.h"
#include "app/webview/QXWebKitView.h"
#include "ui/Application.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace qx_web_kit_view_scroll_test_detail {

using lunvex::test::LoopbackServer;

double scrollTop(lunvex::QXWebKitView& view) {
    std::optional<double> out;
    view.evaluateJavaScript("document.scrollingElement.scrollTop",
                            [&](std::optional<pf::Value> v, std::optional<pf::Error>) { out = v ? v->doubleValue() : -1; });
    lunvex::test::waitFor([&] { return out.has_value(); }, 10);
    return out.value_or(-1);
}

// Waits for a smooth scroll to arrive at `expected`; answers where it rests.
double scrollsTo(lunvex::QXWebKitView& view, double expected) {
    double now = -1;
    lunvex::test::waitFor([&] { return (now = scrollTop(view)) == expected; }, 5);
    return now;
}

bool ask(lunvex::QXWebKitView& view, bool top) {
    std::optional<bool> out;
    auto cb = [&](bool b) { out = b; };
    if (top) {
        view.webScrollToTop(cb);
    } else {
        view.webScrollToBottom(cb);
    }
    lunvex::test::waitFor([&] { return out.has_value(); }, 10);
    return out.value_or(false);
}

}  // namespace qx_web_kit_view_scroll_test_detail
}  // namespace

namespace qwst = qx_web_kit_view_scroll_test_detail;

class QXWebKitViewScroll : public lunvex::test::WebViewTest {};

TEST_F(QXWebKitViewScroll, ZoomOnlyOnShownPagesAndPagingEndsOnTheLastScreen) {
    qwst::LoopbackServer server;
    server.handle("/tall", [](const auto&) {
        qwst::LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        r.body = "<html><head><title>Tall</title><style>html,body{margin:0}</style></head>"
                 "<body><div style='height:1000px;background:#eee'>x</div></body></html>";
        return r;
    });
    auto view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 600, 400));
    auto shown = lunvex::test::web::showInWindow(view, pf::makeRect(0, 0, 600, 400));
    auto& window = shown.window;
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    // Nothing shown yet: no zooming.
    EXPECT_TRUE(view->_currentStateShouldNotZoom());
    EXPECT_FALSE(view->setZoomScale(1.5));

    std::string url = server.url("/tall");
    ASSERT_TRUE(view->loadURL(pf::URL::parse(url)));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return view->realWebView()->url() == url && !view->realWebView()->isLoading(); }, 15));
    EXPECT_FALSE(view->_currentStateShouldNotZoom());
    view->enableScale = false;
    EXPECT_FALSE(view->setZoomScale(1.5));
    view->enableScale = true;
    EXPECT_TRUE(view->setZoomScale(1.0));
    EXPECT_DOUBLE_EQ(view->zoomScale(), 1.0);

    // Each step moves a screen less 40 points; the last lands on the last screen and stays there.
    std::optional<double> screen;
    view->evaluateJavaScript("window.innerHeight", [&](std::optional<pf::Value> v, std::optional<pf::Error>) { screen = v ? v->doubleValue() : 0; });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return screen.has_value(); }, 10));
    double B = *screen, last = 1000 - B;
    ASSERT_GE(B, 360);  // two steps reach the end
    ASSERT_LT(B, 500);
    EXPECT_TRUE(qwst::ask(*view, true));
    EXPECT_FALSE(qwst::ask(*view, false));
    view->scrollByPage();
    EXPECT_DOUBLE_EQ(qwst::scrollsTo(*view, B - 40), B - 40);
    view->scrollByPage();
    EXPECT_DOUBLE_EQ(qwst::scrollsTo(*view, last), last);
    EXPECT_TRUE(qwst::ask(*view, false));
    EXPECT_FALSE(qwst::ask(*view, true));
    view->scrollByPage();
    EXPECT_DOUBLE_EQ(qwst::scrollsTo(*view, last), last);
    view->scrollToTop();
    EXPECT_DOUBLE_EQ(qwst::scrollsTo(*view, 0), 0);
    EXPECT_TRUE(qwst::ask(*view, true));
}
