// ctest-labels: unit
#include "app/ui/images/RBImageView.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TestSupport.h"
#include "ui/test/UITest.h"

namespace lunvex::test {

using ui::RBHeaderImageSource;
using ui::RBImageView;

namespace {

pf::graphics::Image pixels(int w, int h) {
    return pf::graphics::Image(w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4, 90), 1);
}

struct Source : RBHeaderImageSource {
    pf::graphics::Image cached;
    std::optional<std::string> url;
    std::optional<std::string> fallback;
    int caches = 0;
    std::vector<LoadBlock> blocks;
    pf::graphics::Image headerImage() const override { return cached; }
    std::optional<std::string> headerImageUrl() const override { return url; }
    std::optional<std::string> headerImageDefault() const override { return fallback; }
    void setHeaderImageCache(const pf::graphics::Image& image) override { cached = image, ++caches; }
    bool setHeaderInvalidImageURL(const std::string&) override { return false; }
    void addHeaderImageLoadBlock(LoadBlock block) override { blocks.push_back(std::move(block)); }
};

}  // namespace

TEST(RBImageView, LargeImagesAreScaledDownToTheViewsPixels) {
    pf::ui::test::startHeadless();
    auto view = std::make_shared<RBImageView>(pf::makeRect(0, 0, 100, 100));
    view->screenScale = 2;
    EXPECT_FALSE(view->setFitImage(pixels(150, 150)));
    EXPECT_EQ(view->image().pixelWidth(), 150) << "smaller than the view's 200 pixels: unchanged";
    EXPECT_TRUE(view->setFitImage(pixels(400, 400)));
    EXPECT_EQ(view->image().pixelWidth(), 200);
    EXPECT_EQ(view->image().pixelHeight(), 200);
    EXPECT_FALSE(view->setFitImage(pixels(400, 150))) << "wider but not higher than the view: unchanged";
    EXPECT_EQ(view->image().pixelWidth(), 400);
    EXPECT_FALSE(view->setFitImage({}));
    EXPECT_TRUE(view->image().isNull());

    ui::RBAvatarImageView avatar;
    ui::RBRRAvatarImageView top;
    ui::RBAGAvatarImageView strip;
    EXPECT_EQ(avatar.cornerRadius(), 6);
    EXPECT_EQ(top.cornerRadius(), 15);
    EXPECT_EQ(strip.cornerRadius(), 27);
}

TEST(RBImageView, TheSourcesCachedFileAssetAndDefaultImages) {
    pf::ui::test::startHeadless();
    auto view = std::make_shared<RBImageView>(pf::makeRect(0, 0, 40, 40));
    auto source = std::make_shared<Source>();
    auto bound = [&](RBImageView&) -> std::shared_ptr<RBHeaderImageSource> { return source; };

    source->cached = pixels(8, 8);
    view->_updateImageFrom(bound, std::nullopt, {});
    EXPECT_EQ(&view->image().rgba(), &source->cached.rgba()) << "a cached image shows at once";

    source->cached = {};
    source->url = "assets://no-such-image-anywhere";
    view->_updateImageFrom(bound, std::nullopt, {});
    EXPECT_EQ(source->caches, 0) << "a missing asset stores nothing";

    auto file = lunvex::test::makeTempDir("rbimage") / "icon.png";
    {
        auto png = pixels(12, 12).encode(pf::graphics::ImageFormat::Png);
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    source->url = "file://" + file.string();
    view->_updateImageFrom(bound, std::nullopt, {});
    EXPECT_FALSE(view->image().isNull());
    EXPECT_EQ(source->caches, 1) << "a read file becomes the source's cache";

    // No address: the default shows and a later load block brings the real one.
    source->cached = {};
    source->url.reset();
    view->_updateImageFrom(bound, std::nullopt, {});
    ASSERT_EQ(source->blocks.size(), 1u);
    auto later = pixels(5, 5);
    source->blocks[0](*source, later, {});
    EXPECT_EQ(&view->image().rgba(), &later.rgba());
    Source other;
    source->blocks[0](other, pixels(6, 6), {});
    EXPECT_EQ(view->image().pixelWidth(), 5) << "another source's image is ignored";
}

}  // namespace lunvex::test
