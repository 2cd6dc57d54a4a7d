// ctest-labels: unit
#include <gtest/gtest.h>

#include "YWKit/Category/NS_Category/AttributedStringExtensions.h"
#include "foundation/log/Log.h"

using pf::Range;

namespace {
pf::ParagraphStylePtr styleAt(const pf::AttributedString& s, std::int64_t i) {
    return s.attributeAtIndex(pf::kParagraphStyleAttributeName, i).asObjectOf<pf::ParagraphStyle>();
}
pf::FontPtr fontAt(const pf::AttributedString& s, std::int64_t i) {
    return s.attributeAtIndex(pf::kFontAttributeName, i).asObjectOf<pf::Font>();
}
}  // namespace

TEST(AttributedStringExtensions, SafeSubstring) {
    pf::AttributedString s("hello");
    EXPECT_EQ(yw::qx_safeSubstringWithRange(s, Range{2, 3}).value_or(""), "llo");
    EXPECT_FALSE(yw::qx_safeSubstringWithRange(s, Range{2, 4}));
    EXPECT_FALSE(yw::qx_safeSubstringWithRange(s, Range{2, 0}));
    EXPECT_FALSE(yw::qx_safeSubstringWithRange(s, Range::notFound()));
    EXPECT_FALSE(yw::qx_safeSubstringWithRange(pf::AttributedString(""), Range{0, 1}));
    EXPECT_FALSE(yw::qx_attributedStringWithString(std::nullopt));
    EXPECT_EQ(yw::qx_attributedStringWithString("x")->string(), "x");
}

TEST(AttributedStringExtensions, SizesRoundUp) {
    pf::AttributedString::setMeasurer([](const pf::AttributedString&, pf::Size, Range* fit) {
        if (fit) *fit = Range{0, 2};
        return pf::Size{10.2, 20.0};
    });
    pf::AttributedString s("abcd");
    Range fit;
    EXPECT_EQ(yw::qx_sizeConstrainedToSize(s, pf::Size{50, 50}, &fit), (pf::Size{11, 21}));
    EXPECT_EQ(fit, (Range{0, 2}));
    EXPECT_DOUBLE_EQ(yw::qx_boundingHeightForWidth(s, 30), 20.0);
    pf::AttributedString::setMeasurer(nullptr);
    EXPECT_EQ(yw::qx_boundingWidthForHeight(pf::AttributedString(""), 10), 0.0);
}

TEST(AttributedStringExtensions, ParagraphStyleLeavesOutSpacingsBelowMinusOne) {
    pf::AttributedString s("text");
    yw::setQXTextAlignment(s, pf::TextAlignment::Center, pf::LineBreakMode::CharWrapping, -2, 4, Range{0, 4});
    auto p = styleAt(s, 0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->alignment, pf::TextAlignment::Center);
    EXPECT_EQ(p->lineBreakMode, pf::LineBreakMode::CharWrapping);
    EXPECT_FALSE(p->lineSpacingAdjustment);
    EXPECT_EQ(p->paragraphSpacing, 4.0);
    yw::setQXLineSpacing(s, 3);
    EXPECT_EQ(styleAt(s, 0)->lineSpacingAdjustment, 3.0);
    EXPECT_FALSE(styleAt(s, 0)->alignment);  // replaced, not merged
    yw::removeQXParagraphStyleAttributeWithRange(s, Range{0, 4});
    EXPECT_FALSE(styleAt(s, 0));
}

TEST(AttributedStringExtensions, SettersAndNilValues) {
    pf::AttributedString s = yw::mutableAttributedStringWithString("abc", pf::Font::withName("Serif", 14),
                                                                   pf::Color::make(1, 0, 0), pf::TextAlignment::Right);
    EXPECT_EQ(fontAt(s, 2)->fontName(), "Serif");
    EXPECT_EQ(styleAt(s, 0)->alignment, pf::TextAlignment::Right);
    auto red = s.attributeAtIndex(pf::kForegroundColorAttributeName, 0);
    yw::setQXTextColor(s, nullptr);
    EXPECT_EQ(s.attributeAtIndex(pf::kForegroundColorAttributeName, 0), red);
    yw::setQXTextUnderlinedColor(s, pf::Color::make(0, 0, 1));
    yw::setQXTextUnderlinedColor(s, nullptr);  // only removes
    EXPECT_TRUE(s.attributeAtIndex(pf::kUnderlineColorAttributeName, 0).isNull());
    yw::setQXTextIsUnderlined(s, true, Range{0, 1});
    EXPECT_EQ(s.attributeAtIndex(pf::kUnderlineStyleAttributeName, 0).integerValue(), 1);
    EXPECT_TRUE(s.attributeAtIndex(pf::kUnderlineStyleAttributeName, 1).isNull());
    yw::setQXStrokeWidth(s, 2.5);
    EXPECT_DOUBLE_EQ(s.attributeAtIndex(pf::kStrokeWidthAttributeName, 1).doubleValue(), 2.5);
    yw::setQXTextObliqueness(s, true, Range{0, 3});
    EXPECT_EQ(s.attributeAtIndex(pf::kObliquenessAttributeName, 2).integerValue(), 1);
    yw::setQXFontName(s, "", 10);
    EXPECT_EQ(fontAt(s, 0)->fontName(), "Serif");
    EXPECT_EQ(yw::mutableAttributedStringWithString(std::nullopt, nullptr, nullptr, pf::TextAlignment::Left).length(), 0);
}

TEST(AttributedStringExtensions, BoldKeepsOtherTraitsOfEachRun) {
    pf::AttributedString s("aaaabbbb");
    yw::setQXFontFamily(s, "Serif", 12, false, true, Range{0, 4});
    yw::setQXFontName(s, "Mono", 10, Range{4, 4});
    yw::setQXTextBold(s, true, Range{2, 4});
    EXPECT_EQ(fontAt(s, 0)->fontName(), "Serif-Italic");
    EXPECT_EQ(fontAt(s, 2)->fontName(), "Serif-BoldItalic");
    EXPECT_EQ(fontAt(s, 5)->fontName(), "Mono-Bold");
    EXPECT_EQ(fontAt(s, 6)->fontName(), "Mono");
    EXPECT_DOUBLE_EQ(fontAt(s, 5)->pointSize(), 10);
    yw::setQXTextBold(s, false);
    EXPECT_EQ(fontAt(s, 2)->fontName(), "Serif-Italic");
    pf::AttributedString noFont("zz");
    yw::setQXTextBold(noFont, true);
    EXPECT_TRUE(noFont.attributeAtIndex(pf::kFontAttributeName, 0).isNull());
}
