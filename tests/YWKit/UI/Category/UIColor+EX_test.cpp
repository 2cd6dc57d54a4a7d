// ctest-labels: unit concurrency
#include "YWKit/UI/Category/UIColor+EX.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {
namespace uicolor_ex_test {

void expectRGBA(const yw::KitColor& c, double r, double g, double b, double a, const std::string& what) {
    ASSERT_EQ(c.componentCount(), 4u) << what;
    EXPECT_NEAR(c.components()[0], r, 1e-6) << what;
    EXPECT_NEAR(c.components()[1], g, 1e-6) << what;
    EXPECT_NEAR(c.components()[2], b, 1e-6) << what;
    EXPECT_NEAR(c.components()[3], a, 1e-6) << what;
}

}  // namespace uicolor_ex_test
}  // namespace

TEST(KitColorTextForms, HexBraceArgbAndNameReadersFollowTheirRules) {
    using uicolor_ex_test::expectRGBA;
    expectRGBA(yw::qx_colorWithHexRGBString("  #ff8000 \n"), 1, 128 / 255.0, 0, 1, "spaced #ff8000");
    expectRGBA(yw::qx_colorWithHexRGBString("0xff8000"), 1, 128 / 255.0, 0, 1, "0xff8000");
    expectRGBA(yw::qx_colorWithHexRGBString("#FFF"), 0, 0, 0, 0, "too short gives clear");
    expectRGBA(yw::qx_colorWithHexRGBString("FF8000FF"), 0, 0, 0, 0, "8 left gives clear");

    ASSERT_TRUE(yw::PV_colorWithHexString("f80"));
    EXPECT_EQ(*yw::PV_colorWithHexString("f80"), *yw::PV_colorWithHexString("#ff8800"));
    EXPECT_FALSE(yw::PV_colorWithHexString("ff8800ff"));
    EXPECT_FALSE(yw::PV_colorWithHexString(""));
    EXPECT_EQ(yw::HEX()("#ff8800"), yw::PV_colorWithHexString("ff8800"));
    EXPECT_EQ(&yw::HEX(), &yw::HEX());

    expectRGBA(yw::qx_colorWithString("ff000080"), 1, 0, 0, 128 / 255.0, "RGBA packed");
    expectRGBA(yw::colorWithARGBString("ff000080"), 0, 0, 128 / 255.0, 1, "ARGB packed");
    expectRGBA(yw::qx_colorWithString("#ff0000"), 0, 0, 0, 0, "# not accepted (RGBA)");
    expectRGBA(yw::colorWithARGBString("#ff0000"), 0, 0, 0, 0, "# not accepted (ARGB)");

    struct BraceCase {
        const char* text;
        bool ok;
    };
    const BraceCase braces[] = {{"{0.100, 0.200, 0.300, 0.400}", true}, {"{ 0.5 , 1 }", true},
                                {"{1, 2, 3}", false},                   {"{1,2,3,4,5}", false},
                                {"{1,2,3,4} more", false},              {"1,2,3,4", false}};
    for (const auto& c : braces) EXPECT_EQ(bool(yw::qx_c_colorWithString(c.text)), c.ok) << c.text;
    EXPECT_EQ(yw::qx_c_colorWithString("{ 0.5 , 1 }")->model(), yw::ColorSpaceModel::Monochrome);

    for (const auto& color : {yw::KitColor::rgb(0.25, 0.5, 0.75, 0.125), yw::KitColor::white(0.333, 0.5)}) {
        const auto text = yw::qx_c_stringFromColor(color);
        ASSERT_TRUE(text);
        const auto back = yw::qx_c_colorWithString(*text);
        ASSERT_TRUE(back) << *text;
        ASSERT_EQ(back->componentCount(), color.componentCount());
        for (std::size_t i = 0; i < color.componentCount(); ++i)
            EXPECT_NEAR(back->components()[i], color.components()[i], 5e-4) << *text;
    }
}

