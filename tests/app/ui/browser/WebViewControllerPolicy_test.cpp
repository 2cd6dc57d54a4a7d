// ctest-labels: gui
// ctest-asan-options: fast_unwind_on_malloc=0:detect_leaks=0
// Without LeakSanitizer, as the web view suites: WebKit's own threads keep
// GLib buffers the leak tracer cannot unwind.
#include <gtest/gtest.h>
#include <webkit/webkit.h>

#include <atomic>
#include <filesystem>
#include <mutex>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "app/ui/browser/WebLinkPolicy.h"
#include "app/ui/browser/WebViewController.h"
#include "app/ui/common/url/URLClassification.h"
#include "app/ui/framework/feedback/WebPageAlerts.h"
#include "foundation/notification/NotificationCenter.h"
#include "tests/app/webview/WebViewTestFixture.h"
#include "tests/app/webview/WebViewTestSupport.h"
#include "ui/AlertController.h"
#include "ui/NavigationController.h"
#include "ui/Pasteboard.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

using namespace lunvex::browser;

namespace {
namespace web_view_controller_policy_test {

// A page whose desktop opens every outside link (noted, never launched) and
// whose downloads are noted instead of handed off.
class PolicyPage : public WebViewController {
public:
    std::string className() const override { return "WebViewController"; }
    std::mutex lock;
    std::vector<std::string> opened;
    std::vector<std::pair<std::string, std::string>> downloads;  // (request URL, page URL)
    bool downloadTaken = true;
    std::atomic<int> blocked{0};
    std::string filteredMain, filteredSub;
    std::optional<pf::Array> viewportItems;
    bool canOpenURL(const pf::URL&) override { return true; }
    bool openSchemeURL(const pf::URL& url) override {
        std::lock_guard g(lock);
        opened.push_back(url.absoluteString());
        return true;
    }
    bool webDownloadRequest(const pf::URLRequest& request, const lunvex::QXURL& mainURL, const pf::Dictionary&) override {
        std::lock_guard g(lock);
        downloads.emplace_back(request.url.absoluteString(), mainURL ? mainURL->absoluteString() : "");
        return downloadTaken;
    }
    bool filerToMainUrl(const lunvex::QXURL& to, const lunvex::QXURL&) override {
        return to && !filteredMain.empty() && to->path() == filteredMain;
    }
    bool filerSubUrl(const lunvex::QXURL& sub, const lunvex::QXURL&) override {
        return sub && !filteredSub.empty() && sub->path() == filteredSub;
    }
    void addBlockUrlCount(std::int64_t n) override { blocked += int(n); }
    std::optional<pf::Array> viewportExceptionItems(const pf::URL&) override { return viewportItems; }
    std::vector<long> states;
    void webViewLoadMainURLWithState(lunvex::QXWebKitView& host, const lunvex::QXURL& url, long state, bool history,
                                     const std::optional<pf::Error>& error) override {
        states.push_back(state);
        WebViewController::webViewLoadMainURLWithState(host, url, state, history, error);
    }
    std::size_t openedCount() {
        std::lock_guard g(lock);
        return opened.size();
    }
    std::size_t downloadCount() {
        std::lock_guard g(lock);
        return downloads.size();
    }
};

class FakeMain : public lunvex::ui::QXMainControllerEvents {
public:
    bool openEvent(long) override { return false; }
    bool openEventWithUserInfo(long tag, const pf::Dictionary& info) override {
        events.emplace_back(tag, info);
        return true;
    }
    std::vector<std::pair<long, pf::Dictionary>> events;
};

struct Shown {
    std::shared_ptr<PolicyPage> page;
    std::shared_ptr<pf::ui::Window> window;
    lunvex::QXWebKitView& host() { return *page->webView(); }
    std::shared_ptr<pf::ui::AlertController> alert() {
        return std::dynamic_pointer_cast<pf::ui::AlertController>(page->presentedViewController());
    }
    bool waitShows(const std::string& url) {
        return lunvex::test::waitFor([&] { return host().realWebView()->url() == url && !host().isLoading(); }, 20);
    }
    void follow(const std::string& link) {
        lunvex::test::web::evalNow(host(), "location.href='" + link + "';true", false);
    }
    // Runs the sheet's button with this title and waits for the sheet to go.
    void tap(const std::string& title) {
        auto sheet = alert();
        ASSERT_TRUE(sheet);
        bool found = false;
        for (const auto& a : sheet->actions()) {
            if (a->title() != title) continue;
            a->run();
            found = true;
            break;
        }
        ASSERT_TRUE(found) << title;
        page->dismiss(false);
        ASSERT_TRUE(lunvex::test::waitFor([&] { return alert() == nullptr && !lunvex::ui::isPageSheetOpen(*page); }, 10));
    }
    std::vector<std::string> titles() {
        std::vector<std::string> out;
        if (auto sheet = alert())
            for (const auto& a : sheet->actions()) out.push_back(a->title());
        return out;
    }
};

Shown show(const std::string& url, std::shared_ptr<PolicyPage> page = std::make_shared<PolicyPage>()) {
    Shown s{page, pf::ui::Window::create(pf::makeRect(0, 0, 640, 480))};
    if (!url.empty()) page->startURL = pf::URL::parse(url);
    s.window->setRootViewController(page);
    s.window->makeKeyAndVisible();
    return s;
}

// Right click on a link (or an image) of the page, as WebKit reports it.
bool rightClick(lunvex::QXWebKitView& host, const char* link, const char* image, const char* title) {
    guint context = WEBKIT_HIT_TEST_RESULT_CONTEXT_DOCUMENT;
    if (link) context |= WEBKIT_HIT_TEST_RESULT_CONTEXT_LINK;
    if (image) context |= WEBKIT_HIT_TEST_RESULT_CONTEXT_IMAGE;
    auto* hit = WEBKIT_HIT_TEST_RESULT(g_object_new(WEBKIT_TYPE_HIT_TEST_RESULT, "context", context, "link-uri", link,
                                                    "link-title", title, "image-uri", image, nullptr));
    WebKitContextMenu* menu = webkit_context_menu_new();
    gboolean handled = FALSE;
    g_signal_emit_by_name(host.realWebView()->native(), "context-menu", menu, hit, &handled);
    g_object_unref(menu);
    g_object_unref(hit);
    return handled;
}

}  // namespace web_view_controller_policy_test
}  // namespace

