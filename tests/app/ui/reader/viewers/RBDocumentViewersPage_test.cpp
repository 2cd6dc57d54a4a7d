// ctest-labels: gui
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "app/ui/reader/RBReaderScheme.h"
#include "app/ui/reader/viewers/RBDocumentViewers.h"
#include "app/webview/QXWebKitView.h"
#include "foundation/url/URL.h"
#include "tests/app/webview/WebViewTestSupport.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"
#include "web/WebView.h"

using namespace lunvex;
using namespace lunvex::reader;

namespace {
namespace rb_document_viewers_page_test {

// The shipped resources with the build's enciphered web view bundle in place of the plain one.
std::string viewerResourcesWithBuiltBundle() {
    namespace fs = std::filesystem;
    const fs::path dir = lunvex::test::makeTempDir("viewer-resources");
    const char* tree = std::getenv("LUNVEX_SOURCE_DIR");
    const fs::path source = fs::path(tree ? tree : ".") / "resources";
    for (const auto& entry : fs::directory_iterator(source))
        if (entry.path().filename() != "webview") fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
    fs::create_directory_symlink(fs::path(LUNVEX_BUILD_RESOURCES) / "webview", dir / "webview");
    return dir.string();
}

std::string viewerDocWith(const std::string& name, const std::string& content) {
    static const auto dir = lunvex::test::makeTempDir("viewer-docs");
    const auto path = dir / name;
    std::ofstream(path, std::ios::binary) << content;
    return pf::URL::fileURLWithPath(path.string()).absoluteString();
}

class Viewer : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1", 1);
        static const std::string resources = viewerResourcesWithBuiltBundle();
        setenv("LUNVEX_RESOURCES", resources.c_str(), 1);
        pf::ui::test::startGtk();
        RBReaderScheme::registerScheme();
        view = QXWebKitView::create(pf::makeRect(0, 0, 800, 600));
        shown = lunvex::test::web::showInWindow(view, pf::makeRect(0, 0, 800, 600));
    }
    void TearDown() override {
        shown = {};
        view.reset();
        pf::ui::Application::shared().resetForTesting();
    }
    // Loads the page under the document's address and waits for `ready` (a script) to be true.
    bool show(const std::string& page, const std::string& base, const std::string& ready) {
        if (!view->loadHTMLString(page, pf::URL::parse(base), false, true)) return false;
        return lunvex::test::waitFor([&] { return eval(ready) == "true"; }, 20);
    }
    std::string eval(const std::string& script) {
        auto v = lunvex::test::web::evalNow(*view, "String(" + script + ")", false);
        return v && v->isString() ? v->asString() : "<none>";
    }
    void expectShotNotEmpty() {
        // The window may not have drawn since the page changed on a loaded machine.
        ASSERT_TRUE(pf::ui::test::waitForFrame(*shown.window));
        auto shot = pf::ui::test::snapshot(*shown.window);
        EXPECT_FALSE(shot.isEmpty());
    }

    std::shared_ptr<QXWebKitView> view;
    lunvex::test::web::HostWindow shown;
};

}  // namespace rb_document_viewers_page_test
}  // namespace

using namespace rb_document_viewers_page_test;

TEST_F(Viewer, MarkdownRendersWithoutItsHandlers) {
    const std::string md =
        "# Heading of the file\n\n"
        "Some *text*.\n\n"
        "<img src=\"nowhere.png\" onerror=\"document.title='ran'; window.ranHandler = 1\">\n\n"
        "<script>window.ranScript = 1; document.title = 'ran';</script>\n\n"
        "```\nint x = 1;\n```\n";
    const std::string url = viewerDocWith("notes.md", md);
    auto page = convertToMdViewer(url);
    ASSERT_TRUE(page);
    ASSERT_TRUE(show(*page, url, "document.querySelector('#ywmdb h1') !== null"))
        << eval("document.documentElement.outerHTML");
    EXPECT_EQ(eval("document.querySelector('#ywmdb h1').textContent"), "Heading of the file");
    EXPECT_EQ(eval("document.querySelector('#ywmdb em').textContent"), "text");
    // DOMPurify kept the image but not its handler; neither the handler nor the script ran.
    EXPECT_EQ(eval("document.querySelectorAll('#ywmdb img').length"), "1");
    EXPECT_EQ(eval("document.querySelector('#ywmdb [onerror]') === null"), "true");
    EXPECT_EQ(eval("document.querySelector('#ywmdb script') === null"), "true");
    EXPECT_EQ(eval("typeof window.ranHandler + typeof window.ranScript"), "undefinedundefined");
    EXPECT_EQ(eval("document.title"), "notes");
    // The code block was highlighted by the local highlight.js.
    EXPECT_TRUE(lunvex::test::waitFor([&] { return eval("typeof window.hljs") == "object"; }, 20));
    EXPECT_EQ(eval("document.querySelector('#ywmdb pre code').textContent.trim()"), "int x = 1;");
    expectShotNotEmpty();
}

