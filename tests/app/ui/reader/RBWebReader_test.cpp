// ctest-labels: gui
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "LoopbackServer.h"
#include "ReaderTestSupport.h"
#include "app/feeds/parser/BBSXMLParser.h"
#include "app/settings/Settings.h"
#include "app/ui/reader/RBArticleExtractor.h"
#include "app/ui/reader/RBBaseWebViewController.h"
#include "app/ui/reader/RBPageTemplate.h"
#include "app/ui/reader/RBReaderRouterScreen.h"
#include "app/ui/reader/ReaderScreens.h"
#include "app/ui/reader/fonts/FontsManager.h"
#include "app/ui/reader/fonts/RFont.h"
#include "app/shell/router/RBRouter.h"
#include "app/shell/popmenu/QXBottomPopMenu.h"
#include <gtkmm.h>
#include "foundation/http/URLSession.h"
#include "foundation/notification/NotificationCenter.h"
#include "tests/app/webview/WebViewTestSupport.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"
#include "web/WebView.h"

using namespace lunvex;
using namespace lunvex::reader;

namespace {
namespace rb_web_reader_test {

// The shipped resources with the build's enciphered web view bundle in place of the plain one.
std::string resourcesWithBuiltBundle() {
    namespace fs = std::filesystem;
    const fs::path dir = lunvex::test::makeTempDir("reader-resources");
    const char* tree = std::getenv("LUNVEX_SOURCE_DIR");
    const fs::path source = fs::path(tree ? tree : ".") / "resources";
    for (const auto& entry : fs::directory_iterator(source))
        if (entry.path().filename() != "webview") fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
    fs::create_directory_symlink(fs::path(LUNVEX_BUILD_RESOURCES) / "webview", dir / "webview");
    return dir.string();
}

class Reader : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1", 1);
        static const std::string resources = resourcesWithBuiltBundle();
        setenv("LUNVEX_RESOURCES", resources.c_str(), 1);
        pf::ui::test::startGtk();
        home = reader_test::freshNews(::testing::UnitTest::GetInstance()->current_test_info()->name());
        Settings::resetSharedInstanceForTesting();
        Settings::set()->updateTheme(0);
    }
    void TearDown() override {
        window.reset();
        reader.reset();
        pf::ui::Application::shared().resetForTesting();
    }

    void show(const RBReadModelPtr& model) {
        makeReader();
        putOnScreen();
        reader->setSource(shell::readerSource(model));
    }
    void makeReader() {
        reader = std::make_shared<RBWebViewController>();
        reader->openInBrowser = [this](const std::string& url) { browserRoutes.push_back(url); };
    }
    void putOnScreen() {
        window = pf::ui::Window::create(pf::makeRect(0, 0, 800, 600));
        window->setRootViewController(reader);
        window->makeKeyAndVisible();
    }
    std::string pageURL() const {
        auto* web = reader && reader->webView() ? reader->webView()->realWebView() : nullptr;
        return web ? web->url() : std::string();
    }
    bool waitForArticlePage() {
        return lunvex::test::waitFor(
            [&] { return pageURL().rfind(kReaderPageURL, 0) == 0 && reader->webHtmlReady() >= 2; }, 20);
    }
    std::string eval(const std::string& script, bool sdkWorld = false) {
        auto v = lunvex::test::web::evalNow(*reader->webView(), script, sdkWorld);
        if (!v) return "<none>";
        if (v->isString()) return v->asString();
        if (v->isNumber()) return std::to_string(static_cast<long long>(v->doubleValue()));
        return "<value>";
    }

    reader_test::NewsHome home;
    std::shared_ptr<RBWebViewController> reader;
    std::shared_ptr<pf::ui::Window> window;
    std::vector<std::string> browserRoutes;
};

// Downloads the feed from the loopback server and stores its articles as the update engine does.
std::vector<QXEModelPtr> storeFeed(const reader_test::NewsHome& home, const std::string& url) {
    const auto body = reader_test::fetchBody(url);
    std::vector<QXEModelPtr> items;
    if (!body) return items;
    auto parser = BBSXMLParser::initWithData(*body, url);
    parser->rss_parser([](BBSXMLParser&, const QXEItemChannelPtr&) { return false; },
                       [&](BBSXMLParser&, const QXEModelPtr& m) {
                           items.push_back(m);
                           return false;
                       },
                       [](BBSXMLParser&) { return false; }, [](BBSXMLParser&, bool, std::int64_t, std::int64_t) {});
    for (auto& m : items) {
        m->cacheDBObject()->setDbIfid(7100);
        m->cacheDBObject()->setDbUUID(m->cacheDBObject()->makeUUID());
    }
    QXSaveSource s;
    s.rid = 7100;
    return home.news->addRssNews(items, s, {}, false);
}

}  // namespace rb_web_reader_test
}  // namespace

