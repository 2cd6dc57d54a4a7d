// ctest-labels: unit asan
#include <gtest/gtest.h>

#include "YWKit/Category/NS_Category/XMLTreeAdditions.h"

using namespace yw;
using pf::Data;
using pf::xml::Kind;

TEST(XMLTree, StrictParseKeepsCDataRecoveringParseMergesIt) {
    auto good = XMLDocumentInit::initWithParserCDATAData(Data("<a><![CDATA[x<y]]></a>"), 0, nullptr);
    ASSERT_TRUE(good);
    EXPECT_EQ(good->rootElement()->children().at(0)->kind(), Kind::CData);
    EXPECT_FALSE(good->docError);

    auto broken = XMLDocumentInit::initWithParserCDATAData(Data("<a><![CDATA[x<y]]><b></a>"), 0, nullptr);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->rootElement()->children().at(0)->kind(), Kind::Text);
    EXPECT_EQ(broken->rootElement()->children().at(0)->stringValue(), "x<y");
    ASSERT_TRUE(broken->docError);  // the recovery left its last error on the document
    EXPECT_EQ(broken->docError->code, 1);
    EXPECT_TRUE(broken->docError->userInfo.contains("xmlErrorCode"));
}

TEST(XMLTree, EmptyInputGivesCodeZero) {
    std::optional<pf::Error> err;
    EXPECT_FALSE(XMLDocumentInit::initWithData(Data(), 0, &err, false));
    ASSERT_TRUE(err);
    EXPECT_EQ(err->code, 0);
    EXPECT_TRUE(err->userInfo.empty());
    err.reset();
    EXPECT_FALSE(XMLDocumentInit::initWithData(Data(), &err));
    EXPECT_EQ(err->code, 0);
}

TEST(XMLTree, ExternalEntitiesAreNeverLoaded) {
    const char* xxe =
        "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/hostname\">]><a>&x;</a>";
    auto doc = XMLDocumentInit::initWithXMLString(xxe, 0, nullptr);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->rootElement()->stringValue(), "");
}

TEST(XMLTree, ANulByteInTheInputIsRecoveredFrom) {
    std::string text("<a>1</a>\0<b/>", 13);
    std::optional<pf::Error> err;
    // The NUL is part of the given length, so the strict parse refuses it and
    // the recovering parse keeps <a> (XML allows no content after a NUL).
    auto doc = XMLDocumentInit::initWithData(Data(text), 0, &err, false);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->rootElement()->name(), "a");
}

TEST(XMLTree, PartialAttributeLookup) {
    auto doc = XMLDocumentInit::initWithXMLString(
        "<a xmlns:x=\"urn:x\" href=\"h\" x:ref=\"r\" title=\"t\"/>", 0, nullptr);
    auto root = doc->rootElement();
    struct Case {
        const char* name;
        bool partial;
        const char* value;
    } cases[] = {{"ref", true, "h"}, {"ref", false, nullptr}, {"x:ref", false, "r"},
                 {"itl", true, "t"}, {"title", false, "t"},  {"nope", true, nullptr}};
    for (const auto& c : cases) {
        auto a = attributeForName(*root, c.name, c.partial);
        if (!c.value) {
            EXPECT_FALSE(a) << c.name;
        } else {
            ASSERT_TRUE(a) << c.name;
            EXPECT_EQ(a->stringValue(), c.value) << c.name;
        }
    }
}

TEST(XMLTree, CDataElementSplitsTheEndMarker) {
    auto el = cdataElementWithName("v", "a]]>b");
    ASSERT_TRUE(el);
    EXPECT_EQ(el->stringValue(), "a]]>b");
    EXPECT_EQ(el->XMLString(), "<v><![CDATA[a]]]]><![CDATA[>b]]></v>");
    auto reparsed = XMLDocumentInit::initWithXMLString(el->XMLString(), 0, nullptr);
    ASSERT_TRUE(reparsed);
    EXPECT_EQ(reparsed->rootElement()->stringValue(), "a]]>b");
}

TEST(XMLTree, XPathFromANodeAndFirstNodeStop) {
    auto doc = XMLDocumentInit::initWithXMLString(
        "<rss xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><item><dc:creator>A</dc:creator></item>"
        "<item><dc:creator>B</dc:creator></item></rss>",
        0, nullptr);
    ASSERT_TRUE(doc);
    auto all = nodesForXPath(*doc, "//dc:creator");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 2u);
    auto second = all->at(1)->parent();
    auto rel = nodeForXPath(*second, "dc:creator");
    ASSERT_TRUE(rel);
    EXPECT_EQ(rel->stringValue(), "B");
    auto first = nodesForXPath(*doc, "//item", nullptr, true);
    EXPECT_EQ(first->size(), 1u);
    // A number result has no nodes.
    EXPECT_FALSE(nodeForXPath(*doc, "count(//item)"));
    EXPECT_TRUE(nodesForXPath(*doc, "count(//item)")->empty());
    std::optional<pf::Error> err;
    EXPECT_FALSE(nodesForXPath(*doc, "//item[", &err, false));
    EXPECT_TRUE(err);
    EXPECT_TRUE(pf::xml::Node::lastXPathError());
}

TEST(XMLTree, XPathOnALooseNodeLeavesItLoose) {
    // A node built outside any document, the way an edited tree holds one.
    xmlNodePtr b = xmlNewNode(nullptr, BAD_CAST "b");
    xmlNewTextChild(b, nullptr, BAD_CAST "c", BAD_CAST "1");
    auto owner = std::make_shared<pf::xml::detail::TreeOwner>();
    owner->loose = b;
    auto loose = pf::xml::Node::wrap(b, owner);
    auto found = nodesForXPath(*loose, "c");
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->at(0)->stringValue(), "1");
    EXPECT_EQ(b->doc, nullptr);
    EXPECT_EQ(b->children->doc, nullptr);
    EXPECT_EQ(b->parent, nullptr);
    EXPECT_FALSE(hasParent(*loose));
}

TEST(XMLTree, ChildLookupsAndContents) {
    auto doc = XMLDocumentInit::initWithXMLString("<html><body><p>x</p>tail</body><!--c--></html>", 0, nullptr);
    auto html = doc->rootElement();
    EXPECT_TRUE(findChildTag(*html, "BODY", true));
    EXPECT_FALSE(findChildTag(*html, "BODY"));
    EXPECT_TRUE(hasChildTag(*html, "comment", false));
    auto body = findChildTag(*html, "body");
    EXPECT_FALSE(contents(*body));  // first child is an element
    EXPECT_EQ(*contents(*findChildTag(*body, "p")), "x");
    EXPECT_EQ(findChildTags(*body, "text")->size(), 1u);
    EXPECT_EQ(firstChild(*body)->name(), "p");
    EXPECT_EQ(*rawContents(*body), "<body><p>x</p>tail</body>");
    int seen = 0;
    findChildTags(*html, "body", false, [&](const NodePtr&) {
        ++seen;
        return true;
    });
    EXPECT_EQ(seen, 1);
}
