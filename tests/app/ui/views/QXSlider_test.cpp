// ctest-labels: unit
#include "app/ui/views/QXSlider.h"

#include <gtest/gtest.h>

#include <thread>

#include "TestSupport.h"
#include "graphics/ImageRenderer.h"
#include "ui/test/UITest.h"

namespace lunvex::test {

using ui::QXSlider;

namespace {
namespace qx_slider_test_detail {
pf::graphics::Image paint(QXSlider& thumb) {
    const auto size = thumb.bounds().size;
    return pf::graphics::ImageRenderer(size, 1).image([&](pf::graphics::GraphicsContext& c) {
        c.setFillColor(pf::graphics::Color::white());
        c.fillRect({{0, 0}, size});
        thumb.draw(c, thumb.bounds());
    });
}
std::uint32_t rgb(std::uint32_t pixel) { return pixel & 0xFFFFFF00u; }
// Mostly red (edges are smoothed).
bool reddish(std::uint32_t pixel) { return (pixel >> 24) > 0xC0 && ((pixel >> 16) & 0xFF) < 0x60; }
}  // namespace qx_slider_test_detail
}  // namespace

TEST(QXSlider, TheArrowIsAShaftWithAHeadAtEachEndInItsColour) {
    pf::ui::test::startHeadless();
    auto thumb = std::make_shared<QXSlider>(pf::makeRect(0, 0, 16, 50));
    EXPECT_FALSE(thumb->sliderColor());
    EXPECT_EQ(thumb->fillColor(), pf::graphics::Color::grey(0.1, 0.5));
    thumb->setSliderColor(pf::graphics::Color(1, 0, 0, 1));
    auto image = qx_slider_test_detail::paint(*thumb);
    using qx_slider_test_detail::rgb;
    EXPECT_EQ(thumb->lastDrawHeight(), 50);
    EXPECT_EQ(rgb(image.pixel(8, 25)), 0xFF000000u) << "the shaft";
    EXPECT_EQ(rgb(image.pixel(4, 25)), 0xFFFFFF00u) << "beside the shaft";
    EXPECT_TRUE(qx_slider_test_detail::reddish(image.pixel(4, 4))) << "the top head is 10 wide";
    EXPECT_TRUE(qx_slider_test_detail::reddish(image.pixel(4, 45))) << "the bottom head";
    EXPECT_EQ(rgb(image.pixel(8, 0)), 0xFFFFFF00u) << "the tip lies a point inside";
    // The outline, point by point.
    const auto path = QXSlider::arrowPath(pf::makeRect(0, 0, 16, 50));
    EXPECT_EQ(path.bounds(), pf::makeRect(3, 1, 10, 48));
}

TEST(QXSlider, ColourSizeAndPlacingRepaintButAMoveDoesNot) {
    pf::ui::test::startHeadless();
    auto thumb = std::make_shared<QXSlider>(pf::makeRect(0, 0, 16, 50));
    (void)qx_slider_test_detail::paint(*thumb);
    ASSERT_EQ(thumb->lastDrawHeight(), 50);
    thumb->setFrame(pf::makeRect(0, 30, 16, 50));
    EXPECT_EQ(thumb->lastDrawHeight(), 50) << "a move keeps the picture";
    thumb->setFrame(pf::makeRect(0, 30, 16, 80));
    EXPECT_EQ(thumb->lastDrawHeight(), 0);
    (void)qx_slider_test_detail::paint(*thumb);
    auto parent = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 40, 400));
    parent->addSubview(thumb);
    EXPECT_EQ(thumb->lastDrawHeight(), 0);
    (void)qx_slider_test_detail::paint(*thumb);

    // From a worker: stored at once, the repaint comes on the main queue.
    std::thread([&] { thumb->setSliderColor(pf::graphics::Color(0, 0, 1, 1)); }).join();
    EXPECT_EQ(thumb->sliderColor(), pf::graphics::Color(0, 0, 1, 1));
    auto image = qx_slider_test_detail::paint(*thumb);
    EXPECT_EQ(image.pixel(8, 40) & 0xFFFFFF00u, 0x0000FF00u);
    thumb->setSliderColor(std::nullopt);
    EXPECT_EQ(thumb->fillColor(), QXSlider::defaultSliderColor());
}

}  // namespace lunvex::test