using rb_web_reader_test::Reader;

TEST_F(Reader, LoopbackArticleShowsAsTextWithoutRunningItsMarkup) {
    lunvex::test::LoopbackServer server;
    const std::string articleURL = server.url("/post/1");
    server.handle("/feed", [&](const auto&) {
        lunvex::test::LoopbackServer::Response r;
        r.headers = {{"Content-Type", "application/rss+xml; charset=utf-8"}};
        r.body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><rss version=\"2.0\"><channel><title>Loop feed</title>"
                 "<link>" + server.url("/") + "</link><item><title>&lt;script&gt;document.title='ran'&lt;/script&gt; Headline</title>"
                 "<link>" + articleURL + "</link><guid>g1</guid><description><![CDATA[<p>First paragraph of the article "
                 "with enough words to be a page.</p><img src=\"/missing.png\" onerror=\"document.title='ran'\">"
                 "<script>document.title='ran'</script><p>Second paragraph.</p>]]></description></item></channel></rss>";
        return r;
    });
    auto stored = rb_web_reader_test::storeFeed(home, server.url("/feed"));
    ASSERT_EQ(stored.size(), 1u);
    // The parser keeps no markup in titles; a stored title may still carry some.
    EXPECT_EQ(stored.front()->showTitle(), std::string("Headline"));
    stored.front()->cacheDBObject()->setDbTitle(std::string("<script>document.title='ran'</script> Headline"));
    auto model = RBReadModel::initWithModel(stored.front());
    ASSERT_TRUE(model);
    show(model);
    ASSERT_TRUE(waitForArticlePage()) << pageURL();
    EXPECT_EQ(eval("document.getElementById('yw-title').textContent"), "<script>document.title='ran'</script> Headline");
    EXPECT_EQ(eval("String(document.querySelectorAll('[onerror]').length)"), "0");
    EXPECT_EQ(eval("String(document.querySelectorAll('#yw-content script').length)"), "0");
    EXPECT_NE(eval("document.getElementById('yw-content').textContent").find("Second paragraph."), std::string::npos);
    EXPECT_NE(eval("document.title"), "ran");
    // The image kept its address, resolved against the article's.
    EXPECT_EQ(eval("document.querySelector('#yw-content img').getAttribute('src')"), server.url("/missing.png"));
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    auto shot = pf::ui::test::snapshot(*window);
    ASSERT_FALSE(shot.isEmpty());
    ASSERT_FALSE(reader->webView()->imageSnapshot().isNull());
    // The shot's pixels are not readable in every build: the layout shows the page has content.
    EXPECT_EQ(eval("String(document.getElementById('yw-title').getBoundingClientRect().height > 10 && "
                   "document.getElementById('yw-content').getBoundingClientRect().height > 20)"),
              "true");

    // Page commands: a stored 8 is reported as 10.
    Settings::set()->setRssWebContentFontSize(8);
    EXPECT_EQ(eval("BJA_syn_command('getFontSize', 'x')", true), "10");
    EXPECT_EQ(eval("BJA_syn_command('getLineHeight', '')", true), "1.8");
    EXPECT_EQ(eval("BJA_syn_command('disableThemeDefaultCss', '')", true), "1");
    // A question the page itself makes gets nothing.
    EXPECT_NE(eval("String(window.prompt('yw_syn_cmd:getFontSize', 'x'))"), "10");

    // Links: "safarib" reaches the browser route; a javascript: link does nothing.
    eval("var a=document.createElement('a');a.href='javascript:document.title=\"ran\"';document.body.appendChild(a);a.click();'ok'");
    eval("document.querySelector('#yw-title a').click();'ok'");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !browserRoutes.empty(); }, 20));
    EXPECT_EQ(browserRoutes.front(), articleURL);
    EXPECT_NE(eval("document.title"), "ran");
    EXPECT_EQ(pageURL().rfind(kReaderPageURL, 0), 0u);

    // "safari" loads the article's own page in the reader, which gets no answers.
    server.handle("/post/1", [](const auto&) { return lunvex::test::web::titledPage("Original page"); });
    eval("document.getElementById('yw-original').click();'ok'");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return pageURL() == articleURL && reader->webHtmlReady() >= 2; }, 20));
    EXPECT_TRUE(reader->isOnlyURLWebLoaded());
    EXPECT_EQ(eval("BJA_syn_command('getFontSize', 'x')", true), "");
    EXPECT_EQ(reader->web_call_app_syn_command_handle("--bg-color", "x"), std::string());
}

