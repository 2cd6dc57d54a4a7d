// ctest-labels: gui
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "app/ui/browser/QXBrowserRequest.h"
#include "app/ui/browser/WebViewController.h"
#include "app/ui/framework/feedback/WebPageAlerts.h"
#include "tests/app/webview/WebViewTestFixture.h"
#include "tests/app/webview/WebViewTestSupport.h"
#include "app/settings/Settings.h"
#include "foundation/http/URLError.h"
#include "foundation/notification/NotificationCenter.h"
#include "ui/AlertController.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

using namespace lunvex::browser;

namespace {
namespace web_view_controller_test {

class RecordingPage : public WebViewController {
public:
    std::string className() const override { return "WebViewController"; }
    std::vector<long> states;
    std::vector<std::string> messages;
    void webViewLoadMainURLWithState(lunvex::QXWebKitView& host, const lunvex::QXURL& url, long state, bool history,
                                     const std::optional<pf::Error>& error) override {
        states.push_back(state);
        WebViewController::webViewLoadMainURLWithState(host, url, state, history, error);
    }
    void showWebLoadErrorMessage(const std::string& text) override { messages.push_back(text); }
    std::optional<pf::graphics::Color> coverColour;
    std::optional<pf::graphics::Color> webOverViewBgColor() const override {
        return coverColour ? coverColour : WebViewController::webOverViewBgColor();
    }
};

// Whether `wanted` appears in `seen` in this order (others may come between).
bool inOrder(const std::vector<long>& seen, const std::vector<long>& wanted) {
    auto at = seen.begin();
    for (long w : wanted) {
        at = std::find(at, seen.end(), w);
        if (at == seen.end()) return false;
        ++at;
    }
    return true;
}

bool coverGone(WebViewController& page) {
    return lunvex::test::waitFor(
        [&] {
            pf::ui::test::advanceFrames(0.5);
            return !page.overView() || !page.overView()->superview();
        },
        15);
}

// A port on 127.0.0.1 that reads each request and closes the connection
// without an answer.
class DroppingServer {
public:
    DroppingServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] {
            while (!stop_) {
                int c = ::accept(fd_, nullptr, nullptr);
                if (c < 0) break;
                char buf[4096];
                (void)::recv(c, buf, sizeof buf, 0);
                ::close(c);
                ++drops;
            }
        });
    }
    ~DroppingServer() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::atomic<int> drops{0};

private:
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace web_view_controller_test
}  // namespace

namespace wvct = web_view_controller_test;

class WebViewControllerPage : public lunvex::test::WebViewTest {};

TEST_F(WebViewControllerPage, LoadsStartTaskUnderCoverAndReportsIt) {
    lunvex::test::LoopbackServer server;
    server.handle("/page", [](const auto&) { return lunvex::test::web::titledPage("Hello page"); });
    auto page = std::make_shared<wvct::RecordingPage>();
    page->startURL = pf::URL::parse(server.url("/page"));
    page->startURLTitle = "Start";
    auto task = QXOpenURLWebTask::make();
    task->url = page->startURL;
    std::vector<bool> reports;
    task->openCompletionBlock = [&](const lunvex::QXURL& start, const lunvex::QXURL&, bool success) {
        EXPECT_EQ(start, pf::URL::parse(server.url("/page")));
        reports.push_back(success);
    };
    setBrowser_Task(page->startURLInfo, task);

    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 800, 600));
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    ASSERT_TRUE(page->webView());
    // The cover is up before anything loaded.
    EXPECT_TRUE(page->overViewShown());
    EXPECT_EQ(page->navTitle, "Start");

    ASSERT_TRUE(lunvex::test::waitFor([&] { return std::count(page->states.begin(), page->states.end(), 9) > 0; }, 20));
    EXPECT_TRUE(wvct::inOrder(page->states, {0, 1, 5, 9})) << ::testing::PrintToString(page->states);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page->navTitle == std::string("Hello page"); }, 10));
    EXPECT_TRUE(wvct::coverGone(*page));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !reports.empty(); }, 10));
    EXPECT_TRUE(reports.front());
    // Answered once: the task left the start information.
    EXPECT_EQ(browser_Task(page->startURLInfo), nullptr);
    EXPECT_EQ(page->toolbarNextItemEvent, kToolbarNextReload);
    EXPECT_TRUE(page->messages.empty());

    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    ASSERT_FALSE(pf::ui::test::snapshot(*window).isEmpty());
    // A web page's own pixels are not readable in every build (the sanitizer
    // build's copy stays blank), so the host's shot shows it fills the page.
    auto shot = page->webView()->imageSnapshot();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size().width, 800);
    EXPECT_EQ(shot.size().height, 600);
}

