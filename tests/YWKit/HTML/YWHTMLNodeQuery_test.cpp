// ctest-labels: unit asan
#include <gtest/gtest.h>

#include "YWKit/HTML/YWHTMLDocument.h"
#include "YWKit/HTML/YWHTMLElement.h"

using namespace yw;

TEST(YWHTMLNodeQuery, NodeForXPathStopsAtTheFirst) {
    auto d = YWHTMLDocument::initWithHTMLString("<body><p>1</p><p>2</p><p>3</p></body>");
    auto p = d->nodeForXPath("//p");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->stringValue(), "1");
    EXPECT_FALSE(d->nodeForXPath("//table"));
    EXPECT_EQ(d->body()->findChildTag("p")->stringValue(), "1");
    EXPECT_FALSE(d->body()->findChildTag("P"));
    EXPECT_EQ(d->body()->childrenNoText()->size(), 3u);
}

TEST(YWHTMLNodeQuery, CleanedTextAndTextWalks) {
    auto t = YWHTMLNode::textWithStringValue("\n  Hello \t  world  ");
    EXPECT_EQ(t->jcTextValue(), "Hello world");
    auto e = YWHTMLNode::elementWithName("p", "a&nbsp;b&#13;c");
    EXPECT_EQ(e->jcTextValue(), "abc");

    auto div = YWHTMLElement::initWithHTMLString("<div>A<br><p>B</p><!-- c --></div>");
    auto d = div->nodeForXPath("//div");
    EXPECT_EQ(d->allTextContents(), "A\nB\n");
    EXPECT_EQ(d->descTextValue(), "AB");
    EXPECT_EQ(d->textValue(), "A");  // direct text children only
    EXPECT_FALSE(YWHTMLNode::init()->allTextContents());
}

TEST(YWHTMLNodeQuery, ConversionWalk) {
    auto doc = YWHTMLDocument::initWithHTMLString(
        "<html><body><div><p>x</p></div><span>s<img src=i.png><b>inner</b></span></body></html>");
    auto div = doc->nodeForXPath("//div");
    EXPECT_EQ(div->convertAllTextContentsBlock(nullptr, nullptr), "\n\nx");
    EXPECT_EQ(doc->convertAllTextContentsBlock(nullptr, nullptr), "");  // a document's kind is 0
    EXPECT_EQ(doc->rootElement()->convertAllTextContentsBlock(nullptr, nullptr), "\n\nxsinner");

    auto span = doc->nodeForXPath("//span");
    std::string out = span->convertAllTextContentsBlock(
        [](const YWHTMLNodePtr& n, int, bool& handled) -> std::optional<pf::Value> {
            if (n->name() == "img") {
                handled = true;
                return pf::Value(std::string("[") + n->getAttributeName("src").value_or("") + "]");
            }
            if (n->name() == "b") {
                handled = true;
                return pf::Value(42);  // not a string: no text, children skipped
            }
            return std::nullopt;
        },
        nullptr);
    EXPECT_EQ(out, "s[i.png]");

    int calls = 0;
    EXPECT_EQ(doc->rootElement()->convertAllTextContentsBlock(nullptr, [&] { return ++calls > 5; }), "\n");
}

TEST(YWHTMLNodeQuery, ValuesAndRawContents) {
    auto n = YWHTMLNode::elementWithName("n", "1234.5");
    ASSERT_TRUE(n->numberValue());
    EXPECT_DOUBLE_EQ(*n->numberValue(), 1234.5);
    EXPECT_FALSE(YWHTMLNode::elementWithName("n", "abc")->numberValue());
    auto dt = YWHTMLNode::elementWithName("d", "2024-01-02T03:04:05+0000")->dateValue();
    ASSERT_TRUE(dt);
    EXPECT_DOUBLE_EQ(dt->secondsSince1970, 1704164645.0);
    EXPECT_FALSE(YWHTMLNode::elementWithName("d", "yesterday")->dateValue());

    auto d = YWHTMLDocument::initWithHTMLString("<body><p class=x>a<br>b</p></body>");
    EXPECT_EQ(d->nodeForXPath("//p")->rawContents(), "<p class=\"x\">a<br>b</p>");
    auto attrs = d->nodeForXPath("//p")->attributesAsDictionary();
    EXPECT_EQ(attrs.get("class").asString(), "x");
}

TEST(YWHTMLNodeQuery, BudgetStopsAnExpensiveXPathAndSparesACheapOne) {
    std::string html = "<body>";
    for (int i = 0; i < 300; ++i) html += "<div><p>t</p></div>";
    html += "</body>";
    auto d = YWHTMLDocument::initWithHTMLString(html);
    YWHTMLNode::XPathBudget budget{200000};
    std::optional<pf::Error> error;
    // Cubic in the page: far beyond the budget.
    auto nodes = d->nodesForXPath("//*[count(//*[count(//p) > 0]) > 0]", &error, nullptr, &budget);
    EXPECT_FALSE(nodes);
    EXPECT_TRUE(error);
    EXPECT_TRUE(budget.exceeded);
    EXPECT_EQ(budget.used, 200000u);

    // The same budget object, reset for each evaluation.
    nodes = d->nodesForXPath("//p", &error, nullptr, &budget);
    ASSERT_TRUE(nodes);
    EXPECT_EQ(nodes->size(), 300u);
    EXPECT_FALSE(budget.exceeded);
    EXPECT_GT(budget.used, 0u);
    EXPECT_LT(budget.used, 200000u);
    // A syntax error is not a breach.
    EXPECT_FALSE(d->nodesForXPath("//p[", &error, nullptr, &budget));
    EXPECT_FALSE(budget.exceeded);
}
