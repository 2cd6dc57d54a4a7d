// ctest-labels: gui
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "TestSupport.h"
#include "graphics/GraphicsContext.h"
#include "ui/Animator.h"
#include "ui/Application.h"
#include "ui/CollectionView.h"
#include "ui/GestureRecognizer.h"
#include "ui/TabBarController.h"
#include "ui/ViewController.h"
#include "ui/ViewPeer.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace frame_peer_test_detail {
// Draws a green square in its top-left quarter.
class Canvas : public pf::ui::View {
public:
    using View::View;
    void draw(pf::graphics::GraphicsContext& ctx, pf::Rect rect) override {
        ctx.setFillColor(pf::graphics::Color::rgb(0, 0.8, 0));
        ctx.fillRect(pf::makeRect(0, 0, rect.size.width / 2, rect.size.height / 2));
        ++draws;
    }
    int draws = 0;
};
// Two sections of two tiles.
class Tiles : public pf::ui::CollectionViewDataSource {
public:
    long numberOfSections(pf::ui::CollectionView&) override { return 2; }
    long numberOfItems(pf::ui::CollectionView&, long) override { return 2; }
    pf::ui::CollectionViewCellPtr cellForItem(pf::ui::CollectionView& c, pf::ui::IndexPath ip) override {
        return c.dequeueReusableCell("Tile", ip);
    }
};
}  // namespace frame_peer_test_detail
}  // namespace

class GtkFramePeers : public ::testing::Test {
protected:
    void SetUp() override { pf::ui::test::startGtk(); }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }
};

TEST_F(GtkFramePeers, ViewsDrawAtTheirFramesAndRealDragsReachRecognizers) {
    auto root = std::make_shared<pf::ui::ViewController>();
    auto canvas = std::make_shared<frame_peer_test_detail::Canvas>(pf::makeRect(100, 50, 200, 100));
    canvas->setBackgroundColor(pf::graphics::Color::rgb(0.9, 0, 0));
    root->view()->addSubview(canvas);
    std::vector<pf::ui::GestureState> states;
    auto pan = std::make_shared<pf::ui::PanGestureRecognizer>(
        [&](pf::ui::GestureRecognizer& g) { states.push_back(g.state()); });
    canvas->addGestureRecognizer(pan);
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 400, 300));
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));

    auto pixels = pf::ui::test::snapshot(*window);
    ASSERT_FALSE(pixels.isEmpty());
    graphene_rect_t r;
    ASSERT_TRUE(gtk_widget_compute_bounds(static_cast<GtkWidget*>(canvas->peer()->widget()),
                                          static_cast<GtkWidget*>(window->nativeWindow()), &r));
    EXPECT_NEAR(r.size.width, 200, 1);
    // draw() painted the top-left quarter green over the red background.
    auto green = pixels.colorAt(int(r.origin.x + 20), int(r.origin.y + 20));
    auto red = pixels.colorAt(int(r.origin.x + 180), int(r.origin.y + 80));
    EXPECT_GT(green.green(), 0.7);
    EXPECT_LT(green.red(), 0.2);
    EXPECT_GT(red.red(), 0.8);
    EXPECT_GE(canvas->draws, 1);

    ASSERT_TRUE(pf::ui::test::dragPointer(*window, {r.origin.x + 20, r.origin.y + 50}, {r.origin.x + 150, r.origin.y + 50}));
    bool ended = lunvex::test::waitFor([&] { return !states.empty() && states.back() == pf::ui::GestureState::Ended; });
    ASSERT_TRUE(ended);
    EXPECT_EQ(states.front(), pf::ui::GestureState::Began);
    EXPECT_GT(pan->translation().x, 100);
}

TEST_F(GtkFramePeers, ChoosingATabInTheSwitcherSelectsItsController) {
    auto first = std::make_shared<pf::ui::ViewController>();
    first->setTitle("Feeds");
    auto second = std::make_shared<pf::ui::ViewController>();
    second->setTitle("Saved");
    auto tabs = std::make_shared<pf::ui::TabBarController>();
    tabs->setViewControllers({first, second});
    tabs->setBadgeValue(1, "3");
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 500, 400));
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    auto* box = static_cast<GtkWidget*>(tabs->view()->peer()->widget());
    GtkWidget* stack = gtk_widget_get_last_child(box);
    ASSERT_TRUE(stack);
    // What the switcher does when clicked.
    g_object_set(stack, "visible-child-name", "tab-1", nullptr);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(second->appearanceState(), pf::ui::AppearanceState::Appeared);
    EXPECT_EQ(first->appearanceState(), pf::ui::AppearanceState::Disappeared);
    EXPECT_TRUE(gtk_widget_is_ancestor(static_cast<GtkWidget*>(second->view()->peer()->widget()), stack));
}

