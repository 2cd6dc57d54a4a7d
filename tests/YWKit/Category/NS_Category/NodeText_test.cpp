// ctest-labels: unit
#include <gtest/gtest.h>

#include "YWKit/Category/NS_Category/NSString+NodeText.h"

using namespace yw;

TEST(NodeText, ContainmentTrimAndFilter) {
    EXPECT_TRUE(p_isContainOfString("hello world", "o w"));
    EXPECT_FALSE(p_isContainOfString("hello", "H"));
    EXPECT_FALSE(p_isContainOfString("hello", ""));
    EXPECT_EQ(p_stringByTrimming(" \t\n a b \u3000\n"), "a b");
    EXPECT_EQ(p_filterStringToNull("a--b--c", "--"), "abc");
    std::string s = "文本";
    EXPECT_STREQ(p_xmlChar(s), "文本");
}

TEST(NodeText, FlattenHTML) {
    EXPECT_EQ(p_StringFlattenHTML("no tags"), "no tags");
    EXPECT_EQ(p_StringFlattenHTML("<p>a<br/>b</p><p>c</p>"), " a b  c ");
    EXPECT_EQ(p_StringFlattenHTML("x <b>y"), "x  y");
    EXPECT_EQ(p_StringFlattenHTML("a < b"), "a < b");
}

TEST(NodeText, WrapTags) {
    for (const char* t : {"br", "BR", "h1", "H6", "p", "ul", "ol", "li", "Div"}) EXPECT_TRUE(shouldAddWrap(t)) << t;
    for (const char* t : {"span", "h7", "", "pre"}) EXPECT_FALSE(shouldAddWrap(t)) << t;
}

TEST(NodeText, StandPlainText) {
    EXPECT_EQ(standPlainText("  one \n\n\t two\r\nthree  ", false), "one\ntwo\nthree");
    EXPECT_EQ(standPlainText("one\ntwo", true), "        one\n        two");
    auto block = [](const std::string& built, const std::string& p) -> std::string {
        if (p == "skip") return "";
        return built.empty() ? "[" + p + "]" : p;
    };
    EXPECT_EQ(standPlainText("a\nskip\nb", false, block), "[a]\nb");
    EXPECT_EQ(standPlainText("\n \n", false), "");
}
