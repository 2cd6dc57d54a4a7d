// ctest-labels: unit asan
#include "YWKit/HTML/NodeHandleRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "YWKit/HTML/HTMLParser.h"
#include "YWKit/HTML/YWHTMLDocument.h"
#include "YWKit/HTML/YWHTMLElement.h"

namespace {
namespace node_handle_registry_test {
const char* kPage =
    "<html><head><title>T</title></head><body><div id=\"a\" class=\"c\"><p>inner <b>bold</b></p></div>"
    "<p id=\"z\">tail</p></body></html>";
}  // namespace node_handle_registry_test
}  // namespace

// Removing a subtree makes the views inside it empty; a view keeps the
// document after the parser let go of it. AddressSanitizer turns any touch of
// freed memory into a failure.
TEST(NodeHandleRegistry, HTMLNodeViewsSurviveRemovalAndTheirParser) {
    pf::Data page{std::string(node_handle_registry_test::kPage)};
    auto parser = yw::HTMLParser::initWithUTF8Data(page, nullptr);
    ASSERT_TRUE(parser);
    auto body = parser->body();
    ASSERT_TRUE(body);
    auto bold = body->nodeForXPath("//b");
    auto attr = body->nodeForXPath("//div/@class");
    auto div = body->findChildTag("div");
    ASSERT_TRUE(bold && div && attr);
    EXPECT_EQ(bold->allContents(), "bold");

    body->removeChildWithTag("div");
    for (const auto& gone : {bold, div, attr}) {
        EXPECT_TRUE(gone->htmlNodeIsNull());
        EXPECT_EQ(gone->tagName(), "");
        EXPECT_EQ(gone->allContents(), "");
        EXPECT_FALSE(gone->parent() && !gone->parent()->htmlNodeIsNull());
        EXPECT_FALSE(gone->HTMLString());
        EXPECT_TRUE(gone->children().empty());
        gone->removeAllChildren();
        gone->setAttributeNamed("x", "y");
    }

    // The parser goes first; its views still read the document.
    auto tail = body->nodeForXPath("//p[@id='z']");
    ASSERT_TRUE(tail);
    parser->freeDoc();
    parser.reset();
    EXPECT_EQ(tail->allContents(), "tail");
    EXPECT_EQ(body->tagName(), "body");
    auto title = body->parent() ? body->parent()->findChildTag("title") : nullptr;
    ASSERT_TRUE(title);
    EXPECT_EQ(title->allContents(), "T");
    // Removing under the kept document still empties the views inside.
    body->removeNodesForXpath("//p");
    EXPECT_EQ(tail->allContents(), "");
}

TEST(NodeHandleRegistry, ElementHandlesSurviveRemovalAndTheirDocument) {
    auto doc = yw::YWHTMLDocument::initWithHTMLString(node_handle_registry_test::kPage);
    ASSERT_TRUE(doc);
    auto bold = doc->nodeForXPath("//b");
    auto div = doc->nodeForXPath("//div");
    auto cls = doc->nodeForXPath("//div/@class");
    auto tail = doc->nodeForXPath("//p[@id='z']");
    ASSERT_TRUE(bold && div && cls && tail);
    EXPECT_EQ(bold->stringValue(), std::optional<std::string>("bold"));

    div->removeFromParent();
    EXPECT_EQ(bold->stringValue(), std::nullopt);
    EXPECT_EQ(bold->name(), std::nullopt);
    EXPECT_EQ(bold->HTMLString(), "");
    EXPECT_FALSE(bold->parent());
    EXPECT_EQ(cls->stringValue(), std::nullopt);
    EXPECT_EQ(bold->childCount(), 0u);

    // The document's own handle goes first; the element handle keeps it.
    doc.reset();
    EXPECT_EQ(tail->stringValue(), std::optional<std::string>("tail"));
    auto root = tail->rootDocument();
    ASSERT_TRUE(root);
    root->removeAllXPath("//p", 0, nullptr);
    EXPECT_EQ(tail->stringValue(), std::nullopt);
    EXPECT_EQ(tail->name(), std::nullopt);
}