TEST_F(WebViewControllerPage, MarksFeedResponseAndStopsRefusedLoadSilently) {
    lunvex::test::LoopbackServer server;
    server.handle("/feed", [](const auto&) {
        lunvex::test::LoopbackServer::Response r;
        r.headers = {{"Content-Type", "application/rss+xml; charset=utf-8"}};
        r.body = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>F</title></channel></rss>";
        return r;
    });
    server.handle("/stall", [](const auto&) {
        auto r = lunvex::test::web::titledPage("late");
        r.delayMs = 8000;
        return r;
    });
    auto page = std::make_shared<wvct::RecordingPage>();
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 640, 480));
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    ASSERT_TRUE(page->webView());
    // No start URL: no cover.
    EXPECT_FALSE(page->overViewShown());

    ASSERT_TRUE(page->gotoURL(pf::URL::parse(server.url("/feed")), std::nullopt, std::nullopt, false, nullptr));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page->shouldCustomMIMEPlugin; }, 15));
    pf::Dictionary info;
    page->MIMEPluginInfo.inSyn([&](pf::Dictionary& d) { info = d; });
    EXPECT_EQ(info.get("TYPE").asString(), "RSS");
    EXPECT_EQ(info.get("MIMEType").asString(), "application/rss+xml");
    EXPECT_EQ(info.get("CHARSET").asString(), "utf-8");
    EXPECT_EQ(info.get("URL").asString(), server.url("/feed"));

    // A refused port: no message; the host shows its own error page.
    std::string refused = server.url("/").substr(0, server.url("/").rfind(':')) + ":1/";
    ASSERT_TRUE(page->gotoURL(pf::URL::parse(refused), std::nullopt, std::nullopt, false, nullptr));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !page->webView()->isLoading(); }, 20));
    EXPECT_TRUE(page->messages.empty());
    EXPECT_FALSE(page->shouldCustomMIMEPlugin);

    // A main load failing before commit (state 7) shows its message and stops the load.
    page->states.clear();
    ASSERT_TRUE(page->gotoURL(pf::URL::parse(server.url("/stall")), std::nullopt, std::nullopt, false, nullptr));
    // Once the navigation is under way (its answer given).
    ASSERT_TRUE(lunvex::test::waitFor([&] { return std::count(page->states.begin(), page->states.end(), 1) > 0; }, 5));
    page->webViewLoadMainURLWithState(*page->webView(), pf::URL::parse(server.url("/stall")), 7, false,
                                      pf::Error(pf::kURLErrorDomain, pf::URLErrorTimedOut));
    EXPECT_EQ(page->messages, std::vector<std::string>{"打开链接超时!"});
    EXPECT_TRUE(lunvex::test::waitFor([&] { return !page->webView()->isLoading(); }, 5))
        << ::testing::PrintToString(page->states) << page->webView()->realWebView()->url();
}

