// ctest-labels: gui
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "TestSupport.h"
#include "YWKit/UI/Category/UITextField+EX.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"
#include "ui/ViewPeer.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace uitextfield_ex_gtk_test {

pf::Rect boundsInWindow(void* widget, pf::ui::Window& window) {
    graphene_rect_t r;
    if (!gtk_widget_compute_bounds(static_cast<GtkWidget*>(widget), static_cast<GtkWidget*>(window.nativeWindow()), &r))
        return {};
    return pf::makeRect(r.origin.x, r.origin.y, r.size.width, r.size.height);
}

bool near(const pf::graphics::Color& c, const pf::graphics::Color& e, double tolerance = 0.06) {
    return std::abs(c.red() - e.red()) <= tolerance && std::abs(c.green() - e.green()) <= tolerance &&
           std::abs(c.blue() - e.blue()) <= tolerance;
}

std::shared_ptr<pf::ui::Window> show(const pf::ui::ViewControllerPtr& root, pf::Size size) {
    auto window = pf::ui::Window::create(pf::Rect{{0, 0}, size});
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    return window;
}

}  // namespace uitextfield_ex_gtk_test
}  // namespace

namespace kbs = uitextfield_ex_gtk_test;

class KitBarsOnScreen : public ::testing::Test {
protected:
    void SetUp() override { pf::ui::test::startGtk(); }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }
};

TEST_F(KitBarsOnScreen, NavigationBarTakesTheTintAndHidesItsLineInIt) {
    const auto red = pf::graphics::Color::rgb(0.8, 0.1, 0.1);
    auto content = std::make_shared<pf::ui::ViewController>();
    content->view()->setBackgroundColor(pf::graphics::Color::white());
    auto nav = std::make_shared<pf::ui::NavigationController>(content);
    auto window = kbs::show(nav, {400, 300});
    yw::qxSetBarTintColor(*nav, red);
    yw::qxSetBarLine(*nav, false);
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    auto pixels = pf::ui::test::snapshot(*window, lunvex::test::makeTempDir("nav-tint").string() + "/shot.png");
    ASSERT_FALSE(pixels.isEmpty());
    const pf::Rect page = kbs::boundsInWindow(content->view()->peer()->widget(), *window);
    ASSERT_GT(page.origin.y, 10) << "the bar sits above the page";
    const int x = int(page.origin.x + 20);
    EXPECT_TRUE(kbs::near(pixels.colorAt(x, int(page.origin.y / 2)), red)) << "the bar is filled with the tint";
    // From the bar into the page: tint, then the page's white, with no line between.
    for (int y = int(page.origin.y / 2); y < int(page.origin.y) + 3; ++y) {
        const auto c = pixels.colorAt(x, y);
        EXPECT_TRUE(kbs::near(c, red) || kbs::near(c, pf::graphics::Color::white())) << "row " << y;
    }
}

TEST_F(KitBarsOnScreen, SearchBarTintAndPlaceholderColour) {
    const auto blue = pf::graphics::Color::rgb(0.1, 0.2, 0.9);
    auto root = std::make_shared<pf::ui::ViewController>();
    root->view()->setBackgroundColor(pf::graphics::Color::white());
    auto bar = std::make_shared<pf::ui::SearchBar>(pf::makeRect(20, 20, 300, 40));
    auto field = yw::createCommonTextField(pf::makeRect(20, 100, 300, 40));
    root->view()->addSubview(bar);
    root->view()->addSubview(field);
    auto window = kbs::show(root, {400, 300});
    yw::qxSetBarTintColor(*bar, blue);
    yw::setPlaceHolder(*field, "WWWWWWWW", pf::graphics::Color::rgb(1, 0, 0));
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    auto pixels = pf::ui::test::snapshot(*window, lunvex::test::makeTempDir("search-tint").string() + "/shot.png");
    ASSERT_FALSE(pixels.isEmpty());

    const pf::Rect b = kbs::boundsInWindow(bar->peer()->widget(), *window);
    ASSERT_GT(b.size.width, 100);
    EXPECT_TRUE(kbs::near(pixels.colorAt(int(b.origin.x + b.size.width - 40), int(b.origin.y + b.size.height / 2)), blue))
        << "the search bar is filled with the tint";

    const pf::Rect f = kbs::boundsInWindow(field->peer()->widget(), *window);
    int reddish = 0;
    for (int y = int(f.origin.y); y < int(f.origin.y + f.size.height); ++y)
        for (int x = int(f.origin.x); x < int(f.origin.x + f.size.width); ++x) {
            const auto c = pixels.colorAt(x, y);
            if (c.red() > 0.6 && c.green() < 0.45 && c.blue() < 0.45) ++reddish;
        }
    EXPECT_GT(reddish, 20) << "the placeholder is drawn in its colour";
}

TEST_F(KitBarsOnScreen, StatusBarImageWindowShowsTheImage) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < 16 * 16; ++i) px.insert(px.end(), {0, 200, 0, 255});
    auto window = yw::addImgToStatusBar(pf::graphics::Image(16, 16, px), pf::makeRect(10, 2, 16, 16));
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    auto pixels = pf::ui::test::snapshot(*window, lunvex::test::makeTempDir("status-image").string() + "/shot.png");
    ASSERT_FALSE(pixels.isEmpty());
    pf::ui::View* image = nullptr;
    for (const auto& s : window->subviews())
        if (dynamic_cast<pf::ui::ImageView*>(s.get())) image = s.get();
    ASSERT_TRUE(image && image->peer());
    const pf::Rect r = kbs::boundsInWindow(image->peer()->widget(), *window);
    const auto c = pixels.colorAt(int(r.origin.x + r.size.width / 2), int(r.origin.y + r.size.height / 2));
    EXPECT_TRUE(kbs::near(c, pf::graphics::Color::rgb(0, 200 / 255.0, 0))) << c.cssString();
}
