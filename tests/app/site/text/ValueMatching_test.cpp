// ctest-labels: unit
#include "app/site/text/ValueMatching.h"

#include <gtest/gtest.h>

#include "YWKit/HTML/HTMLParser.h"

TEST(RuleValueMatching, MatchAndMismatchRules) {
    struct Case {
        pf::Value value;
        std::string match, mismatch;
        std::string expected;  // "(rejected)" or the accepted value's text ("(nil)" for no value)
    };
    const Case cases[] = {
        {pf::Value(""), "notnull", "", "(rejected)"},
        {pf::Value(5), "notnull", "", "5"},
        {pf::Value(), "nil", "", "1"},
        {pf::Value("abc"), "nil", "", "(rejected)"},
        {pf::Value("xbx"), "(a)|(b)", "", "xbx"},
        {pf::Value("ab"), "(^a)&&(b$)", "", "ab"},
        {pf::Value("ba"), "(^a)&&(b$)", "", "(rejected)"},
        {pf::Value("abc"), "b", "c$", "(rejected)"},
        {pf::Value(), "b", "", "(rejected)"},
        {pf::Value(pf::Array{}), "b", "", "[list]"},
        {pf::Value("abc"), "", "b", "(rejected)"},
        {pf::Value("xyz"), "", "b", "xyz"},
        {pf::Value(), "", "b", "(nil)"},
        {pf::Value(), "notnil", "", "(rejected)"},
        {pf::Value("abc"), "(", "", "(rejected)"},
    };
    for (const auto& c : cases) {
        bool notMatch = false;
        pf::Value r = lunvex::QXEValueString(c.value, c.match, c.mismatch, &notMatch);
        std::string got = notMatch ? "(rejected)" : r.isNull() ? "(nil)" : r.isArray() ? "[list]" : r.isString() ? r.asString() : r.description();
        EXPECT_EQ(got, c.expected) << c.match << " / " << c.mismatch;
    }
    EXPECT_TRUE(lunvex::qx_isMultiMatchedByRegex("c", "(a)|(b)|(c)"));
    EXPECT_FALSE(lunvex::qx_isMultiMatchedByRegex("x", ""));
}

TEST(RuleValueMatching, PositionalReplacementKeepsTheOtherMatches) {
    struct Case {
        std::int64_t capture, position;
        std::string expected;
    };
    const Case cases[] = {
        {1, 0, "aX-x aX-y aX-z"},
        {1, 2, "a1-x aX-y a3-z"},
        {1, 1, "aX-x a2-y a3-z"},
        {1, 5, "a1-x a2-y a3-z"},
        {0, 2, "a1-x X a3-z"},
        {3, 0, "a1-x a2-y a3-z"},
    };
    for (const auto& c : cases) {
        auto r = lunvex::qx_stringByReplacingOccurrencesOfRegex("a1-x a2-y a3-z", "a(\\d)-\\w", c.capture, c.position, "X");
        ASSERT_TRUE(r);
        EXPECT_EQ(*r, c.expected) << c.capture << "/" << c.position;
    }
    EXPECT_FALSE(lunvex::qx_stringByReplacingOccurrencesOfRegex("abc", "(", 1, 0, ""));
    // Every occurrence of the group's text inside a rewritten match changes.
    EXPECT_EQ(lunvex::qx_stringByReplacingOccurrencesOfRegex("a1-1", "a(\\d)-\\d", 1, 0, "X").value_or(""), "aX-X");
}