// A server that never answers: the host's request time-out (short here) ends
// the load, and the page shows the time-out message once.
TEST_F(WebViewControllerPage, StalledResponseTimesOut) {
    lunvex::test::LoopbackServer server;
    std::atomic<int> hits{0};
    server.handle("/stall", [&](const auto&) {
        ++hits;
        auto r = lunvex::test::web::titledPage("never");
        r.delayMs = 600000;
        return r;
    });
    auto page = std::make_shared<wvct::RecordingPage>();
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 640, 480));
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    ASSERT_TRUE(page->webView());
    page->webView()->requestTimeout = 0.5;
    ASSERT_TRUE(page->gotoURL(pf::URL::parse(server.url("/stall")), std::nullopt, std::nullopt, false, nullptr));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !page->messages.empty(); }, 20)) << ::testing::PrintToString(page->states);
    EXPECT_EQ(page->messages, std::vector<std::string>{"打开链接超时!"});
    EXPECT_EQ(hits.load(), 1);
    EXPECT_TRUE(wvct::inOrder(page->states, {1, 7})) << ::testing::PrintToString(page->states);
    EXPECT_TRUE(lunvex::test::waitFor([&] { return !page->webView()->isLoading(); }, 5));
    // The cancel that ended the load is not reported on its own.
    EXPECT_EQ(page->messages.size(), 1u);
    EXPECT_EQ(std::count(page->states.begin(), page->states.end(), 8), 0) << ::testing::PrintToString(page->states);
}

TEST_F(WebViewControllerPage, RefreshOpenAndReset) {
    lunvex::test::LoopbackServer server;
    server.handle("/a", [](const auto&) { return lunvex::test::web::titledPage("A"); });
    server.handle("/b", [](const auto&) { return lunvex::test::web::titledPage("B"); });
    auto page = std::make_shared<wvct::RecordingPage>();
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 640, 480));
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    ASSERT_TRUE(page->webView());
    // An empty idle tab puts the keyboard in its address field.
    EXPECT_TRUE(page->didAppearShowAddressTextFieldKeyboard());

    // Nothing to open in this page: nothing happens.
    EXPECT_FALSE(page->pushNewWebViewController(std::nullopt, pf::Value(), false, false, nullptr, {}, false));
    bool configured = false;
    ASSERT_TRUE(page->pushNewWebViewController(pf::URL::parse(server.url("/a")), pf::Value(), false, false, nullptr,
                                               [&](WebViewController&, bool isNew) { configured = !isNew; }, false));
    EXPECT_TRUE(configured);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page->navTitle == std::string("A"); }, 15));

    // The site reader mode never reloads; a bar URL other than the page's is loaded.
    page->setCurrentMode(kRenderModeNativeSiteReader);
    EXPECT_FALSE(page->webRefresh());
    page->setCurrentMode(kRenderModeWeb);
    page->navURL = pf::URL::parse(server.url("/b"));
    EXPECT_TRUE(page->webRefresh());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page->navTitle == std::string("B"); }, 15));
    EXPECT_FALSE(page->didAppearShowAddressTextFieldKeyboard());

    // A new user agent from the settings reaches the page's host; an empty one is ignored.
    pf::NotificationCenter::defaultCenter().post(lunvex::kQXSettingsWebUserAgentChanged, nullptr, {{"value", "LunvexTest/1"}});
    pf::NotificationCenter::defaultCenter().post(lunvex::kQXSettingsWebUserAgentChanged, nullptr, {{"value", ""}});
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page->webView()->userAgentString().rfind("LunvexTest/1", 0) == 0; }, 5))
        << page->webView()->userAgentString();

    page->reset();
    EXPECT_EQ(page->navTitle, std::nullopt);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page->webView()->isNullPage() && !page->webView()->isLoading(); }, 15));
    EXPECT_FALSE(page->webView()->canGoBack());
}

TEST_F(WebViewControllerPage, ParkedInsideATabEmptiedOutside) {
    auto tabRoot = std::make_shared<pf::ui::NavigationController>(std::make_shared<pf::ui::ViewController>());
    auto inTab = std::make_shared<wvct::RecordingPage>();
    auto alone = std::make_shared<wvct::RecordingPage>();
    inTab->browserTabRootNavigationController = tabRoot.get();
    alone->startPara = pf::Value("from a reader");
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 640, 480));
    for (auto& page : {inTab, alone}) {
        window->setRootViewController(page);
        window->makeKeyAndVisible();
        ASSERT_TRUE(page->webView());
        ASSERT_TRUE(page->isDidVisible);
        window->setRootViewController(std::make_shared<pf::ui::ViewController>());
        EXPECT_FALSE(page->isDidVisible);
    }
    EXPECT_TRUE(inTab->isBackgroundModal);
    EXPECT_FALSE(alone->isBackgroundModal);
    EXPECT_TRUE(alone->startPara.isNull());

    // The tab stack lets go of a page that is off screen.
    inTab->cancelBackgroundKeep();
    EXPECT_FALSE(inTab->isBackgroundModal);
}