namespace wvcpt = web_view_controller_policy_test;

class WebViewControllerPolicy : public lunvex::test::WebViewTest {};

TEST_F(WebViewControllerPolicy, DataAndFileLinksOfferTheirDownloadAndThePageStays) {
    lunvex::test::LoopbackServer server;
    server.handle("/page", [](const auto&) { return lunvex::test::web::titledPage("Downloads"); });
    auto s = wvcpt::show(server.url("/page"));
    ASSERT_TRUE(s.waitShows(server.url("/page")));
    auto& page = *s.page;

    // A data:application link: "Save" hands the request off with the page it came from.
    const std::string data = "data:application/octet-stream;base64,AAAA";
    s.follow(data);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return s.alert() != nullptr; }, 10));
    EXPECT_EQ(s.titles(), (std::vector<std::string>{"Cancel", "Save"}));
    s.tap("Save");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page.downloadCount() == 1; }, 10));
    EXPECT_EQ(page.downloads[0], std::make_pair(data, server.url("/page")));
    EXPECT_EQ(s.host().mainURL, pf::URL::parse(server.url("/page")));

    // Another data URL is kept from the page without a sheet.
    s.follow("data:text/html,<b>x</b>");
    lunvex::test::waitFor([] { return false; }, 0.5);
    EXPECT_EQ(s.alert(), nullptr);
    EXPECT_EQ(s.host().realWebView()->url(), server.url("/page"));

    // An archive: "Download", "复制" and the outside browser, the link in the title.
    s.follow(server.url("/files/archive.zip"));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return s.alert() != nullptr; }, 10));
    EXPECT_EQ(s.titles(), (std::vector<std::string>{"Cancel", "Download", "复制", "在Safari打开"}));
    EXPECT_NE(s.alert()->title().find(server.url("/files/archive.zip")), std::string::npos) << s.alert()->title();
    s.tap("复制");
    EXPECT_EQ(pf::ui::Pasteboard::general().string(), server.url("/files/archive.zip"));
    s.follow(server.url("/files/archive.zip"));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return s.alert() != nullptr; }, 10));
    s.tap("在Safari打开");
    EXPECT_EQ(page.opened, std::vector<std::string>{server.url("/files/archive.zip")});
    // Without a download manager the hand-off says it did not download.
    page.downloadTaken = false;
    s.follow(server.url("/files/archive.zip"));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return s.alert() != nullptr; }, 10));
    s.tap("Download");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page.downloadCount() == 2; }, 10));
    EXPECT_EQ(server.hits("/files/archive.zip"), 0) << "the page never fetched the file";
    EXPECT_EQ(s.host().realWebView()->url(), server.url("/page"));

    // A screen that offers no downloads shows no sheet; the link is still kept away.
    auto plain = std::make_shared<WebViewController>();
    EXPECT_FALSE(plain->webDownloadRequest(pf::URLRequest(*pf::URL::parse(data)), std::nullopt, {}))
        << "no download manager: not downloaded";
}

