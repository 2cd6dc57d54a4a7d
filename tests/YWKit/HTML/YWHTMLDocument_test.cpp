// ctest-labels: unit asan
#include <gtest/gtest.h>

#include <thread>

#include "YWKit/HTML/YWHTMLAttributeNode.h"
#include "YWKit/HTML/YWHTMLDocument.h"
#include "YWKit/HTML/YWHTMLElement.h"
#include "YWKit/HTML/YWHTMLInvalidNode.h"
#include "foundation/error/InternalInconsistencyException.h"

using namespace yw;

namespace {

const char* kPage =
    "<html><head><title>T</title></head><body><p>one</p><p>two <b>bold</b></p><!-- note --><div id=\"d\">"
    "<p>three</p></div></body></html>";

std::shared_ptr<YWHTMLDocument> parse(const std::string& html = kPage) {
    auto d = YWHTMLDocument::initWithHTMLString(html);
    EXPECT_TRUE(d);
    return d;
}

}  // namespace

TEST(YWHTMLDocument, ParseErrorsAndFallbacks) {
    std::optional<pf::Error> err;
    EXPECT_FALSE(YWHTMLDocument::initWithData(pf::Data(), "utf-8", YWHTMLDocument::OptionsMask(), &err));
    ASSERT_TRUE(err);
    EXPECT_EQ(err->domain, kYWHTMLErrorDomain);
    EXPECT_EQ(err->code, 0);

    // Not UTF-8 and no name: still read.
    std::string gbk = "<p>\xD6\xD0\xCE\xC4</p>";
    auto d = YWHTMLDocument::initWithData(pf::Data(gbk), nullptr, YWHTMLDocument::OptionsMask(), &err);
    ASSERT_TRUE(d);
    EXPECT_FALSE(err);

    // A NUL byte does not cut the page short.
    std::string withNul("<p>a</p>\0<p>after</p>", 21);
    auto n = YWHTMLDocument::initWithUTF8Data(pf::Data(withNul), std::nullopt);
    ASSERT_TRUE(n);
    auto ps = n->nodesForXPath("//p");
    ASSERT_TRUE(ps);
    ASSERT_EQ(ps->size(), 2u);
    EXPECT_EQ((*ps)[1]->stringValue(), "after");

    EXPECT_EQ(YWHTMLDocument::OptionsMask(), 2401);
    EXPECT_EQ(YWHTMLDocument::DefaultOptionsMask(), 2305);
    EXPECT_EQ(d->docStringEncoding(), 4u);
}

TEST(YWHTMLDocument, KindsAndNavigation) {
    auto d = parse();
    EXPECT_EQ(d->kind(), 0);  // an HTML document
    EXPECT_FALSE(d->isDocNode());
    auto root = d->rootElement();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->kind(), 2);
    EXPECT_EQ(root->name(), "html");
    // The root's parent is the HTML document as a plain node.
    auto p = root->parent();
    ASSERT_TRUE(p);
    const YWHTMLNode& parentNode = *p;
    EXPECT_EQ(typeid(parentNode), typeid(YWHTMLNode));
    // The parser puts a DTD before the root; the head's previous node is its parent.
    EXPECT_EQ(root->previousNode()->kind(), 8);
    EXPECT_TRUE(*d->head()->previousNode() == *root);

    auto body = d->body();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->childCount(), 4u);
    auto text = body->childAtIndex(0)->childAtIndex(0);
    EXPECT_EQ(text->kind(), 7);
    EXPECT_EQ(body->childAtIndex(2)->kind(), 6);
    EXPECT_THROW(body->childAtIndex(4), pf::InternalInconsistencyException);
    auto empty = YWHTMLNode::elementWithName("x");
    EXPECT_FALSE(empty->childAtIndex(0));

    // Document order both ways.
    auto first = body->childAtIndex(0);
    auto next = first->nextNode();
    EXPECT_EQ(next->stringValue(), "one");
    EXPECT_EQ(next->nextNode()->name(), "p");
    auto second = body->childAtIndex(1);
    EXPECT_TRUE(*second->previousNode() == *next);
    EXPECT_EQ(second->index(), 1u);
    EXPECT_EQ(second->level(), 3u);  // body, html, document

    // Two handles reached separately are equal.
    EXPECT_TRUE(*d->body() == *body);
    EXPECT_FALSE(*d->body() == *d->head());
}

TEST(YWHTMLDocument, HandlesKeepTheDocumentAlive) {
    std::shared_ptr<YWHTMLNode> p;
    {
        auto d = parse();
        p = d->nodeForXPath("//div/p");
    }
    ASSERT_TRUE(p);
    EXPECT_EQ(p->stringValue(), "three");
    EXPECT_EQ(p->rootDocument()->body()->childCount(), 4u);
}

TEST(YWHTMLDocument, NodePaths) {
    auto d = parse();
    auto second = d->nodeForXPath("//body/p[2]");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->XPath(), "/html[1]/body[1]/p[2]");
    EXPECT_EQ(second->XPathToNode(d->body()), "/p[2]");
    EXPECT_EQ(second->XPathToNode(nullptr), "/html[1]/body[1]/p[2]");
    EXPECT_EQ(second->firstChild()->XPath(), "/html[1]/body[1]/p[2]/text[1]");
    auto attr = std::static_pointer_cast<YWHTMLElement>(d->nodeForXPath("//div"))->attributeForName("id");
    ASSERT_TRUE(attr);
    EXPECT_EQ(attr->XPath(), "/html[1]/body[1]/div[1]/@id");
    EXPECT_EQ(attr->HTMLString(), "id=\"d\"");
    EXPECT_EQ(attr->parent()->name(), "div");
    // The path finds the node again.
    EXPECT_TRUE(*d->nodeForXPath(second->XPath()) == *second);
}

