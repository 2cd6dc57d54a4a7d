// ctest-labels: unit
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "app/settings/ThemeLoader.h"
#include "app/ui/framework/theme/ThemeIcons.h"
#include "corvik/QXRUtils.h"
#include "ui/test/UITest.h"

namespace {
namespace theme_icons_test_detail {

// The colour of every drawn pixel, or nullopt when two differ or none is drawn.
std::optional<std::uint32_t> inkColor(const pf::graphics::Image& image) {
    std::optional<std::uint32_t> seen;
    for (int y = 0; y < image.pixelHeight(); ++y) {
        for (int x = 0; x < image.pixelWidth(); ++x) {
            std::uint32_t p = image.pixel(x, y);
            if ((p & 0xff) < 250) continue;  // only fully covered pixels
            std::uint32_t rgb = p >> 8;
            if (seen && *seen != rgb) return std::nullopt;
            seen = rgb;
        }
    }
    return seen;
}

// Which pixels are drawn (the shape).
std::vector<bool> shape(const pf::graphics::Image& image) {
    std::vector<bool> v;
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = 0; x < image.pixelWidth(); ++x) v.push_back((image.pixel(x, y) & 0xff) > 127);
    return v;
}

}  // namespace theme_icons_test_detail
}  // namespace

class ThemeIconsTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::ui::test::startHeadless();
        saved = lunvex::ThemeLoader::variables();
    }
    void TearDown() override {
        lunvex::ThemeLoader::setVariables(saved);
        corvik::setPreferredLanguages(std::nullopt);
    }
    void setTint(const char* variable, const char* value) {
        auto v = saved;
        v.set(variable, pf::Value(std::string(value)));
        lunvex::ThemeLoader::setVariables(v);
    }
    pf::Dictionary saved;
};

TEST_F(ThemeIconsTest, ToolbarIconsTakeTheTintOfTheMomentInTheAssetsShape) {
    namespace d = theme_icons_test_detail;
    using lunvex::ui::ThemeIcons;
    auto plain = ThemeIcons::image("rbarbutton_add_btn");
    ASSERT_FALSE(plain.isNull());
    setTint("$toolbar-tint-color", "#FF0000");
    auto red = ThemeIcons::theme_toolbar_add();
    ASSERT_FALSE(red.isNull());
    EXPECT_EQ(d::inkColor(red), 0xFF0000u);
    EXPECT_EQ(d::shape(red), d::shape(plain));
    setTint("$toolbar-tint-color", "#00FF00");
    EXPECT_EQ(d::inkColor(ThemeIcons::theme_toolbar_add()), 0x00FF00u);
    EXPECT_EQ(d::inkColor(ThemeIcons::theme_toolbar("web-home")), 0x00FF00u);
    // The main tint is another variable.
    setTint("$main-tint-color", "#0000FF");
    EXPECT_EQ(d::inkColor(ThemeIcons::theme_pop_qiehuan_icon_tint()), 0x0000FFu);
    EXPECT_EQ(d::inkColor(ThemeIcons::theme_menu_close_icon_white()), 0xFFFFFFu);
}

TEST_F(ThemeIconsTest, RightToLeftSwapsTheArrowsAndTheSelectIconIsTheSameAsset) {
    namespace d = theme_icons_test_detail;
    using lunvex::ui::ThemeIcons;
    auto prev = d::shape(ThemeIcons::theme_web_toobar_icon_prev());
    auto next = d::shape(ThemeIcons::theme_web_toobar_icon_next());
    ASSERT_NE(prev, next);
    EXPECT_EQ(d::shape(ThemeIcons::theme_navigation_icon_back()), prev);
    EXPECT_EQ(d::shape(ThemeIcons::theme_web_toobar_icon_next_tint()), next);
    corvik::setPreferredLanguages(std::vector<std::string>{"ar-EG", "en"});
    EXPECT_EQ(d::shape(ThemeIcons::theme_web_toobar_icon_next_tint()), prev);
    EXPECT_EQ(d::shape(ThemeIcons::theme_navigation_icon_back()), next);
    EXPECT_EQ(d::shape(ThemeIcons::theme_nav_bar_more_clcy_select_icon()),
              d::shape(ThemeIcons::theme_nav_bar_more_clcy_icon()));
    EXPECT_EQ(ThemeIcons::theme_web_toobar_icon_top().orientation(), pf::graphics::ImageOrientation::Right);
}

TEST_F(ThemeIconsTest, MissingAssetsBadSizesAndTheRoundView) {
    using lunvex::ui::ThemeIcons;
    EXPECT_TRUE(ThemeIcons::image("no-such-icon").isNull());
    EXPECT_TRUE(ThemeIcons::theme_toolbar("no-such-icon").isNull());
    EXPECT_TRUE(ThemeIcons::image("../web-home").isNull());
    auto home = ThemeIcons::theme_web_toobar_icon_home();
    EXPECT_TRUE(lunvex::ui::qxeScaleImagToSize(home, 0, 20).isNull());
    EXPECT_TRUE(lunvex::ui::qxeScaleImagToSize(home, 40, -1).isNull());
    auto scaled = lunvex::ui::qxeScaleImagToSize(home, 40, 20);
    EXPECT_EQ(scaled.size().width, 40);
    EXPECT_EQ(scaled.size().height, 20);
    EXPECT_EQ(scaled.pixelWidth(), int(40 * scaled.scale()));
    EXPECT_EQ(ThemeIcons::iconName("web-home"), "web-home-symbolic");
    lunvex::ui::RROUNDView round(pf::makeRect(0, 0, 30, 30));
    EXPECT_EQ(round.layer().cornerRadius, 15);
    EXPECT_EQ(round.layer().borderWidth, 0);
}