TEST_F(WebViewControllerPolicy, StoreLinksRememberAlwaysForTheLinkAndNeverForTheScheme) {
    lunvex::setStoreLinkConfig({".store.example", "apps.store.example"});
    lunvex::test::LoopbackServer server;
    server.handle("/page", [](const auto&) { return lunvex::test::web::titledPage("Store"); });
    auto s = wvcpt::show(server.url("/page"));
    ASSERT_TRUE(s.waitShows(server.url("/page")));
    auto& page = *s.page;
    const std::string first = "https://apps.store.example/app/one/id1111111";
    const std::string second = "https://apps.store.example/app/two/id2222222";

    s.follow(first);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return s.alert() != nullptr; }, 10));
    EXPECT_EQ(s.titles(), (std::vector<std::string>{"Cancel", "自动不再提示", "一直打开", "此次打开", "在Safari打开"}));
    EXPECT_NE(s.alert()->title().find(first), std::string::npos);
    s.tap("一直打开");
    EXPECT_EQ(page.opened, std::vector<std::string>{first});
    EXPECT_EQ(page.externalOpenURLFlag(*pf::URL::parse(first)), 1);

    // Remembered: it opens without a sheet; another application still asks.
    s.follow(first);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page.openedCount() == 2; }, 10));
    EXPECT_EQ(s.alert(), nullptr);
    s.follow(second);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return s.alert() != nullptr; }, 10));
    s.tap("此次打开");
    EXPECT_EQ(page.openedCount(), 3u);
    EXPECT_EQ(page.externalOpenURLFlag(*pf::URL::parse(second)), 0) << "once is not remembered";

    s.follow(second);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return s.alert() != nullptr; }, 10));
    s.tap("自动不再提示");
    EXPECT_EQ(page.externalOpenURLFlag(*pf::URL::parse(second)), -1);
    s.follow(second);
    lunvex::test::waitFor([] { return false; }, 0.5);
    EXPECT_EQ(s.alert(), nullptr) << "a link remembered as never is dropped";
    EXPECT_EQ(page.openedCount(), 3u);
    EXPECT_EQ(s.host().realWebView()->url(), server.url("/page"));
    lunvex::setStoreLinkConfig({});
}

TEST_F(WebViewControllerPolicy, ALinkTakenOverBeforeAnyPageFinishedMarksTheStartCancelled) {
    lunvex::test::LoopbackServer server;
    server.handle("/page", [](const auto&) { return lunvex::test::web::titledPage("Later"); });
    auto s = wvcpt::show("tel:+15551234");
    ASSERT_TRUE(s.page->webView());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return s.page->initLoadedURLCancelled.load(); }, 10));
    EXPECT_FALSE(s.page->initLoadedURLSuccess);
    EXPECT_TRUE(s.page->initLoadedURL());
    if (s.alert()) s.page->dismiss(false);
    ASSERT_TRUE(s.page->gotoURL(pf::URL::parse(server.url("/page")), std::nullopt, std::nullopt, false, nullptr));
    ASSERT_TRUE(s.waitShows(server.url("/page")));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return s.page->initLoadedURLSuccess.load(); }, 10));
    EXPECT_TRUE(s.page->firstLoadedURL);
    // A reset page starts its reports afresh; that a load once started stays known.
    s.page->reset();
    EXPECT_FALSE(s.page->initLoadedURLSuccess);
    EXPECT_FALSE(s.page->initLoadedURLCancelled);
    EXPECT_TRUE(s.page->firstLoadedURL);
}

