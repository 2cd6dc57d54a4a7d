// ctest-labels: unit asan
#include "app/site/rules/SiteDocument.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "app/site/rules/DUZCondition.h"
#include "app/site/rules/RuleSupport.h"

namespace {
namespace site_document_test_detail {
std::string fixturePath() { return (lunvex::test::sourceDir() / "tests/app/site/rules/fixtures/site_rules.xml").string(); }
std::string readFixture() {
    std::ifstream in(fixturePath());
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
std::vector<std::string> names(const std::vector<pf::xml::ElementPtr>& list) {
    std::vector<std::string> out;
    for (auto& e : list) out.push_back(lunvex::rules::attr(e, "name").value_or("?"));
    return out;
}
}  // namespace site_document_test_detail
}  // namespace

class SiteRuleDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::optional<pf::Error> error;
        doc = lunvex::SiteXMLFile(site_document_test_detail::fixturePath(), &error);
        ASSERT_TRUE(doc) << (error ? error->localizedDescription() : "");
        root = doc->rootElement();
    }
    pf::xml::DocumentPtr doc;
    pf::xml::ElementPtr root;
};

TEST_F(SiteRuleDocumentTest, DeclaresAllSitePrefixesAndReadsItsVersion) {
    const auto& prefixes = lunvex::site_namespace();
    ASSERT_EQ(prefixes.size(), 11u);
    EXPECT_EQ(prefixes.back(), "group");
    std::vector<std::string> declared;
    for (xmlNsPtr ns = root->primitive()->nsDef; ns; ns = ns->next) declared.push_back(reinterpret_cast<const char*>(ns->prefix));
    EXPECT_EQ(declared, prefixes);
    EXPECT_EQ(lunvex::site_version(*doc).value_or(""), "2.3");

    std::string built = lunvex::site_xmlFromContent("<expresses/>", std::nullopt);
    EXPECT_NE(built.find("version=\"1.0\""), std::string::npos);
    EXPECT_TRUE(lunvex::rules::hasSuffix(built, "</site>"));
    auto parsed = lunvex::SiteXMLString(built);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(lunvex::site_version(*parsed).value_or(""), "1.0");
    for (const auto& p : std::vector<std::string>(prefixes.begin(), prefixes.end() - 1))
        EXPECT_NE(built.find("xmlns:" + p + "=\"" + std::string(lunvex::kSiteNamespaceBase) + p + "\""), std::string::npos) << p;
}