TEST_F(GtkFramePeers, AnimatedAlphaAndTransformsReachTheWidgetsFrameByFrame) {
    auto root = std::make_shared<pf::ui::ViewController>();
    root->view()->setBackgroundColor(pf::graphics::Color::white());
    // A bar 200x40 centred on (200, 120).
    auto bar = std::make_shared<pf::ui::View>(pf::makeRect(100, 100, 200, 40));
    bar->setBackgroundColor(pf::graphics::Color::rgb(0.9, 0, 0));
    root->view()->addSubview(bar);
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 400, 300));
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    auto* widget = static_cast<GtkWidget*>(bar->peer()->widget());
    auto* native = static_cast<GtkWidget*>(window->nativeWindow());
    graphene_rect_t content;
    ASSERT_TRUE(gtk_widget_compute_bounds(static_cast<GtkWidget*>(root->view()->peer()->widget()), native, &content));
    auto at = [&](const pf::ui::test::Pixels& p, double x, double y) {
        return p.colorAt(int(content.origin.x + x), int(content.origin.y + y));
    };
    auto before = pf::ui::test::snapshot(*window);
    EXPECT_GT(at(before, 200, 120).red(), 0.8);
    EXPECT_GT(at(before, 200, 40).blue(), 0.9);  // white above the bar

    // The opacities GTK had on each frame of the animation.
    std::vector<double> opacities;
    pf::ui::DisplayLink link([&](double) { opacities.push_back(gtk_widget_get_opacity(widget)); });
    link.start();
    bool done = false;
    pf::ui::View::animate(0.4, [&] {
        bar->setAlpha(0.5);
        bar->setTransform(pf::ui::AffineTransform::rotation(M_PI / 2));
    }, [&](bool) { done = true; });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return done; }));
    link.invalidate();
    EXPECT_TRUE(std::any_of(opacities.begin(), opacities.end(), [](double o) { return o > 0.55 && o < 0.95; }));
    EXPECT_NEAR(gtk_widget_get_opacity(widget), 0.5, 0.01);
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));

    // Turned a quarter about its centre: now 40 wide and 200 tall, half red over white.
    auto after = pf::ui::test::snapshot(*window);
    auto top = at(after, 200, 40), side = at(after, 120, 120);
    EXPECT_GT(top.red(), 0.9);
    EXPECT_LT(top.green(), 0.7);
    EXPECT_GT(top.green(), 0.3);
    EXPECT_GT(side.green(), 0.9);
    graphene_rect_t r;
    ASSERT_TRUE(gtk_widget_compute_bounds(widget, native, &r));
    EXPECT_NEAR(r.size.width, 40, 1);
    EXPECT_NEAR(r.size.height, 200, 1);
}

TEST_F(GtkFramePeers, FlowLayoutSectionBackgroundsDrawBehindTheItems) {
    namespace d = frame_peer_test_detail;
    auto layout = std::make_shared<pf::ui::FlowLayout>();
    layout->itemSize = {80, 80};
    layout->sectionInset = {20, 20, 20, 20};
    layout->headerReferenceSize = {0, 0};
    layout->sectionBackgroundKind = "band";
    layout->sectionBackgroundInset = {10, 10, 10, 10};
    layout->registerDecoration("band", [] {
        auto v = std::make_shared<pf::ui::View>();
        v->setBackgroundColor(pf::graphics::Color::rgb(0, 0.7, 0));
        return v;
    });
    auto data = std::make_shared<d::Tiles>();
    auto grid = std::make_shared<pf::ui::CollectionView>(pf::makeRect(0, 0, 400, 400), layout);
    grid->registerCell("Tile", [] {
        auto cell = std::make_shared<pf::ui::CollectionViewCell>("Tile");
        cell->setBackgroundColor(pf::graphics::Color::rgb(0.9, 0, 0));
        return cell;
    });
    grid->setDataSource(data);
    grid->setBackgroundColor(pf::graphics::Color::white());
    auto root = std::make_shared<pf::ui::ViewController>();
    root->setView(grid);
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 400, 400));
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    graphene_rect_t r;
    ASSERT_TRUE(gtk_widget_compute_bounds(static_cast<GtkWidget*>(grid->peer()->widget()),
                                          static_cast<GtkWidget*>(window->nativeWindow()), &r));
    auto pixels = pf::ui::test::snapshot(*window);
    auto at = [&](double x, double y) { return pixels.colorAt(int(r.origin.x + x), int(r.origin.y + y)); };
    // Two sections of two tiles, each 120 high: band from 10 to 110, then 130 to 230.
    EXPECT_GT(at(15, 15).green(), 0.6);   // band, outside the tiles
    EXPECT_LT(at(15, 15).red(), 0.1);
    EXPECT_GT(at(40, 40).red(), 0.8);     // a tile over the band
    EXPECT_GT(at(15, 120).red(), 0.9);    // between the sections: white
    EXPECT_GT(at(15, 120).green(), 0.9);
    EXPECT_GT(at(15, 135).green(), 0.6);  // the second band
    EXPECT_LT(at(15, 135).red(), 0.1);
}