TEST_F(WebViewControllerPolicy, FilteredMainPagesAndSubResourcesNeverLoadAndAreCounted) {
    lunvex::test::LoopbackServer server;
    server.handle("/page", [](const auto&) {
        return lunvex::test::web::html("<html><head><title>P</title></head><body><a id='go' href='/blocked'>x</a>"
                                       "<a id='ok' href='/fine'>y</a></body></html>");
    });
    server.handle("/blocked", [](const auto&) { return lunvex::test::web::titledPage("Blocked"); });
    server.handle("/fine", [](const auto&) {
        return lunvex::test::web::html(
            "<html><head><title>F</title></head><body><iframe src='/ad.html'></iframe><iframe src='/ok.html'></iframe></body></html>");
    });
    server.handle("/ad.html", [](const auto&) { return lunvex::test::web::titledPage("Ad"); });
    server.handle("/ok.html", [](const auto&) { return lunvex::test::web::titledPage("Ok"); });
    auto page = std::make_shared<wvcpt::PolicyPage>();
    page->filteredMain = "/blocked";
    page->filteredSub = "/ad.html";
    auto s = wvcpt::show(server.url("/page"), page);
    ASSERT_TRUE(s.waitShows(server.url("/page")));
    auto click = [&](const char* id) {
        lunvex::test::web::evalNow(s.host(), std::string("document.getElementById('") + id + "').click();true", false);
    };
    click("go");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page->blocked.load() == 1; }, 10));
    lunvex::test::waitFor([] { return false; }, 0.3);
    EXPECT_EQ(server.hits("/blocked"), 0);
    EXPECT_EQ(s.host().realWebView()->url(), server.url("/page"));
    bool noted = false;
    page->testFilterRequestURL.inSyn([&](pf::Array& a) { noted = !a.empty() && a.front().asString() == server.url("/blocked"); });
    EXPECT_TRUE(noted);

    click("ok");
    ASSERT_TRUE(s.waitShows(server.url("/fine")));
    // Sub-frames are what the web view asks about (images and scripts go to the content rules).
    ASSERT_TRUE(lunvex::test::waitFor([&] { return server.hits("/ok.html") == 1; }, 10));
    EXPECT_EQ(server.hits("/ad.html"), 0) << "the filtered frame was never asked for";
    EXPECT_GE(page->blocked.load(), 2);
}

TEST_F(WebViewControllerPolicy, RedirectsMoveTheMainURLExceptTheRefusedPair) {
    const auto saved = webRedirectRefusedHosts();
    setWebRedirectRefusedHosts({"refuse.localhost", "portal.localhost"});
    lunvex::test::LoopbackServer server;
    server.handle("/target", [](const auto&) { return lunvex::test::web::titledPage("Target"); });
    server.redirect("/hop", server.url("/target", "www.follow.localhost"));
    server.redirect("/away", server.url("/target", "m.portal.localhost"));
    auto s = wvcpt::show("");
    ASSERT_TRUE(s.page->webView());
    auto& page = *s.page;

    ASSERT_TRUE(page.gotoURL(pf::URL::parse(server.url("/hop", "refuse.localhost")), std::nullopt, std::nullopt, false, nullptr));
    ASSERT_TRUE(s.waitShows(server.url("/target", "www.follow.localhost")));
    EXPECT_EQ(s.host().mainURL, pf::URL::parse(server.url("/target", "www.follow.localhost")));
    EXPECT_NE(std::find(page.states.begin(), page.states.end(), long(lunvex::BWEBLS_REDIRECT_START)), page.states.end());

    page.states.clear();
    ASSERT_TRUE(page.gotoURL(pf::URL::parse(server.url("/away", "refuse.localhost")), std::nullopt, std::nullopt, false, nullptr));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return std::count(page.states.begin(), page.states.end(), 9) > 0; }, 20));
    EXPECT_EQ(s.host().mainURL, pf::URL::parse(server.url("/away", "refuse.localhost"))) << "the main URL did not follow";
    EXPECT_EQ(std::find(page.states.begin(), page.states.end(), long(lunvex::BWEBLS_REDIRECT_START)), page.states.end());
    setWebRedirectRefusedHosts(saved);
}

