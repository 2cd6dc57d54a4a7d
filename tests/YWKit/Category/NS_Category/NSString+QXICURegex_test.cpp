// ctest-labels: unit
#include <gtest/gtest.h>

#include "YWKit/QXUtils/NSArray+QXICURegexEX.h"
#include "YWKit/Category/NS_Category/NSString+QXICURegex.h"
#include "YWKit/Category/NS_Category/NSString+QXRegex.h"
#include "YWKit/QXUtils/QXICURegex.h"
#include "YWKit/QXUtils/QXRegularExpressionManager.h"

using namespace yw;
using pf::Range;

TEST(QXRegularExpressionManager, RangesAndLinks) {
    auto ranges = QXRegularExpressionManager::itemIndexesWithPattern("ab", "xABxab");
    ASSERT_TRUE(ranges);
    EXPECT_EQ(*ranges, (std::vector<Range>{{1, 2}, {4, 2}}));
    EXPECT_TRUE(QXRegularExpressionManager::itemIndexesWithPattern("ab", "xyz")->empty());
    EXPECT_FALSE(QXRegularExpressionManager::itemIndexesWithPattern("(", "xyz"));

    auto mobiles = QXRegularExpressionManager::matchMobileLink("tel 13812345678");
    ASSERT_EQ(mobiles.size(), 1u);
    EXPECT_EQ(mobiles[0].get("{4, 11}").asString(), "13812345678");
    EXPECT_TRUE(QXRegularExpressionManager::matchMobileLink("tel 12812345678").empty());

    auto links = QXRegularExpressionManager::matchWebLink("见 https://example.com/a?b=1 与 www.test.org");
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].get("{2, 25}").asString(), "https://example.com/a?b=1");
    EXPECT_EQ(links[1].get("{30, 12}").asString(), "www.test.org");
}

TEST(QXICURegexCatalogue, PatternsCompileAndMatch) {
    const std::vector<StringList> all = {
        QXICUInteger(), QXICUHexNumber(), QXICUFloating(), QXICUFloatingExponent(), QXICUSeparatedNumberInteger(),
        QXICUSeparatedNumberFloat(), QXICUNewLine(), QXICUEmptyLine(), QXICUEmptyOrWhitespaceLine(),
        QXICUStripLeadingWhitespace(), QXICUStripTrailingWhitespace(), QXICUStripLeadingAndTrailingWhitespace(),
        QXICUQuotedStringMultipleLines(), QXICUQuotedStringSingleLines(), QXICUHTMLComment(), QXICUPerlAndShellComment(),
        QXICUCCCCOBJCComment(), QXICUCCCCOBJCCommentAndLeadingWhitespace(), QXICUCSVLine(), QXICUHttp(), QXICUEmail(),
        QXICUHostName(), QXICUNetworkIP(), QXICUNetworkNetmask(), QXICUNetIpAndHostname()};
    for (const StringList& list : all) {
        for (const std::string& p : list) EXPECT_GE(qx_captureCount(p), 0) << p;
    }
    EXPECT_EQ(QXICUHttp().size(), 3u);
    EXPECT_EQ(QXICUCCCCOBJCComment().size(), 2u);
    EXPECT_EQ(qx_stringByMatching("x = -12.5e3;", QXICUFloatingExponent()[0]), std::optional<std::string>("-12.5e3"));
    EXPECT_EQ(qx_stringByMatching("a \"b\\\"c\" d", QXICUQuotedStringSingleLines()[0]), std::optional<std::string>("\"b\\\"c\""));
    EXPECT_FALSE(qx_isMatchedByRegex("\"a\nb\"", QXICUQuotedStringSingleLines()[0]));
    EXPECT_TRUE(qx_isMatchedByRegex("\"a\nb\"", QXICUQuotedStringMultipleLines()[0]));
    EXPECT_EQ(qx_stringByMatching("net 10.0.0.0/8", QXICUNetworkNetmask()[0], 2), std::optional<std::string>("8"));
    EXPECT_EQ(qx_everyLines("a\r\nb\u2028c\x0B" "d\n"), (StringList{"a", "b", "c", "d", ""}));

    EXPECT_EQ(QXICUOneCapture("a|b"), "(a|b)");
    EXPECT_EQ(QXICUOneCapture(StringList{"a", "b"}), (StringList{"(a)", "(b)"}));
    QXICURegex holder(StringList{"x"});
    EXPECT_EQ(holder.addGroupRegexs(), std::optional<StringList>(StringList{"(x)"}));
    EXPECT_EQ(QXICURegex().addGroupRegexs(), std::nullopt);
}

TEST(QXICURegexString, ValidityHexAndCsv) {
    const std::string sentence = "see http://example.com/page now";
    EXPECT_TRUE(qx_isValidHttp(sentence));
    EXPECT_FALSE(validHttpUsePredicate(sentence));
    EXPECT_TRUE(validHttpUsePredicate("http://example.com/page"));
    EXPECT_TRUE(qx_isValidMail("write to a.b@example.com today"));
    EXPECT_FALSE(validEmailUsePredicate("write to a.b@example.com today"));
    EXPECT_TRUE(validEmailUsePredicate("a.b@example.com"));

    EXPECT_EQ(qx_hexToData("0xA1F"), std::optional<pf::Data>(pf::Data{0x0A, 0x1F}));
    EXPECT_EQ(qx_hexToData("FF00"), std::optional<pf::Data>(pf::Data{0xFF, 0x00}));
    EXPECT_EQ(qx_hexToData("--"), std::nullopt);
    EXPECT_EQ(qx_hexToData("0x"), std::nullopt);
    EXPECT_EQ(qx_hexToString("e4b8ad"), std::optional<std::string>("中"));
    EXPECT_EQ(qx_hexToString("ff"), std::nullopt);
    EXPECT_EQ(qx_toHexString("A", true), "0x41");
    EXPECT_EQ(qx_toHexString("A", false), "41");
    EXPECT_EQ(qx_toHexString("中"), "0xe4b8ad");
    EXPECT_EQ(qx_HexStringFrom(pf::Data{0x0A, 0xFF}), "0aff");
    EXPECT_EQ(qx_HexStringFrom(pf::Data{}), "");
    EXPECT_EQ(qx_hexValue("  0x1F zz"), 31);
    EXPECT_EQ(qx_hexValue("-ff"), -255);
    EXPECT_EQ(qx_hexValue("zz"), 0);
    EXPECT_EQ(qx_hexValue("7fffffffffffffffff"), INT64_MAX);

    auto rows = qx_csvStringSplitLines("a,\"b,c\"\n\n d");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (StringList{"a", "\"b,c\""}));
    EXPECT_EQ(rows[1], (StringList{" d"}));
    EXPECT_TRUE(qx_csvStringSplitLines(" \n\t\n").empty());
}
