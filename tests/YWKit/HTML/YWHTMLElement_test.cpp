// ctest-labels: unit asan
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include "YWKit/HTML/YWHTMLAttributeNode.h"
#include "YWKit/HTML/YWHTMLDocument.h"
#include "YWKit/HTML/YWHTMLElement.h"
#include "YWKit/HTML/YWHTMLNamespaceNode.h"
#include "foundation/error/InternalInconsistencyException.h"

using namespace yw;

namespace {

std::shared_ptr<YWHTMLElement> element(const YWHTMLNodePtr& n) { return std::dynamic_pointer_cast<YWHTMLElement>(n); }

std::string reason(const std::function<void()>& f) {
    try {
        f();
    } catch (const pf::InternalInconsistencyException& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(YWHTMLElement, AddingAndInsertingChildren) {
    auto d = YWHTMLDocument::initWithHTMLString("<body><div><p>a</p><p>b</p><p>c</p></div><ul><li>x</li></ul></body>");
    auto div = element(d->nodeForXPath("//div"));
    auto li = d->nodeForXPath("//li");
    EXPECT_EQ(reason([&] { div->addChild(li); }), "Cannot add a child that has a parent; detach or copy first");
    EXPECT_EQ(reason([&] { div->insertChild(YWHTMLNode::elementWithName("i"), 4); }), "index (4) beyond bounds (4)");
    EXPECT_EQ(reason([&] { div->addChild(YWHTMLNode::attributeWithName("k", "v")); }),
              "Elements can only have text, elements, processing instructions, and comments as children");
    EXPECT_EQ(div->childCount(), 3u);

    div->insertChild(YWHTMLNode::elementWithName("h1", "first"), 0);
    div->insertChild(YWHTMLNode::elementWithName("h2", "last"), 4);
    li->detach();
    div->addChild(li);
    EXPECT_EQ(div->HTMLString(), "<div><h1>first</h1><p>a</p><p>b</p><p>c</p><h2>last</h2><li>x</li></div>");
    EXPECT_TRUE(d->nodeForXPath("//ul")->children()->empty());

    div->removeChildAtIndex(1);
    div->removeChildAtIndex(99);
    EXPECT_EQ(div->childCount(), 5u);

    // A tree cannot be added into itself.
    auto top = YWHTMLNode::elementWithName("top");
    auto inner = YWHTMLNode::elementWithName("inner");
    top->addChild(inner);
    auto innerHandle = element(top->childAtIndex(0));
    EXPECT_FALSE(reason([&] { innerHandle->addChild(top); }).empty());
}

TEST(YWHTMLElement, RemovingChildren) {
    auto d = YWHTMLDocument::initWithHTMLString("<body><div><p>1</p><p>2</p><p>3</p></div></body>");
    auto div = element(d->nodeForXPath("//div"));
    std::vector<std::string> asked;
    div->removeChildNodes([&](const YWHTMLNodePtr& c, bool& stop) {
        asked.push_back(c->stringValue().value_or(""));
        if (asked.size() == 2) stop = true;
        return c->stringValue() == "1";
    });
    EXPECT_EQ(asked, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(div->childCount(), 2u);

    auto two = div->childAtIndex(0);
    div->removeChildNode(div);  // itself: nothing
    auto other = YWHTMLDocument::initWithHTMLString("<p>2</p>");
    div->removeChildNode(other->nodeForXPath("//p"));
    EXPECT_EQ(div->childCount(), 2u);
    div->removeChildNode(two);
    EXPECT_EQ(div->childCount(), 1u);
    EXPECT_FALSE(two->genericPtr());  // emptied, not dangling

    // Through a plain node handle nothing happens.
    auto root = d->rootElement();
    root->parent()->removeChildNode(root);
    EXPECT_TRUE(d->rootElement());
}

TEST(YWHTMLElement, RemovingNestedNodesLeavesNoDanglingHandle) {
    auto d = YWHTMLDocument::initWithHTMLString(
        "<body><div class=a><div class=a><div class=a><p>deep</p></div></div></div><p>keep</p></body>");
    // Stale handles on the removed nodes are held, never used again.
    auto inner = d->nodeForXPath("//div/div/div/p");
    auto outer = d->nodeForXPath("//div");
    // Selected nodes inside each other: each freed once.
    d->removeAllXPath("//div[@class='a']", 0, nullptr);
    EXPECT_TRUE(d->nodesForXPath("//div")->empty());
    EXPECT_EQ(d->body()->jcTextValue(), "keep");

    auto d2 = YWHTMLDocument::initWithHTMLString("<body><div><span><b>x</b></span></div><i>y</i></body>");
    auto b = d2->nodeForXPath("//b");
    auto div = d2->nodeForXPath("//div");
    div->removeFromParent();
    EXPECT_FALSE(div->genericPtr());
    EXPECT_FALSE(div->owner());
    div->removeFromParent();  // an empty handle does nothing
    EXPECT_EQ(d2->body()->HTMLString(), "<body><i>y</i></body>");

    // A detached subtree lives with its handle, even past its document.
    auto d3 = YWHTMLDocument::initWithHTMLString("<body><div><p>kept</p></div></body>");
    auto kept = d3->nodeForXPath("//div");
    kept->detach();
    d3.reset();
    EXPECT_EQ(kept->HTMLString(), "<div><p>kept</p></div>");
    auto p = kept->firstChild();
    kept.reset();
    EXPECT_EQ(p->stringValue(), "kept");  // the child handle keeps the detached root alive
}

TEST(YWHTMLElement, Attributes) {
    auto d = YWHTMLDocument::initWithHTMLString("<body><input type=text data-flag data-src=\"u\" CLASS=\"c\"></body>");
    auto in = element(d->nodeForXPath("//input"));
    ASSERT_TRUE(in);
    auto dict = in->attributesAsDictionary();
    EXPECT_EQ(dict.get("data-flag").asString(), "");
    EXPECT_EQ(dict.get("type").asString(), "text");
    EXPECT_EQ(in->getAttributeCaseName("Class"), "c");
    EXPECT_EQ(in->getAttrClassValue(), "c");
    EXPECT_EQ(in->getContainsAttributeName("src"), "u");
    EXPECT_FALSE(in->getAttributeName("data-flag"));  // no value
    EXPECT_FALSE(in->getAttributeName("TYPE"));

    in->addAttribute(YWHTMLNode::attributeWithName("type", "search"));
    auto attrs = in->attributes();
    ASSERT_EQ(attrs.size(), 4u);
    EXPECT_EQ(attrs.back()->name(), "type");
    EXPECT_EQ(attrs.back()->stringValue(), "search");
    EXPECT_EQ(reason([&] { in->addAttribute(attrs[0]); }), "Cannot add an attribute with a parent; detach or copy first");
    EXPECT_EQ(reason([&] { in->addAttribute(YWHTMLNode::textWithStringValue("t")); }), "Not an attribute");

    in->removeAttributeForName("data-flag");
    EXPECT_FALSE(in->_hasAttributeWithName("data-flag"));
    in->addAttributeWithName("alt", "a&b");
    EXPECT_EQ(in->attributeForName("alt")->stringValue(), "a&b");
    in->attributeForName("alt")->setStringValue("x<y");
    EXPECT_EQ(in->getAttributeName("alt"), "x<y");

    auto moved = in->attributeForName("alt");
    moved->detach();
    EXPECT_FALSE(in->_hasAttributeWithName("alt"));
    d.reset();
    in.reset();
    attrs.clear();
    EXPECT_EQ(moved->stringValue(), "x<y");
    EXPECT_FALSE(moved->owner());
}

TEST(YWHTMLElement, Namespaces) {
    auto e = YWHTMLNode::elementWithName("root");
    e->setXmlns("urn:default");
    EXPECT_EQ(e->xmlns(), "urn:default");
    ASSERT_TRUE(e->namespaceForPrefix(""));
    EXPECT_EQ(e->namespaceForPrefix("")->stringValue(), "urn:default");

    auto ns = YWHTMLNode::namespaceWithName("x", "urn:x");
    e->addNamespace(ns);
    EXPECT_EQ(reason([&] { e->addNamespace(ns); }), "Cannot add a namespace with a parent; detach or copy first");
    EXPECT_EQ(e->namespaces().size(), 2u);
    EXPECT_EQ(e->resolvePrefixForNamespaceURI("urn:x"), "x");

    auto child = YWHTMLNode::elementWithName("child");
    e->addChild(child);
    auto a = YWHTMLNode::attributeWithName("x:attr", "v");
    auto c = element(e->childAtIndex(0));
    c->addAttribute(a);
    EXPECT_EQ(c->attributeForName("x:attr")->URI(), "urn:x");
    EXPECT_EQ(c->resolveNamespaceForName("x:attr")->stringValue(), "urn:x");
    EXPECT_FALSE(c->resolveNamespaceForName("plain"));

    // A detached prefixed attribute keeps its URI; the element's declarations stay.
    auto withNs = YWHTMLNode::attributeWithName("lang", "urn:x", "en");
    c->addAttribute(withNs);
    auto h = c->attributeForName("lang");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->URI(), "urn:x");
    h->detach();
    EXPECT_EQ(h->URI(), "urn:x");
    EXPECT_EQ(e->namespaces().size(), 2u);

    e->removeNamespaceForPrefix("x");
    EXPECT_EQ(e->namespaces().size(), 1u);
    EXPECT_FALSE(e->resolvePrefixForNamespaceURI("urn:x"));
    e->setNamespaces({});
    EXPECT_FALSE(e->xmlns());
    EXPECT_FALSE(e->HTMLString().empty());
}

TEST(YWHTMLElement, ElementsForName) {
    auto e = YWHTMLElement::initWithHTMLString("<div><p>1</p><span>s</span><p>2</p></div>");
    auto div = element(e->nodeForXPath("//div"));
    auto ps = div->elementsForName("p");
    ASSERT_EQ(ps.size(), 2u);
    EXPECT_EQ(ps[1]->stringValue(), "2");
    EXPECT_EQ(div->elementForName("span")->stringValue(), "s");
    EXPECT_TRUE(div->elementsForName(std::nullopt).empty());
    EXPECT_TRUE(div->elementsForLocalName(std::nullopt, std::nullopt).empty());
    EXPECT_FALSE(div->elementForName("q"));
}

TEST(YWHTMLElement, NodesLeavingAnXMLDocumentKeepTheirNames) {
    // XML documents intern names in a dictionary that dies with the document.
    const char xml[] = "<r xmlns:x=\"urn:x\"><x:item k=\"v\">text</x:item><a>ab</a></r>";
    xmlDocPtr raw = xmlReadMemory(xml, sizeof(xml) - 1, nullptr, nullptr, XML_PARSE_NONET);
    ASSERT_TRUE(raw);
    ASSERT_TRUE(raw->dict);
    auto doc = YWHTMLNode::nodeWithUnknownPrimitive(raw, nullptr);  // owner-less: owns the document
    EXPECT_EQ(doc->kind(), 1);
    EXPECT_TRUE(doc->isDocNode());
    auto item = doc->nodeForXPath("//x:item");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->name(), "x:item");
    EXPECT_EQ(item->URI(), "urn:x");
    item->detach();
    auto a = doc->nodeForXPath("//a");
    a->detach();
    doc.reset();
    EXPECT_EQ(item->name(), "x:item");  // the declaration was copied onto the detached node
    EXPECT_EQ(item->URI(), "urn:x");
    EXPECT_EQ(item->HTMLString(), "<x:item xmlns:x=\"urn:x\" k=\"v\">text</x:item>");
    EXPECT_EQ(a->HTMLString(), "<a>ab</a>");
}
