// ctest-labels: unit asan
#include <gtest/gtest.h>

#include "YWKit/HTML/HTMLParser.h"

using namespace yw;

namespace {
std::unique_ptr<HTMLParser> parseHTMLNodes(const std::string& html) {
    auto p = HTMLParser::initWithString(html, nullptr);
    EXPECT_TRUE(p);
    return p;
}
}  // namespace

TEST(HTMLNode, ChildrenSkipTextAndFirstChildDoesNot) {
    auto p = parseHTMLNodes("<p>a<b>x</b>c</p>");
    auto para = p->body()->findChildTag("p");
    ASSERT_TRUE(para);
    EXPECT_EQ(para->children().size(), 1u);
    EXPECT_EQ(para->firstChild()->tagName(), "text");
    EXPECT_EQ(para->nodetype(), HTMLPNode);
    EXPECT_EQ(para->firstChild()->nodetype(), HTMLTextNode);
    EXPECT_EQ(para->allContents(), "axc");
    EXPECT_EQ(*para->contents(), "a");
}

TEST(HTMLNode, AttributeLookups) {
    auto p = parseHTMLNodes("<a href=\"/x\" class=\"link big\" data-empty>t</a>");
    auto a = p->body()->findChildTag("a");
    EXPECT_EQ(*a->getAttributeNamed("HREF", false, true), "/x");
    EXPECT_EQ(*a->getAttributeNamed("ref", true), "/x");
    EXPECT_FALSE(a->getAttributeNamed("HREF", false, false));
    EXPECT_TRUE(a->isHaveAttribute("class", "big", true));
    EXPECT_FALSE(a->isHaveAttribute("class", "big"));
    EXPECT_EQ(a->allAttributeInfo().get("data-empty").asString(), "");
    EXPECT_EQ(a->allAttributeInfo().size(), 3u);
}

TEST(HTMLNode, FirstLevelAndDeepSearches) {
    auto p = parseHTMLNodes("<div id=r><p k=v>1</p><span><i k=v>2</i></span><p k=v>3</p></div><div k=v>4</div>");
    auto root = p->body()->findChildTag("div");
    EXPECT_EQ(root->findChildFromFirstLevelAttribute("k", "v", false)->allContents(), "3");  // the last one
    EXPECT_EQ(root->findChildrenWithAttribute("k", "v", false).size(), 3u);
    // The first node with that value is a <p>, so asking for an <i> finds nothing.
    EXPECT_FALSE(root->findFirstChildWithAttribute("k", "v", false, "i"));
    EXPECT_EQ(root->findFirstChildWithAttribute("k", "v", false, "p")->allContents(), "1");
    EXPECT_EQ(root->findChildFromFirstLevelTags("P", false, true)->size(), 2u);
    EXPECT_EQ(p->body()->findChildTags("div").size(), 2u);
}

TEST(HTMLNode, XPathStaysInsideTheNode) {
    auto p = parseHTMLNodes("<p id=a><a href=1>in</a></p><p id=b><a href=2>out</a></p>");
    auto first = p->body()->findChildTag("p");
    auto links = first->nodesForXPath("//a");
    ASSERT_TRUE(links);
    ASSERT_EQ(links->size(), 1u);
    EXPECT_EQ((*links)[0]->allContents(), "in");
    EXPECT_EQ(first->nextSibling()->getAttributeNamed("id"), "b");  // sibling link restored
    EXPECT_TRUE(first->nodesForXPath("//table")->empty());
    EXPECT_FALSE(first->nodesForXPath("//a["));
    // With a context node, relative paths start at the node.
    auto second = first->nextSibling();
    EXPECT_EQ(second->s_nodeForXPath("a")->allContents(), "out");
    EXPECT_EQ(second->s_nodesForXPath("//a")->size(), 2u);
}

TEST(HTMLNode, NodePathsOfTextChildren) {
    auto p = parseHTMLNodes("<p>a<b></b>c</p>");
    auto para = p->body()->findChildTag("p");
    EXPECT_EQ(*para->nodeTextForIndex(1), "a");
    EXPECT_EQ(*para->nodeTextForIndex(2), "c");
    EXPECT_EQ(*para->nodeTextForIndex(0), "ac");
    EXPECT_FALSE(para->nodeTextForIndex(3));
}

TEST(HTMLNode, SerialisationOptions) {
    auto p = parseHTMLNodes("<div><br>x <span> y </span></div>");
    auto div = p->body()->findChildTag("div");
    EXPECT_EQ(*div->findChildTag("br")->HTMLString(), "<br></br>");
    EXPECT_EQ(*div->findChildTag("br")->HTMLStringWithOptions(kHTMLNodeCompactEmptyElement), "<br/>");
    auto span = div->findChildTag("span");
    EXPECT_EQ(*span->firstChild()->HTMLString(), " y ");  // text keeps its blanks
    // Escaped markup stays escaped when written back.
    auto q = parseHTMLNodes("<p>&lt;script&gt;&#x3C;b&#x3E;</p>");
    EXPECT_EQ(*q->body()->findChildTag("p")->HTMLString(), "<p>&lt;script&gt;&lt;b&gt;</p>");
}

