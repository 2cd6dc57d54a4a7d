// ctest-labels: gui
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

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
namespace qx_web_kit_view_slider_test_detail {

using lunvex::test::LoopbackServer;

struct SliderDelegate : lunvex::QXWebKitViewDelegate {
    int loaded = 0;
    void webViewSliderLoaded(lunvex::QXWebKitView&) override { ++loaded; }
};

double scrollY(lunvex::QXWebKitView& view) {
    std::optional<double> out;
    view.evaluateJavaScript("window.scrollY", [&](std::optional<pf::Value> v, std::optional<pf::Error>) { out = v ? v->doubleValue() : -1; });
    lunvex::test::waitFor([&] { return out.has_value(); }, 10);
    return out.value_or(-1);
}

// Pure red pixels of a region of the window.
int redPixels(pf::ui::Window& window, pf::Rect region) {
    auto px = pf::ui::test::snapshot(window);
    int n = 0;
    for (int y = int(region.origin.y); y < int(region.origin.y + region.size.height) && y < px.height(); ++y) {
        for (int x = int(region.origin.x); x < int(region.origin.x + region.size.width) && x < px.width(); ++x) {
            auto c = px.colorAt(x, y);
            if (c.red() > 0.9 && c.green() < 0.1 && c.blue() < 0.1) ++n;
        }
    }
    return n;
}

}  // namespace qx_web_kit_view_slider_test_detail
}  // namespace

namespace qwsl = qx_web_kit_view_slider_test_detail;

class QXWebKitViewSlider : public lunvex::test::WebViewTest {};

TEST_F(QXWebKitViewSlider, AScrolledLongPageShowsTheThumbOnTheRightAndADragScrollsIt) {
    qwsl::LoopbackServer server;
    server.handle("/long", [](const auto&) {
        qwsl::LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        r.body = "<html><head><title>Long</title><style>html,body{margin:0;background:#fff}</style></head>"
                 "<body><div style='height:5000px'></div></body></html>";
        return r;
    });
    qwsl::SliderDelegate delegate;
    auto view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 600, 400), &delegate);
    auto shown = lunvex::test::web::showInWindow(view, pf::makeRect(0, 0, 600, 400));
    auto& window = shown.window;
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    EXPECT_EQ(view->sliderColor, pf::graphics::Color::grey(0.1, 0.5));
    EXPECT_EQ(view->sliderDirection, 1u);
    view->setSliderColor(pf::graphics::Color::rgb(1, 0, 0));

    std::string url = server.url("/long");
    ASSERT_TRUE(view->loadURL(pf::URL::parse(url)));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return view->realWebView()->url() == url && !view->realWebView()->isLoading(); }, 15));
    EXPECT_EQ(view->slider, nullptr);  // nothing before the first scroll
    const pf::Rect edge = pf::makeRect(560, 0, 40, 400), middle = pf::makeRect(280, 0, 40, 400);
    EXPECT_EQ(qwsl::redPixels(*window, edge), 0);

    view->evaluateJavaScript("window.scrollTo(0,1000);0", {});
    ASSERT_TRUE(lunvex::test::waitFor([&] { return view->slider && view->slider->superview() && view->slider->alpha() == 1; }, 10));
    auto strip = view->slider;
    EXPECT_EQ(delegate.loaded, 1);
    EXPECT_EQ(strip->frame(), pf::makeRect(560, 0, 40, 400));
    EXPECT_NEAR(view->webContentSize.height, 5000, 0.5);
    EXPECT_NEAR(view->webContentOffset.y, 1000, 0.5);
    // The thumb, a 16 × 50 arrow, at the right edge: red there, none mid-page.
    int red = 0;
    ASSERT_TRUE(lunvex::test::waitFor([&] { return (red = qwsl::redPixels(*window, edge)) > 150; }, 20)) << red;
    EXPECT_LE(red, 16 * 50 / 2);
    EXPECT_EQ(qwsl::redPixels(*window, middle), 0);

    // Drag the thumb 100 points down: the page follows to the offset the thumb shows.
    pf::Rect thumb = strip->slider()->frame();
    pf::Point from{thumb.origin.x + 8, thumb.origin.y + 25};
    auto& pan = *strip->pan();
    pan.handleTouch(pf::ui::TouchPhase::Began, from);
    pan.handleTouch(pf::ui::TouchPhase::Moved, {from.x, from.y + 10});
    pan.handleTouch(pf::ui::TouchPhase::Moved, {from.x, from.y + 110});
    pan.handleTouch(pf::ui::TouchPhase::Ended, {from.x, from.y + 110});
    double expected = std::round(strip->geometry().contentOffset().y);
    EXPECT_GT(expected, 2000);
    double now = -1;
    EXPECT_TRUE(lunvex::test::waitFor([&] { return std::fabs((now = qwsl::scrollY(*view)) - expected) <= 1; }, 10)) << now << " " << expected;
    EXPECT_EQ(view->slider, strip);
    EXPECT_EQ(delegate.loaded, 1);

    // A real pointer drag up by 100 points brings the page back as far.
    thumb = strip->slider()->frame();
    pf::Point grab = strip->slider()->convert(pf::Point{8, thumb.size.height / 2}, shown.root->view().get());
    if (pf::ui::test::dragPointer(*window, grab, {grab.x, grab.y - 100}, 10)) {
        double back = expected;
        EXPECT_TRUE(lunvex::test::waitFor([&] {
            back = std::round(strip->geometry().contentOffset().y);
            return back < expected - 500 && std::fabs(qwsl::scrollY(*view) - back) <= 1;
        }, 10)) << back;
        // The page may follow the motion before the release reaches the strip.
        EXPECT_TRUE(lunvex::test::waitFor([&] { return !strip->touchDown(); }, 10));
    } else {
        std::printf("no XTEST: the pointer drag is left out\n");
    }

    // Direction 2 with the slider on leaves it as it was; 0 moves it to the left edge.
    view->setSliderDirection(2);
    EXPECT_EQ(view->slider, strip);
    EXPECT_EQ(strip->frame(), pf::makeRect(560, 0, 40, 400));
    view->setSliderDirection(0);
    EXPECT_EQ(strip->frame(), pf::makeRect(0, 0, 40, 400));
    EXPECT_EQ(strip->slider()->frame().origin.x, 0);

    // Switched off, the strip goes; the same value again changes nothing.
    view->setEnableSlider(false);
    EXPECT_EQ(view->slider, nullptr);
    EXPECT_EQ(strip->superview(), nullptr);
    view->setEnableSlider(false);
    EXPECT_EQ(view->slider, nullptr);
}
