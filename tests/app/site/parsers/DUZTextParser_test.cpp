// ctest-labels: unit asan
#include "app/site/parsers/DUZTextParser.h"

#include <gtest/gtest.h>

#include "app/site/rules/DUZExpression.h"
#include "app/site/rules/DUZPath.h"
#include "app/site/rules/SiteDocument.h"

namespace {
namespace duz_text_parser_test_detail {
std::shared_ptr<lunvex::DUZExpression> regex(const std::string& pattern) {
    auto doc = lunvex::SiteXMLString(lunvex::site_xmlFromContent(
        "<express scope=\"text\" regex=\"" + pattern + "\" capture=\"1\"/>", std::nullopt));
    return lunvex::DUZExpression::expressWithElement(lunvex::elementForXPath(*doc->rootElement(), "./express"));
}
std::string text(const lunvex::BBSValue& v) { return v.value.isString() ? v.value.asString() : v.value.description(); }
}  // namespace duz_text_parser_test_detail
}  // namespace

TEST(SiteTextParser, ValuesComeFromTheWholeTextOrTheStaticValue) {
    using namespace duz_text_parser_test_detail;
    lunvex::DUZTextParser p;
    std::string answer = "token=abc123; next={\"page\": 4}";
    ASSERT_TRUE(p.setHTMLData(pf::Data(answer.begin(), answer.end()), nullptr));  // no charset: UTF-8
    EXPECT_EQ(p.text().value_or(""), answer);
    EXPECT_EQ(text(p.getSearchNode(std::string("self"))), answer);

    lunvex::DUZPath onText;
    onText.expression = regex("token=(\\w+)");
    EXPECT_EQ(text(p.getValueFromPath(onText)), "abc123");

    lunvex::DUZPath onStatic;
    onStatic.setValue(std::string("token=zzz9"));
    onStatic.expression = regex("token=(\\w+)");
    EXPECT_EQ(text(p.getValueFromPath(onStatic)), "zzz9");

    lunvex::DUZPath xpathOnly;
    xpathOnly.setXPath(std::string("//a"));
    p.errorMsg.reset();
    EXPECT_TRUE(p.getValueFromPath(xpathOnly).isNull());
    EXPECT_FALSE(p.errorMsg);

    lunvex::DUZPath sub;
    sub.subExpression = regex("next=(\\{.*\\})");
    sub.jsonXpath = "/page";
    EXPECT_EQ(text(p.getValueFromPath(sub)), "4");
}
