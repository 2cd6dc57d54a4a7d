// ctest-labels: unit asan
#include "graphics/Image.h"

#include <gtest/gtest.h>
#include <webp/encode.h>

#include <fstream>

#include "TestSupport.h"
#include "graphics/ImageRenderer.h"

namespace {
namespace image_test_detail {

// A w×h image: red left half, blue right half.
pf::graphics::Image halves(int w, int h) {
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = rgba.data() + (std::size_t(y) * w + x) * 4;
            bool left = x < w / 2;
            p[0] = left ? 255 : 0, p[1] = 0, p[2] = left ? 0 : 255, p[3] = 255;
        }
    }
    return pf::graphics::Image(w, h, std::move(rgba));
}

// Puts an EXIF block with the given orientation right after the JPEG's SOI marker.
pf::Data withExifOrientation(const pf::Data& jpeg, std::uint8_t orientation) {
    const std::uint8_t exif[] = {
        0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0,            // APP1, length 34
        'M', 'M', 0x00, 0x2A, 0x00, 0x00, 0x00, 0x08,                // TIFF header, IFD at 8
        0x00, 0x01,                                                  // one entry
        0x01, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01,              // orientation, SHORT, 1
        0x00, orientation, 0x00, 0x00,                               // value
        0x00, 0x00, 0x00, 0x00,                                      // no next IFD
    };
    pf::Data out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), std::begin(exif), std::end(exif));
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

}  // namespace image_test_detail
}  // namespace

TEST(ImageDecoding, EachFormatDecodesToItsPixelSize) {
    namespace d = image_test_detail;
    auto source = d::halves(40, 20);
    std::optional<pf::Error> error;
    pf::Data png = source.encode(pf::graphics::ImageFormat::Png, 90, &error);
    ASSERT_FALSE(error);
    pf::Data jpeg = source.encode(pf::graphics::ImageFormat::Jpeg, 90, &error);
    ASSERT_FALSE(error);
    std::uint8_t* webpBytes = nullptr;
    std::size_t webpSize = WebPEncodeRGBA(source.rgba().data(), 40, 20, 40 * 4, 90, &webpBytes);
    ASSERT_GT(webpSize, 0u);
    pf::Data webp(webpBytes, webpBytes + webpSize);
    WebPFree(webpBytes);
    pf::Data svg(std::string_view(R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32">)"
                                  R"(<rect width="64" height="32" fill="#00ff00"/></svg>)"));

    struct Case {
        const char* name;
        pf::Data bytes;
        int width, height;
    };
    const Case cases[] = {
        {"png", png, 40, 20},
        {"jpeg", jpeg, 40, 20},
        // Orientation 6: the camera was turned a quarter; upright it is tall.
        {"jpeg exif 6", d::withExifOrientation(jpeg, 6), 20, 40},
        {"webp", webp, 40, 20},
        {"svg", svg, 64, 32},
    };
    for (const auto& c : cases) {
        std::optional<pf::Error> e;
        auto image = pf::graphics::Image::decode(c.bytes, 2.0, &e);
        ASSERT_FALSE(e) << c.name << ": " << e->localizedDescription();
        EXPECT_EQ(image.pixelWidth(), c.width) << c.name;
        EXPECT_EQ(image.pixelHeight(), c.height) << c.name;
        EXPECT_EQ(image.size(), (pf::Size{c.width / 2.0, c.height / 2.0})) << c.name;
    }
}

TEST(ImageDecoding, ExifQuarterTurnMovesTheLeftHalfToTheTop) {
    auto jpeg = image_test_detail::halves(40, 20).encode(pf::graphics::ImageFormat::Jpeg, 95);
    auto image = pf::graphics::Image::decode(image_test_detail::withExifOrientation(jpeg, 6));
    ASSERT_EQ(image.pixelHeight(), 40);
    // Orientation 6 turns clockwise: the red left half ends up on top.
    EXPECT_GT(image.pixel(10, 5) >> 24, 200u);
    EXPECT_GT((image.pixel(10, 35) >> 8) & 0xff, 200u);
}

TEST(ImageDecoding, GarbageAndMissingFilesAnswerAnError) {
    std::optional<pf::Error> error;
    auto image = pf::graphics::Image::decode(pf::Data(std::string_view("not an image")), 1.0, &error);
    EXPECT_TRUE(image.isNull());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, pf::graphics::kImageErrorDomain);
    error.reset();
    EXPECT_TRUE(pf::graphics::Image::decodeFile((lunvex::test::homeDir() / "none.png").string(), 1.0, &error).isNull());
    EXPECT_TRUE(error);
}

TEST(ImageRendering, RendererDrawsAtItsScale) {
    pf::graphics::ImageRenderer renderer({10, 5}, 2.0);
    auto image = renderer.image([](pf::graphics::GraphicsContext& ctx) {
        ctx.setFillColor(pf::graphics::Color::rgb(0, 1, 0));
        ctx.fillRect(pf::makeRect(0, 0, 5, 5));
    });
    EXPECT_EQ(image.pixelWidth(), 20);
    EXPECT_EQ(image.pixelHeight(), 10);
    EXPECT_EQ(image.size(), (pf::Size{10, 5}));
    EXPECT_EQ(image.pixel(2, 2), 0x00ff00ffu);
    EXPECT_EQ(image.pixel(15, 2) & 0xff, 0u);  // transparent right half
}