TEST(RuleValueMatching, ListsTagsAndPredicates) {
    EXPECT_EQ(lunvex::outQXXPathList(" (a)|(b) "), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(lunvex::outQXXPathList("a | b"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(lunvex::outQXXPathList("a").empty());
    EXPECT_EQ(lunvex::outQXXPathList("a", true), (std::vector<std::string>{"a"}));
    EXPECT_EQ(lunvex::qxAndList("a| b |a||c"), (std::vector<std::string>{"a", "b", "c"}));
    pf::Array tags = lunvex::qxFilterTagsAndList("2::p|-3::div|span");
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_TRUE(lunvex::isMatchQXFiltersTags("div", tags, 3));
    EXPECT_FALSE(lunvex::isMatchQXFiltersTags("div", tags, 4));
    EXPECT_TRUE(lunvex::isMatchQXFiltersTags("p", tags, 2));
    EXPECT_FALSE(lunvex::isMatchQXFiltersTags("p", tags, 1));
    EXPECT_TRUE(lunvex::isMatchQXFiltersTags("span", tags, 9));
    EXPECT_FALSE(lunvex::isMatchQXFiltersTags("", tags, 0));

    std::optional<pf::Error> error;
    auto parser = yw::HTMLParser::initWithString("<html><body><p class=\"x\" id=\"\">text</p></body></html>", &error);
    auto p = parser->doc()->s_nodesForXPath("//p", true)->front();
    EXPECT_FALSE(lunvex::qxSelfXPathMatchForNode("mismatch(@title,'a')", *p));
    EXPECT_TRUE(lunvex::qxSelfXPathMatchForNode("mismatch(@class,'y')", *p));
    EXPECT_TRUE(lunvex::qxSelfXPathMatchForNode("@class", *p));
    EXPECT_FALSE(lunvex::qxSelfXPathMatchForNode("@id", *p));
    EXPECT_TRUE(lunvex::qxSelfXPathMatchForNode("match(text(),'notnull')", *p));
    EXPECT_TRUE(lunvex::qxSelfXPathMatchForNode("contains(@class,'x')", *p));
    EXPECT_TRUE(lunvex::qxSelfXPathMatchForNode("@class = 'x'", *p));
    EXPECT_TRUE(lunvex::isQXESelfXpath("match(@a,'b')"));
    EXPECT_FALSE(lunvex::isQXESelfXpath("//p[@a]"));
}

TEST(RuleValueMatching, EqualityDomainsAndBookWords) {
    EXPECT_TRUE(lunvex::QXEOBJEqual(std::nullopt, std::nullopt));
    EXPECT_FALSE(lunvex::QXEOBJEqual(std::nullopt, std::string("")));
    EXPECT_TRUE(lunvex::QXEOBJEqualNoCase(std::string("AbC"), std::string("abc")));
    EXPECT_TRUE(lunvex::QXEOBJNotEqual(std::string("ab"), std::string("abc")));
    EXPECT_TRUE(lunvex::QXEOBJEqualNumber(pf::Value(2), pf::Value(2.0)));
    EXPECT_TRUE(lunvex::QXEOBJEqualDictionary(pf::Dictionary{{"a", pf::Value("X")}}, pf::Dictionary{{"a", pf::Value("x")}}, true));
    EXPECT_TRUE(lunvex::ShouldUpdateFrom(pf::Value("new"), std::string("old")));
    EXPECT_FALSE(lunvex::ShouldUpdateFrom(pf::Value("same"), std::string("same")));
    EXPECT_TRUE(lunvex::isEqualIgnoreSchemeUrl("http://a/b", pf::Value("https://a/b")));

    struct Domain {
        const char* host;
        const char* other;
        bool same;
    };
    const Domain domains[] = {
        {"www.example.com", "example.com", true},
        {"example.com", "img.example.com", true},
        {"badexample.com", "example.com", false},  // no dot boundary
        {"example.com", "com", false},             // never across a public suffix
        {"a.co.uk", "co.uk", false},
        {"Example.COM", "example.com", true},
    };
    for (const auto& d : domains) EXPECT_EQ(lunvex::isSameHTTPDomain(d.host, std::string(d.other)), d.same) << d.host << " " << d.other;
    EXPECT_FALSE(lunvex::isSameHTTPDomain("a.com", std::nullopt));

    EXPECT_EQ(lunvex::isQXEVip("第1章 非免费"), 1);
    EXPECT_EQ(lunvex::isQXEVip("第1章 免费"), 0);
    EXPECT_EQ(lunvex::isQXEVip("第1章"), -1);
    EXPECT_EQ(lunvex::isQXEVip("1"), 1);
    EXPECT_EQ(lunvex::isQXEVip("0"), 0);
    EXPECT_EQ(lunvex::isQXEVip(""), 0);
    EXPECT_EQ(lunvex::isQXEVipForVipMap("chapter vip 3", "c:vip", ""), 1);
    EXPECT_EQ(lunvex::getVIPFreeMap("x:abc,ab").size(), 1u);
    EXPECT_EQ(lunvex::isQXEVipForVipMap("abc", "x:abc", ""), -1);
    EXPECT_EQ(lunvex::validStringRange("at [3, 4]").value_or(""), "{3, 4}");
    EXPECT_EQ(lunvex::qxeIntegerValue(" 12 "), 12);
    EXPECT_EQ(lunvex::qxeIntegerValue("1a"), -1);
    EXPECT_EQ(lunvex::qxeStatus("已完本"), 1);
    EXPECT_EQ(lunvex::QXBookVipFrom(pf::Value(pf::Array{})).value_or(""), "-1");
}