TEST_F(Reader, PartialFeedShowsTheExtractedTextOnceAndFollowsTheTheme) {
    auto stored = reader_test::store(home, reader_test::article("https://news.test/partial/1", std::string(40, 's'),
                                                                "<p>" + std::string(1993, 'e') + "</p>"));
    auto model = RBReadModel::initWithModel(stored);
    show(model);
    ASSERT_TRUE(waitForArticlePage()) << pageURL();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return reader->webHtmlExtractResult() == 2; }, 20));
    EXPECT_EQ(reader->injectionCount(), 1);
    EXPECT_EQ(eval("String(document.getElementById('yw-extract').textContent.length)"), "1993");
    EXPECT_EQ(eval("String(document.querySelectorAll('#yw-extract p').length)"), "1");
    EXPECT_EQ(eval("document.getElementById('yw-content').textContent"), std::string(40, 's'));
    EXPECT_EQ(eval("document.body.getAttribute('data-show-expand')"), "1");
    EXPECT_EQ(eval("getComputedStyle(document.body).backgroundColor"), "rgb(255, 255, 255)");

    // The dark theme: the page is built again with its colours.
    Settings::set()->updateTheme(Settings::nightTheme());
    pf::NotificationCenter::defaultCenter().post(kQXSettingThemeDidChangeNotification);
    ASSERT_TRUE(lunvex::test::waitFor(
        [&] {
            return reader->webHtmlReady() >= 2 && eval("getComputedStyle(document.body).backgroundColor") == "rgb(18, 18, 20)";
        },
        20));
    EXPECT_EQ(reader->web_call_app_syn_command_handle("--bg-color", ""), std::string("#121214"));
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    EXPECT_FALSE(pf::ui::test::snapshot(*window).isEmpty());
}

TEST_F(Reader, TheRoutersReaderScreenShowsTheArticleInItsWidget) {
    lunvex::ui::registerReaderScreens();
    // The program's read models extract a partial feed's stored page.
    EXPECT_TRUE(RBReadModel::services().extract);
    // This test's own news database, no program-wide source manager.
    RBReadModel::setServices({home.news, nullptr, false, nullptr});
    auto screen = shell::RBRouter::NewViewController(shell::RBRouter::kReaderClass);
    auto* routed = dynamic_cast<RBReaderRouterScreen*>(screen.get());
    ASSERT_NE(routed, nullptr);
    auto* asReader = dynamic_cast<shell::RBReaderScreen*>(screen.get());
    ASSERT_NE(asReader, nullptr);
    auto stored = reader_test::store(home, reader_test::article("https://news.test/routed/1", "<p>" + std::string(80, 'r') + "</p>"));
    auto model = RBReadModel::initWithModel(stored);
    asReader->setSource(shell::readerSource(model));
    EXPECT_FALSE(screen->hasWidget());
    auto* gtkWindow = GTK_WINDOW(gtk_window_new());
    gtk_window_set_default_size(gtkWindow, 800, 600);
    gtk_window_set_child(gtkWindow, screen->widget().gobj());
    gtk_window_present(gtkWindow);
    auto& host = *routed->reader();
    ASSERT_TRUE(lunvex::test::waitFor(
        [&] {
            auto* web = host.webView() ? host.webView()->realWebView() : nullptr;
            return web && web->url().rfind(kReaderPageURL, 0) == 0 && host.webHtmlReady() >= 2;
        },
        20))
        << "host " << bool(host.webView()) << " loaded " << host.isViewLoaded() << " url "
        << (host.webView() && host.webView()->realWebView() ? host.webView()->realWebView()->url() : "-") << " ready "
        << host.webHtmlReady() << " template " << bool(WebPageHtmlTemplate());
    auto v = lunvex::test::web::evalNow(*host.webView(), "document.getElementById('yw-content').textContent", false);
    ASSERT_TRUE(v && v->isString());
    EXPECT_EQ(v->asString(), std::string(80, 'r'));
    EXPECT_EQ(screen->title(), "Title");
    EXPECT_GT(host.view()->bounds().size.width, 100);
    // The page may finish before the window's first frame: wait for one.
    auto shot = pf::ui::test::snapshotWidget(screen->widget().gobj());
    lunvex::test::waitFor([&] {
        shot = pf::ui::test::snapshotWidget(screen->widget().gobj());
        return !shot.isEmpty();
    }, 10);
    EXPECT_FALSE(shot.isEmpty());
    gtk_window_set_child(gtkWindow, nullptr);
    gtk_window_destroy(gtkWindow);
}

