// ctest-labels: unit
#include "app/ui/images/UIImageUtilities.h"

#include <gtest/gtest.h>

#include "ImageFixtures.h"

namespace lunvex::test {

namespace {

pf::graphics::Image solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, double scale) {
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = r, rgba[i + 1] = g, rgba[i + 2] = b, rgba[i + 3] = 255;
    return pf::graphics::Image(w, h, std::move(rgba), scale);
}

}  // namespace

TEST(UIImageUtilities, StackedImagesStartAtWholeRunningTotals) {
    // 10.5, 10.5 and 10 points high at scale 2.
    std::vector<pf::graphics::Image> images = {solid(40, 21, 255, 0, 0, 2), solid(40, 21, 0, 255, 0, 2),
                                               solid(20, 20, 0, 0, 255, 2)};
    pf::Size total = getImageTotalSizeFromImagesArray(images);
    EXPECT_EQ(total, (pf::Size{20, 31}));
    pf::graphics::Image stacked = getImageFromImagesArray(images, 2);
    ASSERT_FALSE(stacked.isNull());
    EXPECT_EQ(stacked.pixelHeight(), 62);
    EXPECT_EQ(stacked.pixelWidth(), 40);
    EXPECT_EQ(stacked.pixel(1, 19), 0xFF0000FFu);  // first image
    EXPECT_EQ(stacked.pixel(1, 20), 0x00FF00FFu);  // the second starts at y = 10, over the first's last half point
    EXPECT_EQ(stacked.pixel(1, 40), 0x0000FFFFu);  // the third at y = 20
    EXPECT_EQ(stacked.pixel(1, 61) & 0xFF, 0u);     // below it: transparent
    // The narrower third image leaves its right part transparent.
    EXPECT_EQ(stacked.pixel(30, 45) & 0xFF, 0u);
    EXPECT_EQ(stacked.pixel(30, 5), 0xFF0000FFu);

    EXPECT_EQ(getImageTotalSizeFromImagesArray({}), (pf::Size{0, 0}));
    EXPECT_TRUE(getImageFromImagesArray({}, 2).isNull());
}

TEST(UIImageUtilities, ThumbnailsAndNamedImages) {
    pf::graphics::Image thumb = ThumbnailImageFrom(encodedPicture(4000, 3000, pf::graphics::ImageFormat::Jpeg), 1000);
    EXPECT_EQ(thumb.pixelWidth(), 1000);
    EXPECT_EQ(thumb.pixelHeight(), 750);
    EXPECT_TRUE(ThumbnailImageFrom(pf::Data(), 1000).isNull());

    pf::graphics::Image a = CacheImage("menu-close", {10, 10});
    pf::graphics::Image b = CacheImageFill("menu-close", {90, 20});
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(&a.rgba(), &b.rgba());

    EXPECT_TRUE(isGIF(QXImageDecoder::decode(twoFrameGIF(), {})));
    EXPECT_FALSE(isGIF(QXImageDecoder::decode(encodedPicture(3, 3), {})));
}

}  // namespace lunvex::test
