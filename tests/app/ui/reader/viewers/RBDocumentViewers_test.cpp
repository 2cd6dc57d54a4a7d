// ctest-labels: unit
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "app/ui/reader/RBPageTemplate.h"
#include "app/ui/reader/viewers/RBDocumentViewers.h"
#include "foundation/url/URL.h"

using namespace lunvex::reader;

namespace {
namespace rb_document_viewers_test {

std::string fileWith(const std::string& name, const std::string& content) {
    static const auto dir = lunvex::test::makeTempDir("viewers");
    const auto path = dir / name;
    std::ofstream(path, std::ios::binary) << content;
    return pf::URL::fileURLWithPath(path.string()).absoluteString();
}

bool has(const std::optional<std::string>& page, const std::string& part) {
    return page && page->find(part) != std::string::npos;
}

// No marker of either form is left in a built page.
void expectFilled(const std::optional<std::string>& page) {
    ASSERT_TRUE(page);
    EXPECT_EQ(page->find("<#"), std::string::npos) << page->substr(page->find("<#"), 40);
    EXPECT_EQ(page->find("{{"), std::string::npos);
}

}  // namespace rb_document_viewers_test
}  // namespace

using namespace rb_document_viewers_test;

TEST(RBDocumentViewers, LanguageFollowsTheExtensionAndAGivenLanguageWins) {
    const std::pair<const char*, const char*> table[] = {
        {"file:///d/feeds.OPML", "xml"}, {"file:///d/a.xml", "xml"},   {"file:///d/page.HTM", "html"},
        {"file:///d/a.html", "html"},    {"file:///d/data.json", "json"}, {"file:///d/notes.txt", "html"},
        {"file:///d/noext", "html"}};
    for (const auto& [path, language] : table) EXPECT_EQ(viewerLanguageForPath(path), language) << path;

    const std::string url = fileWith("list.opml", "<opml/>");
    EXPECT_TRUE(has(convertToHTMLViewerFromFile("", url), "data-language=\"xml\""));
    EXPECT_TRUE(has(convertToHTMLViewerFromString("", std::string("{}"), std::string("json"), url),
                    "data-language=\"json\""));
    // A language lands in an attribute: nothing but a name's characters stays.
    auto odd = convertToHTMLViewerFromString("", std::string("x"), std::string("js\" onload=\"x"), url);
    EXPECT_TRUE(has(odd, "data-language=\"jsonloadx\""));
    EXPECT_FALSE(convertToHTMLViewerFromString("", std::nullopt, std::string("json"), url));
}

TEST(RBDocumentViewers, SourceViewerCarriesTheTextAsBase64) {
    const std::string text = "<script>alert('é')</script>";
    const std::string url = fileWith("page.htm", text);
    auto page = convertToHTMLViewerFromFile("ignored", url);
    expectFilled(page);
    EXPECT_TRUE(has(page, base64Text(text)));
    EXPECT_FALSE(has(page, "alert("));
    EXPECT_TRUE(has(page, "highlight.js"));
    EXPECT_FALSE(convertToHTMLViewerFromFile("", "file:///no/such/file.txt"));
    // Data given wins over the file.
    auto given = convertToHTMLViewerFromData("", pf::Data(std::string_view("given")), url, std::nullopt);
    EXPECT_TRUE(has(given, base64Text("given")));
}

TEST(RBDocumentViewers, Base64IsStandardPaddedOneLine) {
    EXPECT_EQ(base64Text(""), "");
    EXPECT_EQ(base64Text("f"), "Zg==");
    EXPECT_EQ(base64Text("fo"), "Zm8=");
    EXPECT_EQ(base64Text("foo"), "Zm9v");
    EXPECT_EQ(base64Text("\xff\xfe\xfd\xfc"), "//79/A==");
    EXPECT_EQ(base64Text(std::string(100, 'a')).find('\n'), std::string::npos);
}

TEST(RBDocumentViewers, XMLWithoutAnyTagGivesNoPage) {
    EXPECT_FALSE(convertXMLViewerHtmlContent("", fileWith("plain.xml", "just words, no markup")));
    EXPECT_FALSE(convertXMLViewerHtmlContent("", "file:///no/such.xml"));
    const std::string xml = "<?xml version=\"1.0\"?><root><script>alert(1)</script></root>";
    auto page = convertXMLViewerHtmlContent("", fileWith("doc.xml", xml));
    expectFilled(page);
    EXPECT_TRUE(has(page, base64Text(xml)));
    EXPECT_FALSE(has(page, "alert("));
}

