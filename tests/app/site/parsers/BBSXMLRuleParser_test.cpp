// ctest-labels: unit asan
#include "app/site/parsers/BBSXMLRuleParser.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include "app/site/rules/DUZPath.h"

namespace {
namespace bbs_xml_rule_parser_test_detail {
const char* const kRDF =
    "<?xml version=\"1.0\" encoding=\"gbk\" ?>\n"
    "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns=\"http://purl.org/rss/1.0/\">"
    "<channel><title>Harbour</title></channel>"
    "<item><title>One</title><country>NO</country></item><item><title>Two</title></item><item><title>Three</title></item>"
    "</rdf:RDF>";
std::string text(const lunvex::BBSValue& v) { return v.node ? v.node->allContents() : v.value.description(); }
}  // namespace bbs_xml_rule_parser_test_detail
}  // namespace

TEST(SiteXMLParser, DefaultNamespaceBecomesThePrefixAndPlainPathsFindItems) {
    using namespace bbs_xml_rule_parser_test_detail;
    auto p = lunvex::BBSXMLRuleParser::initWithString(kRDF);
    ASSERT_TRUE(p);
    auto doc = p->getSearchNode(std::string("doc"));
    auto items = p->getAllResult(true, "//item", doc, -1);
    ASSERT_TRUE(items.nodes);
    EXPECT_EQ(items.nodes->size(), 3u);
    // The root declares ywspsm for the default namespace, so the prefixed
    // step passes the namespace check; the elements carry no namespace.
    bool declared = false;
    for (xmlNsPtr ns = p->root()->htmlNode()->nsDef; ns; ns = ns->next)
        declared = declared || (ns->prefix && std::string(reinterpret_cast<const char*>(ns->prefix)) == "ywspsm");
    EXPECT_TRUE(declared);
    EXPECT_TRUE(p->getAllResult(true, "//ywspsm:item", doc, -1).isNull());
    EXPECT_TRUE(p->getAllResult(true, "//atom:entry", doc, -1).isNull());
    EXPECT_TRUE(p->getAllResult(false, "//atom:entry", doc, -1).isNull());
    EXPECT_EQ(text(p->getAllResult(false, "count(//item)", doc, -1)), "3");
    EXPECT_EQ(text(p->getAllResult(false, "count(//none)", doc, -1)), "0");
    EXPECT_EQ(text(p->getAllResult(false, "//country", doc, -1)), "NO");
    auto alt = p->getAllResult(true, "(//channel/title)|(//item/title)", doc, -1);
    ASSERT_TRUE(alt.nodes);
    EXPECT_EQ(alt.nodes->size(), 4u);
    EXPECT_EQ(text(p->getAllResult(false, "(//nothing)|(//item/title)", doc, -1)), "One");
    EXPECT_EQ(p->getSearchNode(std::string("XMLROOT")).node->tagName(), "rdf:RDF");
    EXPECT_FALSE(p->getSearchNode(std::string("self")).node);
}

TEST(SiteXMLParser, TextCleaningAndUnsafeDocuments) {
    EXPECT_EQ(lunvex::BBSXMLRuleParser::_FILTERXMLString(" encoding=\"gbk\" "), " encoding=\"UTF-8\" ");
    EXPECT_EQ(lunvex::BBSXMLRuleParser::_FILTERXMLString("encoding=\"gbk\""), "encoding=\"gbk\"");
    EXPECT_EQ(lunvex::BBSXMLRuleParser::_FILTERXMLString("<?xml version=\"1.0\" encoding=\"GBK\"?><a/>"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>");
    EXPECT_EQ(lunvex::BBSXMLRuleParser::_FILTERXMLString(std::string("<a>x\x01y</a>")), "<a>xy</a>");
    // External entities and DTDs are never loaded; entities are not expanded.
    auto xxe = lunvex::BBSXMLRuleParser::initWithString(
        "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>");
    if (xxe) {
        EXPECT_EQ(xxe->root()->allContents().find("root:"), std::string::npos);
    }
    auto bomb = lunvex::BBSXMLRuleParser::initWithString(
        "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x \"xxxxxxxxxxxxxxxxxxxx\"><!ENTITY y \"&x;&x;&x;&x;&x;&x;&x;&x;&x;&x;\">"
        "<!ENTITY z \"&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;\">]><a>&z;</a>");
    if (bomb) {
        EXPECT_LT(bomb->root()->allContents().size(), 10000u);
    }
    std::optional<pf::Error> error;
    EXPECT_FALSE(lunvex::BBSXMLRuleParser::initWithString("", &error));
    EXPECT_FALSE(lunvex::BBSXMLRuleParser::initWithString("not xml at all", &error));
}
