// ctest-labels: unit
#include "YWKit/UI/Category/UIImage+Compose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "foundation/attributed/AttributedString.h"
#include "foundation/files/Folders.h"
#include "graphics/TextMeasurer.h"
#include "YWKit/UI/Category/UIImage+Encoding.h"

namespace {
namespace uiimage_compose_test {

pf::graphics::Image solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, 255});
    return pf::graphics::Image(w, h, std::move(px));
}

// Red above green: shows whether a picture is drawn upright.
pf::graphics::Image halves(int w, int h) {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (y < h / 2) px.insert(px.end(), {255, 0, 0, 255});
            else px.insert(px.end(), {0, 255, 0, 255});
        }
    return pf::graphics::Image(w, h, std::move(px));
}

// Red, green, blue and white quarters.
pf::graphics::Image quarters(int side) {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool right = x >= side / 2, bottom = y >= side / 2;
            if (!right && !bottom) px.insert(px.end(), {255, 0, 0, 255});
            else if (right && !bottom) px.insert(px.end(), {0, 255, 0, 255});
            else if (!right) px.insert(px.end(), {0, 0, 255, 255});
            else px.insert(px.end(), {255, 255, 255, 255});
        }
    return pf::graphics::Image(side, side, std::move(px));
}

struct RGBA {
    int r, g, b, a;
};
RGBA at(const pf::graphics::Image& image, int x, int y) {
    const std::uint32_t p = image.pixel(x, y);
    return {int(p >> 24), int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
}

std::string writePNG(const pf::graphics::Image& image, const std::string& name) {
    const std::string path = pf::folders::tmpDir() + "/" + name;
    EXPECT_TRUE(yw::savePNGToPath(image, path, true));
    return path;
}

}  // namespace uiimage_compose_test
}  // namespace

namespace kic = uiimage_compose_test;

TEST(KitImageCompose, RoundBadgeCutsTheImageStrokesTheBorderAndLightensTheBand) {
    const auto red = kic::solid(100, 100, 200, 0, 0);
    const pf::Rect r = pf::makeRect(0, 0, 100, 100);
    const auto plain = yw::clipImageAtBounds(red, r, r, yw::KitColor::rgb(1, 1, 1), 4, std::nullopt, {0, 0}, 0,
                                             yw::KitColor::rgb(0, 0, 0, 0));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->pixelWidth(), 100);
    EXPECT_EQ(plain->pixelHeight(), 100);
    EXPECT_EQ(kic::at(*plain, 2, 2).a, 0) << "outside the ellipse stays clear";
    auto centre = kic::at(*plain, 50, 50);
    EXPECT_EQ(centre.r, 200);
    EXPECT_EQ(centre.g, 0);
    auto border = kic::at(*plain, 50, 4);  // on the ellipse (4, 4, 92, 92) at its top
    EXPECT_GT(border.g, 200) << "the border is stroked in white";

    yw::KitGradient white{{{0, yw::KitColor::rgb(1, 1, 1)}, {1, yw::KitColor::rgb(1, 1, 1)}}};
    const auto gloss = yw::clipImageAtBounds(red, r, r, yw::KitColor::rgb(1, 1, 1), 4, white, {0, 0}, 0,
                                             yw::KitColor::rgb(0, 0, 0, 0));
    ASSERT_TRUE(gloss);
    int lightened = 0, kept = 0;
    for (int y = 10; y < 90; y += 4)
        for (int x = 10; x < 90; x += 4) {
            const auto p = kic::at(*gloss, x, y);
            if (p.a == 0) continue;
            if (p.g > 200) ++lightened;
            else if (p.r == 200 && p.g == 0) ++kept;
        }
    EXPECT_GT(lightened, 20) << "the band is lightened";
    EXPECT_GT(kept, 20) << "outside the band the image shows";
    EXPECT_EQ(kic::at(*gloss, 2, 2).a, 0) << "the gloss stays inside the ellipse";

    // A shadow below the border: darker pixels under the ellipse's bottom than above its top.
    const auto shadowed = yw::clipImageAtBounds(kic::solid(100, 100, 255, 255, 255), pf::makeRect(0, 0, 100, 110),
                                                pf::makeRect(0, 0, 100, 110), yw::KitColor::rgb(1, 1, 1), 4,
                                                std::nullopt, {0, -4}, 2, yw::KitColor::rgb(0, 0, 0, 1));
    ASSERT_TRUE(shadowed);
    EXPECT_GT(kic::at(*shadowed, 50, 108).a, 0) << "the shadow falls below the border";

    EXPECT_FALSE(yw::clipImageAtBounds(red, r, pf::makeRect(0, 0, 0, 10), yw::KitColor::rgb(1, 1, 1), 1,
                                       std::nullopt, {0, 0}, 0, yw::KitColor::rgb(0, 0, 0)));
}

