// ctest-labels: unit asan
#include "app/site/rules/RuleTemplate.h"

#include <gtest/gtest.h>

#include "app/site/rules/RuleRegex.h"
#include "foundation/object/Object.h"

namespace {
namespace rule_template_test_detail {
class Titled : public pf::Object {
public:
    pf::Value valueForKey(const std::string& key) const override {
        if (key == "title") return pf::Value("Hello");
        if (key == "count") return pf::Value(3);
        return pf::Value();
    }
};
pf::Dictionary vars() {
    pf::Dictionary d;
    d.set("self", pf::Value(std::make_shared<Titled>()));
    d.set("list", pf::Value(pf::Array{pf::Value("a"), pf::Value("b"), pf::Value("c")}));
    d.set("five", pf::Value(5));
    d.set("two", pf::Value("2"));
    d.set("zero", pf::Value(0));
    d.set("word", pf::Value("hello world"));
    d.set("empty", pf::Value(""));
    d.set("local", pf::Value(pf::Dictionary{{"urlparam", pf::Value(pf::Dictionary{{"host", pf::Value("h.com")}})}}));
    d.set("stamp", pf::Value(static_cast<std::int64_t>(86400)));
    d.set("color", pf::Value(0x336699));
    return d;
}
std::string render(const std::string& text) { return lunvex::RuleTemplate::parse(text)->render(vars()); }

TEST(RuleTemplates, VariablesAndDottedKeys) {
    EXPECT_EQ(render("{{self.title}} {{local.urlparam.host}} {{list.count}} {{list.1}} {{missing.key}}!"), "Hello h.com 3 b !");
    EXPECT_EQ(render("{{ five }}"), "5");
    EXPECT_EQ(render("{% literal %}{{self.title}}{% /literal %}"), "{{self.title}}");
    EXPECT_EQ(render("a{% comment %}hidden {{self.title}}{% /comment %}b"), "ab");
    EXPECT_EQ(render("{% section s %}in{% /section %}"), "in");
    EXPECT_EQ(render("{% load \"file:///etc/passwd\" %}x"), "x");
    EXPECT_EQ(render("{% set v five %}{{v}}"), "5");
    EXPECT_EQ(lunvex::RuleTemplate::parse("{{self.title}}").get(), lunvex::RuleTemplate::parse("{{self.title}}").get());
}

TEST(RuleTemplates, ForLoopsReversedWithCurrentLoop) {
    EXPECT_EQ(render("{% for x in list %}{{x}}{% /for %}"), "abc");
    EXPECT_EQ(render("{% for x in list reversed %}{{x}}{{currentLoop.currentIndex}}{{currentLoop.reversed}},{% /for %}"),
              "c21,b11,a01,");
    EXPECT_EQ(render("{% for x in list reversed %}{{currentLoop.startIndex}}-{{currentLoop.endIndex}}{% /for %}"), "2-02-02-0");
    EXPECT_EQ(render("{% for i 1 to 3 %}{{i}}{% /for %}"), "123");
    EXPECT_EQ(render("{% for i 3 to 1 %}{{i}}{% /for %}"), "321");
    EXPECT_EQ(render("{% for i 1 to 3 %}{% cycle odd even %}{% /for %}"), "oddevenodd");
    EXPECT_EQ(render("{% for x in nothing %}{{x}}{% /for %}empty"), "empty");
    lunvex::RuleErrorScope scope;
    std::string big = render("{% for i 1 to 50000 %}.{% /for %}");
    EXPECT_EQ(big.size(), lunvex::RuleTemplate::kMaxLoopIterations);
    ASSERT_EQ(scope.errors().size(), 1u);
    EXPECT_EQ(scope.errors()[0].code, lunvex::kRuleErrorTemplateLimit);
}

TEST(RuleTemplates, EveryIfOperator) {
    struct Case {
        std::string condition;
        bool expected;
    };
    const Case cases[] = {
        {"five", true},
        {"zero", false},
        {"empty", false},
        {"missing", false},
        {"not missing", true},
        {"five and zero", false},
        {"five && two", true},
        {"zero or five", true},
        {"zero || empty", false},
        {"five = 5", true},
        {"five == two", false},
        {"five != 5", false},
        {"five <> two", true},
        {"five > two", true},
        {"two < five", true},
        {"five >= 5", true},
        {"two <= 1", false},
        {"word > 0", true},      // a set variable that is no number stands for 1
        {"missing < 1", true},   // an unset one for 0
        {"five % 2", true},
        {"five % 5", false},
        {"five % 0", false},
        {"word containsstring \"lo w\"", true},
        {"word notcontainsstring world", false},
        {"word equalsstring \"hello world\"", true},
        {"word notequalsstring \"hello\"", true},
        {"word hasprefix hell", true},
        {"word nothasprefix hell", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(render("{% if " + c.condition + " %}Y{% else %}N{% /if %}"), c.expected ? "Y" : "N") << c.condition;
    }
    EXPECT_EQ(render("{ % if five > 2 % }spaced{% /if %}"), "spaced");
    EXPECT_EQ(render("{% if zero %}yes{% /if %}"), "");
}

TEST(RuleTemplates, Filters) {
    EXPECT_EQ(render("{{missing|default:\"dv\"}}"), "dv");
    EXPECT_EQ(render("{{self.title|default:\"dv\"}}"), "Hello");
    EXPECT_EQ(render("{{word|uppercase}}"), "HELLO WORLD");
    EXPECT_EQ(render("{{self.title|lowercase}}"), "hello");
    EXPECT_EQ(render("{{word|capitalized}}"), "Hello World");
    EXPECT_EQ(render("{{missing|default:word|uppercase}}"), "HELLO WORLD");
    EXPECT_EQ(render("{{color|color_format}}"), "#336699");
    std::string day = render("{{stamp|date_format:\"yyyy-MM-dd\"}}");
    EXPECT_TRUE(day == "1970-01-02" || day == "1970-01-01") << day;  // local time
    EXPECT_EQ(render("{{word|date_format:\"yyyy\"}}"), "hello world");
}

TEST(RuleTemplates, OutputIsCutAtOneMegabyte) {
    pf::Dictionary d;
    d.set("chunk", pf::Value(std::string(300 * 1024, 'x')));
    lunvex::RuleErrorScope scope;
    bool cut = false;
    std::string out = lunvex::RuleTemplate::parse("{% for i 1 to 10 %}{{chunk}}{% /for %}")->render(d, &cut);
    EXPECT_TRUE(cut);
    EXPECT_EQ(out.size(), lunvex::RuleTemplate::kMaxOutputBytes);
    EXPECT_FALSE(scope.empty());
}

TEST(RuleTemplates, DeepNestingIsBounded) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "{% if five %}";
    deep += "x";
    EXPECT_NO_FATAL_FAILURE(render(deep));
    EXPECT_EQ(render("{% if five %}{% if five %}in{% /if %}{% /if %}"), "in");
}

}  // namespace rule_template_test_detail
}  // namespace