TEST(RBDocumentViewers, MarkdownInTheArticlePageReadsTheFileOnlyForEmptyText) {
    const std::string url = fileWith("Read Me.md", "# From the file\n");
    auto fromFile = convertToMDViewerFromFile("", url);
    expectFilled(fromFile);
    EXPECT_TRUE(has(fromFile, base64Text("# From the file\n")));
    EXPECT_TRUE(has(fromFile, "<title>Read Me</title>"));
    EXPECT_TRUE(has(fromFile, "marked.js"));
    EXPECT_TRUE(has(fromFile, "purify.js"));
    EXPECT_TRUE(has(fromFile, "data-use-markdown=\"1\""));

    auto own = convertToMDViewerFromFile("own *text*", url);
    EXPECT_TRUE(has(own, base64Text("own *text*")));
    EXPECT_FALSE(has(own, base64Text("# From the file\n")));
    EXPECT_TRUE(has(own, "<title>Read Me</title>"));

    EXPECT_FALSE(convertToMDViewerFromFile("", fileWith("empty.md", "")));
    EXPECT_FALSE(convertToMDViewerFromFile("", ""));
}

TEST(RBDocumentViewers, HighlightingAndMathematicsFollowTheText) {
    auto pre = convertToMDViewerFromFile("<pre>int x;</pre>", "file:///d/a.md");
    EXPECT_TRUE(has(pre, "highlight.js"));
    EXPECT_FALSE(has(pre, "MathJax.js"));
    auto plain = convertToMDViewerFromFile("just text", "file:///d/a.md");
    EXPECT_FALSE(has(plain, "highlight.js"));
    auto math = convertToMdViewer(fileWith("math.md", "Sum: $$x^2$$\n"));
    expectFilled(math);
    EXPECT_TRUE(has(math, "MathJax.js"));
    EXPECT_FALSE(has(math, "highlight.js"));
    // The style sheet of highlighting stays in the viewer page either way.
    EXPECT_TRUE(has(math, "highlight_default.css"));
}

TEST(RBDocumentViewers, WebMarkdownPagesFetchAndRunTheirScripts) {
    auto viewer = convertToMdViewer("https://example.test/docs/Guide.md");
    expectFilled(viewer);
    EXPECT_TRUE(has(viewer, "<title>Guide</title>"));
    EXPECT_TRUE(has(viewer, "axios.js"));
    EXPECT_TRUE(has(viewer, "mdfetch.js"));
    EXPECT_TRUE(has(viewer, "runlatex.js"));
    EXPECT_TRUE(has(viewer, "runhighlight.js"));
    EXPECT_FALSE(has(viewer, "yw-markdown"));
    EXPECT_TRUE(has(viewer, "id=\"yw-doc-onload\">  setupHighlight(); setupLatex(); <"));
    EXPECT_TRUE(has(viewer, "id=\"yw-axios-ready\">  setupHighlight(); setupLatex(); <"));

    auto article = convertToMDViewerFromWeb("https://example.test/docs/Guide.md");
    expectFilled(article);
    EXPECT_TRUE(has(article, "highlight.js"));
    EXPECT_TRUE(has(article, "mdfetch.js"));
    EXPECT_TRUE(has(article, "id=\"yw-doc-onload\">setupLatex();<"));
    EXPECT_TRUE(has(article, "id=\"yw-axios-ready\">setupLatex();<"));
    EXPECT_FALSE(has(article, "base64.js"));
}

TEST(RBDocumentViewers, TheHostPicksTheViewerByExtension) {
    EXPECT_TRUE(has(documentViewerPage(fileWith("x.MD", "hi")), "ywmdb"));
    EXPECT_TRUE(has(documentViewerPage(fileWith("x.opml", "<opml/>")), "xv-tree"));
    EXPECT_FALSE(documentViewerPage(fileWith("x.png", "data")));
    EXPECT_TRUE(has(documentViewerPage(fileWith("x.json", "{}")), "lv-code"));
    EXPECT_FALSE(documentViewerPage("https://example.test/feed.xml"));
    EXPECT_FALSE(documentViewerPage("https://example.test/README.md"));
}