TEST_F(WebViewControllerPolicy, AViewportExceptionTakesThePageOutOfFitting) {
    lunvex::test::LoopbackServer server;
    server.handle("/wide", [](const auto&) { return lunvex::test::web::titledPage("Wide"); });
    server.handle("/narrow", [](const auto&) { return lunvex::test::web::titledPage("Narrow"); });
    auto page = std::make_shared<wvcpt::PolicyPage>();
    page->viewportItems = pf::Array{pf::Value(pf::Dictionary{{"regex", pf::Value("/wide$")}, {"rmatch", pf::Value(std::int64_t(0))}})};
    auto s = wvcpt::show("", page);
    ASSERT_TRUE(page->webView());
    s.host().setWebScalesPageToFit(1);
    ASSERT_TRUE(page->gotoURL(pf::URL::parse(server.url("/wide")), std::nullopt, std::nullopt, false, nullptr));
    ASSERT_TRUE(s.waitShows(server.url("/wide")));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return s.host().currentWebScalesPageToFitValue() == 0; }, 10));
    ASSERT_TRUE(page->gotoURL(pf::URL::parse(server.url("/narrow")), std::nullopt, std::nullopt, false, nullptr));
    ASSERT_TRUE(s.waitShows(server.url("/narrow")));
    EXPECT_TRUE(lunvex::test::waitFor([&] { return s.host().currentWebScalesPageToFitValue() == 1; }, 10));
}

TEST_F(WebViewControllerPolicy, AUsableNetworkReloadsTheNetworkErrorPage) {
    lunvex::test::LoopbackServer server;
    std::atomic<int> hits{0};
    server.handle("/page", [&](const auto&) {
        ++hits;
        return lunvex::test::web::titledPage("Back");
    });
    auto s = wvcpt::show(server.url("/page"));
    ASSERT_TRUE(s.waitShows(server.url("/page")));
    auto& host = s.host();
    ASSERT_TRUE(host.private_loadErrorPage());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return host.isLoadingInnerPage() && !host.isLoading(); }, 10));
    auto post = [](long status) {
        pf::Dictionary info{{"status", pf::Value(std::int64_t(status))}};
        pf::NotificationCenter::defaultCenter().post(lunvex::ui::kQXNetworkStatusChangedNotification, nullptr, info);
    };
    s.page->setNetStatus(2);
    post(0);
    lunvex::test::waitFor([] { return false; }, 0.5);
    EXPECT_EQ(hits.load(), 1) << "no network: nothing happens";
    EXPECT_TRUE(host.isLoadingInnerPage());
    post(2);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return hits.load() == 2; }, 15));
    EXPECT_TRUE(s.waitShows(server.url("/page")));
}

TEST_F(WebViewControllerPolicy, ARightClickOnALinkShowsTheLinkSheet) {
    lunvex::test::LoopbackServer server;
    server.handle("/page", [](const auto&) { return lunvex::test::web::titledPage("Sheet"); });
    auto page = std::make_shared<wvcpt::PolicyPage>();
    auto nav = std::make_shared<pf::ui::NavigationController>(page);
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 640, 480));
    page->startURL = pf::URL::parse(server.url("/page"));
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    wvcpt::Shown s{page, window};
    ASSERT_TRUE(s.waitShows(server.url("/page")));
    const std::string link = server.url("/other");

    // Text only: WebKit keeps its own menu.
    EXPECT_FALSE(wvcpt::rightClick(s.host(), nullptr, nullptr, nullptr));
    ASSERT_TRUE(wvcpt::rightClick(s.host(), link.c_str(), nullptr, "Other"));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return s.alert() != nullptr; }, 10));
    EXPECT_EQ(s.alert()->title(), "Select Option");
    // Outside a browser window there are no tab entries.
    EXPECT_EQ(s.titles(), (std::vector<std::string>{"Cancel", "复制", "打开", "共享", "Safari浏览器打开"}));
    s.tap("复制");
    EXPECT_EQ(pf::ui::Pasteboard::general().string(), link);

    // "共享" hands the link and its title to the share centre once the sheet has gone.
    std::vector<WebViewController::WebShareRequest> shared;
    WebViewController::webShareHandler() = [&](WebViewController&, const WebViewController::WebShareRequest& r) {
        shared.push_back(r);
    };
    ASSERT_TRUE(wvcpt::rightClick(s.host(), link.c_str(), nullptr, "Other"));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return s.alert() != nullptr; }, 10));
    s.tap("共享");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !shared.empty(); }, 10));
    WebViewController::webShareHandler() = nullptr;
    EXPECT_EQ(shared[0].url, link);
    EXPECT_EQ(shared[0].title, "Other");
    EXPECT_TRUE(shared[0].images.empty());

    // Inside a browser window: a new tab in front or behind goes to the window.
    auto main = std::make_shared<wvcpt::FakeMain>();
    page->setMainController(main);
    ASSERT_TRUE(wvcpt::rightClick(s.host(), link.c_str(), nullptr, "Other"));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return s.alert() != nullptr; }, 10));
    EXPECT_EQ(s.titles(), (std::vector<std::string>{"Cancel", "复制", "打开", "共享", "新标签页中打开", "后台打开", "Safari浏览器打开"}));
    s.tap("后台打开");
    ASSERT_EQ(main->events.size(), 1u);
    EXPECT_EQ(main->events[0].first, 1009);
    EXPECT_EQ(main->events[0].second.get("url").asString(), link);
    EXPECT_EQ(main->events[0].second.get("OpenUrlMethod").integerValue(), 1);

    // An image alone: its address; "Safari浏览器打开" opens it outside.
    const std::string image = server.url("/pic.png");
    ASSERT_TRUE(wvcpt::rightClick(s.host(), nullptr, image.c_str(), nullptr));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return s.alert() != nullptr; }, 10));
    s.tap("Safari浏览器打开");
    EXPECT_EQ(page->opened, std::vector<std::string>{image});

    // "打开" pushes a new page for the link with its title.
    ASSERT_TRUE(wvcpt::rightClick(s.host(), link.c_str(), nullptr, "Other"));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return s.alert() != nullptr; }, 10));
    s.tap("打开");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return nav->viewControllers().size() == 2; }, 10));
    auto opened = std::dynamic_pointer_cast<WebViewController>(nav->viewControllers().back());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->startURL, pf::URL::parse(link));
    EXPECT_EQ(opened->startURLTitle, "Other");
}

