// ctest-labels: unit asan
#include "YWKit/UI/Category/UIImage+EX.h"

#include <gtest/gtest.h>

namespace {
namespace uiimage_ex_test {

// Left half red, right half blue.
pf::graphics::Image halves(int w, int h) {
    std::vector<std::uint8_t> px(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(std::size_t(y) * w + x) * 4];
            p[0] = x < w / 2 ? 255 : 0;
            p[2] = x < w / 2 ? 0 : 255;
            p[3] = 255;
        }
    return pf::graphics::Image(w, h, std::move(px));
}

std::uint32_t rgbaAt(const pf::graphics::Image& image, int x, int y) { return image.pixel(x, y); }

}  // namespace uiimage_ex_test
}  // namespace

TEST(KitImageGeometry, ScaledCopyShrinksOnlyAndTurnsOrientedPhotosUpright) {
    using uiimage_ex_test::halves;
    struct Case {
        int w, h;
        int ew, eh;
    };
    const Case cases[] = {{4000, 3000, 1024, 768}, {3000, 4000, 768, 1024}, {500, 400, 500, 400}};
    for (const auto& c : cases) {
        const auto out = yw::scaledCopyOfSize(halves(c.w, c.h), {1024, 1024});
        EXPECT_EQ(out.pixelWidth(), c.ew) << c.w << "x" << c.h;
        EXPECT_EQ(out.pixelHeight(), c.eh) << c.w << "x" << c.h;
    }
    // Orientation 3 (right): the stored bitmap turns a quarter clockwise, so its left half ends on top.
    const auto photo = halves(40, 30).withOrientation(pf::graphics::ImageOrientation::Right);
    const auto upright = yw::scaledCopyOfSize(photo, {1024, 1024});
    ASSERT_EQ(upright.pixelWidth(), 30);
    ASSERT_EQ(upright.pixelHeight(), 40);
    EXPECT_EQ(upright.orientation(), pf::graphics::ImageOrientation::Up);
    EXPECT_EQ(uiimage_ex_test::rgbaAt(upright, 15, 5), 0xff0000ffu);   // red on top
    EXPECT_EQ(uiimage_ex_test::rgbaAt(upright, 15, 35), 0x0000ffffu);  // blue below
}

TEST(KitImageGeometry, ContentModesThumbnailsAndBorders) {
    const auto wide = uiimage_ex_test::halves(400, 200);
    const auto fit = yw::imageByResizingWithContentMode(wide, yw::UIViewContentMode::ScaleAspectFit, {100, 100},
                                                        yw::CGInterpolationQuality::Default);
    const auto fill = yw::imageByResizingWithContentMode(wide, yw::UIViewContentMode::ScaleAspectFill, {100, 100},
                                                         yw::CGInterpolationQuality::Default);
    ASSERT_TRUE(fit && fill);
    EXPECT_EQ(fit->pixelWidth(), 100);
    EXPECT_EQ(fit->pixelHeight(), 50);
    EXPECT_EQ(fill->pixelWidth(), 200);
    EXPECT_EQ(fill->pixelHeight(), 100);
    std::optional<pf::Error> error;
    EXPECT_FALSE(yw::imageByResizingWithContentMode(wide, yw::UIViewContentMode::ScaleToFill, {100, 100},
                                                    yw::CGInterpolationQuality::Default, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->localizedDescription(), "Unsupported content mode: 0");

    const auto plain = yw::thumbnailImage(wide, 100, 0, 0, yw::CGInterpolationQuality::High);
    EXPECT_EQ(plain.pixelWidth(), 100);
    EXPECT_EQ(plain.pixelHeight(), 100);
    EXPECT_EQ(plain.pixel(25, 50), 0xff0000ffu);  // the centre of the 200×100 resize
    EXPECT_EQ(plain.pixel(75, 50), 0x0000ffffu);

    const auto bordered = yw::thumbnailImage(wide, 100, 2, 10, yw::CGInterpolationQuality::High);
    ASSERT_EQ(bordered.pixelWidth(), 104);
    ASSERT_EQ(bordered.pixelHeight(), 104);
    EXPECT_EQ(bordered.pixel(1, 52) & 0xff, 0u);    // the transparent frame
    EXPECT_EQ(bordered.pixel(3, 3) & 0xff, 0u);     // a rounded corner inside the frame
    EXPECT_EQ(bordered.pixel(20, 52), 0xff0000ffu);  // the crop itself

    const auto same = yw::transparentBorderImage(wide, 0);
    EXPECT_EQ(same.rgba(), wide.rgba());
    EXPECT_EQ(yw::getCGImageSize(pf::graphics::Image()).width, 0);
    EXPECT_FALSE(yw::getImagePartRect(pf::graphics::Image(), pf::makeRect(0, 0, 1, 1)));
}

TEST(KitImageGeometry, DataThumbnailsDecodeAtSizeAndReportNonImages) {
    const auto big = uiimage_ex_test::halves(800, 600);
    const pf::Data jpeg = big.encode(pf::graphics::ImageFormat::Jpeg, 80);
    const auto thumb = yw::ThumbnailImageFromData(jpeg, 200, true);
    ASSERT_TRUE(thumb);
    EXPECT_EQ(std::max(thumb->pixelWidth(), thumb->pixelHeight()), 200);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(yw::ThumbnailImageFromData(pf::Data::fromString("plain text, no picture"), 200, true));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Thumbnail image not created from image source."),
              std::string::npos);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(yw::ThumbnailImageFromData(pf::Data(), 200, true));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Image source is NULL."), std::string::npos);
    EXPECT_FALSE(yw::ThumbnailForFile("/nonexistent/picture.jpg", 100, true));
}
