// ctest-labels: unit
#include "app/ui/images/QXImageDecoder.h"

#include <gtest/gtest.h>

#include "ImageFixtures.h"

namespace lunvex::test {

TEST(QXImageDecoder, ThumbnailsDecodeAtTheirSizeKeepingTheAspect) {
    struct Case {
        pf::graphics::ImageFormat format;
        int w, h;
        pf::Size box;
        int ew, eh;
    } cases[] = {
        {pf::graphics::ImageFormat::Jpeg, 4000, 3000, {1000, 1000}, 1000, 750},
        {pf::graphics::ImageFormat::Png, 1000, 500, {300, 150}, 300, 150},
        // Never enlarged.
        {pf::graphics::ImageFormat::Png, 40, 20, {300, 300}, 40, 20},
        // No box: full size.
        {pf::graphics::ImageFormat::Png, 64, 48, {0, 0}, 64, 48},
    };
    for (const auto& c : cases) {
        QXImageDecodeOptions options;
        options.thumbnailPixelSize = c.box;
        options.scale = 2;
        std::optional<pf::Error> error;
        QXDecodedImage d = QXImageDecoder::decode(encodedPicture(c.w, c.h, c.format), options, &error);
        ASSERT_FALSE(error) << c.w << "x" << c.h;
        EXPECT_EQ(d.image.pixelWidth(), c.ew) << c.w << "x" << c.h;
        EXPECT_EQ(d.image.pixelHeight(), c.eh) << c.w << "x" << c.h;
        EXPECT_EQ(d.image.scale(), 2);
        EXPECT_EQ(d.sourceWidth, c.w);
        EXPECT_FALSE(d.animated);
    }
}

TEST(QXImageDecoder, AHugeDeclaredSizeIsRefusedFromTheHeader) {
    pf::Data png = hugePNGHeader(40000, 40000);
    auto header = QXImageDecoder::headerPixelSize(png);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->width, 40000);
    EXPECT_EQ(header->height, 40000);

    std::optional<pf::Error> error;
    QXDecodedImage d = QXImageDecoder::decode(png, {}, &error);
    EXPECT_TRUE(d.image.isNull());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, kQXImageDecoderErrorDomain);
    EXPECT_EQ(error->code, QXImageDecoderErrorTooLarge);
    EXPECT_EQ(d.sourceWidth, 40000);

    // Just under the cap is decoded (a small picture with a cap below its size is not).
    QXImageDecodeOptions tight;
    tight.maxSourcePixels = 99;
    EXPECT_TRUE(QXImageDecoder::decode(encodedPicture(10, 10), tight, &error).image.isNull());
    tight.maxSourcePixels = 100;
    EXPECT_FALSE(QXImageDecoder::decode(encodedPicture(10, 10), tight, &error).image.isNull());
}

TEST(QXImageDecoder, UnreadableDataAndAnimations) {
    std::optional<pf::Error> error;
    EXPECT_TRUE(QXImageDecoder::decode(pf::Data(), {}, &error).image.isNull());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, QXImageDecoderErrorUnreadable);
    error.reset();
    EXPECT_TRUE(QXImageDecoder::decode(pf::Data(std::string_view("not an image at all")), {}, &error).image.isNull());
    EXPECT_TRUE(error);
    EXPECT_FALSE(QXImageDecoder::headerPixelSize(pf::Data()));

    QXDecodedImage gif = QXImageDecoder::decode(twoFrameGIF(), {});
    ASSERT_FALSE(gif.image.isNull());
    EXPECT_TRUE(gif.animated);
    EXPECT_FALSE(QXImageDecoder::decode(encodedPicture(4, 4), {}).animated);
}

TEST(QXImageDecoder, ResizeInEachScaleMode) {
    pf::graphics::Image wide = QXImageDecoder::decode(encodedPicture(400, 100), {}).image;
    ASSERT_FALSE(wide.isNull());
    for (auto mode : {QXImageScaleMode::Stretch, QXImageScaleMode::Fit, QXImageScaleMode::Fill}) {
        pf::graphics::Image r = QXImageDecoder::resize(wide, {100, 100}, mode);
        EXPECT_EQ(r.pixelWidth(), 100);
        EXPECT_EQ(r.pixelHeight(), 100);
        // Fit leaves transparent bands above and below; the others cover the canvas.
        std::uint32_t corner = r.pixel(0, 0);
        if (mode == QXImageScaleMode::Fit) EXPECT_EQ(corner & 0xFF, 0u) << std::hex << corner;
        else EXPECT_EQ(corner & 0xFF, 0xFFu) << std::hex << corner;
    }
    // Fill crops the centre: the left edge of the result is the source's middle left quarter.
    pf::graphics::Image fill = QXImageDecoder::resize(wide, {100, 100}, QXImageScaleMode::Fill);
    EXPECT_GT(fill.pixel(0, 50) >> 24, 60u);
    EXPECT_EQ(QXImageDecoder::fittedPixelSize({4000, 3000}, {300, 300}), (pf::Size{300, 225}));
}

}  // namespace lunvex::test
