// ctest-labels: unit
#include "app/site/rules/DUZNodeEvaluator.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "YWKit/HTML/HTMLParser.h"
#include "app/site/center/QXSite.h"
#include "app/site/rules/DUZPath.h"
#include "app/site/rules/RuleRegex.h"
#include "app/site/rules/SiteDocument.h"

namespace {
namespace duz_node_evaluator_test_detail {
std::string pageWith(const std::string& text) {
    return "<html><head><title>T</title></head><body><h1> Heading &amp; more </h1><span class=\"author\">Ann</span>"
           "<pre id=\"evil\">" + text + "</pre><ul><li>1</li><li>2</li><li>3</li></ul><a href=\"/x/y.html\">l</a></body></html>";
}
}  // namespace duz_node_evaluator_test_detail
}  // namespace

class RuleNodeEvaluatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::optional<pf::Error> error;
        site = std::make_shared<lunvex::QXSite>();
        site->siteid = "fixture-site";
        site->siteDoc = lunvex::SiteXMLFile((lunvex::test::sourceDir() / "tests/app/site/rules/fixtures/site_rules.xml").string(), &error);
        ASSERT_TRUE(site->siteDoc);
    }
    std::shared_ptr<lunvex::DUZPath> path(const std::string& element) {
        auto doc = lunvex::SiteXMLString(lunvex::site_xmlFromContent("<holder>" + element + "</holder>", std::nullopt));
        keep.push_back(doc);
        pf::xml::ElementPtr el;
        lunvex::enumerateChildren(*lunvex::elementForXPath(*doc->rootElement(), "./holder"),
                                  [&](const pf::xml::ElementPtr& e, std::size_t, bool&) { el = e; });
        return lunvex::DUZPath::QXEObjectWithElement(el, site);
    }
    std::shared_ptr<lunvex::QXSite> site;
    std::vector<pf::xml::DocumentPtr> keep;
};

TEST_F(RuleNodeEvaluatorTest, CatastrophicPatternEndsWithAnErrorWhileOtherFieldsFill) {
    std::optional<pf::Error> error;
    auto parser = yw::HTMLParser::initWithString(duz_node_evaluator_test_detail::pageWith(std::string(30, 'a') + "!"), &error);
    ASSERT_TRUE(parser);
    lunvex::DUZNodeEvaluator page(parser->doc());
    std::vector<std::shared_ptr<lunvex::DUZPath>> paths{
        path("<path name=\"title\" xpath=\"//h1\" express=\"textOnly\"/>"),
        path("<path name=\"evil\" xpath=\"//pre\" express=\"catastrophic\"/>"),
        path("<path:author xpath=\"//span[@class='author']\" express=\"textOnly\"/>"),
    };
    std::vector<pf::Error> errors;
    pf::Dictionary fields = page.fillFields(paths, &errors);
    EXPECT_EQ(fields.get("title").asString(), "Heading & more");
    EXPECT_EQ(fields.get("author").asString(), "Ann");
    EXPECT_FALSE(fields.contains("evil"));
    ASSERT_EQ(errors.size(), 1u);
    const pf::Error& e = errors.front();
    EXPECT_EQ(e.domain, lunvex::kRuleErrorDomain);
    EXPECT_EQ(e.code, lunvex::kRuleErrorRegexTimeout);
    EXPECT_EQ(e.userInfo.get("pattern").asString(), "(a+)+$");
    EXPECT_EQ(e.userInfo.get("path").asString(), "evil");
    EXPECT_EQ(e.userInfo.get("site").asString(), "fixture-site");
    std::string text = e.localizedDescription();
    EXPECT_NE(text.find("(a+)+$"), std::string::npos);
    EXPECT_NE(text.find("evil"), std::string::npos);
    EXPECT_NE(text.find("fixture-site"), std::string::npos);

    // The same pattern over a text it matches quickly still works.
    auto ok = yw::HTMLParser::initWithString(duz_node_evaluator_test_detail::pageWith("aaa"), &error);
    lunvex::DUZNodeEvaluator okPage(ok->doc());
    errors.clear();
    EXPECT_EQ(okPage.fillFields({paths[1]}, &errors).get("evil").asString(), "aaa");
    EXPECT_TRUE(errors.empty());
}

TEST_F(RuleNodeEvaluatorTest, NodeCountsSelectScopesAndTextSteps) {
    std::optional<pf::Error> error;
    auto parser = yw::HTMLParser::initWithString(duz_node_evaluator_test_detail::pageWith("x"), &error);
    lunvex::DUZNodeEvaluator page(parser->doc());
    struct Case {
        std::string element;
        std::string expected;
    };
    const Case cases[] = {
        {"<path xpath=\"//li\" express=\"textOnly\"/>", "1"},
        // Control characters (line breaks included) go unless filterctl says no.
        {"<path xpath=\"//li\" xnn=\"0\" express=\"textOnly\"/>", "123"},
        {"<path xpath=\"//li\" xnn=\"0\" filterctl=\"no\" express=\"textOnly\"/>", "1\n2\n3"},
        {"<path xpath=\"//li\" xnn=\"2\" express=\"textOnly\"/>", "12"},
        {"<path xpath=\"//li\" select=\"[3]\" express=\"textOnly\"/>", "3"},
        {"<path xpath=\"//li\" sort=\"Ascending\" express=\"textOnly\"/>", "1"},
        {"<path xpath=\"//li\" sort=\"descending\" express=\"textOnly\"/>", "3"},
        {"<path xpath=\"//li\" param=\"2:reverse\" express=\"textOnly\"/>", "3"},
        {"<path xpath=\"//title\" scope=\"head\"/>", "T"},
        {"<path xpath=\"//nothing\" default=\"dflt\"/>", "dflt"},
        {"<path xpath=\"//h1\" charmax=\"4\" express=\"textOnly\"/>", "Head"},
        {"<path value=\"7\" function=\"next\"/>", "5"},
        {"<path xpath=\"//a\" express=\"textOnly\" extend=\"8\"/>", "bA=="},
        {"<path value=\"/x/y.html\" base=\"http://h.com/\" extend=\"1\"/>", "http://h.com/x/y.html"},
        {"<path xpath=\"//h1\" match=\"^Z\" express=\"textOnly\"/>", "(not matched)"},
    };
    for (const auto& c : cases) {
        auto p = path(c.element);
        ASSERT_TRUE(p) << c.element;
        auto r = page.stringResult(*p);
        EXPECT_EQ(r.notMatch() ? "(not matched)" : r.string(), c.expected) << c.element;
    }
}
