// ctest-labels: unit
#include "YWKit/UI/Category/UIFont+custom.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "graphics/TextMeasurer.h"

namespace {
namespace uifont_custom_test {
std::string fixture() {
    const char* source = std::getenv("LUNVEX_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/YWKit/UI/Category/fixtures/LunvexKitTestSans.ttf";
}
}  // namespace uifont_custom_test
}  // namespace

TEST(KitFonts, AFontFileRegistersAndMeasuresByName) {
    EXPECT_FALSE(yw::fontWithName("LunvexKitTestSans-Regular", 20));  // unknown before registration
    const auto font = yw::customFontWithPath(uifont_custom_test::fixture(), 20);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->family(), "LunvexKitTestSans");
    EXPECT_EQ(font->pointSize(), 20);
    const auto again = yw::customFontWithPath(uifont_custom_test::fixture(), 20);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *font);

    // Four squares of 600 units at 20 points: 48 points wide, in that family.
    pf::graphics::TextMeasurer m(pf::AttributedString("AAAA"), 0, *font);
    EXPECT_EQ(m.resolvedFamily(), "LunvexKitTestSans");
    EXPECT_NEAR(m.size().width, 48, 1.5);
    EXPECT_EQ(yw::fontWithName("LunvexKitTestSans-Regular", 12)->family(), "LunvexKitTestSans");
    EXPECT_EQ(yw::customFontArrayWithPath(uifont_custom_test::fixture(), 11).size(), 1u);

    EXPECT_FALSE(yw::customFontWithPath("/nonexistent/font.ttf", 12));
    EXPECT_TRUE(yw::customFontArrayWithPath("/nonexistent/font.ttf", 12).empty());
}

TEST(KitFonts, VariantsAndTheDictionaryForm) {
    const pf::graphics::Font sans("DejaVu Sans", 14);
    const auto bold = yw::boldVariant(sans);
    EXPECT_EQ(bold.weight(), pf::graphics::FontWeight::Bold);
    EXPECT_FALSE(bold.italic());
    const auto italic = yw::italicVariant(sans);  // DejaVu Sans has an oblique face and no italic one
    EXPECT_TRUE(italic.italic());
    EXPECT_NE(italic.weight(), pf::graphics::FontWeight::Bold);

    const auto dictionary = yw::asDictionary(sans);
    const auto back = yw::fontFromDictionary(dictionary);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->family(), "DejaVu Sans");
    EXPECT_EQ(back->pointSize(), 14);
    const auto standard = yw::fontFromDictionary(pf::Dictionary{});
    ASSERT_TRUE(standard);
    EXPECT_EQ(standard->pointSize(), yw::kLabelFontSize);
    pf::Dictionary unknown;
    unknown.set("name", pf::Value("NoSuchFont-Regular"));
    EXPECT_FALSE(yw::fontFromDictionary(unknown));
}

TEST(KitFonts, TextStackFontObjectsAndTraitVariants) {
    const auto font = yw::customFontWithPath(uifont_custom_test::fixture(), 18);
    ASSERT_TRUE(font);
    auto object = yw::CTFontCreateFromUIFont(*font);
    ASSERT_TRUE(object);
    const auto back = yw::fontWithCTFont(object.get());
    ASSERT_TRUE(back) << "the object names the registered face";
    EXPECT_EQ(back->family(), "LunvexKitTestSans");
    EXPECT_EQ(back->pointSize(), 18);

    // A face no font answers: an object without a face name gives nothing.
    auto none = yw::CTFontCreate(pf::graphics::Font("No Such Family Anywhere", 12));
    EXPECT_FALSE(yw::fontWithCTFont(none.get()));
    EXPECT_FALSE(yw::fontWithCTFont(nullptr));

    struct Case {
        const char* what;
        std::uint32_t traits;
        bool found;
    } cases[] = {
        {"no traits: the regular face", 0, true},
        {"bold: the family has none", yw::kCTFontTraitBold, false},
        {"italic: the family has none", yw::kCTFontTraitItalic, false},
        {"bold italic", yw::kCTFontTraitBold | yw::kCTFontTraitItalic, false},
    };
    for (const auto& c : cases) {
        const auto v = yw::gGetVariationOfFontWithTrait(*font, c.traits);
        EXPECT_EQ(bool(v), c.found) << c.what;
        if (v) {
            EXPECT_EQ(v->family(), "LunvexKitTestSans") << c.what;
            EXPECT_EQ(v->pointSize(), 18) << c.what;
        }
    }
}