TEST_F(WebViewControllerPolicy, TheWholePageIsSavedAsAPictureUnderASafeNewName) {
    lunvex::test::LoopbackServer server;
    server.handle("/long", [](const auto&) {
        return lunvex::test::web::html("<html><head><title>../up/Report: 1</title></head>"
                                       "<body style='margin:0'><div style='height:2000px;background:#0a0'>tall</div></body></html>");
    });
    auto s = wvcpt::show(server.url("/long"));
    ASSERT_TRUE(s.waitShows(server.url("/long")));
    auto& page = *s.page;
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page.savedPageTitle() == "../up/Report: 1"; }, 10));

    std::optional<pf::graphics::Image> whole;
    bool done = false;
    page.screenSnapshot([&](std::optional<pf::graphics::Image> image) {
        whole = std::move(image);
        done = true;
    });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return done; }, 15));
    ASSERT_TRUE(whole);
    EXPECT_GE(whole->size().height, 2000) << "the whole document, not the visible part";

    struct Saved {
        std::string folder, path;
        bool ok = false;
    };
    auto save = [&] {
        std::optional<Saved> out;
        page.popMenuActionSavePageSnapshot([&](const std::string& f, const std::string& p, bool ok) { out = Saved{f, p, ok}; });
        lunvex::test::waitFor([&] { return out.has_value(); }, 20);
        return out.value_or(Saved{});
    };
    const Saved one = save(), two = save();
    ASSERT_TRUE(one.ok);
    ASSERT_TRUE(two.ok);
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::path(one.path).parent_path(), fs::path(one.folder));
    EXPECT_EQ(fs::path(two.path).parent_path(), fs::path(one.folder));
    EXPECT_NE(one.path, two.path) << "a second save takes a new name";
    EXPECT_EQ(fs::path(one.path).extension(), ".png");
    EXPECT_EQ(fs::path(one.path).filename().string().find('/'), std::string::npos);
    EXPECT_NE(fs::path(one.path).filename().string()[0], '.');
    auto image = pf::graphics::Image::decodeFile(one.path);
    EXPECT_FALSE(image.isNull());
    EXPECT_GE(image.size().height, 2000);

    // No title and no picture: nothing is written.
    std::optional<bool> failed;
    WebViewController::saveOfflineWebpageImage(pf::graphics::Image(), "t", "png", one.folder,
                                               [&](const std::string&, const std::string&, bool ok) { failed = ok; });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return failed.has_value(); }, 10));
    EXPECT_FALSE(*failed);

    ASSERT_TRUE(pf::ui::test::waitForFrame(*s.window));
    auto png = page.we_dataWithScreenshotInPNGFormat();
    ASSERT_TRUE(png);
    EXPECT_FALSE(pf::graphics::Image::decode(*png).isNull());
}
