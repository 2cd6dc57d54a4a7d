// ctest-labels: unit
#include "app/site/rules/DUZExpression.h"

#include <gtest/gtest.h>

#include "YWKit/HTML/HTMLParser.h"
#include "app/site/rules/SiteDocument.h"

namespace {
namespace duz_expression_test_detail {
const char* kPage =
    "<html><body><div id=\"post\" data-src=\"d.png\" title=\"a%20b\"><h1>Title</h1><p>Para <b>one</b></p>"
    "<script>var x=1;</script><p>two</p></div><img id=\"only\" src=\"s.png\"/></body></html>";

struct Page {
    std::unique_ptr<yw::HTMLParser> parser;
    yw::HTMLNodePtr node(const std::string& xpath) const {
        auto list = parser->doc()->s_nodesForXPath(xpath, true);
        return list && !list->empty() ? list->front() : nullptr;
    }
};
Page page() {
    std::optional<pf::Error> error;
    return Page{yw::HTMLParser::initWithString(kPage, &error)};
}

// An expression from the attributes of one express element.
std::shared_ptr<lunvex::DUZExpression> expr(const std::string& attributes, const std::string& text = "") {
    static std::vector<pf::xml::DocumentPtr> keep;
    auto doc = lunvex::SiteXMLString(lunvex::site_xmlFromContent("<express " + attributes + ">" + text + "</express>", std::nullopt));
    if (!doc) return nullptr;
    keep.push_back(doc);
    return lunvex::DUZExpression::expressWithElement(lunvex::elementForXPath(*doc->rootElement(), "./express"));
}
std::string str(const pf::Value& v) { return v.isNull() ? "(nil)" : v.isString() ? v.asString() : v.description(); }

TEST(RuleExpressionScopes, EveryScopeOverAnHTMLNodeAnXMLNodeAndAText) {
    auto p = page();
    auto post = p.node("//div[@id='post']");
    ASSERT_TRUE(post);
    struct Case {
        std::string attributes;
        std::function<bool(const std::string&)> html;
        std::string ofText;  // the value for the string "a\n\n b "
    };
    const Case cases[] = {
        {"scope=\"attr\" keys=\"data-src|title\"", [](const std::string& s) { return s == "d.png"; }, "a\n\n b "},
        {"scope=\"attr\"", [](const std::string& s) { return s == "(nil)"; }, "a\n\n b "},
        {"scope=\"text\"", [](const std::string& s) { return s.find("Para one") != std::string::npos; }, "a\n\n b "},
        {"scope=\"html\"", [](const std::string& s) { return s.find("<h1>Title</h1>") != std::string::npos; }, "a\n\n b "},
        {"scope=\"onlytext\"", [](const std::string& s) { return s != "(nil)" && s.find("<") == std::string::npos; }, "a\n\n b "},
        {"scope=\"func\"", [](const std::string& s) { return s == "(nil)"; }, "a\n\n b "},
        {"scope=\"alltext\"",
         [](const std::string& s) { return s.find("Title") != std::string::npos && s.find("\n") != std::string::npos; }, "a\nb"},
        {"scope=\"richtext\"",
         [](const std::string& s) { return s.find("Title") != std::string::npos && s.find("var x") == std::string::npos; }, "a\nb"},
        {"scope=\"attrtext\"", [](const std::string& s) { return s.find("Title") != std::string::npos; }, "a\n\n b "},
        {"scope=\"origin\"", [](const std::string& s) { return s.find("<div") != std::string::npos; }, "a\n\n b "},
    };
    auto xmlDoc = lunvex::SiteXMLString(lunvex::site_xmlFromContent("<item href=\"a%20b\">x<b>y</b></item>", std::nullopt));
    auto item = lunvex::elementForXPath(*xmlDoc->rootElement(), "./item");
    for (const auto& c : cases) {
        auto e = expr(c.attributes);
        ASSERT_TRUE(e) << c.attributes;
        std::string v = str(e->handelExpressAttrPart(lunvex::RuleInput::ofHTML(post)));
        EXPECT_TRUE(c.html(v)) << c.attributes << " gave " << v;
        EXPECT_EQ(str(e->handelExpressAttrPart(lunvex::RuleInput::ofValue(pf::Value("a\n\n b ")))), c.ofText) << c.attributes;
        (void)e->handelExpressAttrPart(lunvex::RuleInput::ofXML(item));  // every scope answers on XML nodes too
    }
    // Numbers read as their decimal text; other values give nothing.
    EXPECT_EQ(str(expr("scope=\"text\"")->handelExpressAttrPart(lunvex::RuleInput::ofValue(pf::Value(42)))), "42");
    EXPECT_EQ(str(expr("scope=\"text\"")->handelExpressAttrPart(lunvex::RuleInput::ofValue(pf::Value(pf::Array{})))), "(nil)");
}

TEST(RuleExpressionScopes, AttributeKeysPartialNamesAndPercentDecoding) {
    auto p = page();
    auto img = p.node("//img");
    auto post = p.node("//div[@id='post']");
    EXPECT_EQ(str(expr("keys=\"data-src|src\"")->handelExpressAttrPart(lunvex::RuleInput::ofHTML(img))), "s.png");
    EXPECT_EQ(str(expr("key=\"src\" partial=\"1\"")->handelExpressAttrPart(lunvex::RuleInput::ofHTML(post))), "d.png");
    EXPECT_EQ(str(expr("key=\"SRC\" nocase=\"1\"")->handelExpressAttrPart(lunvex::RuleInput::ofHTML(img))), "(nil)");
    EXPECT_EQ(str(expr("key=\"title\"")->handelExpressAttrPart(lunvex::RuleInput::ofHTML(post))), "a b");
    auto xmlDoc = lunvex::SiteXMLString(lunvex::site_xmlFromContent("<item href=\"a%20b\"/>", std::nullopt));
    auto item = lunvex::elementForXPath(*xmlDoc->rootElement(), "./item");
    EXPECT_EQ(str(expr("key=\"href\"")->handelExpressAttrPart(lunvex::RuleInput::ofXML(item))), "a%20b");
}

TEST(RuleExpressionPipeline, CapturesReplacementInnerFunctionAndMatch) {
    struct Case {
        std::string attributes;
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"rep_regex=\"(\\d+)px\"", "12px wide", "px wide"},
        {"rep_regex=\"(\\d+)px\" rep_capture=\"3\"", "12px wide", "12px wide"},
        {"rep_regex=\"a(\\d)\" rep_target=\"X\" rep_position=\"2\"", "a1 a2 a3", "a1 aX a3"},
        {"rep_regex=\"a(\\d)\" rep_target=\"X\"", "a1 a2 a3", "aX aX aX"},
        {"rep_regex=\"(\"", "abc", "(nil)"},
        {"regex=\"id=(\\d+)\" regex1=\"(\\d)\" regex_operate=\"AND\"", "id=42", "4"},
        {"regex=\"a=(\\d+)\" regex1=\"b=(\\d+)\"", "b=7", "7"},
        {"match=\"nil\"", "x", "(nil)"},
        {"innerfunction=\"endstring\" innerarg=\"!\"", "hi", "hi!"},
        {"innerfunction=\"add\" innerarg=\"{{string}}3\"", "4", "7"},
        {"mismatch=\"^x\"", "xyz", "(nil)"},
        {"match=\"(^a)&amp;&amp;(c$)\"", "abc", "abc"},
    };
    for (const auto& c : cases) {
        auto e = expr(c.attributes);
        ASSERT_TRUE(e) << c.attributes;
        EXPECT_EQ(str(e->handelExpressRegexPart(pf::Value(c.input))), c.expected) << c.attributes;
    }
    EXPECT_EQ(str(expr("match=\"nil\"")->handelExpressRegexPart(pf::Value())), "1");
    EXPECT_EQ(str(expr("regex=\"(\\d)\"")->handelExpressRegexPart(pf::Value(57))), "5");
    auto e = expr("input=\"\" search=\"s\"");
    EXPECT_EQ(e->input, 1);
    EXPECT_EQ(e->orgString.value_or(""), "s");
    EXPECT_EQ(expr("input=\"false\"")->input, 0);
    EXPECT_EQ(expr("", "own text")->orgString.value_or(""), "own text");
    auto copy = expr("regex=\"(a)\"")->copyExpression();
    EXPECT_EQ(copy->regexGroup->count(), 1u);
}

}  // namespace duz_expression_test_detail
}  // namespace