TEST(YWHTMLDocument, XPathResultsErrorsAndBlocks) {
    auto d = parse();
    std::vector<std::size_t> seen;
    std::vector<bool> finished;
    auto l = d->nodesForXPath("//p", nullptr, [&](const YWHTMLNodeList*, const YWHTMLNodePtr&, std::size_t i, bool fin) {
        seen.push_back(i);
        finished.push_back(fin);
        return false;
    });
    ASSERT_TRUE(l);
    EXPECT_EQ(l->size(), 3u);
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1, 2, static_cast<std::size_t>(-1)}));
    EXPECT_TRUE(finished.back());

    std::optional<pf::Error> err;
    auto count = d->nodesForXPath("count(//p)", &err);
    ASSERT_TRUE(count);
    EXPECT_TRUE(count->empty());
    EXPECT_FALSE(err);

    EXPECT_FALSE(d->nodesForXPath("//p[", &err));
    ASSERT_TRUE(err);
    EXPECT_EQ(err->domain, kYWHTMLErrorDomain);
    EXPECT_NE(err->code, 0);
    // The error stays until another replaces it.
    ASSERT_TRUE(YWHTMLNode::lastError());
    EXPECT_EQ(YWHTMLNode::lastError()->code, err->code);
    EXPECT_FALSE(YWHTMLNode::lastError()->localizedDescription().empty());
    EXPECT_FALSE(d->nodesForXPath(""));
    // A thread that never met an error has none.
    bool none = false;
    std::thread([&] { none = !YWHTMLNode::lastError(); }).join();
    EXPECT_TRUE(none);
}

TEST(YWHTMLDocument, XPathOnAFreeElementStaysInItsTree) {
    auto e = YWHTMLElement::initWithHTMLString("<div><p>a</p><p>b</p></div>");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->name(), "html");
    auto ps = e->nodesForXPath("//p");
    ASSERT_TRUE(ps);
    EXPECT_EQ(ps->size(), 2u);
    EXPECT_FALSE(e->rootDocument());
    EXPECT_FALSE(e->parent());

    auto free = YWHTMLNode::elementWithName("section");
    free->addChild(YWHTMLNode::elementWithName("p", "x"));
    auto hit = free->nodesForXPath("//p");
    ASSERT_TRUE(hit);
    ASSERT_EQ(hit->size(), 1u);
    EXPECT_EQ((*hit)[0]->stringValue(), "x");
    EXPECT_FALSE(free->rootDocument());
    EXPECT_EQ(free->HTMLString(), "<section><p>x</p></section>");
    // An id attribute is registered with the temporary document and let go with it.
    free->addAttributeWithName("id", "s");
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(free->nodeForXPath("//section[@id='s']"));
    EXPECT_FALSE(free->rootDocument());

    // From a node inside a document the removal path stays inside that node.
    auto d = parse();
    auto div = d->nodeForXPath("//div");
    d->removeAllXPath("//p", 0, div);
    EXPECT_EQ(d->nodesForXPath("//p")->size(), 2u);
    EXPECT_FALSE(d->nodeForXPath("//div/p"));
}

TEST(YWHTMLDocument, SerialisationAndCopies) {
    auto d = parse("<html><body><p> a &amp; b </p><br><span></span><i>&#x3C;b&#x3E;</i></body></html>");
    auto body = d->body();
    auto text = body->childAtIndex(0)->childAtIndex(0);
    EXPECT_EQ(text->HTMLString(), " a &amp; b ");  // a text node keeps its blanks
    EXPECT_EQ(body->childAtIndex(2)->HTMLString(), "<span></span>");
    EXPECT_EQ(body->childAtIndex(2)->HTMLStringWithOptions(4), "<span/>");
    // An escaped "<" never comes back as markup.
    EXPECT_EQ(body->childAtIndex(3)->HTMLString(), "<i>&lt;b&gt;</i>");

    auto c = body->childAtIndex(0)->copy();
    ASSERT_TRUE(c);
    c->setStringValue("changed");
    EXPECT_EQ(body->childAtIndex(0)->stringValue(), " a & b ");
    d.reset();
    body.reset();
    text.reset();
    EXPECT_EQ(c->HTMLString(), "<p>changed</p>");  // outlives the document
    EXPECT_FALSE(c->rootDocument());

    auto inv = YWHTMLNode::init();
    EXPECT_EQ(inv->kind(), 0);
    EXPECT_EQ(inv->HTMLString(), "");
    EXPECT_TRUE(inv->children()->empty());
    EXPECT_FALSE(inv->nodesForXPath("//p"));
}

TEST(YWHTMLDocument, SetStringValueEscapes) {
    auto e = YWHTMLNode::elementWithName("p", "a < b & \"c\"");
    EXPECT_EQ(e->stringValue(), "a < b & \"c\"");
    EXPECT_EQ(e->childCount(), 1u);
    EXPECT_EQ(e->HTMLString(), "<p>a &lt; b &amp; \"c\"</p>");
}

TEST(YWHTMLDocument, Shortcuts) {
    auto d = parse("<p>no html element</p>");
    EXPECT_TRUE(d->html());
    EXPECT_TRUE(d->body());
    EXPECT_FALSE(d->rootScript());
    auto s = parse("<html><head><script>1</script></head><body><script>2</script><script>3</script></body></html>");
    EXPECT_EQ(s->rootScript()->stringValue(), "1");
    s->removeAllXPath("//script", 2, nullptr);
    EXPECT_EQ(s->nodesForXPath("//script")->size(), 1u);
    s->removeAllXPath("//script", 0, nullptr);
    EXPECT_TRUE(s->nodesForXPath("//script")->empty());
    s->removeAllXPath("//p", -1, nullptr);
}