TEST_F(SiteRuleDocumentTest, FeatureAndTopicLookups) {
    using site_document_test_detail::names;
    std::vector<pf::xml::ElementPtr> found;
    lunvex::getDefault(*doc, std::string("recommend"), "topic", [&](const pf::xml::ElementPtr& e, bool&) { found.push_back(e); });
    EXPECT_EQ(names(found), (std::vector<std::string>{"first", "second"}));
    found.clear();
    lunvex::getDefault(*doc, std::nullopt, "topic", [&](const pf::xml::ElementPtr& e, bool&) { found.push_back(e); });
    EXPECT_EQ(names(found), (std::vector<std::string>{"unnamed-feature-object"}));
    found.clear();
    lunvex::getDefault(*doc, std::string("recommend"), "topic", [&](const pf::xml::ElementPtr& e, bool& stop) {
        found.push_back(e);
        stop = true;
    });
    EXPECT_EQ(found.size(), 1u);
    // The object name becomes an element name: anything but a plain name finds nothing.
    found.clear();
    lunvex::getDefault(*doc, std::string("recommend"), "topic]|//*[x", [&](const pf::xml::ElementPtr& e, bool&) { found.push_back(e); });
    EXPECT_TRUE(found.empty());

    std::vector<std::string> arrays, objects;
    lunvex::getDefaultArrays(
        *doc, std::string("recommend"), "topic", std::string("[@value=\"a\"]"),
        [&](const pf::xml::ElementPtr&, const pf::xml::ElementPtr& a) { arrays.push_back(lunvex::rules::attr(a, "value").value_or("")); },
        [&](const pf::xml::ElementPtr&, const pf::xml::ElementPtr&, const pf::xml::ElementPtr& o, bool&) {
            objects.push_back(lunvex::rules::attr(o, "name").value_or(""));
        });
    EXPECT_EQ(arrays, (std::vector<std::string>{"a"}));
    EXPECT_EQ(objects, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(lunvex::getDefaultElement(*doc, std::string("nosuch"), "topic"));
    EXPECT_FALSE(lunvex::getDefaultElement(*doc, std::string("recommend"), ""));
    EXPECT_EQ(names(lunvex::shortLinkElements(*doc)), (std::vector<std::string>{"short"}));

    EXPECT_EQ(lunvex::topicRequestElements(*doc).size(), 2u);
    auto hot = lunvex::topicRequestElement(*doc, std::string("new"));
    ASSERT_TRUE(hot);
    EXPECT_EQ(lunvex::rules::attr(hot, "xpath").value_or(""), "//b");
    EXPECT_FALSE(lunvex::topicRequestElement(*doc, std::nullopt));
    // Quotes in a name go through the XPath literal builder: no query error, just no match.
    EXPECT_FALSE(lunvex::topicRequestElement(*doc, std::string("it's \"new\"")));
}

TEST_F(SiteRuleDocumentTest, ParserConditionSummaryAndChoice) {
    pf::Array summary = lunvex::parserCondtionsFromObjectName(*doc, "topic");
    ASSERT_EQ(summary.size(), 2u);
    std::vector<std::string> html;
    for (auto& v : summary[0]["html"].asArray()) html.push_back(v.asString());
    EXPECT_EQ(html, (std::vector<std::string>{"list", "detail", "other"}));
    EXPECT_EQ(summary[1]["json"].asArray().size(), 1u);
    EXPECT_TRUE(lunvex::parserCondtionsFromObjectName(*doc, "nosuch").empty());
    EXPECT_TRUE(lunvex::isValidUserPatch(*doc));
    EXPECT_EQ(lunvex::siteParsersConditionEles(*doc, "topic", 0).size(), 4u);
    EXPECT_TRUE(lunvex::siteParsersConditionEle(*doc, "topic", 1, std::string("api")));
    EXPECT_FALSE(lunvex::siteParsersConditionEle(*doc, "topic", 2, std::nullopt));

    auto choose = [&](const std::string& requested, const std::string& yesFor) {
        std::string chosen = "(none)";
        int asked = 0;
        lunvex::parserObjectName(
            *doc, "topic", requested, 0, nullptr,
            [&](lunvex::DUZCondition& c) {
                ++asked;
                return c.name.value_or("") == yesFor;
            },
            [&](const pf::xml::ElementPtr& e) { chosen = e ? lunvex::pathName(*e).value_or("?") : "(none)"; });
        return std::make_pair(chosen, asked);
    };
    // A requested name wins even when its match answers no.
    EXPECT_EQ(choose("detail", "nothing").first, "detail");
    EXPECT_EQ(choose("", "other"), std::make_pair(std::string("other"), 4));
    EXPECT_EQ(choose("", "nothing").first, "(none)");
    EXPECT_TRUE(lunvex::getSiteInlineRichtextElement(*doc));
    EXPECT_FALSE(lunvex::getSiteInlineElement(*doc, ""));
    EXPECT_TRUE(lunvex::getGlobalElement(*doc, 0));
}

TEST_F(SiteRuleDocumentTest, NamedChildrenFallBackFromPrefixToPlainName) {
    auto object = lunvex::elementForXPath(*root, "./object:topic[@name='paths']");
    ASSERT_TRUE(object);
    auto title = lunvex::subPathNode(*object, "title");
    ASSERT_TRUE(title);
    EXPECT_EQ(lunvex::tagName(*title), "path");
    auto author = lunvex::subPathNode(*object, "author");
    ASSERT_TRUE(author);
    EXPECT_EQ(lunvex::pathName(*author).value_or(""), "author");
    EXPECT_EQ(lunvex::tagName(*author), "path");
    auto summary = lunvex::subPathNode(*object, "summary");
    ASSERT_TRUE(summary);
    EXPECT_EQ(lunvex::pathName(*summary).value_or(""), "summary");
    EXPECT_FALSE(lunvex::subRequestNode(*object, "next"));
    EXPECT_TRUE(lunvex::subNode(*object, "request", "next", true));
    auto unnamed = lunvex::elementForXPath(*object, "./path[@xpath='//unnamed']");
    ASSERT_TRUE(unnamed);
    EXPECT_FALSE(lunvex::pathName(*unnamed));
    auto group = lunvex::subNode(*object, "group", "posts", true);
    ASSERT_TRUE(group);
    EXPECT_TRUE(lunvex::isGroupTag(*group));
    EXPECT_EQ(lunvex::pathName(*group).value_or(""), "posts");
    EXPECT_FALSE(lunvex::elementsForXPath(*object, "./nothing"));
}

TEST(SiteRuleDocumentErrors, BrokenCopyNamesItsFileAndLine) {
    std::string text = site_document_test_detail::readFixture();
    std::vector<std::string> lines = lunvex::rules::splitText(text, "\n");
    ASSERT_GT(lines.size(), 12u);
    lines[11] = "        <object:topic name=\"broken\" <>";
    std::string broken;
    for (std::size_t i = 0; i < lines.size(); ++i) broken += lines[i] + (i + 1 < lines.size() ? "\n" : "");
    auto path = lunvex::test::makeTempDir("doc") / "broken_rules.xml";
    std::ofstream(path) << broken;

    EXPECT_FALSE(lunvex::SiteXMLString(broken));  // the nil form
    std::optional<pf::Error> error;
    EXPECT_FALSE(lunvex::SiteXMLFile(path.string(), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->userInfo.get("line").integerValue(), 12);
    EXPECT_NE(error->localizedDescription().find("broken_rules.xml:12:"), std::string::npos) << error->localizedDescription();
    EXPECT_FALSE(error->userInfo.get("message").asString().empty());
}

TEST(SiteRuleDocumentErrors, RootAndEndingAreChecked) {
    struct Case {
        std::string text;
        std::string says;
    };
    const Case cases[] = {
        {"<rules version=\"1\"></rules>", "not <site>"},
        {"<site version=\"1\"></site><!-- trailing -->", "does not end in </site>"},
        {"<site><a></site>", ""},
        {"", ""},
        {"<!DOCTYPE site [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><site>&x;</site>", ""},
    };
    for (const auto& c : cases) {
        std::optional<pf::Error> error;
        auto doc = lunvex::SiteXMLString(c.text, "case.xml", &error);
        if (doc) {
            // External entities are never loaded.
            EXPECT_EQ(doc->rootElement()->stringValue().find("root:"), std::string::npos);
            continue;
        }
        ASSERT_TRUE(error) << c.text;
        if (!c.says.empty()) {
            EXPECT_NE(error->localizedDescription().find(c.says), std::string::npos) << error->localizedDescription();
        }
    }
    EXPECT_FALSE(lunvex::SiteXMLString(std::nullopt));
}

TEST(SiteRuleDocumentErrors, XPathLiterals) {
    EXPECT_EQ(lunvex::xpathLiteral("plain"), "'plain'");
    EXPECT_EQ(lunvex::xpathLiteral("it's"), "\"it's\"");
    EXPECT_EQ(lunvex::xpathLiteral("a'b\"c"), "concat('a',\"'\",'b\"c')");
    EXPECT_EQ(lunvex::xpathLiteral(""), "''");
}

TEST(SiteRuleDocumentImages, ImagePacketsAndImageLists) {
    auto doc = lunvex::SiteXMLString(lunvex::site_xmlFromContent(
        "<wrap:images><image><src:video xpath=\"//v\"/><src name=\"thumb\" xpath=\"//a\"/><src xpath=\"//b\"/>"
        "<path:desc xpath=\"//d\"/><object:photo name=\"o\"/></image><image/></wrap:images>"
        "<wrap:empty/><holder/>",
        std::nullopt));
    ASSERT_TRUE(doc);
    auto wrap = lunvex::elementForXPath(*doc->rootElement(), "./wrap:images");
    ASSERT_TRUE(wrap);
    std::vector<std::size_t> seen;
    lunvex::outXMLImagePacket(*wrap, [&](const pf::xml::ElementPtr& image, std::size_t i, bool&) {
        EXPECT_TRUE(image);
        seen.push_back(i);
        return false;
    });
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1}));
    int nulls = 0;
    auto visitNull = [&](const pf::xml::ElementPtr& image, std::size_t, bool&) {
        nulls += image ? 0 : 1;
        return false;
    };
    lunvex::outXMLImagePacket(*lunvex::elementForXPath(*doc->rootElement(), "./wrap:empty"), visitNull);
    lunvex::outSubXMLImagePacketArray(*lunvex::elementForXPath(*doc->rootElement(), "./holder"), visitNull);
    EXPECT_EQ(nulls, 2);

    auto image = lunvex::elementForXPath(*wrap, "./image");
    bool called = false;
    lunvex::outSubXMLImagePacket(*image, [&](const pf::xml::ElementPtr& img, const pf::xml::ElementPtr& src,
                                             const pf::xml::ElementPtr& video, const pf::xml::ElementPtr& desc,
                                             const pf::xml::ElementPtr& referer, const pf::xml::ElementPtr& object) {
        called = true;
        EXPECT_EQ(img, image);
        ASSERT_TRUE(src);
        EXPECT_EQ(lunvex::rules::attr(src, "xpath").value_or(""), "//b");  // the one named "src" wins
        EXPECT_TRUE(video);
        EXPECT_TRUE(desc);
        EXPECT_FALSE(referer);
        EXPECT_TRUE(object);
    });
    EXPECT_TRUE(called);
}
