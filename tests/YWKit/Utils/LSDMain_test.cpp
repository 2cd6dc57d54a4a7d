// ctest-labels: unit
#include <gtest/gtest.h>

#include "YWKit/Category/NS_Category/NSMutableString+QXEscape.h"
#include "YWKit/Utils/LSDMain.h"

using namespace yw;

TEST(LSDMain, DistanceAndSimilarity) {
    struct Case {
        const char* a;
        const char* b;
        std::uint64_t distance;
    };
    const Case cases[] = {{"kitten", "sitting", 3}, {"", "abc", 3}, {"abc", "", 3}, {"", "", 0},
                          {"flaw", "lawn", 2},      {"a中b", "ab", 3}, {"abc", "abc", 0}, {"ab", "ba", 2}};
    for (const Case& c : cases) EXPECT_EQ(ldistanceOne(c.a, c.b), c.distance) << c.a << " / " << c.b;
    EXPECT_NEAR(LSDMain::LSDSimilarity("kitten", "sitting"), 1.0f - 3.0f / 7.0f, 1e-6);
    EXPECT_TRUE(LSDMain::LSDSimilarity("kitten", "sitting", 0.5f));
    EXPECT_FALSE(LSDMain::LSDSimilarity("kitten", "sitting", 0.6f));
    EXPECT_TRUE(LSDMain::LSDSimilarity("abcd", "abce", 0.75f));  // equal to the threshold
    EXPECT_EQ(GetSimilarity("", ""), 1.0f);
    EXPECT_EQ(GetSimilarity("", "abc"), 0.0f);
    // Long inputs stay within memory: two rows, not the whole matrix.
    std::string a(20000, 'a'), b(20000, 'a');
    b[10000] = 'b';
    EXPECT_EQ(ldistanceOne(a, b), 1u);
}

TEST(QXMutableString, EscapeAndTrim) {
    std::string s = "a<b & \"c\" 'd'";
    EXPECT_EQ(xmlSimpleEscape(s), "a&lt;b &amp; &quot;c&quot; &#x27;d&#x27;");
    EXPECT_EQ(xmlSimpleUnescape(s), "a<b & \"c\" 'd'");
    std::string t = "&amp;lt; &#x92;&#x96;";
    EXPECT_EQ(xmlSimpleUnescape(t), "&lt; ''");
    std::string blank = " \t \t";
    trimEB(blank);
    EXPECT_EQ(blank, "");
    std::string nbsp = "\u00A0 x \n";
    trimEB(nbsp);
    EXPECT_EQ(nbsp, "\u00A0 x");
    std::string sys = "\u00A0 x \n";
    trimByCallSystemFunc(sys);
    EXPECT_EQ(sys, "x");
}
