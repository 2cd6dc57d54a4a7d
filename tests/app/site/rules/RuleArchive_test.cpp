// ctest-labels: unit asan
#include "app/site/rules/RuleArchive.h"

#include <gtest/gtest.h>

#include "app/site/rules/DUZCondition.h"
#include "app/site/rules/DUZExpression.h"
#include "app/site/rules/DUZFunction.h"
#include "app/site/rules/DUZPath.h"
#include "app/site/rules/DUZRegexGroup.h"

namespace {
namespace rule_archive_test_detail {
// The keys of the archive's root record (the first object record), in the order they were written.
std::vector<std::string> recordKeys(const pf::ObjectPtr& node) {
    auto archive = pf::KeyedArchiver::archiveValue(pf::Value(node));
    if (!archive) return {};
    for (const auto& o : (*archive)["$objects"].asArray()) {
        if (!o.isDictionary() || !o.asDictionary().contains("$class")) continue;
        std::vector<std::string> keys;
        for (const auto& k : o.asDictionary().keys())
            if (k != "$class") keys.push_back(k);
        return keys;
    }
    return {};
}

std::shared_ptr<lunvex::DUZRegexGroup> group(std::vector<std::pair<std::string, int>> items, int op) {
    auto g = std::make_shared<lunvex::DUZRegexGroup>();
    g->items.emplace();
    for (auto& [r, c] : items) {
        auto i = std::make_shared<lunvex::DUZRegexItem>();
        i->regex = r;
        i->capture = c;
        g->items->push_back(i);
    }
    g->regex_operate = op;
    return g;
}

// A Coding class that rule archives do not allow.
class ForeignRuleNode : public pf::Object, public pf::Coding {
public:
    std::string className() const override { return "QXEForeignRuleNode"; }
    void encodeWithCoder(pf::Coder& c) const override { c.encodeString("x", "payload"); }
    static pf::ObjectPtr initWithCoder(pf::Coder&) { return std::make_shared<ForeignRuleNode>(); }
};
const pf::CodingRegistration kForeignRegistration("QXEForeignRuleNode", &ForeignRuleNode::initWithCoder);

TEST(RuleArchives, PathsRoundTripInKeyOrder) {
    auto path = std::make_shared<lunvex::DUZPath>();
    path->name = "title";
    path->setXPath("//h1");
    path->setScope("body");
    path->xpathNodesNumber = 0;
    path->htmlXpathNodesNumber = 3;
    path->force = 1;
    path->isUrl = true;
    path->charMax = 80;
    path->rh_trim = false;
    path->mismatch = "x";
    path->expression = std::make_shared<lunvex::DUZExpression>();
    path->expression->scope = lunvex::DUZExpression::AllText;
    auto op = std::make_shared<lunvex::DUZPath>();
    op->setValue("a");
    path->operatePaths = std::vector<std::shared_ptr<lunvex::DUZPath>>{op};

    std::vector<std::string> expected{"others", "runnamespace", "name", "expression", "xpath", "function", "keyfunction", "value",
                                      "pid", "htmlxpath", "match", "jsonXpath", "xpathNodesNumber", "htmlXpathNodesNumber",
                                      "force", "extend", "defaultValue", "needLogin", "scope", "sort", "select", "subExpression",
                                      "xmlXpath", "imagelayout", "base", "operate", "operatePaths", "isUrl", "charMax", "bind",
                                      "inlineName", "mismatch", "param", "alias", "rh_plain_text", "rh_filter_ctl", "rh_trim"};
    auto keys = recordKeys(path);
    // Keys holding nothing are left out by the archiver; the rest keep the order.
    std::vector<std::string> filtered;
    for (const auto& k : expected)
        if (std::find(keys.begin(), keys.end(), k) != keys.end()) filtered.push_back(k);
    EXPECT_EQ(keys, filtered);
    EXPECT_GE(keys.size(), 20u);

    std::optional<pf::Error> error;
    auto data = lunvex::archiveRuleNode(path, &error);
    ASSERT_FALSE(data.empty()) << (error ? error->localizedDescription() : "");
    auto back = lunvex::unarchiveRuleNodeOf<lunvex::DUZPath>(data, &error);
    ASSERT_TRUE(back) << (error ? error->localizedDescription() : "");
    EXPECT_EQ(back->name.value_or(""), "title");
    EXPECT_EQ(back->scope().value_or(""), "body");
    EXPECT_EQ(back->xpathNodesNumber, 0);
    EXPECT_EQ(back->htmlXpathNodesNumber, 3);
    EXPECT_EQ(back->force, 1);
    EXPECT_TRUE(back->isUrl);
    EXPECT_EQ(back->charMax, 80u);
    EXPECT_FALSE(back->rh_trim);
    EXPECT_EQ(back->mismatch.value_or(""), "x");
    ASSERT_TRUE(back->expression);
    EXPECT_EQ(back->expression->scope, lunvex::DUZExpression::AllText);
    ASSERT_TRUE(back->operatePaths);
    EXPECT_EQ(back->operatePaths->front()->storedValue().value_or(""), "a");
    EXPECT_FALSE(back->site());
}

TEST(RuleArchives, ExpressionsConditionsGroupsAndFunctionsRoundTrip) {
    auto expr = std::make_shared<lunvex::DUZExpression>();
    expr->scope = 7;
    expr->express_key = "src";
    expr->replaceRegex = "(\\d+)px";
    expr->replacePosition = 2;
    expr->innerFunction = "md5";
    expr->regexGroup = group({{"id=(\\d+)", 1}, {"(\\d)", 1}}, 1);
    auto e2 = lunvex::unarchiveRuleNodeOf<lunvex::DUZExpression>(lunvex::archiveRuleNode(expr));
    ASSERT_TRUE(e2);
    EXPECT_EQ(e2->scope, 7);
    EXPECT_EQ(e2->express_key.value_or(""), "src");
    EXPECT_EQ(e2->replacePosition, 2);
    EXPECT_EQ(e2->innerFunction.value_or(""), "md5");
    EXPECT_TRUE(e2->regexGroup->equals(*expr->regexGroup));
    auto ekeys = recordKeys(expr);
    std::vector<std::string> order{"others", "runnamespace", "scope", "input", "express_key", "express_keys", "allowPartial",
                                   "keyNocase", "match", "replaceCapture", "replacePosition", "replaceRegex", "repString",
                                   "orgString", "param", "name", "inlineName", "regexGroup", "mismatch", "innerFunction",
                                   "innerArg", "innerArgValue"};
    std::vector<std::string> filtered;
    for (const auto& k : order)
        if (std::find(ekeys.begin(), ekeys.end(), k) != ekeys.end()) filtered.push_back(k);
    EXPECT_EQ(ekeys, filtered);

    auto cond = std::make_shared<lunvex::DUZCondition>();
    cond->equal = "free";
    cond->contains = "vip";
    cond->path = std::make_shared<lunvex::DUZPath>();
    cond->path->setXPath("//b");
    cond->regexGroup = group({{"a=(\\d+)", 1}}, 0);
    auto c2 = lunvex::unarchiveRuleNodeOf<lunvex::DUZCondition>(lunvex::archiveRuleNode(cond));
    ASSERT_TRUE(c2);
    EXPECT_EQ(c2->equal.value_or(""), "free");
    EXPECT_EQ(c2->contains.value_or(""), "vip");
    ASSERT_TRUE(c2->path);
    EXPECT_EQ(c2->path->storedXPath().value_or(""), "//b");
    EXPECT_TRUE(c2->regexGroup->equals(*cond->regexGroup));

    auto fn = std::make_shared<lunvex::DUZFunction>();
    fn->orgString = "{{self.id}}";
    fn->replacePosition = 3;
    fn->siteid = "s";
    auto f2 = lunvex::unarchiveRuleNodeOf<lunvex::DUZFunction>(lunvex::archiveRuleNode(fn));
    ASSERT_TRUE(f2);
    EXPECT_EQ(f2->orgString.value_or(""), "{{self.id}}");
    EXPECT_EQ(f2->replacePosition, 3);
    EXPECT_EQ(f2->siteid.value_or(""), "s");
}

// Older archives: an expression's "express_regex"/"capture", a function's
// "matchString", "position" and "regex".
class LegacyRuleNode : public pf::Object, public pf::Coding {
public:
    explicit LegacyRuleNode(std::string cls, pf::Dictionary fields) : cls_(std::move(cls)), fields_(std::move(fields)) {}
    std::string className() const override { return cls_; }
    std::vector<std::string> archiveSuperclasses() const override { return {"DUZBaseRoot"}; }
    void encodeWithCoder(pf::Coder& c) const override {
        for (const auto& [k, v] : fields_) c.encodeObject(v, k);
    }

private:
    std::string cls_;
    pf::Dictionary fields_;
};

TEST(RuleArchives, LegacyFormsDecode) {
    auto oldExpr = std::make_shared<LegacyRuleNode>(
        "DUZExpression", pf::Dictionary{{"scope", pf::Value(1)}, {"express_regex", pf::Value("id=(\\d+)")}});
    auto e = lunvex::unarchiveRuleNodeOf<lunvex::DUZExpression>(lunvex::archiveRuleNode(oldExpr));
    ASSERT_TRUE(e);
    ASSERT_EQ(e->regexGroup->count(), 1u);
    EXPECT_EQ((*e->regexGroup->items)[0]->capture, 0);  // no "capture": the whole match
    EXPECT_EQ(e->handelExpressRegexPart(pf::Value("x id=42")).asString(), "id=42");

    auto oldFn = std::make_shared<LegacyRuleNode>(
        "DUZFunction", pf::Dictionary{{"matchString", pf::Value("abc")}, {"position", pf::Value(2)},
                                      {"replacePosition", pf::Value(5)}, {"regex", pf::Value("(b)")}, {"capture", pf::Value(1)}});
    auto f = lunvex::unarchiveRuleNodeOf<lunvex::DUZFunction>(lunvex::archiveRuleNode(oldFn));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->orgString.value_or(""), "abc");
    EXPECT_EQ(f->replacePosition, 2);
    ASSERT_EQ(f->regexGroup->count(), 1u);
    EXPECT_EQ(f->run().asString(), "b");

