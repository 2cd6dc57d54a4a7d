// ctest-labels: unit
#include "app/ui/views/SheetBaseView.h"

#include <gtest/gtest.h>

#include "graphics/ImageRenderer.h"

namespace lunvex::test {

TEST(SheetBaseView, OnlyItsTopCornersAreRounded) {
    ui::SheetBaseView sheet(pf::makeRect(0, 0, 80, 50));
    EXPECT_EQ(sheet.roundingCorners(), 3u);
    EXPECT_EQ(sheet.cornerRadii(), (pf::Size{6, 6})) << "the corner view's radii";
    sheet.setCtxBackgroundColor(pf::graphics::Color(0, 0, 1, 1));
    auto image = pf::graphics::ImageRenderer(sheet.frame().size, 1).image([&](pf::graphics::GraphicsContext& c) {
        sheet.draw(c, sheet.bounds());
    });
    EXPECT_EQ(image.pixel(0, 0) & 0xFF, 0u) << "top-left cut";
    EXPECT_EQ(image.pixel(79, 0) & 0xFF, 0u) << "top-right cut";
    EXPECT_EQ(image.pixel(0, 49) & 0xFF, 0xFFu) << "bottom-left square";
    EXPECT_EQ(image.pixel(79, 49) & 0xFF, 0xFFu) << "bottom-right square";
    EXPECT_EQ(sheet.drawRoundingCorners(), 3u);
}

}  // namespace lunvex::test