TEST_F(WebViewControllerPage, FollowsSettingsAndIsReusedForANewURL) {
    lunvex::test::LoopbackServer server;
    server.handle("/a", [](const auto&) { return lunvex::test::web::titledPage("A"); });
    auto settings = lunvex::Settings::set();
    settings->setWebSliderLeft(2);
    auto page = std::make_shared<wvct::RecordingPage>();
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 640, 480));
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    ASSERT_TRUE(page->webView());
    EXPECT_EQ(page->webView()->sliderDirection, 2u);
    // 0 to 3 are directions; anything else is ignored.
    settings->setWebSliderLeft(3);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page->webView()->sliderDirection == 3u; }, 5));
    settings->setWebSliderLeft(4);
    lunvex::test::waitFor([] { return false; }, 0.2);
    EXPECT_EQ(page->webView()->sliderDirection, 3u);
    settings->setNotraceModal(true);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page->notraceModal(); }, 5));

    // A page that showed something is cleaned by script, then the null page;
    // the completion gets the page with its no-trace flag as it was.
    ASSERT_TRUE(page->gotoURL(pf::URL::parse(server.url("/a")), std::nullopt, std::nullopt, false, nullptr));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page->navTitle == std::string("A") && !page->webView()->isLoading(); }, 15));
    page->startURL = pf::URL::parse(server.url("/next"));
    page->startURLTitle = "Next";
    WebViewController* reused = nullptr;
    page->coverColour = pf::graphics::Color::rgb(0.9, 0.1, 0.1);
    page->resetAndCleanWeb([&](WebViewController& p) { reused = &p; });
    EXPECT_TRUE(page->reseting);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return reused != nullptr; }, 15));
    EXPECT_EQ(reused, page.get());
    EXPECT_FALSE(page->reseting);
    EXPECT_TRUE(page->notraceModal());
    EXPECT_TRUE(page->webView()->isNullPage());
    EXPECT_FALSE(page->webView()->canGoBack());
    EXPECT_EQ(page->navTitle, std::optional<std::string>("Next"));
    EXPECT_TRUE(page->overViewShown());
    // The cover takes the page's colour.
    EXPECT_EQ(page->overView()->backgroundColor(), page->coverColour);
    settings->setNotraceModal(false);
    settings->setWebSliderLeft(1);
}

TEST_F(WebViewControllerPage, ADroppedConnectionNamesTheAddressAndStopsTheLoad) {
    wvct::DroppingServer server;
    auto page = std::make_shared<wvct::RecordingPage>();
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 640, 480));
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    ASSERT_TRUE(page->webView());
    std::string url = server.url("/gone");
    ASSERT_TRUE(page->gotoURL(pf::URL::parse(url), std::nullopt, std::nullopt, false, nullptr));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !page->messages.empty(); }, 20)) << ::testing::PrintToString(page->states);
    EXPECT_EQ(page->messages.front().rfind("无法访问[" + url + "],原因:", 0), 0u) << page->messages.front();
    EXPECT_TRUE(std::count(page->states.begin(), page->states.end(), 7) > 0);
    EXPECT_TRUE(lunvex::test::waitFor([&] { return !page->webView()->isLoading(); }, 10));
}