TEST(KitColorTextForms, HtmlPrintersClampEveryComponentToTwoDigits) {
    const auto rgb = yw::KitColor::rgb(0.5, 0.25, 1.0, 0.5);
    EXPECT_EQ(yw::htmlHexRGBString(rgb), "#7f3fff");
    EXPECT_EQ(yw::htmlRGBAHexString(rgb), "#7f3fff7f");
    EXPECT_EQ(yw::htmlHexARGBString(rgb), "#7f7f3fff");
    const auto grey = yw::KitColor::white(1.0, 0.5);
    EXPECT_EQ(yw::htmlHexRGBString(grey), "#ffffff");
    EXPECT_EQ(yw::htmlHexARGBString(grey), "#7fffffff");
    EXPECT_EQ(yw::htmlRGBAHexString(grey), "#ffffff7f");
    // Out-of-range components (extended-range colours) are clamped, not printed as 3+ digits.
    const auto wide = yw::KitColor::rgb(1.5, -0.2, 0.5, 2.0);
    EXPECT_EQ(yw::htmlHexRGBString(wide), "#ff007f");
    EXPECT_EQ(yw::htmlRGBAHexString(wide), "#ff007fff");
    EXPECT_EQ(yw::htmlHexARGBString(wide), "#ffff007f");
    EXPECT_FALSE(yw::htmlHexRGBString(yw::KitColor::withComponents(yw::ColorSpaceModel::CMYK, {0, 0, 0, 0, 1})));
    EXPECT_EQ(yw::hexStringFromColor(yw::KitColor::rgb(1, 0.5, 0)), "#FF7F00");
    // The packed value rounds where the printers truncate.
    EXPECT_EQ(yw::qx_c_rgbHex(yw::KitColor::rgb(0.5, 0.25, 1.0)), (128u << 16) | (64u << 8) | 255u);
    EXPECT_EQ(yw::qx_c_hexStringFromColor(yw::KitColor::rgb(0.5, 0.25, 1.0)), "8040FF");
    EXPECT_EQ(yw::qx_c_rgbHex(yw::KitColor::withComponents(yw::ColorSpaceModel::CMYK, {0, 0, 0, 0, 1})), 0u);
}

TEST(KitColorNames, CssKeywordsAreWholeWordLowerCaseAndMissesAreCached) {
    const auto table = yw::qx_c_colorNameTable();
    EXPECT_EQ(table.substr(0, 38), ",aliceblue#f0f8ff,antiquewhite#faebd7,");
    EXPECT_EQ(table.substr(table.size() - 33), ",yellow#ffff00,yellowgreen#9acd32");
    EXPECT_EQ(std::count(table.begin(), table.end(), ','), 147);

    EXPECT_EQ(yw::qx_c_rgbHex(*yw::qx_c_colorWithName("aliceblue")), 0xf0f8ffu);
    EXPECT_EQ(yw::qx_c_colorWithName("grey"), yw::qx_c_colorWithName("gray"));
    EXPECT_EQ(yw::qx_c_rgbHex(*yw::qx_c_colorWithName("blue")), 0x0000ffu);
    EXPECT_FALSE(yw::qx_c_colorWithName("Red"));
    const std::size_t before = yw::qx_c_colorNameSearchCount();
    EXPECT_FALSE(yw::qx_c_colorWithName("blu"));
    EXPECT_FALSE(yw::qx_c_colorWithName("blu"));
    EXPECT_EQ(yw::qx_c_colorNameSearchCount(), before + 1);
}

TEST(KitColorNames, ConcurrentLookupsAgree) {
    std::vector<std::thread> threads;
    std::vector<std::uint32_t> found(8);
    for (std::size_t i = 0; i < found.size(); ++i)
        threads.emplace_back([&found, i] {
            for (int n = 0; n < 200; ++n) found[i] = yw::qx_c_rgbHex(yw::qx_c_colorWithName("tomato").value());
        });
    for (auto& t : threads) t.join();
    for (auto v : found) EXPECT_EQ(v, 0xff6347u);
}

TEST(KitColorArithmetic, ModelsComponentsAndArithmetic) {
    using uicolor_ex_test::expectRGBA;
    const auto c = yw::KitColor::rgb(0.9, 0.1, 0.1, 0.5);
    expectRGBA(*yw::qx_c_colorByAdding(c, 0.2), 1.0, 0.3, 0.3, 0.5, "adding");
    expectRGBA(*yw::qx_c_colorByLighteningTo(c, 0.2), 0.9, 0.2, 0.2, 0.5, "lightening");
    expectRGBA(*yw::qx_c_colorByMultiplyingByColor(c, yw::KitColor::white(0.5, 1)), 0.45, 0.05, 0.05, 0.5, "grey");
    EXPECT_FALSE(yw::qx_c_colorByAdding(yw::KitColor::withComponents(yw::ColorSpaceModel::Lab, {1, 2, 3, 1}), 0.1));

    EXPECT_TRUE(yw::isNull(yw::KitColor::rgb(0, 0, 0, 0)));
    EXPECT_TRUE(yw::isNull(yw::KitColor::white(0.4, 1)));
    EXPECT_FALSE(yw::isNull(yw::KitColor::rgb(0, 0, 0, 1)));
    EXPECT_EQ(yw::darkGreenExColor(), yw::orangeExColor());
    EXPECT_EQ(yw::qx_c_colorSpaceString(yw::KitColor::white(1)), "kCGColorSpaceModelMonochrome");
    EXPECT_EQ(yw::qx_c_colorSpaceString(42), "Not a valid color space");
    const auto luma = yw::qx_c_colorByLuminanceMapping(yw::KitColor::rgb(1, 0, 0, 0.5));
    ASSERT_TRUE(luma);
    EXPECT_NEAR(luma->components()[0], 0.2126, 1e-6);
    for (int i = 0; i < 200; ++i) {
        const auto r = yw::getRandomColor();
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(r.components()[std::size_t(k)], 0.01);
            EXPECT_LE(r.components()[std::size_t(k)], 0.99);
        }
    }
}
