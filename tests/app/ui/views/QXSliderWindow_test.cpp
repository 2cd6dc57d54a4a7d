// ctest-labels: gui
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/ui/views/QXSlider.h"
#include "ui/Application.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace lunvex::test {

namespace {
namespace qx_slider_window_test_detail {
int redPixels(pf::ui::Window& window, pf::Rect region, const std::string& png = {}) {
    auto px = pf::ui::test::snapshot(window, png);
    int n = 0;
    for (int y = int(region.origin.y); y < int(region.origin.y + region.size.height) && y < px.height(); ++y)
        for (int x = int(region.origin.x); x < int(region.origin.x + region.size.width) && x < px.width(); ++x) {
            auto c = px.colorAt(x, y);
            if (c.red() > 0.9 && c.green() < 0.1 && c.blue() < 0.1) ++n;
        }
    return n;
}
}  // namespace qx_slider_window_test_detail
}  // namespace

TEST(QXSliderWindow, TheThumbOnScreenRepaintsInANewColour) {
    pf::ui::test::startGtk();
    {
        auto vc = std::make_shared<pf::ui::ViewController>();
        auto window = pf::ui::Window::create(pf::makeRect(0, 0, 200, 200));
        window->setRootViewController(vc);
        vc->view()->setBackgroundColor(pf::graphics::Color::white());
        auto thumb = std::make_shared<ui::QXSlider>(pf::makeRect(100, 20, 16, 50));
        vc->view()->addSubview(thumb);
        window->makeKeyAndVisible();
        ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
        const auto region = pf::makeRect(90, 10, 40, 80);
        EXPECT_EQ(qx_slider_window_test_detail::redPixels(*window, region), 0);
        thumb->setSliderColor(pf::graphics::Color(1, 0, 0, 1));
        int red = 0;
        EXPECT_TRUE(waitFor([&] {
            pf::ui::test::waitForFrame(*window);
            return (red = qx_slider_window_test_detail::redPixels(*window, region)) > 150;
        }, 20)) << red;
        EXPECT_LT(red, 16 * 50 / 2) << "an arrow, not a filled bar";
        // Stretched: the picture follows.
        thumb->setFrame(pf::makeRect(100, 20, 16, 120));
        EXPECT_TRUE(waitFor([&] {
            pf::ui::test::waitForFrame(*window);
            return qx_slider_window_test_detail::redPixels(*window, pf::makeRect(90, 100, 40, 40),
                                                           ::testing::TempDir() + "qx-slider.png") > 40;
        }, 20));
    }
    pf::ui::Application::shared().resetForTesting();
}

}  // namespace lunvex::test
