// ctest-labels: unit
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "app/settings/ThemeLoader.h"
#include "app/shell/theme/ThemeKitLoader.h"

namespace {
namespace theme_kit_loader_test_detail {

using lunvex::shell::ThemeKitLoader;

struct ThemeKit : ::testing::Test {
    pf::Dictionary saved = lunvex::ThemeLoader::variables();
    void TearDown() override { lunvex::ThemeLoader::setVariables(saved); }
};

TEST_F(ThemeKit, InstallingTheDarkThemeAddsTheDerivedVariables) {
    std::optional<std::string> error;
    ThemeKitLoader::InstallCasTheme(
        "style_dark", nullptr, [](const std::string&, pf::Dictionary& vars) { return vars; },
        [&](const std::string&, const pf::Error* e) { error = e ? std::optional<std::string>(e->domain) : std::nullopt; });
    EXPECT_FALSE(error);
    auto vars = ThemeKitLoader::values();
    for (const char* key : {"$bar-tint-image", "$sys-font-size", "$sys-font-size-small", "$sys-font-size-button",
                            "$sys-font-size-label"})
        EXPECT_NE(vars.find(key), nullptr) << key;
    ASSERT_TRUE(vars.find("$bar-tint-image")->isString());
    EXPECT_EQ(vars.find("$bar-tint-image")->asString(), "cache://ThemeKitImages/bar-tint-image.png");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(ThemeKitLoader::cacheFolder()) / "bar-tint-image.png"));
    EXPECT_NE(ThemeKitLoader::currentCss().find("#121214"), std::string::npos);
    EXPECT_EQ(ThemeKitLoader::currentCss().find("accent_color"), std::string::npos) << "no window tint";
}

TEST_F(ThemeKit, MissingThemeReportsAndAnEmptyAnswerAppliesNothing) {
    const auto before = ThemeKitLoader::values();
    std::optional<pf::Error> error;
    ThemeKitLoader::InstallCasTheme("no_such_theme", nullptr, nullptr,
                                    [&](const std::string&, const pf::Error* e) { error = e ? std::optional(*e) : std::nullopt; });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, -1);
    ASSERT_NE(error->userInfo.find("info"), nullptr);
    EXPECT_EQ(error->userInfo.find("info")->asString(), "plist not exist!");
    bool finished = false;
    ThemeKitLoader::InstallCasTheme(
        "style_dark", nullptr, [](const std::string&, pf::Dictionary&) { return pf::Dictionary(); },
        [&](const std::string&, const pf::Error* e) { finished = e == nullptr; });
    EXPECT_TRUE(finished);
    EXPECT_EQ(ThemeKitLoader::values().size(), before.size());
}

TEST_F(ThemeKit, WindowTintAndUnsafeColourTexts) {
    pf::Dictionary vars;
    vars.set("$appwindow-background-color", pf::Value(std::string("#fff; } * { color: red")));
    vars.set("$main-tint-color", pf::Value(std::string("#336699")));
    vars.set("$set-wnd-tint", pf::Value(true));
    ThemeKitLoader::UpdateThemeVariables(vars);
    const auto css = ThemeKitLoader::currentCss();
    EXPECT_EQ(css.find("red"), std::string::npos) << "a colour text never becomes CSS of its own";
    EXPECT_NE(css.find("@define-color accent_bg_color #336699;"), std::string::npos) << css;
    auto image = ThemeKitLoader::createColorCasCacheImage("#336699", "../escape");
    EXPECT_FALSE(image.first);
}

}  // namespace theme_kit_loader_test_detail
}  // namespace
