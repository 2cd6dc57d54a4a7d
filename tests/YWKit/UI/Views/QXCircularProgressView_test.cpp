// ctest-labels: unit
#include "YWKit/UI/Views/QXCircularProgressView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "graphics/GraphicsContext.h"
#include "graphics/ImageRenderer.h"
#include "ui/test/UITest.h"

namespace {
namespace circular_progress_test {

pf::graphics::Image render(pf::ui::View& view) {
    return pf::graphics::ImageRenderer(view.bounds().size).image([&](pf::graphics::GraphicsContext& ctx) {
        view.draw(ctx, view.bounds());
    });
}

// Pixels of the quadrant that are mostly red.
int redInQuadrant(const pf::graphics::Image& image, int qx, int qy) {
    const int hw = image.pixelWidth() / 2, hh = image.pixelHeight() / 2;
    int count = 0;
    for (int y = qy * hh; y < (qy + 1) * hh; ++y)
        for (int x = qx * hw; x < (qx + 1) * hw; ++x) {
            const std::uint32_t p = image.pixel(x, y);
            if ((p >> 24) > 200 && ((p >> 16) & 0xff) < 60 && (p & 0xff) > 200) ++count;
        }
    return count;
}

}  // namespace circular_progress_test
}  // namespace

TEST(KitCircularProgress, AQuarterFillsTheTopRightQuarterOfTheRing) {
    pf::ui::test::startHeadless();
    yw::QXCircularProgressView view(pf::makeRect(0, 0, 100, 100));
    view.setProgressTintColor(pf::graphics::Color::rgb(1, 0, 0));
    view.setTrackTintColor(pf::graphics::Color::clear());
    view.setProgress(0.25);
    const auto image = circular_progress_test::render(view);
    using circular_progress_test::redInQuadrant;
    const int topRight = redInQuadrant(image, 1, 0);
    EXPECT_GT(topRight, 850);  // a quarter ring of thickness 15 (about 1000 pixels)
    EXPECT_LT(redInQuadrant(image, 0, 0), 30);
    EXPECT_LT(redInQuadrant(image, 0, 1), 30);
    EXPECT_LT(redInQuadrant(image, 1, 1), 30);
    EXPECT_EQ(image.pixel(50, 50) >> 24 == 0 || (image.pixel(50, 50) & 0xff) == 0, true);  // the hole stays clear

    // Anticlockwise grows into the top-left quarter instead.
    view.setClockwiseProgress(0);
    const auto mirrored = circular_progress_test::render(view);
    EXPECT_GT(redInQuadrant(mirrored, 0, 0), 850);
    EXPECT_LT(redInQuadrant(mirrored, 1, 0), 30);
}

TEST(KitCircularProgress, ClampsAnimatesAndSpins) {
    pf::ui::test::startHeadless();
    yw::QXCircularProgressView view;
    view.setThicknessRatio(1.5);
    EXPECT_EQ(view.thicknessRatio(), 1.0);
    view.setThicknessRatio(-0.2);
    EXPECT_EQ(view.thicknessRatio(), 0.0);
    view.setProgress(1.7);
    EXPECT_EQ(view.progress(), 1.0);
    view.setProgress(-3);
    EXPECT_EQ(view.progress(), 0.0);

    view.setProgress(0.2);
    view.setProgress(0.7, true);
    EXPECT_DOUBLE_EQ(view.progress(), 0.2);
    pf::ui::test::advanceFrames(0.25);
    EXPECT_DOUBLE_EQ(view.progress(), 0.2);
    EXPECT_GT(view.presentedProgress(), 0.2);
    pf::ui::test::advanceFrames(0.3);
    EXPECT_DOUBLE_EQ(view.progress(), double(0.7f));

    view.setIndeterminate(1);
    view.setIndeterminate(1);
    EXPECT_EQ(view.indeterminate(), 1);
    pf::ui::test::advanceFrames(0.5);
    EXPECT_GT(view.rotation(), 0.0);
    view.setProgress(0.3);
    EXPECT_EQ(view.indeterminate(), 0);
}

TEST(KitCircularProgress, CircleProgressArcsAndNegativePercents) {
    yw::CircleProgressView view(pf::makeRect(0, 0, 60, 60));
    view.setPercent(0.25f);
    auto arc = view.progressArc();
    ASSERT_TRUE(arc);
    EXPECT_NEAR(arc->first, -M_PI / 2, 1e-9);
    EXPECT_NEAR(arc->second, 0, 1e-6);
    view.clockwise = true;
    arc = view.progressArc();
    EXPECT_NEAR(arc->first, 0, 1e-6);
    EXPECT_NEAR(arc->second, -M_PI / 2, 1e-9);
    view.setPercent(-1);
    EXPECT_FLOAT_EQ(view.percent(), 0.25f);
    view.touchCenterLabel();  // no delegate: nothing happens
}