TEST(KitImageCompose, TextFollowedByPictures) {
    const auto font = pf::graphics::Font::systemFont(20);
    pf::graphics::TextMeasurer measurer(pf::AttributedString("One line"), 300, font);
    const int tw = int(std::ceil(measurer.size().width)), th = int(std::ceil(measurer.size().height));
    const auto picture = kic::writePNG(kic::halves(40, 100), "compose-halves.png");

    const auto image = yw::ImageFromString(std::string("One line"), {picture, "/no/such/picture.png"}, font, 300,
                                           std::nullopt, std::nullopt);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), tw) << "the measured text width, not the given one";
    EXPECT_EQ(image->pixelHeight(), th + 16 + 105 + 8) << "a picture that does not load adds nothing";
    EXPECT_EQ(kic::at(*image, tw - 1, image->pixelHeight() - 1).r, 255) << "white background";
    int ink = 0;
    for (int y = 8; y < 8 + th; ++y)
        for (int x = 0; x < tw; ++x)
            if (kic::at(*image, x, y).r < 100) ++ink;
    EXPECT_GT(ink, 20) << "black text";
    const int top = 8 + int(std::lround(measurer.size().height)) + 8;
    EXPECT_EQ(kic::at(*image, 20, top + 10).r, 255) << "the picture is upright: red on top";
    EXPECT_EQ(kic::at(*image, 20, top + 90).g, 255);

    const auto coloured = yw::ImageFromString(std::string("x"), {}, std::nullopt, 100, yw::KitColor::rgb(1, 0, 0),
                                              yw::KitColor::rgb(0, 0, 1));
    ASSERT_TRUE(coloured);
    EXPECT_EQ(kic::at(*coloured, 0, coloured->pixelHeight() - 1).b, 255);

    struct Bad {
        const char* what;
        std::optional<std::string> text;
        double width;
        int pictures;
    } bad[] = {{"no text", std::nullopt, 100, 0}, {"empty text", std::string(), 100, 0},
               {"width 0", std::string("x"), 0, 0}, {"taller than 8000 pixels", std::string("x"), 100, 80}};
    for (const auto& b : bad) {
        std::vector<std::string> paths(static_cast<std::size_t>(b.pictures), picture);
        EXPECT_FALSE(yw::ImageFromString(b.text, paths, font, b.width, std::nullopt, std::nullopt)) << b.what;
    }
}

TEST(KitImageCompose, ResizableImagesKeepTheirCorners) {
    const std::string folder = pf::folders::tmpDir() + "/compose-bundle";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(yw::savePNGToPath(kic::quarters(20), folder + "/bubble.png", true));
    pf::Bundle bundle(folder);

    const auto named = yw::resizeImageNamed("bubble", bundle);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->capInsets, (pf::EdgeInsets{10, 10, 10, 10}));
    EXPECT_EQ(named->mode, yw::ImageResizingMode::Stretch);
    EXPECT_TRUE(yw::resizeImageNamed("bubble.png", bundle));
    EXPECT_FALSE(yw::resizeImageNamed("missing", bundle));

    const auto big = yw::renderResizable(*named, {100, 60});
    ASSERT_EQ(big.pixelWidth(), 100);
    ASSERT_EQ(big.pixelHeight(), 60);
    struct Probe {
        int x, y;
        kic::RGBA expected;
    } probes[] = {
        {2, 2, {255, 0, 0, 255}},     {8, 8, {255, 0, 0, 255}},     {97, 2, {0, 255, 0, 255}},
        {91, 8, {0, 255, 0, 255}},    {2, 57, {0, 0, 255, 255}},    {97, 57, {255, 255, 255, 255}},
        // The middle stretches the one pixel left between the caps (column and row 10).
        {50, 2, {0, 255, 0, 255}},    {50, 57, {255, 255, 255, 255}},   {2, 30, {0, 0, 255, 255}},
    };
    for (const auto& p : probes) {
        const auto got = kic::at(big, p.x, p.y);
        EXPECT_EQ(got.r, p.expected.r) << p.x << "," << p.y;
        EXPECT_EQ(got.g, p.expected.g) << p.x << "," << p.y;
        EXPECT_EQ(got.b, p.expected.b) << p.x << "," << p.y;
    }

    // Caps of 4 on a 20-pixel image drawn at 40: the middle stretches, corners stay 4 wide.
    const auto caps = yw::resizableImageWithCapInsets(kic::quarters(20), {4, 4, 4, 4}, yw::ImageResizingMode::Stretch);
    const auto wide = yw::renderResizable(caps, {40, 20});
    EXPECT_EQ(kic::at(wide, 1, 1).r, 255);
    EXPECT_EQ(kic::at(wide, 38, 1).g, 255);
    EXPECT_EQ(kic::at(wide, 12, 1).r, 255) << "the left of the middle is the red quarter stretched";
    EXPECT_EQ(kic::at(wide, 28, 1).g, 255);
}
