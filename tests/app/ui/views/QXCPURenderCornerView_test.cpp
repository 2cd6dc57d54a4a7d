// ctest-labels: unit
#include "app/ui/views/QXCPURenderCornerView.h"

#include <gtest/gtest.h>

#include "graphics/ImageRenderer.h"

namespace lunvex::test {

using ui::QXCornerView;

namespace {

pf::graphics::Image render(QXCornerView& view) {
    return pf::graphics::ImageRenderer(view.frame().size, 1).image([&](pf::graphics::GraphicsContext& c) {
        view.draw(c, view.bounds());
    });
}

}  // namespace

TEST(QXCPURenderCornerView, PaintsOnlyTheChosenCornersRounded) {
    QXCornerView view(pf::makeRect(0, 0, 60, 40));
    EXPECT_EQ(view.cornerRadii(), (pf::Size{6, 6}));
    EXPECT_FALSE(view.backgroundColor()) << "the real background stays clear";
    view.setCtxBackgroundColor(pf::graphics::Color(1, 0, 0, 1));

    // No corners: a plain rectangle.
    auto plain = render(view);
    EXPECT_EQ(plain.pixel(0, 0) & 0xFF, 0xFFu);
    EXPECT_EQ(view.drawRoundingCorners(), 0u);

    view.setRoundingCorners(1 | 2);  // the top two
    auto top = render(view);
    EXPECT_EQ(top.pixel(0, 0) & 0xFF, 0u) << "top-left corner cut";
    EXPECT_EQ(top.pixel(59, 0) & 0xFF, 0u) << "top-right corner cut";
    EXPECT_EQ(top.pixel(0, 39) & 0xFF, 0xFFu) << "bottom corners square";
    EXPECT_EQ(top.pixel(30, 20), 0xFF0000FFu);
    EXPECT_EQ(view.drawRoundingCorners(), 3u);
    EXPECT_EQ(view.lastPathSize(), (pf::Size{60, 40}));

    view.setDisableCorner(true);
    EXPECT_EQ(render(view).pixel(0, 0) & 0xFF, 0xFFu);
    EXPECT_EQ(view.drawRoundingCorners(), 0u);
    view.setDisableCorner(false);
    view.setCornerRadii({0, 6});
    EXPECT_FALSE(view.shouldDrawCorner()) << "a zero radius draws square";
}

}  // namespace lunvex::test
