// ctest-labels: unit
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TestSupport.h"
#include "app/settings/ThemeLoader.h"
#include "app/ui/common/theme/CKUtils.h"
#include "foundation/log/Log.h"
#include "foundation/value/PropertyList.h"

namespace {
namespace ck_utils_test_detail {

pf::Dictionary theme(const char* tint, const pf::Value& style) {
    pf::Dictionary d;
    d.set("$main-tint-color", pf::Value(tint));
    d.set("$main-font", pf::Value("Sans"));
    d.set("$main-font-size", pf::Value(std::int64_t{17}));
    d.set("$sub-font-size", pf::Value("15"));
    d.set("$search-place-holder-color", pf::Value("#999999"));
    d.set("$sub-text-color", pf::Value("#888888"));
    if (!style.isNull()) d.set("$ativityIndicatorViewStyle", style);
    return d;
}

}  // namespace ck_utils_test_detail
}  // namespace

TEST(CKUtilsTheme, ReadsTheVariablesOfTheMoment) {
    namespace d = ck_utils_test_detail;
    lunvex::ThemeLoader::setVariables(d::theme("#FF0000", pf::Value()));
    auto red = lunvex::CKUtils::AA_MainTintColor();
    ASSERT_TRUE(red);
    EXPECT_DOUBLE_EQ(red->red, 1.0);
    lunvex::ThemeLoader::setVariables(d::theme("#0000FF", pf::Value()));
    auto blue = lunvex::CKUtils::AA_MainTintColor();
    ASSERT_TRUE(blue);
    EXPECT_DOUBLE_EQ(blue->blue, 1.0);
    EXPECT_DOUBLE_EQ(blue->red, 0.0);

    auto font = lunvex::CKUtils::AA_SubTextFont();
    ASSERT_TRUE(font);
    EXPECT_DOUBLE_EQ(font->pointSize(), 15.0);
    EXPECT_FALSE(lunvex::CKUtils::AA_MainTextBoldFont());  // no "$main-font-bold" here

    EXPECT_EQ(lunvex::CKUtils::AA_SearchBarAttributedPlaceholder(std::string("Find")).string(), "Find");
    EXPECT_FALSE(lunvex::CKUtils::AA_SearchBarAttributedPlaceholder(std::nullopt).string().empty());
    EXPECT_TRUE(lunvex::CKUtils::AA_TextInputAttributedPlaceholder(std::string("")).string().empty());
    EXPECT_EQ(lunvex::CKUtils::AA_TextInputAttributedPlaceholder(std::string("Name")).string(), "Name");

    std::vector<std::string> lines;
    auto token = pf::log::addSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_FALSE(lunvex::CKUtils::AA_ColorFromName("$missing"));
    pf::log::removeSink(token);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("AA_ColorFromName $missing is nil"), std::string::npos);

    pf::Dictionary noColour = d::theme("#FF0000", pf::Value());
    noColour.remove("$search-place-holder-color");
    lunvex::ThemeLoader::setVariables(noColour);
    EXPECT_TRUE(lunvex::CKUtils::AA_SearchBarAttributedPlaceholder(std::string("Find")).string().empty());
    lunvex::ThemeLoader::setVariables({});
}

TEST(CKUtilsTheme, TintedImageKeepsItsShape) {
    namespace d = ck_utils_test_detail;
    lunvex::ThemeLoader::setVariables(d::theme("#00FF00", pf::Value()));
    std::vector<std::uint8_t> rgba{10, 20, 30, 255, 40, 50, 60, 0};
    pf::graphics::Image image(2, 1, rgba);
    auto tinted = lunvex::CKUtils::AA_MainTintImage(image);
    EXPECT_EQ(tinted.rgba(), (std::vector<std::uint8_t>{0, 255, 0, 255, 0, 255, 0, 0}));
    lunvex::ThemeLoader::setVariables({});
    EXPECT_EQ(lunvex::CKUtils::AA_MainTintImage(image).rgba(), rgba);
}

TEST(CKUtilsTheme, ActivityIndicatorStyles) {
    namespace d = ck_utils_test_detail;
    const std::vector<std::pair<pf::Value, std::int64_t>> cases{
        {pf::Value(std::int64_t{0}), 101}, {pf::Value(std::int64_t{1}), 100}, {pf::Value(std::int64_t{2}), 100},
        {pf::Value(std::int64_t{3}), 100}, {pf::Value(std::int64_t{-1}), 100}, {pf::Value(), 100}};
    for (const auto& [value, style] : cases) {
        lunvex::ThemeLoader::setVariables(d::theme("#FFFFFF", value));
        EXPECT_EQ(lunvex::CKUtils::AA_ActivityIndicatorViewStyle(), style) << value.description();
    }
    EXPECT_EQ(lunvex::CKUtils::AA_ActivityIndicatorViewLargeStyle(), 101);
    lunvex::ThemeLoader::setVariables({});
}

TEST(CKUtilsTheme, ShippedThemesDefineEveryVariable) {
    for (const char* name : {"style", "style_dark", "style_mise"}) {
        SCOPED_TRACE(name);
        auto path = lunvex::test::sourceDir() / "resources" / "themes" / (std::string(name) + ".plist");
        ASSERT_TRUE(std::filesystem::exists(path));
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto plist = pf::plistParse(std::string_view(bytes));
        ASSERT_TRUE(plist && plist->isDictionary());
        for (const auto& variable : lunvex::CKUtils::themeVariableNames())
            EXPECT_TRUE(plist->asDictionary().contains(variable)) << variable;
        lunvex::ThemeLoader::setVariables(plist->asDictionary());
        EXPECT_TRUE(lunvex::CKUtils::AA_MainTintColor());
        EXPECT_TRUE(lunvex::CKUtils::AA_MainTextBoldFont());
    }
    lunvex::ThemeLoader::setVariables({});
}
