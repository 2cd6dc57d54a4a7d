// ctest-labels: unit
#include "YWKit/UI/Category/UIImage+Encoding.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/files/Folders.h"

namespace {
namespace uiimage_encoding_test {
pf::graphics::Image gradient(int w, int h) {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px.insert(px.end(), {std::uint8_t(x * 7), std::uint8_t(y * 11), 90, 255});
    return pf::graphics::Image(w, h, std::move(px));
}
}  // namespace uiimage_encoding_test
}  // namespace

TEST(KitImageEncoding, DataUriRoundTripsWithLineBreaks) {
    const auto image = uiimage_encoding_test::gradient(20, 20);
    const auto uri = yw::dataURISchemeImage(image);
    ASSERT_TRUE(uri);
    const std::string prefix = "data:image/png;base64,";
    ASSERT_EQ(uri->substr(0, prefix.size()), prefix);
    EXPECT_EQ(uri->substr(prefix.size() + 64, 2), "\r\n");
    const auto back = yw::ImageWithBase64EncodeString(uri->substr(prefix.size()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rgba(), image.rgba());
    EXPECT_FALSE(yw::ImageWithBase64EncodeString(std::nullopt));
    EXPECT_FALSE(yw::ImageWithBase64EncodeData(std::nullopt));
}

TEST(KitImageEncoding, SavingRoundingAndMasks) {
    const auto image = uiimage_encoding_test::gradient(64, 64);
    const std::string dir = pf::folders::tmpDir();
    ASSERT_TRUE(yw::saveJPEGToPath(image, dir + "/q0.jpg", 0, true));
    ASSERT_TRUE(yw::saveJPEGToPath(image, dir + "/q1.jpg", 1.0, true));
    ASSERT_TRUE(yw::saveJPEGToPath(image, dir + "/q05.jpg", 0.5, false));
    EXPECT_EQ(std::filesystem::file_size(dir + "/q0.jpg"), std::filesystem::file_size(dir + "/q1.jpg"));
    EXPECT_LT(std::filesystem::file_size(dir + "/q05.jpg"), std::filesystem::file_size(dir + "/q1.jpg"));
    EXPECT_TRUE(yw::savePNGToPath(image, dir + "/p.png", true));
    EXPECT_FALSE(yw::savePNGToPath(image, dir + "/missing-folder/p.png", true));
    const auto saved = yw::saveToPhotosAlbum(image);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->rfind(yw::photoLibraryFolder(), 0), 0u);

    const auto unclipped = yw::roundedImageOfCornerSize(image, 0);
    EXPECT_EQ(unclipped.rgba(), image.rgba());
    const pf::graphics::Image clear(20, 20, std::vector<std::uint8_t>(20 * 20 * 4, 0));
    const auto filled = yw::roundedImageOfCornerSize(clear, 8, yw::KitColor::rgb(0, 0, 1));
    EXPECT_EQ(filled.pixel(0, 0) & 0xff, 0u);
    EXPECT_EQ(filled.pixel(10, 10), 0x0000ffffu);
    const auto r8 = yw::createRoundedWithRadius(image, 0);
    EXPECT_EQ(r8.pixel(0, 0) & 0xff, 0u);
    EXPECT_EQ(r8.pixel(4, 4) & 0xff, 255u);

    std::vector<std::uint8_t> half(10 * 10 * 4, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x) half[(std::size_t(y) * 10 + x) * 4 + 3] = 255;
    const auto masked = yw::makeMaskimage(image, pf::graphics::Image(10, 10, half));
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->pixelWidth(), 10);
    EXPECT_EQ(masked->pixel(2, 5) & 0xff, 255u);
    EXPECT_EQ(masked->pixel(8, 5) & 0xff, 0u);
}

TEST(KitImageEncoding, ViewCaptureAndResolutionIndependentFiles) {
    auto view = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 20, 10));
    view->setBackgroundColor(pf::graphics::Color::rgb(0, 1, 0));
    view->setAlpha(0.5);
    const auto full = yw::imageOfByRenderingView(*view);
    EXPECT_EQ(full.pixelWidth(), 20);
    EXPECT_EQ(full.pixel(5, 5), 0x00ff00ffu);
    EXPECT_EQ(view->alpha(), 0.5);
    EXPECT_EQ(yw::imageWithView(nullptr).pixelWidth(), 1);

    const std::string dir = pf::folders::tmpDir();
    ASSERT_TRUE(yw::savePNGToPath(uiimage_encoding_test::gradient(8, 8), dir + "/icon.png", true));
    ASSERT_TRUE(yw::savePNGToPath(uiimage_encoding_test::gradient(16, 16), dir + "/icon@2x.png", true));
    // A 1× screen never looks for the @2x file.
    const auto icon = yw::imageWithContentsOfResolutionIndependentFile(dir + "/icon.png");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->pixelWidth(), 8);
    EXPECT_FALSE(yw::imageWithContentsOfResolutionIndependentFile(dir + "/missing.png"));
}