TEST(HTMLNode, TextWalkWithBlocksCallbacksAndCancel) {
    auto p = parseHTMLNodes("<div>a<p>b</p>c</div>");
    auto div = p->body()->findChildTag("div");
    EXPECT_EQ(div->allTextContents(), "        ab\n        c");
    EXPECT_EQ(div->allTextContents(false), "ab\nc");
    auto handled = div->allTextContents(false, nullptr, nullptr, [](const HTMLNode& n, int, bool, bool& h) {
        if (n.tagName() == "p") {
            h = true;
            return std::string("X");
        }
        return std::string();
    });
    EXPECT_EQ(handled, "aX\nc");
    int calls = 0;
    auto cancelled = div->allTextContents(false, nullptr, [&] { return ++calls >= 3; }, nullptr);
    EXPECT_EQ(cancelled, "a");
    auto leafDoc = parseHTMLNodes("<div><i>q</i></div>");
    auto leaf = leafDoc->body()->findChildTag("i");
    EXPECT_EQ(*leaf->onlyNodeContents(), " q ");
}

TEST(HTMLNode, RemovingNestedMatchesFreesEachOnce) {
    auto p = parseHTMLNodes("<section><div><div>x</div></div><div>y</div><em>z</em></section>");
    auto s = p->body()->findChildTag("section");
    s->removeChildWithTags("div");
    EXPECT_EQ(*s->HTMLString(), "<section><em>z</em></section>");
    auto q = parseHTMLNodes("<div><p><span class=c>1</span></p><b>2</b><span>3</span></div>");
    auto d = q->body()->findChildTag("div");
    d->removeChildWithTags("span", "class");
    EXPECT_EQ(*d->HTMLString(), "<div><p></p><b>2</b><span>3</span></div>");
}

TEST(HTMLNode, RemoveByXPathStopsAtTheNodeItself) {
    auto p = parseHTMLNodes("<div><script>1</script><p><script>2</script></p></div>");
    auto d = p->body()->findChildTag("div");
    d->removeNodesForXpath("//script");
    EXPECT_EQ(*d->HTMLString(), "<div><p></p></div>");
    d->removeNodesForXpath("/");  // selects the node itself: nothing happens
    EXPECT_EQ(*d->HTMLString(), "<div><p></p></div>");
}

TEST(HTMLNode, EditingAttributesAndChildren) {
    auto p = parseHTMLNodes("<div class=old>t<b>b</b></div>");
    auto d = p->body()->findChildTag("div");
    d->addAttribute("class", "a&b");
    EXPECT_EQ(*d->getAttributeNamed("class"), "a&b");
    d->addAttribute("id", "n");
    EXPECT_EQ(*d->getAttributeNamed("id"), "n");
    d->setAttributeNamed("title", "x");
    EXPECT_FALSE(d->getAttributeNamed("title"));
    auto i = HTMLNode::initWithName("i", "<new>");
    d->insertChild(*i, 0);
    EXPECT_EQ(*d->HTMLString(), "<div class=\"a&amp;b\" id=\"n\"><i>&lt;new&gt;</i>t<b>b</b></div>");
    auto tail = HTMLNode::initWithName("u");
    d->insertChild(*tail, 3);
    EXPECT_EQ(d->children().back()->tagName(), "u");
    d->removeAttributeForName("id");
    EXPECT_FALSE(d->getAttributeNamed("id"));
    d->removeChildWithTag("b", "class", "x", std::string("nope"));
    EXPECT_TRUE(d->findChildTag("b"));
}

TEST(HTMLNode, OwnedNodesAreFreedOnlyWhenParentless) {
    {
        auto lone = HTMLNode::initWithName("video");
        EXPECT_FALSE(lone->htmlNodeIsNull());
    }  // freed here (checked by the address sanitizer build)
    auto p = parseHTMLNodes("<div></div>");
    auto d = p->body()->findChildTag("div");
    {
        auto v = HTMLNode::initWithName("video");
        d->addChild(*v);
    }  // in the tree now: its owner frees nothing
    EXPECT_EQ(*d->HTMLString(), "<div><video></video></div>");
    // A removed owned node is detached, not freed, while its owner lives.
    auto kept = HTMLNode::initWithName("kept");
    d->addChild(*kept);
    d->removeHTMLChild(kept);
    EXPECT_EQ(kept->htmlNode()->parent, nullptr);
    EXPECT_EQ(*kept->HTMLString(), "<kept></kept>");
}