TEST_F(Viewer, MarkdownInTheArticlePageRendersThroughThePurifier) {
    const std::string url = viewerDocWith("article.md", "plain");
    auto page = convertToMDViewerFromFile("## Own\n\n<img src=x onerror=\"window.ranHandler=1\">", url);
    ASSERT_TRUE(page);
    ASSERT_TRUE(show(*page, url, "document.querySelector('#ywmdb h2') !== null"));
    EXPECT_EQ(eval("document.querySelector('#ywmdb [onerror]') === null"), "true");
    EXPECT_EQ(eval("typeof window.ranHandler"), "undefined");
}

TEST_F(Viewer, XMLShowsAsATreeWithoutRunningScript) {
    const std::string xml =
        "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>Feed &amp; more</title>"
        "<script xmlns=\"http://www.w3.org/1999/xhtml\">window.ranScript = 1;</script>"
        "<img xmlns=\"http://www.w3.org/1999/xhtml\" src=\"x\" onerror=\"window.ranHandler = 1\"/>"
        "</channel></rss>";
    const std::string url = viewerDocWith("feed.xml", xml);
    auto page = convertXMLViewerHtmlContent("", url);
    ASSERT_TRUE(page);
    ASSERT_TRUE(show(*page, url, "document.querySelectorAll('#xv-tree .xv-node').length > 3"))
        << eval("document.documentElement.outerHTML");
    const std::string text = eval("document.getElementById('xv-tree').textContent");
    EXPECT_NE(text.find("<rss"), std::string::npos) << text;
    EXPECT_NE(text.find("Feed & more"), std::string::npos) << text;
    EXPECT_NE(text.find("onerror"), std::string::npos) << text;
    EXPECT_EQ(eval("document.querySelectorAll('#xv-tree script, #xv-tree img').length"), "0");
    EXPECT_EQ(eval("typeof window.ranHandler + typeof window.ranScript"), "undefinedundefined");
    expectShotNotEmpty();
}

TEST_F(Viewer, SourceShowsAsText) {
    const std::string source = "<p onclick=\"x()\">Hello</p><script>window.ranScript = 1;</script>";
    const std::string url = viewerDocWith("page.html", source);
    auto page = convertToHTMLViewerFromFile("", url);
    ASSERT_TRUE(page);
    ASSERT_TRUE(show(*page, url, "document.getElementById('lv-code').textContent.length > 0"));
    EXPECT_EQ(eval("document.getElementById('lv-code').textContent"), source);
    EXPECT_EQ(eval("typeof window.ranScript"), "undefined");
}

TEST_F(Viewer, TheHostShowsALocalMarkdownFileAsItsViewer) {
    QXWebKitView::setDocumentPageBuilder([](const std::string& url) { return documentViewerPage(url); });
    const std::string url = viewerDocWith("loaded.md", "# Loaded\n\n<img src=x onerror=\"window.ranHandler=1\">");
    ASSERT_TRUE(view->loadURL(pf::URL::parse(url)));
    EXPECT_TRUE(lunvex::test::waitFor([&] { return eval("document.querySelector('#ywmdb h1') !== null") == "true"; }, 20));
    EXPECT_EQ(eval("typeof window.ranHandler"), "undefined");
    // Other files load as they are.
    const std::string text = viewerDocWith("plain.txt", "plain words");
    ASSERT_TRUE(view->loadURL(pf::URL::parse(text)));
    EXPECT_TRUE(lunvex::test::waitFor([&] { return eval("document.body ? document.body.textContent : ''") == "plain words"; }, 20));
    QXWebKitView::setDocumentPageBuilder(nullptr);
}
