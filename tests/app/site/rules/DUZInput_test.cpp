// ctest-labels: unit
#include "app/site/rules/DUZInput.h"

#include <gtest/gtest.h>

#include "YWKit/Category/NS_Category/NSString+QXDigest.h"
#include "app/site/center/QXSite.h"
#include "app/site/rules/DUZVariable.h"
#include "app/site/rules/RuleArchive.h"
#include "app/site/rules/SiteDocument.h"

namespace {
namespace duz_input_test_detail {
struct Loaded {
    pf::xml::DocumentPtr doc;
    std::shared_ptr<lunvex::QXSite> site = std::make_shared<lunvex::QXSite>();
    std::shared_ptr<lunvex::DUZInput> input;
};
Loaded load(const std::string& element) {
    Loaded l;
    l.doc = lunvex::SiteXMLString(lunvex::site_xmlFromContent(
        "<functions><function name=\"five\">5</function></functions><holder>" + element + "</holder>", std::nullopt));
    l.site->siteDoc = l.doc;
    l.site->siteid = "s9";
    l.input = lunvex::DUZInput::inputWithElement(lunvex::elementForXPath(*l.doc->rootElement(), "./holder/input"), l.site);
    return l;
}
}  // namespace duz_input_test_detail
}  // namespace

TEST(SiteRequestInput, ValuesNamesAndTransforms) {
    using namespace duz_input_test_detail;
    struct Row {
        const char* element;
        const char* name;
        const char* value;  // nullptr: no value
    };
    const Row rows[] = {
        {"<input name=\"a\" force=\"1\"/>", "a", ""},
        {"<input name=\"a\"/>", "a", nullptr},
        {"<input name=\"m\" value=\"abc\" extend=\"2\"/>", "m", "900150983cd24fb0d6963f7d28e17f72"},
        {"<input name=\"n\" function=\"five\" extend=\"2\"/>", "n", "e4da3b7fbbce2345d7772b0674a318d5"},
        {"<input name=\"b\" value=\"aGk=\" extend=\"9\"/>", "b", "hi"},
        {"<input name=\"s\" value=\"{{Site.siteid}}\"/>", "s", "s9"},
        {"<input name=\"d\" default=\"{{Site.siteid}}-d\"/>", "d", "s9-d"},
        {"<input namevalue=\"{{Site.siteid}}\" value=\"x\"/>", "s9", "x"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.element);
        auto l = load(r.element);
        ASSERT_TRUE(l.input);
        EXPECT_EQ(l.input->name().value_or("<none>"), r.name);
        pf::Value v = l.input->value();
        if (r.value) EXPECT_EQ(v.isString() ? v.asString() : "<not text>", r.value);
        else EXPECT_TRUE(v.isNull());
    }
}

TEST(SiteRequestInput, EqualityArchiveAndVariables) {
    using namespace duz_input_test_detail;
    auto a = load("<input name=\"t\" default=\"{{Variables.datetime}}\"/>");
    auto b = load("<input name=\"t\" default=\"{{Variables.datetime}}\"/>");
    EXPECT_FALSE(a.input->isEqual(*b.input));  // changing defaults never compare equal
    auto c = load("<input name=\"T\" value=\"1\"/>");
    auto d = load("<input name=\"t\" value=\"1\"/>");
    EXPECT_TRUE(c.input->isEqual(*d.input));

    auto e = load("<input name=\"k\" value=\"v\" extend=\"8\" force=\"1\" default=\"z\"/>");
    auto back = lunvex::unarchiveRuleNodeOf<lunvex::DUZInput>(lunvex::archiveRuleNode(e.input));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name().value_or(""), "k");
    EXPECT_EQ(back->extend, 8);
    EXPECT_TRUE(back->force);
    EXPECT_EQ(back->defaultValue.value_or(""), "z");

    auto& vars = *lunvex::DUZVariable::share();
    for (int i = 0; i < 200; ++i) {
        EXPECT_NE(vars.randomText(), "99999");
        EXPECT_NE(vars.randomZeroToTen(), "10");
        EXPECT_EQ(vars.datetime17().size(), 17u);
        EXPECT_EQ(vars.randomText20().size(), 20u);
    }
    std::string first = vars.datetime10();
    EXPECT_EQ(vars.datetime10(), first);
    EXPECT_EQ(vars.timestamp().value_or(""), first);
    vars.resettimestamp();
    EXPECT_EQ(vars.datetime10().size(), 10u);
    EXPECT_EQ(vars.signature(), "Zaraza Lunvex");
    EXPECT_NE(vars.currentDateFormater().find("("), std::string::npos);
    EXPECT_EQ(vars.valueForKey("randomText7").asString().size(), 7u);
}