namespace {
namespace rb_web_reader_test {

std::string newsPage() {
    std::ifstream in(lunvex::test::sourceDir() / "tests/app/offline/fixtures/news_article.html", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace rb_web_reader_test
}  // namespace

TEST_F(Reader, APartialFeedIsExtractedOnOpenAndInjectedOnceInEitherOrder) {
    lunvex::test::LoopbackServer server;
    const std::string page = rb_web_reader_test::newsPage();
    server.handle("/a/*", [&](const auto&) {
        lunvex::test::LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        r.body = page;
        return r;
    });
    auto feed = reader_test::storedFeed(home, true);
    const std::int64_t rid = feed->item()->rid.value_or(0);
    auto extractor = RBArticleExtractor::create(home.news);
    auto hook = extractor->hook();
    // Held extractions end only when the test lets them.
    struct Held {
        std::atomic<bool> extracted{false};
        std::function<void()> done;
    };
    auto held = std::make_shared<Held>();
    std::atomic<bool> hold{false};
    std::atomic<int> extractions{0};
    RBReadModel::setServices({home.news, nullptr, false,
                              [&, hook, held](const auto& m, const auto& c, const auto& s, std::function<void()> done) {
                                  ++extractions;
                                  if (!hold.load()) return hook(m, c, s, std::move(done));
                                  held->done = std::move(done);
                                  hook(m, c, s, [held] { held->extracted = true; });
                              }});
    auto open = [&](const std::string& path) {
        auto a = reader_test::article(server.url(path), std::string(40, 's'));
        a.page = reader_test::fetchText(server.url(path));
        EXPECT_TRUE(a.page);
        return RBReadModel::initWithModel(reader_test::store(home, a, rid), feed);
    };
    auto checkInjected = [&](const char* order) {
        ASSERT_TRUE(lunvex::test::waitFor([&] { return reader->webHtmlExtractResult() == 2; }, 20)) << order;
        EXPECT_EQ(reader->injectionCount(), 1) << order;
        const std::string text = eval("document.getElementById('yw-extract').textContent");
        EXPECT_NE(text.find("voted eleven to two"), std::string::npos) << order;
        EXPECT_EQ(text.find("Most read"), std::string::npos) << order;
        EXPECT_EQ(eval("String(document.querySelectorAll('#yw-extract').length)"), "1") << order;
        EXPECT_EQ(eval("document.getElementById('yw-content').textContent"), std::string(40, 's')) << order;
        ASSERT_TRUE(lunvex::test::waitFor([&] { return reader->webHtmlReady() >= 3; }, 20)) << order;
        EXPECT_EQ(reader->injectionCount(), 1) << order;
    };

    // The extraction ends first: the reader is off screen until it has.
    makeReader();
    reader->setSource(shell::readerSource(open("/a/1")));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return reader->extractReady() == 4; }, 20));
    EXPECT_EQ(reader->webHtmlReady(), 0);
    putOnScreen();
    ASSERT_TRUE(waitForArticlePage()) << pageURL();
    checkInjected("extraction first");
    EXPECT_EQ(extractions.load(), 1);

    // The page ends first: the extraction is held until it has loaded.
    window.reset();
    reader.reset();
    hold = true;
    show(open("/a/2"));
    ASSERT_TRUE(waitForArticlePage()) << pageURL();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return held->extracted.load(); }, 20));
    EXPECT_EQ(reader->injectionCount(), 0);
    held->done();
    checkInjected("page first");
    EXPECT_EQ(extractions.load(), 2);
    RBReadModel::setServices({home.news, nullptr, false, nullptr});
}

