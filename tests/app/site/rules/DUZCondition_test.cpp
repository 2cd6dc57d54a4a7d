// ctest-labels: unit
#include "app/site/rules/DUZCondition.h"

#include <gtest/gtest.h>

#include "YWKit/HTML/HTMLParser.h"
#include "app/site/rules/DUZNodeEvaluator.h"
#include "app/site/rules/DUZPath.h"
#include "app/site/rules/SiteDocument.h"

namespace {
namespace duz_condition_test_detail {
const char* kPage =
    "<html><body><ul class=\"list\"><li>vip member</li><li>free</li></ul><p class=\"price\">id=42</p>"
    "<span class=\"empty\"></span></body></html>";
std::shared_ptr<lunvex::DUZCondition> condition(const std::string& attributes) {
    static std::vector<pf::xml::DocumentPtr> keep;
    auto doc = lunvex::SiteXMLString(lunvex::site_xmlFromContent("<condition " + attributes + "/>", std::nullopt));
    keep.push_back(doc);
    return lunvex::DUZCondition::conditionWithElement(lunvex::elementForXPath(*doc->rootElement(), "./condition"), nullptr);
}

TEST(RuleConditions, TableOverAFixturePage) {
    std::optional<pf::Error> error;
    auto parser = yw::HTMLParser::initWithString(duz_condition_test_detail::kPage, &error);
    ASSERT_TRUE(parser);
    lunvex::DUZNodeEvaluator page(parser->doc());
    struct Case {
        std::string attributes;
        bool expected;
    };
    const Case cases[] = {
        {"xpath=\"//ul/li[2]\" equal=\"free\"", true},
        {"xpath=\"//ul/li[1]\" equal=\"free\"", false},
        {"xpath=\"//nothing\" equal=\"nil\"", true},
        {"xpath=\"//ul/li[1]\" equal=\"nil\"", false},
        {"xpath=\"//ul/li[1]\" equal=\"notnull\"", true},
        {"xpath=\"//span\" equal=\"notnull\"", false},
        {"xpath=\"//ul/li[1]\" match=\"^vip\"", true},
        {"xpath=\"//ul/li[1]\" match=\"^vip\" mismatch=\"member\"", false},
        {"xpath=\"//ul/li[1]\" match=\"(^x)|(member$)\"", true},
        {"xpath=\"//ul/li[1]\" contains=\"vip\"", true},
        {"xpath=\"//ul/li[2]\" contains=\"vip\"", false},
        {"xpath=\"//ul/li[1]\" contains=\"vip\" equal=\"free\"", true},
        {"xpath=\"//ul/li[2]\" contains=\"vip\" equal=\"free\"", true},
        {"xpath=\"//p\" contains=\"vip\" equal=\"free\"", false},
        {"xpath=\"//ul/li[1]\" contains=\"vip\" equal=\"vip member\" operate=\"and\"", true},
        {"xpath=\"//ul/li[2]\" contains=\"vip\" equal=\"free\" operate=\"AND\"", false},
        {"xpath=\"//ul/li[1]\" contains=\"vip\" operate=\"and\"", true},
        {"xpath=\"//p\" regex=\"id=(\\d+)\"", true},
        {"xpath=\"//p\" regex=\"id=(\\d+)\" equal=\"42\"", true},
        {"xpath=\"//p\" regex=\"id=(\\d+)\" equal=\"7\"", false},
        {"xpath=\"//p\" regex=\"x=(\\d+)\" regex1=\"id=(\\d+)\" equal=\"42\"", true},
        {"xpath=\"//p\" regex=\"x=(\\d+)\" regex1=\"id=(\\d+)\" regex_operate=\"and\"", false},
        {"contains=\"vip\"", true},  // nothing to read: yes without reading
    };
    for (const auto& c : cases) {
        auto cond = condition(c.attributes);
        ASSERT_TRUE(cond) << c.attributes;
        EXPECT_EQ(cond->isEqual(page), c.expected) << c.attributes;
    }
}

TEST(RuleConditions, PlainTestsWithoutAPage) {
    auto either = condition("contains=\"vip\" equal=\"free\"");
    EXPECT_TRUE(either->emValue(std::string("free")));
    EXPECT_TRUE(either->emValue(std::string("vip member")));
    EXPECT_FALSE(either->emValue(std::string("other")));
    auto nilOnly = condition("equal=\"nil\"");
    EXPECT_TRUE(nilOnly->isInnerEqual(pf::Value()));
    EXPECT_FALSE(nilOnly->isInnerEqual(pf::Value("x")));
    EXPECT_TRUE(condition("regex=\"a\" regex1=\"b\"")->isInnerEqual(pf::Value("xb")));
    EXPECT_TRUE(condition("equal=\"5\"")->isInnerEqual(pf::Value(5)));
    EXPECT_EQ(condition("operate=\"And\"")->operate(), 1);
    auto copy = std::static_pointer_cast<lunvex::DUZCondition>(condition("regex=\"a\"")->copyNode());
    EXPECT_EQ(copy->regexGroup->count(), 1u);
    ASSERT_TRUE(copy->path);
}

}  // namespace duz_condition_test_detail
}  // namespace
