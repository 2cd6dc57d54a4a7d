// ctest-labels: gui
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "TestSupport.h"
#include "YWKit/UI/Category/UIView+EX.h"
#include "ui/Application.h"
#include "ui/ViewController.h"
#include "ui/ViewPeer.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace uiview_ex_gtk_test {
// Where a view's widget sits in its native window.
pf::Point originInWindow(pf::ui::View& view, pf::ui::Window& window) {
    graphene_rect_t r;
    auto* widget = static_cast<GtkWidget*>(view.peer()->widget());
    if (!gtk_widget_compute_bounds(widget, static_cast<GtkWidget*>(window.nativeWindow()), &r)) return {-1, -1};
    return {r.origin.x, r.origin.y};
}
}  // namespace uiview_ex_gtk_test
}  // namespace

class KitViewLayersOnScreen : public ::testing::Test {
protected:
    void SetUp() override { pf::ui::test::startGtk(); }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }
};

TEST_F(KitViewLayersOnScreen, CornerMaskAndColourLayerAreDrawn) {
    auto root = std::make_shared<pf::ui::ViewController>();
    root->view()->setBackgroundColor(pf::graphics::Color::white());
    auto v = std::make_shared<pf::ui::View>(pf::makeRect(50, 50, 100, 60));
    v->setBackgroundColor(pf::graphics::Color::rgb(1, 0, 0));
    root->view()->addSubview(v);
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 300, 200));
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    yw::yw_roundOnCorner(*v, pf::ui::kRectCornerTopLeft | pf::ui::kRectCornerBottomRight, 20);
    yw::addLayer(*v, pf::makeRect(40, 20, 20, 20), pf::graphics::Color::rgb(0, 0, 1));
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    auto pixels = pf::ui::test::snapshot(*window, lunvex::test::makeTempDir("view-layers").string() + "/shot.png");
    ASSERT_FALSE(pixels.isEmpty());
    const pf::Point o = uiview_ex_gtk_test::originInWindow(*v, *window);
    ASSERT_GE(o.x, 0);
    auto at = [&](double x, double y) { return pixels.colorAt(int(o.x + x), int(o.y + y)); };
    struct Probe {
        const char* what;
        double x, y;
        pf::graphics::Color expected;
    } probes[] = {
        {"top-left is cut", 2, 2, pf::graphics::Color::white()},
        {"bottom-right is cut", 97, 57, pf::graphics::Color::white()},
        {"top-right stays square", 97, 2, pf::graphics::Color::rgb(1, 0, 0)},
        {"bottom-left stays square", 2, 57, pf::graphics::Color::rgb(1, 0, 0)},
        {"the colour layer", 50, 30, pf::graphics::Color::rgb(0, 0, 1)},
        {"the background beside it", 20, 30, pf::graphics::Color::rgb(1, 0, 0)},
    };
    for (const auto& p : probes) {
        const auto c = at(p.x, p.y);
        EXPECT_NEAR(c.red(), p.expected.red(), 0.05) << p.what;
        EXPECT_NEAR(c.green(), p.expected.green(), 0.05) << p.what;
        EXPECT_NEAR(c.blue(), p.expected.blue(), 0.05) << p.what;
    }
}
