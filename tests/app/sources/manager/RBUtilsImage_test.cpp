// ctest-labels: unit
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/sources/manager/RBSourceCommonItem.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/sources/manager/RBUtils.h"

namespace lunvex {

namespace {

// What zbarimg reads from the image, "" when it reads nothing.
std::string decodeWithZbar(const pf::graphics::Image& image) {
    auto path = test::makeTempDir("qr") / "code.png";
    auto png = image.encode(pf::graphics::ImageFormat::Png);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()));
    std::string cmd = "zbarimg --raw -q '" + path.string() + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 256> buf{};
    while (pipe && fgets(buf.data(), buf.size(), pipe.get())) out += buf.data();
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

pf::graphics::Image solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = 255;
    }
    return pf::graphics::Image(w, h, std::move(px));
}

std::uint8_t alphaAt(const pf::graphics::Image& image, int x, int y) { return image.pixel(x, y) & 0xff; }

struct UrlAccount : RBAccount {
    std::string accountID() const override { return "acc1"; }
    std::string nameForDisplay() const override { return "Mine"; }
    bool isActive() const override { return true; }
    void setActive(bool) override {}
    std::optional<std::string> serverURL() const override { return std::string("https://sync.example/api"); }
};

}  // namespace

TEST(RBUtilsQRImage, SourcesGiveACodeOfTheirFeedAddressThatAReaderDecodes) {
    const std::string url = "https://feeds.example/rss?lang=zh&id=42";
    auto record = std::make_shared<BTDBItem>();
    record->url = url;
    auto source = RBSourceItem::make(record);
    auto code = source->rqImage(pf::Size{40, 40});
    ASSERT_TRUE(code);
    EXPECT_EQ(code->pixelWidth(), code->pixelHeight());
    EXPECT_EQ(code->pixelWidth() % 9, 0) << "nine pixels a module";
    EXPECT_EQ(decodeWithZbar(*code), url);

    // An icon in the middle still reads, and the code keeps its own size.
    auto withIcon = RBUtils::rqImage(pf::Size{40, 40}, url, solid(64, 64, 200, 30, 30));
    ASSERT_TRUE(withIcon);
    EXPECT_EQ(withIcon->pixelWidth(), code->pixelWidth());
    EXPECT_EQ(withIcon->pixel(withIcon->pixelWidth() / 2, withIcon->pixelHeight() / 2) >> 8, 0xc81e1eu)
        << "the icon is drawn in the middle";
    EXPECT_EQ(decodeWithZbar(*withIcon), url);

    auto account = RBSourceCommonItem::make(std::make_shared<UrlAccount>());
    auto accountCode = account->rqImage(pf::Size{30, 30});
    ASSERT_TRUE(accountCode);
    EXPECT_EQ(decodeWithZbar(*accountCode), "https://sync.example/api");

    EXPECT_FALSE(RBUtils::rqImage(pf::Size{30, 30}, std::nullopt));
    EXPECT_FALSE(RBSourceItem::make(std::make_shared<BTDBItem>())->rqImage(pf::Size{30, 30})) << "no address, no code";
    EXPECT_FALSE(RBUtils::rqImage(pf::Size{30, 30}, std::string(8000, 'x'))) << "too long for a code";
}

TEST(RBUtilsQRImage, ResizeAndRoundedCorners) {
    auto red = solid(40, 20, 255, 0, 0);
    EXPECT_FALSE(RBUtils::image(red, pf::Size{0, 10}));
    EXPECT_FALSE(RBUtils::image(red, pf::Size{10, -1}));
    auto resized = RBUtils::image(red, pf::Size{10, 5});
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->pixelWidth(), 10);
    EXPECT_EQ(resized->pixelHeight(), 5);

    // A border of half the shorter side leaves nothing drawn.
    auto empty = RBUtils::image(red, 4, 10, pf::graphics::Color::rgb(1, 1, 1));
    for (auto [x, y] : {std::pair{0, 0}, {20, 10}, {39, 19}}) EXPECT_EQ(alphaAt(empty, x, y), 0) << x << "," << y;

    // Only the top-left corner is rounded.
    auto square = solid(40, 40, 0, 0, 255);
    auto topLeft = RBUtils::image(square, 12, RBUtils::TopLeft, 0, std::nullopt, RBUtils::LineJoin::Miter);
    EXPECT_EQ(alphaAt(topLeft, 0, 0), 0);
    EXPECT_EQ(alphaAt(topLeft, 39, 0), 255);
    EXPECT_EQ(alphaAt(topLeft, 0, 39), 255);
    EXPECT_EQ(alphaAt(topLeft, 39, 39), 255);
    EXPECT_EQ(alphaAt(topLeft, 20, 20), 255);

    // All corners, with a white border drawn along the edge.
    auto bordered = RBUtils::image(square, 8, 2, pf::graphics::Color::rgb(1, 1, 1));
    EXPECT_EQ(alphaAt(bordered, 0, 0), 0);
    EXPECT_EQ(alphaAt(bordered, 39, 39), 0);
    EXPECT_EQ(bordered.pixel(20, 2) >> 8, 0xffffffu) << "white border";
    EXPECT_EQ(bordered.pixel(20, 20) >> 8, 0x0000ffu) << "the image inside";
}

}  // namespace lunvex