TEST_F(Reader, AnInstalledReaderFontRendersInThePage) {
    namespace fs = std::filesystem;
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", std::ios::binary);
    std::string face((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (face.empty()) GTEST_SKIP() << "no DejaVu Serif on this machine";
    fs::create_directories(RFont::FontsPath());
    std::ofstream(fs::path(RFont::FontsPath()) / "pagefont.ttf", std::ios::binary) << face;
    auto font = std::make_shared<RFont>();
    font->setName("Page Serif");
    font->type = RFont::Catalogue;
    font->fileName = std::string("pagefont.ttf");
    auto manager = FontsManager::sharedFontsManager();
    const auto before = manager->current();
    ASSERT_TRUE(manager->updateCurrentSettingFont(font));
    auto stored = reader_test::store(home, reader_test::article("https://news.test/font/1", "<p>" + std::string(80, 'f') + "</p>"));
    show(RBReadModel::initWithModel(stored));
    ASSERT_TRUE(waitForArticlePage()) << pageURL();
    // The face comes through the resource scheme and the body's text uses it.
    EXPECT_TRUE(lunvex::test::waitFor(
        [&] {
            return eval("String([...document.fonts].some(f => f.family.indexOf('LunvexReaderFont') >= 0 && "
                        "f.status === 'loaded'))") == "true";
        },
        20));
    EXPECT_NE(eval("getComputedStyle(document.getElementById('yw-content')).fontFamily").find("LunvexReaderFont"),
              std::string::npos);
    EXPECT_EQ(eval("String(document.fonts.check('16px LunvexReaderFont'))"), "true");
    if (before) manager->setCurrentFont(before);
}

TEST_F(Reader, AMarkdownArticleOnTheWebShowsRenderedWithoutItsScript) {
    lunvex::test::LoopbackServer server;
    server.handle("/docs/*", [](const auto&) {
        lunvex::test::LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/markdown; charset=utf-8"}};
        r.body = "# Heading from the web\n\nSome *text*.\n\n<img src=\"x\" onerror=\"document.title='ran'\">\n"
                 "<script>document.title='ran'</script>\n";
        return r;
    });
    auto stored = reader_test::store(home, reader_test::article(server.url("/docs/Read%20Me.md"), "summary"));
    show(RBReadModel::initWithModel(stored));
    ASSERT_TRUE(waitForArticlePage()) << pageURL();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return eval("String(document.querySelector('#ywmdb h1') !== null)") == "true"; }, 20));
    EXPECT_EQ(eval("document.querySelector('#ywmdb h1').textContent"), "Heading from the web");
    EXPECT_EQ(eval("document.querySelector('#ywmdb em').textContent"), "text");
    EXPECT_EQ(eval("String(document.querySelectorAll('#ywmdb [onerror], #ywmdb script').length)"), "0");
    EXPECT_NE(eval("document.title"), "ran");
    EXPECT_EQ(eval("document.body.getAttribute('data-use-markdown')"), "1");
    EXPECT_EQ(reader->injectionCount(), 0);
}

TEST_F(Reader, TheMenuButtonOpensThePageMenuWhoseTapsTheReaderAnswers) {
    auto stored = reader_test::store(home, reader_test::article("https://news.test/menu/1", "<p>" + std::string(80, 'm') + "</p>"));
    show(RBReadModel::initWithModel(stored));
    ASSERT_TRUE(waitForArticlePage()) << pageURL();
    reader->menuToolbarMenuAction();
    auto menu = shell::cachePopup(*reader);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isPageMenu());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return menu->popover().get_mapped(); }, 20));
    // The favourite item and the reader's own items are there.
    std::vector<std::string> actions;
    for (const auto& cell : menu->cells()) actions.push_back(cell.action());
    for (const char* action : {"MENU_ADD_COLLECTION", "MENU_FONT_ADD", "MENU_WEBPAGEREFRESH", "MENU_OPEN_ORIGIN",
                               "MENU_GOBROWSER"})
        EXPECT_NE(std::find(actions.begin(), actions.end(), action), actions.end()) << action;
    // Refresh: the menu closes and the page is built again.
    const auto at = std::find(actions.begin(), actions.end(), "MENU_WEBPAGEREFRESH") - actions.begin();
    Settings::set()->updateTheme(Settings::nightTheme());
    g_signal_emit_by_name(menu->buttons()[static_cast<std::size_t>(at)]->gobj(), "clicked");
    ASSERT_TRUE(lunvex::test::waitFor(
        [&] {
            return !menu->isOpen() && reader->webHtmlReady() >= 2 &&
                   eval("getComputedStyle(document.body).backgroundColor") == "rgb(18, 18, 20)";
        },
        20));
    EXPECT_FALSE(shell::hasPopMenu(*reader));
}