TEST_F(WebViewControllerPage, APageBlankOnItsReturnLoadsAgain) {
    lunvex::test::LoopbackServer server;
    std::atomic<int> hits{0};
    server.handle("/page", [&](const auto&) {
        ++hits;
        return lunvex::test::web::titledPage("Kept");
    });
    auto page = std::make_shared<wvct::RecordingPage>();
    page->startURL = pf::URL::parse(server.url("/page"));
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 640, 480));
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    ASSERT_TRUE(page->webView());
    auto& host = *page->webView();
    auto settled = [&] { return page->navTitle == std::string("Kept") && !host.isMainLoading() && host.currentMainPageFinished; };
    ASSERT_TRUE(lunvex::test::waitFor(settled, 20));
    auto showAgain = [&] {
        window->setRootViewController(std::make_shared<pf::ui::ViewController>());
        window->setRootViewController(page);
    };

    // Back with its content in place: nothing loads.
    showAgain();
    lunvex::test::waitFor([] { return false; }, 0.5);
    EXPECT_EQ(hits.load(), 1);
    EXPECT_FALSE(page->isWillAppearCheckWhiteScreen());

    // The document went (as when the page's web process is gone): it loads again.
    ASSERT_TRUE(lunvex::test::web::evalNow(host, "document.documentElement.innerHTML='';true", false));
    host.setCurrentWebURL(std::nullopt);
    showAgain();
    EXPECT_TRUE(lunvex::test::waitFor([&] { return hits.load() == 2; }, 20)) << hits.load();
    EXPECT_TRUE(lunvex::test::waitFor(settled, 20));
}

namespace {
namespace web_view_controller_test {

// A page whose desktop can (or cannot) open outside links; openings are noted.
class LinkPage : public RecordingPage {
public:
    bool openable = true;
    std::atomic<int> asks{0};
    std::vector<std::string> opened;
    bool canOpenURL(const pf::URL&) override {
        ++asks;
        return openable;
    }
    bool openSchemeURL(const pf::URL& url) override {
        opened.push_back(url.absoluteString());
        return true;
    }
    // Links of unknown schemes may ask, and then go no further.
    bool prompts = false;
    bool enableSiteSchemePrompt() override { return prompts; }
};

}  // namespace web_view_controller_test
}  // namespace

TEST_F(WebViewControllerPage, TelephoneSMSAndMailLinksPromptAndThePageStays) {
    lunvex::test::LoopbackServer server;
    server.handle("/page", [](const auto&) { return lunvex::test::web::titledPage("Stay"); });
    auto page = std::make_shared<wvct::LinkPage>();
    page->startURL = pf::URL::parse(server.url("/page"));
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 640, 480));
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    ASSERT_TRUE(page->webView());
    auto& host = *page->webView();
    const auto pageURL = pf::URL::parse(server.url("/page"));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page->navTitle == std::string("Stay") && !host.isMainLoading(); }, 20));
    auto alert = [&] { return std::dynamic_pointer_cast<pf::ui::AlertController>(page->presentedViewController()); };
    auto follow = [&](const std::string& link) {
        lunvex::test::web::evalNow(host, "location.href='" + link + "';true", false);
    };

    struct Case { std::string link, shown; };
    for (const Case& c : {Case{"tel:+15551234", "5551234"}, Case{"sms:+15550000", "5550000"},
                          Case{"mailto:me@example.org", "me@example.org"}}) {
        follow(c.link);
        ASSERT_TRUE(lunvex::test::waitFor([&] { return alert() != nullptr; }, 10)) << c.link;
        auto shown = alert();
        EXPECT_NE(shown->title().find("呼叫"), std::string::npos) << shown->title();
        EXPECT_NE(shown->title().find("127.0.0.1"), std::string::npos) << "the prompt names the page";
        EXPECT_NE(shown->message().find(c.shown), std::string::npos) << shown->message();
        ASSERT_EQ(shown->actions().size(), 2u);
        shown->actions()[1]->run();
        page->dismiss(false);
        ASSERT_TRUE(lunvex::test::waitFor([&] { return alert() == nullptr; }, 10));
        ASSERT_FALSE(page->opened.empty());
        EXPECT_EQ(page->opened.back(), c.link);
        EXPECT_EQ(host.mainURL, pageURL) << c.link;
    }

    // Nothing on the desktop opens it: no prompt, and the page still stays.
    page->openable = false;
    const int before = page->asks;
    follow("tel:+15559999");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page->asks > before; }, 10));
    pf::ui::test::advanceFrames(0.2);
    EXPECT_EQ(alert(), nullptr);
    // A scheme nothing here knows is dropped without a sheet under the default switches.
    follow("myapp://open?x=1");
    lunvex::test::waitFor([] { return false; }, 0.5);
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(host.mainURL, pageURL);
    EXPECT_EQ(page->opened.size(), 3u);

    // With the prompt on, the sheet asks; "never again" covers the whole scheme.
    page->prompts = true;
    follow("myapp://open?x=1");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return alert() != nullptr; }, 10));
    auto sheet = alert();
    EXPECT_NE(sheet->title().find("myapp://open?x=1"), std::string::npos) << sheet->title();
    ASSERT_GE(sheet->actions().size(), 2u);
    EXPECT_EQ(sheet->actions()[1]->title(), "自动不再提示");
    sheet->actions()[1]->run();
    page->dismiss(false);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return alert() == nullptr && !lunvex::ui::isPageSheetOpen(*page); }, 10));
    EXPECT_EQ(page->externalOpenURLFlag(*pf::URL::parse("myapp://other/path")), -1);
    follow("myapp://other/path");
    lunvex::test::waitFor([] { return false; }, 0.5);
    EXPECT_EQ(alert(), nullptr) << "a denied scheme asks no more";
    EXPECT_EQ(host.mainURL, pageURL);
}

