// ctest-labels: unit
#include "app/ui/views/RILSlider.h"

#include <gtest/gtest.h>

#include "graphics/ImageRenderer.h"
#include "ui/test/UITest.h"

namespace lunvex::test {

using ui::RILSlider;

TEST(RILSlider, TouchesMoveTheValueAndADragPastTheEndClampsSilently) {
    pf::ui::test::startHeadless();
    RILSlider slider(pf::makeRect(0, 0, 200, 40), 0);
    std::vector<double> changed, ended;
    slider.sliderChangeBlock([&](double v) { changed.push_back(v); });
    slider.sliderTouchEndBlock([&](double v) { ended.push_back(v); });
    slider.maxValue = 10;

    slider.touchesBegan({50, 20});
    EXPECT_TRUE(slider.isSliding());
    EXPECT_DOUBLE_EQ(slider.ratioNum(), 0.25);
    slider.touchesMoved({50, 30});
    EXPECT_EQ(changed, (std::vector<double>{2.5})) << "the same fraction calls nothing";
    slider.touchesMoved({260, 20});
    EXPECT_DOUBLE_EQ(slider.value(), 10) << "past the end the value is clamped";
    EXPECT_EQ(changed.size(), 1u) << "without a change call";
    slider.touchesEnded({260, 20});
    EXPECT_FALSE(slider.isSliding());
    EXPECT_EQ(ended, (std::vector<double>{10}));

    slider.setValue(10);
    EXPECT_EQ(changed.size(), 1u) << "an equal value calls nothing";
    slider.StateEnd = nullptr;
    slider.touchesBegan({100, 0});
    slider.touchesCancelled({100, 0});
    EXPECT_FALSE(slider.isSliding()) << "an end without a block only clears the flag";

    RILSlider vertical(pf::makeRect(0, 0, 30, 100), 1);
    vertical.touchesBegan({5, 40});
    EXPECT_DOUBLE_EQ(vertical.ratioNum(), 0.4);
}

TEST(RILSlider, AZeroFractionPutsTheThumbAtTheStartAndDrawsIt) {
    pf::ui::test::startHeadless();
    RILSlider slider(pf::makeRect(0, 0, 200, 40), 0);
    EXPECT_EQ(slider.filledEnd(), (pf::Point{10, 19.5}));
    EXPECT_EQ(slider.thumbCenter(), (pf::Point{11, 19.5}));
    slider.setRatioNum(0.5);
    EXPECT_EQ(slider.filledEnd(), (pf::Point{90, 19.5}));
    EXPECT_EQ(slider.thumbCenter(), (pf::Point{89, 19.5}));

    slider.slidedLineColor = pf::graphics::Color(1, 0, 0, 1);
    slider.lineWidth = 4;
    auto image = pf::graphics::ImageRenderer({200, 40}, 1).image([&](pf::graphics::GraphicsContext& c) {
        c.setFillColor(pf::graphics::Color::black());
        c.fillRect({{0, 0}, {200, 40}});
        slider.draw(c, slider.bounds());
    });
    EXPECT_EQ(image.pixel(50, 19) & 0xFFFFFF00u, 0xFF000000u) << "the filled part is red";
    EXPECT_EQ(image.pixel(150, 19) & 0xFFFFFF00u, 0xFFFFFF00u) << "the rest of the track is white";
    EXPECT_EQ(image.pixel(89, 19) & 0xFFFFFF00u, 0xFFFFFF00u) << "the thumb's dot";
}

}  // namespace lunvex::test
