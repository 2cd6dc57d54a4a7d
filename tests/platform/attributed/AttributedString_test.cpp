// ctest-labels: unit asan
#include <gtest/gtest.h>

#include "foundation/attributed/AttributedString.h"
#include "foundation/attributed/TextAttributes.h"

using pf::AttributedString;
using pf::Range;
using pf::Value;

TEST(AttributedString, RunsSplitAndMergeOverUtf16Ranges) {
    AttributedString s("a😀bc");  // the emoji counts two units
    EXPECT_EQ(s.length(), 5);
    s.addAttribute("k", Value(1), Range{1, 2});
    ASSERT_EQ(s.runs().size(), 3u);
    EXPECT_EQ(s.runs()[1].range, (Range{1, 2}));
    EXPECT_EQ(s.substring(Range{1, 2}), "😀");
    Range eff;
    EXPECT_EQ(s.attributeAtIndex("k", 2, &eff).integerValue(), 1);
    EXPECT_EQ(eff, (Range{1, 2}));
    s.addAttribute("k", Value(1), Range{3, 2});
    EXPECT_EQ(s.runs().size(), 2u);  // merged with the equal neighbour
    s.removeAttribute("k", Range{0, 100});
    EXPECT_EQ(s.runs().size(), 1u);
    EXPECT_TRUE(s.attributesAtIndex(0).empty());
    EXPECT_TRUE(s.attributesAtIndex(5, &eff).empty());
    EXPECT_FALSE(eff.found());
}

TEST(AttributedString, EnumerateAttributeCoversTheRange) {
    AttributedString s("abcdef");
    s.addAttribute("x", Value("A"), Range{0, 2});
    s.addAttribute("y", Value("B"), Range{1, 4});
    std::vector<std::pair<std::string, Range>> seen;
    s.enumerateAttribute("x", Range{0, 6}, [&](const Value& v, Range r) { seen.emplace_back(v.asString(), r); });
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, Range>>{{"A", {0, 2}}, {"", {2, 4}}}));
}

TEST(AttributedString, MeasurerIsPluggable) {
    AttributedString empty;
    EXPECT_EQ(empty.suggestFrameSize(pf::Size{100, 100}), (pf::Size{0, 0}));
    AttributedString::setMeasurer([](const AttributedString& t, pf::Size c, Range* fit) {
        if (fit) *fit = Range{0, t.length()};
        return pf::Size{std::min(c.width, 10.0 * double(t.length())), 20};
    });
    Range fit;
    EXPECT_EQ(AttributedString("abc").suggestFrameSize(pf::Size{25, 100}, &fit), (pf::Size{25, 20}));
    EXPECT_EQ(fit, (Range{0, 3}));
    AttributedString::setMeasurer(nullptr);
}

TEST(Font, NamesAndTraitVariants) {
    auto f = pf::Font::withName("Helvetica-BoldItalic", 12);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->familyName(), "Helvetica");
    EXPECT_EQ(f->symbolicTraits(), pf::kFontBoldTrait | pf::kFontItalicTrait);
    EXPECT_EQ(f->fullName(), "Helvetica Bold Italic");
    auto plain = f->copyWithSymbolicTraits(0, pf::kFontBoldTrait);
    EXPECT_EQ(plain->fontName(), "Helvetica-Italic");
    EXPECT_EQ(pf::Font::withName("Noto-Sans-CJK", 10)->familyName(), "Noto-Sans-CJK");
    EXPECT_FALSE(pf::Font::withName("", 10));
}
