// ctest-labels: unit
#include "app/site/rules/DUZBaseRoot.h"

#include <gtest/gtest.h>

#include "app/site/center/QXSite.h"
#include "app/site/rules/QXEStringResult.h"
#include "app/site/rules/QXEVariables.h"
#include "app/site/rules/RuleArchive.h"

namespace {
namespace duz_base_root_test_detail {
class CountingNode : public lunvex::DUZBaseRoot {
public:
    int siteChanged = 0, siteSet = 0, thisChanged = 0, thisSet = 0, reset = 0;

protected:
    void siteChangedTo(const std::shared_ptr<lunvex::QXSite>&) override { ++siteChanged; }
    void siteSetTo(const std::shared_ptr<lunvex::QXSite>&) override { ++siteSet; }
    void thisBetoChangedTo(const pf::ObjectPtr&) override { ++thisChanged; }
    void thisBetoSetTo(const pf::ObjectPtr&) override { ++thisSet; }
    void resetPathVariables(const pf::Dictionary&) override { ++reset; }
};
}  // namespace duz_base_root_test_detail
}  // namespace

TEST(RuleNodeBase, ContextHooksAndVariables) {
    auto node = std::make_shared<duz_base_root_test_detail::CountingNode>();
    EXPECT_EQ(node->thisBeto(), node);
    auto site = std::make_shared<lunvex::QXSite>();
    site->runnamespace = "ns";
    node->setSite(site);
    node->setSite(site);
    EXPECT_EQ(node->siteChanged, 1);
    EXPECT_EQ(node->siteSet, 2);
    EXPECT_EQ(node->runnamespace(), "ns");
    node->setRunVariables(pf::Dictionary{});
    EXPECT_EQ(node->reset, 0);
    node->setRunVariables(pf::Dictionary{{"a", pf::Value(1)}});
    node->setRunVariables(pf::Dictionary{{"a", pf::Value(2)}});
    EXPECT_EQ(node->reset, 2);
    EXPECT_EQ(node->runVariables().get("a").integerValue(), 2);
    auto other = std::make_shared<pf::Object>();
    node->setThisBeto(other);
    node->setThisBeto(other);
    EXPECT_EQ(node->thisChanged, 1);
    EXPECT_EQ(node->thisSet, 2);
    EXPECT_EQ(node->pathValueForString(pf::Value("plain")).asString(), "plain");
    EXPECT_EQ(node->pathValueForString(pf::Value(3)).integerValue(), 3);
    EXPECT_EQ(node->pathValueForString(pf::Value("{{a}}!")).asString(), "2!");
    EXPECT_FALSE(lunvex::DUZBaseRoot::isFunctionString(pf::Value()));

    node->others().set("k", pf::Value("v"));
    auto copy = node->copyNode();
    copy->others().set("k", pf::Value("changed"));
    copy->runVariables().set("a", pf::Value(9));
    EXPECT_EQ(node->others().get("k").asString(), "v");
    EXPECT_EQ(node->runVariables().get("a").integerValue(), 2);
    EXPECT_EQ(copy->thisBeto(), other);

    auto local = std::make_shared<lunvex::QXELocalVariables>();
    node->runVariables().setLocalVariables(local);
    EXPECT_EQ(node->runVariables().localVariables(), local);
    node->runVariables().setLocalVariables(nullptr);
    EXPECT_FALSE(node->runVariables().localVariables());
}

TEST(RuleNodeBase, StringResults) {
    lunvex::QXEStringResult r;
    EXPECT_FALSE(r.validString());
    EXPECT_EQ(r.integerValue(), -1);
    EXPECT_EQ(r.dependListcount(), 0u);
    EXPECT_FALSE(r.hasDependList());
    r.appendString(std::string("ab"));
    r.appendString(std::nullopt);
    r.appendString(std::string("cd"));
    EXPECT_EQ(r.string(), "abcd");
    (void)r.dependList();
    EXPECT_EQ(r.dependListcount(), 0u);
    struct Case {
        const char* text;
        std::int64_t value;
    };
    for (const Case& c : {Case{"42", 42}, Case{"-5", -1}, Case{"4.2", -1}, Case{"12a", -1}}) {
        lunvex::QXEStringResult n;
        n.setString(c.text);
        EXPECT_EQ(n.integerValue(), c.value) << c.text;
    }
    r.setNotMatch(true);
    EXPECT_FALSE(r.validString());
    r.setObj(pf::Value("text"));
    EXPECT_TRUE(r.obj().isNull());
    r.setObj(pf::Value(pf::Array{pf::Value(1)}));
    EXPECT_TRUE(r.obj().isArray());
}
