// ctest-labels: gui
#include <gtest/gtest.h>

#include <algorithm>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "app/settings/Settings.h"
#include "app/ui/browser/WebViewController.h"
#include "tests/app/webview/WebViewTestFixture.h"
#include "tests/app/webview/WebViewTestSupport.h"
#include "ui/Window.h"

using namespace lunvex::browser;

namespace {
namespace web_view_controller_render_test {

// A reading-mode screen that counts how often it had to load anew.
class FakeReader : public pf::ui::ViewController, public QXPluginProtocol {
public:
    bool isRichTextScreen() const override { return true; }
    bool isStackPlugin() const override { return false; }
    void reset() override { ++resets; }
    void willClose() override { ++closes; }
    int resets = 0, closes = 0;
};

// A site-reader screen of the plug-in stack.
class FakeSiteReader : public pf::ui::ViewController, public QXPluginProtocol {
public:
    long renderMode() const override { return kRenderModeSiteReader; }
    std::optional<std::string> main_url() const override { return std::string("http://127.0.0.1/book/1"); }
    std::optional<std::string> url_title() const override { return std::string("Book one"); }
};

// A site reader that reads each page it is given, and may refuse it.
class ReadingSiteReader : public FakeSiteReader {
public:
    // Pages holding this text are refused.
    std::string refused = "\x01";
    std::vector<std::string> docs;
    bool refreshUI(const pf::Dictionary& info, RefreshBlock block) override {
        std::string doc = info.get("doc").asString();
        docs.push_back(doc);
        bool accepts = doc.find(refused) == std::string::npos;
        block(accepts, accepts ? pf::Value("next chapter") : pf::Value());
        return true;
    }
};

class ReaderPage : public WebViewController {
public:
    std::string className() const override { return "WebViewController"; }
    int made = 0;
    std::vector<std::string> stack;
    int siteReaderOpens = 0;
    bool siteReaderOffered = false;
    std::shared_ptr<pf::ui::ViewController> NewRichTextViewController() override {
        ++made;
        return std::make_shared<FakeReader>();
    }
    void pushPlugin(const std::shared_ptr<pf::ui::ViewController>& screen) override { stack.push_back(screen->className()); }
    bool autoShowDRAVONPlugin() const override { return siteReaderOffered; }
    void loadDravonPlugin(const lunvex::QXURL&, bool, bool) override { ++siteReaderOpens; }
    // A feed response with the OPML plug-in switched off.
    bool feedResponse = false;
    int customOpens = 0;
    bool _haveCustomRSSPlugin() const override { return feedResponse; }
    bool enableCustomOPMLMIMEPlugin() const override { return false; }
    void loadCustomPlugin(bool, bool, std::function<void(bool)> complete) override {
        ++customOpens;
        complete(true);
    }
};

bool inPage(WebViewController& page) {
    auto& screen = page.renderViewController();
    return screen && screen->isViewLoaded() && screen->view()->superview() == page.view();
}

}  // namespace web_view_controller_render_test
}  // namespace

namespace wvcrt = web_view_controller_render_test;

class WebViewControllerRender : public lunvex::test::WebViewTest {};

TEST_F(WebViewControllerRender, ArticleOpensReadingModeWhichParksAndComesBackUnchanged) {
    lunvex::test::LoopbackServer server;
    std::string para = "<p>" + std::string(60, 'w') + " words of the article body that make it long enough to read.</p>";
    server.handle("/article", [&](const auto&) {
        return lunvex::test::web::html("<html><head><title>News</title></head><body><article><h2>Heading</h2>" + para + para +
                                       para + "</article></body></html>");
    });
    auto page = std::make_shared<wvcrt::ReaderPage>();
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 640, 480));
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    page->navURL = pf::URL::parse(server.url("/article"));
    ASSERT_TRUE(page->gotoURL(page->navURL, std::nullopt, std::nullopt, false, nullptr));

    // The reader check offers the reading mode, which then opens by itself.
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page->currentMode() == kRenderModeReading; }, 20)) << page->allModes();
    EXPECT_TRUE(page->allModes() & kRenderModeReading);
    EXPECT_EQ(page->made, 1);
    EXPECT_TRUE(wvcrt::inPage(*page));
    EXPECT_TRUE(page->isPluginRender());
    auto* reader = dynamic_cast<wvcrt::FakeReader*>(page->renderViewController().get());
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->startURL, pf::URL::parse(server.url("/article")));
    ASSERT_TRUE(reader->startDoc);
    EXPECT_NE(reader->startDoc->find("Heading"), std::string::npos);
    // The reading mode is not a screen of the plug-in stack.
    EXPECT_TRUE(page->stack.empty());

    // Back to the web page: the screen is parked, not let go; no reload (the bar shows the page).
    page->switchRenderMode(kRenderModeWeb);
    EXPECT_EQ(page->currentMode(), kRenderModeWeb);
    EXPECT_FALSE(page->isPluginRender());
    EXPECT_EQ(page->renderViewController().get(), reader);
    EXPECT_FALSE(page->autoBlockPlugin);
    // A number outside the table does nothing.
    page->switchRenderMode(4);
    EXPECT_EQ(page->currentMode(), kRenderModeWeb);

    // Asked again for the same article: the parked screen comes back as it was.
    page->switchRenderMode(kRenderModeReading);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page->currentMode() == kRenderModeReading; }, 10));
    EXPECT_EQ(page->made, 1);
    EXPECT_EQ(reader->resets, 0);
    EXPECT_TRUE(wvcrt::inPage(*page));

    // Let go of the render screen: the page offers only itself.
    page->unloadRenderPlugin(false, true);
    EXPECT_EQ(page->renderViewController(), nullptr);
    EXPECT_EQ(page->allModes(), kRenderModeWeb);
    EXPECT_EQ(page->currentMode(), kRenderModeWeb);
    EXPECT_FALSE(page->isPluginRender());
}

