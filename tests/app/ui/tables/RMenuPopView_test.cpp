// ctest-labels: unit
#include "app/ui/tables/RMenuPopView.h"

#include <cairo.h>
#include <gtest/gtest.h>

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
