// ctest-labels: unit asan
#include "YWKit/UI/Category/UIImage+Effects.h"

#include <gtest/gtest.h>

#include "foundation/log/Log.h"

namespace {
namespace uiimage_effects_test {
pf::graphics::Image solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, a});
    return pf::graphics::Image(w, h, std::move(px));
}
}  // namespace uiimage_effects_test
}  // namespace

TEST(KitImageFilters, PixelFiltersFollowTheirFormulas) {
    const auto red = uiimage_effects_test::solid(2, 2, 255, 0, 0);
    EXPECT_EQ(yw::applyFilter(red, yw::filterDesaturate, nullptr).pixel(1, 1), 0x4e4e4effu);  // 78, 78, 78
    const double zero = 0, one = 1;
    EXPECT_EQ(yw::applyFilter(red, yw::filterSaturation, &zero).pixel(0, 0), 0x4e4e4effu);
    EXPECT_EQ(yw::applyFilter(red, yw::filterSaturation, &one).pixel(0, 0), 0xff0000ffu);
    const double t51 = 51;
    const auto grey = uiimage_effects_test::solid(1, 1, 200, 7, 129);
    EXPECT_EQ(yw::applyFilter(grey, yw::filterPosterize, &zero).pixel(0, 0), 0x000000ffu);
    EXPECT_EQ(yw::applyFilter(grey, yw::filterPosterize, &t51).pixel(0, 0), 0xc8057dffu);  // step 5
    EXPECT_EQ(yw::applyFilter(grey, yw::filterInvert, nullptr).pixel(0, 0), 0x37f87effu);
    EXPECT_FLOAT_EQ(yw::calcOverlay(128, 100), 128.f * 100 * 2 / 255);
    EXPECT_FLOAT_EQ(yw::calcOverlay(129, 100), 255 - (255 - 129.f) * 2 * (255 - 100.f) / 255);
    EXPECT_EQ(yw::invertContrast(uiimage_effects_test::solid(1, 1, 10, 20, 30, 40)).pixel(0, 0), 0xf5ebe128u);
}

TEST(KitImageFilters, ColourModelsAndConvolution) {
    struct Case {
        yw::rgb_color in;
        double hue, sat, val;
    };
    const Case cases[] = {{{1, 0, 0}, 0, 1, 1}, {{0.5, 0.25, 0.25}, 0, 0.5, 0.5}, {{0.25, 0.5, 0.25}, 120, 0.5, 0.5},
                          {{1, 0.75, 0.5}, 30, 0.5, 1}};
    for (const auto& c : cases) {
        const auto hsv = yw::HSVfromRGB(c.in);
        EXPECT_NEAR(hsv.hue, c.hue, 1e-9);
        EXPECT_NEAR(hsv.sat, c.sat, 1e-9);
        EXPECT_NEAR(hsv.val, c.val, 1e-9);
    }
    const double white[3] = {1, 1, 1};
    double hsl[3];
    yw::RGB2HSL(white, hsl);
    EXPECT_EQ(hsl[0], 0);
    EXPECT_EQ(hsl[1], 0);
    EXPECT_EQ(hsl[2], 1);
    // edgeDetect of a flat image: zero inside; opaque everywhere.
    const auto flat = uiimage_effects_test::solid(6, 6, 100, 100, 100, 128);
    const auto edges = yw::edgeDetect(flat);
    EXPECT_EQ(edges.pixel(3, 3), 0x000000ffu);
    const auto transparent = uiimage_effects_test::solid(2, 2, 0, 0, 0, 0);
    EXPECT_EQ(yw::colorizeImage(transparent, yw::KitColor::rgb(1, 0, 0))->rgba(), transparent.rgba());
}

TEST(KitImageBlur, BoxSizesAndBlurKeepFlatColoursFlat) {
    EXPECT_EQ(yw::blurredImageBoxSize(0), 1);
    EXPECT_EQ(yw::blurredImageBoxSize(0.5), 21);
    EXPECT_EQ(yw::blurredImageBoxSize(2), 21);
    EXPECT_EQ(yw::blurredImageBoxSize(0.1), 5);
    const auto flat = uiimage_effects_test::solid(30, 20, 10, 200, 90);
    EXPECT_EQ(yw::blurredImage(flat, 0.5).rgba(), flat.rgba());
    // A hard edge softens into a ramp.
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x) px.insert(px.end(), {std::uint8_t(x < 20 ? 0 : 255), 0, 0, 255});
    const auto blurred = yw::blurredImage(pf::graphics::Image(40, 10, px), 0.1);
    const std::uint32_t mid = blurred.pixel(19, 5) >> 24;
    EXPECT_GT(mid, 50u);
    EXPECT_LT(mid, 200u);

    std::string logged;
    const auto sink = pf::log::addSink([&logged](const std::string& line) { logged += line; });
    EXPECT_FALSE(yw::applyBlurWithRadius(pf::graphics::Image(), 5, std::nullopt, 1, std::nullopt));
    pf::log::removeSink(sink);
    EXPECT_NE(logged.find("*** error: invalid size: (0.00 x 0.00). Both dimensions must be >= 1"), std::string::npos);
    const auto light = yw::applyLightEffect(flat);
    ASSERT_TRUE(light);
    EXPECT_EQ(light->pixelWidth(), 30);
}

TEST(KitImageBlur, TintDrawsTwiceExceptWithDestinationIn) {
    const auto img = uiimage_effects_test::solid(4, 4, 255, 255, 255, 255);
    yw::qx_imageWithTintColor(img, yw::KitColor::rgb(1, 0, 0), yw::CGBlendMode::DestinationIn);
    EXPECT_EQ(yw::qx_lastTintDrawCount(), 1);
    const auto tinted = yw::qx_imageWithTintColor(img, yw::KitColor::rgb(1, 0, 0), yw::CGBlendMode::Multiply);
    EXPECT_EQ(yw::qx_lastTintDrawCount(), 2);
    EXPECT_EQ(tinted.pixel(1, 1), 0xff0000ffu);
    const auto color = yw::YWImageWithColor(yw::KitColor::rgb(0, 1, 0), pf::makeRect(10, 10, 20, 20));
    EXPECT_EQ(color.pixelWidth(), 20);
    EXPECT_EQ(color.pixel(5, 5) & 0xff, 0u);
    EXPECT_EQ(color.pixel(15, 15), 0x00ff00ffu);
}