TEST_F(WebViewControllerRender, AutomaticDecisionAndSiteReaderScreen) {
    auto page = std::make_shared<wvcrt::ReaderPage>();
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 640, 480));
    window->setRootViewController(page);
    window->makeKeyAndVisible();

    // A page offering the site reader and the reading mode opens the site reader only.
    page->siteReaderOffered = true;
    page->setAllModes(kRenderModeWeb | kRenderModeSiteReader | kRenderModeReading);
    EXPECT_EQ(page->siteReaderOpens, 1);
    EXPECT_EQ(page->made, 0);
    // With the reading setting off nothing opens by itself.
    auto settings = lunvex::Settings::set();
    settings->setEnablePluginReadModel(false);
    page->showTipForAutoRead();
    EXPECT_EQ(page->siteReaderOpens, 1);
    settings->setEnablePluginReadModel(true);

    // A feed response opens its plug-in by itself, whatever the OPML switch says.
    page->setAllModes(kRenderModeWeb);
    page->feedResponse = true;
    page->shouldCustomMIMEPlugin = true;
    page->setAllModes(kRenderModeWeb | kRenderModeCustomMIME);
    EXPECT_EQ(page->customOpens, 1);
    EXPECT_EQ(page->currentMode(), kRenderModeCustomMIME);
    page->setCurrentMode(kRenderModeWeb);
    page->shouldCustomMIMEPlugin = false;

    // A site-reader screen: pushed on the stack, the bar shows its book and the modes follow it.
    page->siteReaderOffered = false;
    auto screen = std::make_shared<wvcrt::FakeSiteReader>();
    page->setRenderViewController(screen);
    EXPECT_EQ(page->stack, std::vector<std::string>{screen->className()});
    EXPECT_EQ(page->navTitle, std::optional<std::string>("Book one"));
    EXPECT_EQ(page->navURL, pf::URL::parse("http://127.0.0.1/book/1"));
    EXPECT_EQ(page->allModes(), kRenderModeSiteReader | kRenderModeWeb);
    EXPECT_EQ(page->currentMode(), kRenderModeSiteReader);
    EXPECT_TRUE(page->_showedPlugin());
    // A mode already shown: nothing more opens by itself.
    page->showTipForAutoRead();
    EXPECT_EQ(page->siteReaderOpens, 1);
    EXPECT_EQ(screen->betoViewController.lock(), page);

    // The reading mode with no article and no page answers NO and changes nothing.
    page->setRenderViewController(nullptr);
    std::optional<bool> shown;
    page->loadRichTextPlugin(false, true, [&](bool ok) { shown = ok; });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return shown.has_value(); }, 10));
    EXPECT_FALSE(*shown);
    EXPECT_EQ(page->currentMode(), kRenderModeWeb);
    // No photo browser: the image mode does not open.
    EXPECT_FALSE(page->loadWebImagePlugin(std::nullopt, true, true));
}

TEST_F(WebViewControllerRender, SiteReaderReadsEachPageAndGivesARefusedOneBack) {
    lunvex::test::LoopbackServer server;
    server.handle("/c1", [](const auto&) { return lunvex::test::web::titledPage("Chapter one"); });
    server.handle("/c2", [](const auto&) { return lunvex::test::web::titledPage("Chapter two"); });
    auto page = std::make_shared<wvcrt::ReaderPage>();
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 640, 480));
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    auto reader = std::make_shared<wvcrt::ReadingSiteReader>();
    page->setRenderViewController(reader);
    ASSERT_EQ(page->currentMode(), kRenderModeSiteReader);

    ASSERT_TRUE(page->gotoURL(pf::URL::parse(server.url("/c1")), std::nullopt, std::nullopt, false, nullptr));
    auto read = [&](const std::string& text) {
        return std::any_of(reader->docs.begin(), reader->docs.end(),
                           [&](const std::string& d) { return d.find(text) != std::string::npos; });
    };
    ASSERT_TRUE(lunvex::test::waitFor([&] { return read("Chapter one"); }, 15));
    EXPECT_EQ(page->startPara, pf::Value("next chapter"));
    EXPECT_EQ(page->renderViewController(), reader);

    reader->refused = "Chapter two";
    ASSERT_TRUE(page->gotoURL(pf::URL::parse(server.url("/c2")), std::nullopt, std::nullopt, false, nullptr));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page->renderViewController() == nullptr; }, 15));
    EXPECT_TRUE(read("Chapter two"));
    EXPECT_EQ(page->currentMode(), kRenderModeWeb);
}
