// ctest-labels: unit
#include "app/ui/tables/RMenuPopView.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include "graphics/GraphicsContext.h"
#include "ui/test/UITest.h"

using lunvex::ui::RMenuPopView;

TEST(RMenuPopLayout, TheTipKeepsOffTheSidesAndTheBoxInsideTheMargins) {
    auto host = pf::makeRect(0, 0, 320, 480);
    auto left = RMenuPopView::setupLayout({10, 300}, host, {88, 40});
    EXPECT_EQ(left.arrowPoint.x, 27);
    EXPECT_EQ(left.boxFrame.origin.x, 6);
    EXPECT_EQ(left.boxFrame.size, (pf::Size{100, 52}));
    EXPECT_TRUE(left.above);
    EXPECT_EQ(left.boxFrame.origin.y, 300 - 12 - 52);
    EXPECT_EQ(left.contentFrame, pf::makeRect(12, 242, 88, 40));
    auto right = RMenuPopView::setupLayout({315, 300}, host, {88, 40});
    EXPECT_EQ(right.arrowPoint.x, 293);
    EXPECT_EQ(right.boxFrame.origin.x, 320 - 6 - 100);
}

TEST(RMenuPopLayout, NearTheTopTheBoxGoesBelowWithTheArrowOnTop) {
    auto layout = RMenuPopView::setupLayout({160, 60}, pf::makeRect(0, 0, 320, 480), {88, 40});
    EXPECT_FALSE(layout.above);
    EXPECT_EQ(layout.boxFrame.origin.y, 72);
    EXPECT_EQ(layout.boxFrame.origin.x, 110);
    EXPECT_NEAR(layout.anchorPoint.x, 0.5, 1e-9);
}

TEST(RMenuPopLayout, TheBalloonDrawsInsideItsBox) {
    auto layout = RMenuPopView::setupLayout({160, 300}, pf::makeRect(0, 0, 320, 480), {88, 40});
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 320, 480);
    cairo_t* cr = cairo_create(surface);
    RMenuPopView::draw(cr, layout);
    cairo_surface_flush(surface);
    auto alphaAt = [&](int x, int y) {
        auto* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        return data[y * stride + x * 4 + 3];
    };
    EXPECT_GT(alphaAt(160, 260), 0);   // inside the box
    EXPECT_GT(alphaAt(160, 296), 0);   // the arrow, near the tip
    EXPECT_EQ(alphaAt(20, 20), 0);     // outside
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

namespace {
namespace rmenu_pop_view_test_detail {
struct Heard : lunvex::ui::RMenuPopViewDelegate {
    void rmenuPopViewDidDismiss(RMenuPopView&) override { ++dismissed; }
    void rmenuPopViewDidPop(RMenuPopView&) override { ++popped; }
    int dismissed = 0, popped = 0;
};
}  // namespace rmenu_pop_view_test_detail
}  // namespace

TEST(RMenuPopView, PopsOverItsHostAndTellsItsDelegate) {
    pf::ui::test::startHeadless();
    rmenu_pop_view_test_detail::Heard heard;
    auto host = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 320, 480));
    auto content = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 88, 40));
    bool configured = false;
    auto balloon = RMenuPopView::showPopoverAtPoint({10, 300}, host, content, [&](RMenuPopView& view) {
        configured = true;
        view.gradientTopColor = pf::graphics::Color::white();
    }, &heard);
    EXPECT_TRUE(configured);
    EXPECT_EQ(balloon->superview(), host);
    EXPECT_EQ(balloon->frame(), host->bounds());
    EXPECT_EQ(content->superview(), balloon);
    EXPECT_EQ(content->frame(), pf::makeRect(12, 242, 88, 40));
    EXPECT_EQ(balloon->currentLayout().arrowPoint.x, 27);
    pf::ui::test::advanceFrames(0.4);
    EXPECT_EQ(heard.popped, 1);
    EXPECT_TRUE(balloon->transform().isIdentity());

    balloon->reshowSetOffY(20);
    pf::ui::test::advanceFrames(0.3);
    EXPECT_EQ(balloon->showAtPoint(), (pf::Point{10, 320}));
    EXPECT_EQ(heard.popped, 2);

    balloon->dismiss(true);
    EXPECT_EQ(heard.dismissed, 0);
    pf::ui::test::advanceFrames(0.4);
    EXPECT_EQ(heard.dismissed, 1);
    EXPECT_EQ(balloon->superview(), nullptr);
}

TEST(RMenuPopView, ADismissWithoutAnimationIsImmediate) {
    pf::ui::test::startHeadless();
    rmenu_pop_view_test_detail::Heard heard;
    auto host = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 320, 480));
    auto balloon = RMenuPopView::showPopoverAtPoint({160, 60}, host, std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 50, 30)),
                                                    nullptr, &heard);
    balloon->dismiss(false);
    EXPECT_EQ(heard.dismissed, 1);
    EXPECT_EQ(balloon->superview(), nullptr);
}

TEST(RMenuPopView, TheBalloonPaintsItsBox) {
    pf::ui::test::startHeadless();
    auto host = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 320, 480));
    auto balloon = RMenuPopView::showPopoverAtPoint({160, 300}, host,
                                                    std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 88, 40)), nullptr, nullptr);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 320, 480);
    cairo_t* cr = cairo_create(surface);
    pf::graphics::GraphicsContext context(cr);
    balloon->draw(context, balloon->bounds());
    cairo_surface_flush(surface);
    auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    const auto& box = balloon->currentLayout().boxFrame;
    const auto inside = pixels[int(box.origin.y + box.size.height / 2) * stride + int(box.origin.x + box.size.width / 2)];
    EXPECT_EQ(inside >> 24, 0xffu);  // opaque inside the box
    EXPECT_EQ(pixels[5 * stride + 5] >> 24, 0u);  // nothing outside it
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
