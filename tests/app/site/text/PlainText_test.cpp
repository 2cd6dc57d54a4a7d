// ctest-labels: unit
#include "app/site/text/PlainText.h"

#include <gtest/gtest.h>

TEST(PlainTextConversion, MarkupEntitiesAndEscapes) {
    struct Case {
        std::string in;
        bool keepLines;
        std::string out;
    };
    const Case cases[] = {
        {"&lt;b&gt;bold&lt;/b&gt; text", true, "bold text"},
        {"a &amp;amp;amp; b", true, "a & b"},
        {"\\4f60\\597d", true, "你好"},
        {"smile 😀 <b>now</b>", true, "smile 😀 now"},
        {"plain", false, "plain"},
    };
    // The kit's converters may leave a space where an inline tag stood; compare with spaces folded.
    auto fold = [](std::string s) {
        std::string out;
        for (char ch : s)
            if (!(ch == ' ' && (out.empty() || out.back() == ' '))) out += ch;
        while (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
    };
    for (const auto& c : cases) EXPECT_EQ(fold(lunvex::sitetext::qxe_convertToPlainText(c.in, c.keepLines)), c.out) << c.in;
    bool decoded = false;
    EXPECT_EQ(lunvex::sitetext::qxe_commonDecodeUnicode("x%u4F60y", &decoded), "x你y");
    EXPECT_TRUE(decoded);
    EXPECT_TRUE(lunvex::sitetext::haveHtmlTag("a <br> b"));
    EXPECT_TRUE(lunvex::sitetext::shouldHtmlDecode("&#39;"));
    EXPECT_TRUE(lunvex::sitetext::qxe_isMatchBase64("aGk="));
    EXPECT_FALSE(lunvex::sitetext::qxe_isBase64CharCheck("abc"));
}

TEST(PlainTextConversion, XMLIllegalCharactersGoEmojiStay) {
    std::string text = std::string("a\x01") + "b\xff" + "c😀d\xef\xbf\xbe" + "e\t\n";
    EXPECT_EQ(lunvex::sitetext::qx_filterNoUTF8Char(text), "abc😀de\t\n");
    EXPECT_EQ(lunvex::sitetext::qx_filterNoUTF8Char("clean 😀"), "clean 😀");
}

TEST(PlainTextConversion, JoiningParagraphsAndDescriptions) {
    EXPECT_EQ(lunvex::sitetext::appendSTextContentString("word", "next"), "wordnext");
    EXPECT_EQ(lunvex::sitetext::appendSTextContentString("", "next"), "next");
    EXPECT_EQ(lunvex::sitetext::appendSTextContentString("end.", "next"), "end.\nnext");
    EXPECT_EQ(lunvex::sitetext::appendSTextContentString("a ", ", b"), "a\n, b");
    EXPECT_EQ(lunvex::sitetext::appendSTextContentString("a\n", ", b"), "a\n, b");
    EXPECT_EQ(lunvex::sitetext::standPlainParagraphsText("  one \n\n\t two\r\n"), "one\ntwo");
    EXPECT_EQ(lunvex::sitetext::standPlainParagraphsText("a\nb", true, nullptr), "        a\n        b");
    std::string longLine = std::string(40, 'x') + "。" + std::string(39, 'y');
    EXPECT_EQ(lunvex::sitetext::qx_cellValidDesc(longLine), std::string(40, 'x') + "。");
    EXPECT_EQ(lunvex::sitetext::qx_cellValidDesc("short\nlonger line\nmid"), "longer line");
}

TEST(PlainTextConversion, SmallHelpers) {
    EXPECT_EQ(lunvex::sitetext::convertToVideoTime("75").value_or(""), "01:15");
    EXPECT_EQ(lunvex::sitetext::convertToVideoTime("3700").value_or(""), "01:01:40");
    EXPECT_EQ(lunvex::sitetext::convertToVideoTime("5").value_or(""), "00:5");
    EXPECT_FALSE(lunvex::sitetext::convertToVideoTime("0"));
    EXPECT_EQ(lunvex::sitetext::convertToVideoTime("1:2:3").value_or(""), "1:2:3");
    EXPECT_FALSE(lunvex::sitetext::convertToVideoTime("none"));
    EXPECT_EQ(lunvex::sitetext::uiString("a bad word", {"bad"}), "a *** word");
    EXPECT_EQ(lunvex::sitetext::uiString("坏词", {"坏词"}), "**");
    EXPECT_TRUE(lunvex::sitetext::isfadeWord("bad", {"very bad"}));
    EXPECT_EQ(lunvex::sitetext::handleExcludesTextWithArray("a1b22c", {"b", "\\d+"}), "ac");
    EXPECT_EQ(lunvex::sitetext::removeSuffix("a...", "."), "a");
    EXPECT_EQ(lunvex::sitetext::removePrefix("xxa", "x"), "a");
    EXPECT_EQ(lunvex::sitetext::imagelayoutType("9"), 9);
    EXPECT_EQ(lunvex::sitetext::imagelayoutType("7"), 0);
    EXPECT_EQ(lunvex::sitetext::cvSqlString("say \"hi\""), "say 'hi'");
    EXPECT_TRUE(lunvex::sitetext::stringContainsEmoji("ok 😀"));
    EXPECT_FALSE(lunvex::sitetext::stringContainsEmoji("ok"));
    EXPECT_TRUE(lunvex::sitetext::v_isJson("{\"a\":1}"));
    EXPECT_FALSE(lunvex::sitetext::v_isJson("[1]"));
    EXPECT_EQ(lunvex::sitetext::reverseString("abc"), "cba");
    EXPECT_EQ(lunvex::sitetext::showDateFromTimestamp("short"), "short");
}