    auto legacyPath = std::make_shared<LegacyRuleNode>("DUZPath", pf::Dictionary{{"name", pf::Value("n")}, {"htmlXpathNodesNumber", pf::Value(-5)}});
    auto p = lunvex::unarchiveRuleNodeOf<lunvex::DUZPath>(lunvex::archiveRuleNode(legacyPath));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->htmlXpathNodesNumber, 1);
    auto noCount = std::make_shared<LegacyRuleNode>("DUZPath", pf::Dictionary{{"name", pf::Value("n")}});
    EXPECT_EQ(lunvex::unarchiveRuleNodeOf<lunvex::DUZPath>(lunvex::archiveRuleNode(noCount))->htmlXpathNodesNumber, 1);
}

TEST(RuleArchives, ForeignClassesAreRefused) {
    std::optional<pf::Error> error;
    auto foreign = std::make_shared<ForeignRuleNode>();
    EXPECT_TRUE(lunvex::unarchiveRuleNode(lunvex::archiveRuleNode(foreign), &error).isNull());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, pf::kCoderInvalidValueError);

    // Hidden inside an allowed node, too.
    auto holder = std::make_shared<LegacyRuleNode>("DUZCondition", pf::Dictionary{{"path", pf::Value(foreign)}});
    error.reset();
    auto c = lunvex::unarchiveRuleNodeOf<lunvex::DUZCondition>(lunvex::archiveRuleNode(holder), &error);
    EXPECT_TRUE(!c || !c->path);
    EXPECT_TRUE(error.has_value());
}

}  // namespace rule_archive_test_detail
}  // namespace