TEST_F(WebViewControllerPage, PageCommandsAndTypographyReachThePageAsValues) {
    lunvex::test::LoopbackServer server;
    server.handle("/a", [](const auto&) { return lunvex::test::web::titledPage("A"); });
    server.handle("/b", [](const auto&) {
        return lunvex::test::web::html(
            "<html><head><title>B</title><script>window.calls=[];"
            "function BJA_setHtmlFontSize(v){calls.push(['size',v]);}"
            "function BJA_setHtmlLineHeight(v){calls.push(['line',v]);}"
            "function BJA_setHtmlAlign(v){calls.push(['align',v]);}"
            "function BJA_setHtmlFont(v){calls.push(['font',v]);}</script></head><body>b</body></html>");
    });
    auto page = std::make_shared<wvct::RecordingPage>();
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 640, 480));
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    ASSERT_TRUE(page->webView());
    auto& host = *page->webView();
    auto shows = [&](const char* path) {
        return lunvex::test::waitFor([&] { return host.realWebView()->url() == server.url(path) && !host.isLoading(); }, 15);
    };
    EXPECT_FALSE(page->webBack()) << "nothing behind";
    ASSERT_TRUE(page->gotoURL(pf::URL::parse(server.url("/a")), std::nullopt, std::nullopt, false, nullptr));
    ASSERT_TRUE(shows("/a"));
    ASSERT_TRUE(page->gotoURL(pf::URL::parse(server.url("/b")), std::nullopt, std::nullopt, false, nullptr));
    ASSERT_TRUE(shows("/b"));

    // A text that would end the call's string stays one value.
    const std::string align = "center\");window.injected=1;(\"";
    page->setWebTextFontSize(18);
    page->setWebTextLineHeight(1.5);
    page->setWebTextAlign(align);
    page->setWebTextFont("Serif 'Pro'");
    ASSERT_TRUE(lunvex::test::waitFor(
        [&] { return lunvex::test::web::evalNow(host, "calls.length", false).value_or(pf::Value()).integerValue() == 4; }, 10));
    auto call = [&](int i, int part) {
        return lunvex::test::web::evalNow(host, "String(calls[" + std::to_string(i) + "][" + std::to_string(part) + "])", false)
            .value_or(pf::Value())
            .asString();
    };
    EXPECT_EQ(call(0, 1), "18");
    EXPECT_EQ(call(1, 1), "1.5");
    EXPECT_EQ(call(2, 1), align);
    EXPECT_EQ(call(3, 1), "Serif 'Pro'");
    EXPECT_EQ(lunvex::test::web::evalNow(host, "typeof window.injected", false).value_or(pf::Value()).asString(), "undefined");

    EXPECT_TRUE(page->webBack());
    ASSERT_TRUE(shows("/a"));
    EXPECT_TRUE(page->webNext());
    ASSERT_TRUE(shows("/b"));
    EXPECT_FALSE(page->webNext()) << "nothing ahead";
}

