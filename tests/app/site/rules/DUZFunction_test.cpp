// ctest-labels: unit asan
#include "app/site/rules/DUZFunction.h"

#include <gtest/gtest.h>

#include <mutex>

#include "app/site/center/QXSite.h"
#include "app/site/rules/QXEVariables.h"
#include "app/site/rules/RuleRegex.h"
#include "app/site/rules/RuleTemplate.h"
#include "app/site/rules/SiteDocument.h"
#include "foundation/log/Log.h"

namespace {
namespace duz_function_test_detail {
class Item : public pf::Object {
public:
    std::string title = "Hello";
    std::string id = "77";
    pf::Value valueForKey(const std::string& key) const override {
        if (key == "title") return pf::Value(title);
        if (key == "id") return pf::Value(id);
        return pf::Value();
    }
};

struct LogCapture {
    LogCapture() {
        token = pf::log::addSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back(line);
        });
    }
    ~LogCapture() { pf::log::removeSink(token); }
    bool has(const std::string& part) {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::uint64_t token;
    std::mutex mutex;
    std::vector<std::string> lines;
};

class RuleFunctionTest : public ::testing::Test {
protected:
    void SetUp() override {
        site = std::make_shared<lunvex::QXSite>();
        site->siteid = "s1";
        site->runnamespace = "ns";
        site->siteDoc = lunvex::SiteXMLString(lunvex::site_xmlFromContent(
            "<functions>"
            "<function name=\"next\">5</function>"
            "<function name=\"double\">[fn:double][fn:double]x</function>"
            "<function name=\"self_title\">{{self.title}}</function>"
            "<function name=\"withdefault\" default=\"x\">{{missing}}</function>"
            "<function name=\"matched\" match=\"^\\d+$\" innerfunction=\"md5\">abc</function>"
            "<function name=\"md5alt\" innerFunction=\"md5\">abc</function>"
            "<function name=\"replaced\" replace=\"{{self.id}}\" rep_regex=\"ID\" rep_capture=\"0\">ID-ID</function>"
            "<function name=\"unreplaced\" replace=\"{{self.id}}\" rep_regex=\"ID\">ID-ID</function>"
            "<function name=\"captured\" regex=\"n=(\\d+)\">n=12;</function>"
            "</functions>",
            std::nullopt));
        ASSERT_TRUE(site->siteDoc);
        item = std::make_shared<Item>();
    }
    pf::Value run(const std::string& name, bool withBeto = true) {
        auto fn = site->getFunctionWithName(name);
        if (!fn) return pf::Value("(no function)");
        if (withBeto) fn->setBeto(item);
        return fn->run();
    }
    pf::Value runText(const std::string& text, const pf::Dictionary& vars = {}) {
        auto fn = std::make_shared<lunvex::DUZFunction>();
        fn->setSite(site);
        fn->setBeto(item);
        fn->setRunVariables(vars);
        fn->orgString = text;
        return fn->run();
    }
    std::shared_ptr<lunvex::QXSite> site;
    std::shared_ptr<Item> item;
};

TEST_F(RuleFunctionTest, TemplateVariablesAndGuards) {
    EXPECT_EQ(run("self_title").asString(), "Hello");
    EXPECT_TRUE(run("self_title", false).isNull());
    auto noSite = std::make_shared<lunvex::DUZFunction>();
    noSite->orgString = "{{Site.siteid}}";
    EXPECT_TRUE(noSite->run().isNull());
    EXPECT_EQ(runText("{{Site.siteid}}", pf::Dictionary{{"Site", pf::Value("not the site")}}).asString(), "s1");
    EXPECT_EQ(runText("{{string}}x").asString(), "x");
    auto local = std::make_shared<lunvex::QXELocalVariables>();
    local->setUrl(std::string("http://h.com:8080/a/b.html;x=1?Page=2"));
    local->idx = 0;
    EXPECT_EQ(runText("{{local.urlparam.host}}/{{local.currentsid}}", pf::Dictionary{{"local", pf::Value(local)}}).asString(),
              "h.com/1");
    site->setGlobalStorageObject("s1", "ns", pf::Value(pf::Dictionary{{"token", pf::Value("t0k")}}));
    auto stored = std::make_shared<lunvex::DUZFunction>();
    stored->setSite(site);
    stored->setRunnamespace("ns");
    stored->orgString = "{{sgstorage.token}}";
    EXPECT_EQ(stored->run().asString(), "t0k");
    site->runGlobalObject("ns")->web().set("host", pf::Value("page.host"));
    stored->orgString = "{{ sgvariables.web.host }}";
    EXPECT_EQ(stored->run().asString(), "page.host");
    EXPECT_TRUE(runText("{{missing}}").isNull());  // an empty expansion is no value
}

TEST_F(RuleFunctionTest, PipelineSteps) {
    EXPECT_EQ(run("withdefault").asString(), "x");
    EXPECT_TRUE(run("matched").isNull());  // the match fails and the inner function gets nothing
    EXPECT_EQ(run("md5alt").asString(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(run("replaced").asString(), "77-77");
    EXPECT_EQ(run("unreplaced").asString(), "ID-ID");
    EXPECT_EQ(run("captured").asString(), "12");
    EXPECT_EQ(lunvex::DUZFunction::QXERunValue(pf::Value(5), nullptr).integerValue(), 5);
    EXPECT_EQ(lunvex::DUZFunction::QXERunValue(pf::Value("plain"), nullptr).asString(), "plain");
    EXPECT_EQ(lunvex::DUZFunction::QXERunValue(pf::Value("{{string}}y"), nullptr).asString(), "y");
}

TEST_F(RuleFunctionTest, FunctionMarkers) {
    EXPECT_EQ(runText("[fn:next]-[fn:next]").asString(), "5-5");
    LogCapture log;
    lunvex::RuleErrorScope scope;
    EXPECT_EQ(runText("[fn:nosuch] {{self.title}}").asString(), "[fn:nosuch] Hello");
    EXPECT_TRUE(log.has("mathced max count 20"));
    EXPECT_TRUE(scope.empty());
}

TEST_F(RuleFunctionTest, SelfMultiplyingChainEndsWithAnError) {
    lunvex::RuleErrorScope scope;
    pf::Value v = run("double");
    ASSERT_FALSE(scope.empty());
    EXPECT_EQ(scope.errors().front().code, lunvex::kRuleErrorTemplateLimit);
    EXPECT_LE(v.isString() ? v.asString().size() : 0u, lunvex::RuleTemplate::kMaxOutputBytes);
    // The next run starts with a fresh budget.
    lunvex::RuleErrorScope again;
    EXPECT_EQ(run("next").asString(), "5");
    EXPECT_TRUE(again.empty());
}

}  // namespace duz_function_test_detail
}  // namespace