TEST_F(WebViewControllerPage, LinksOpenElsewhereByTheTabType) {
    lunvex::test::LoopbackServer server;
    server.handle("/a", [](const auto&) {
        return lunvex::test::web::html("<html><head><title>A</title></head><body><a id='same' href='/b'>b</a>"
                                       "<a id='blank' href='/c' target='_blank'>c</a></body></html>");
    });
    server.handle("/b", [](const auto&) { return lunvex::test::web::titledPage("B"); });
    server.handle("/c", [](const auto&) { return lunvex::test::web::titledPage("C"); });
    auto page = std::make_shared<wvct::RecordingPage>();
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 640, 480));
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    ASSERT_TRUE(page->webView());
    EXPECT_EQ(page->webTabType, 2);
    auto& host = *page->webView();
    auto shows = [&](const char* path) {
        return lunvex::test::waitFor([&] { return host.realWebView()->url() == server.url(path) && !host.isLoading(); }, 15);
    };
    std::vector<std::string> elsewhere;
    page->webNavBlock = [&](WebViewController& from, const pf::URL& url) {
        EXPECT_EQ(&from, page.get());
        elsewhere.push_back(url.absoluteString());
    };
    auto click = [&](const char* id) {
        lunvex::test::web::evalNow(host, std::string("document.getElementById('") + id + "').click();true", false);
    };
    ASSERT_TRUE(page->gotoURL(pf::URL::parse(server.url("/a")), std::nullopt, std::nullopt, false, nullptr));
    ASSERT_TRUE(shows("/a"));

    // New tab: the link goes to the block and the page stays.
    page->webTabType = 1;
    click("same");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !elsewhere.empty(); }, 10));
    EXPECT_EQ(elsewhere, std::vector<std::string>{server.url("/b")});
    ASSERT_TRUE(shows("/a"));

    // New page: only a new window's link leaves; a link in the page loads here.
    page->webTabType = 0;
    click("blank");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return elsewhere.size() == 2; }, 10));
    EXPECT_EQ(elsewhere.back(), server.url("/c"));
    click("same");
    ASSERT_TRUE(shows("/b"));
    EXPECT_EQ(elsewhere.size(), 2u);
}

TEST_F(WebViewControllerPage, NewContentRulesReloadAShownPageOnceForABurst) {
    lunvex::test::LoopbackServer server;
    std::atomic<int> hits{0};
    server.handle("/page", [&](const auto&) {
        ++hits;
        return lunvex::test::web::titledPage("Rules");
    });
    auto page = std::make_shared<wvct::RecordingPage>();
    page->startURL = pf::URL::parse(server.url("/page"));
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 640, 480));
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    ASSERT_TRUE(page->webView());
    auto& host = *page->webView();
    auto idle = [&] { return page->navTitle == std::string("Rules") && !host.isMainLoading() && !host.isLoading(); };
    ASSERT_TRUE(lunvex::test::waitFor(idle, 20));
    ASSERT_EQ(hits.load(), 1);

    // Without the reload flag nothing happens; with it the page loads again.
    page->webViewContentRulesDidChanged(host, false);
    page->webViewContentRulesDidChanged(host, true);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return hits.load() == 2; }, 15));
    ASSERT_TRUE(lunvex::test::waitFor(idle, 20));

    // Three requests within the delay: one reload.
    for (int i = 0; i < 3; ++i) page->_webViewNeedReload(0.3);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return hits.load() >= 3; }, 15));
    ASSERT_TRUE(lunvex::test::waitFor(idle, 20));
    lunvex::test::waitFor([] { return false; }, 0.6);
    EXPECT_EQ(hits.load(), 3);
}
