// ctest-labels: gui
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "LoopbackServer.h"
#include "TestCertificates.h"
#include "TestSupport.h"
#include "WebViewTestFixture.h"
#include "WebViewTestSupport.h"
#include "YWKit/Network/NSString+HttpUserAgent.h"
#include "app/webview/QXWebKitView.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"
#include "foundation/log/Log.h"
#include "foundation/value/JSON.h"
#include "ui/Application.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"
#include "foundation/http/URLSession.h"
#include "web/ContentFilterStore.h"

namespace {
namespace qx_web_kit_view_test_detail {

using lunvex::test::LoopbackServer;
using lunvex::test::web::evalNow;
using lunvex::test::web::html;
using lunvex::test::web::redPNG;

struct Delegate : lunvex::QXWebKitViewDelegate {
    std::vector<std::string> log;
    std::vector<long> states;
    std::vector<double> progress;
    std::vector<std::string> titles;
    std::vector<std::string> messages;
    std::vector<std::string> customSchemes;
    std::vector<bool> rulesChanged;
    std::vector<std::pair<double, bool>> ableProgress;
    std::optional<std::string> fontSizeAnswer;
    std::vector<std::string> prompts;
    bool finished = false;
    void webViewLoadMainURLWithState(lunvex::QXWebKitView&, const lunvex::QXURL& url, long state, bool,
                                     const std::optional<pf::Error>&) override {
        states.push_back(state);
        log.push_back("state " + std::to_string(state) + " " + (url ? url->absoluteString() : "-"));
        if (state == lunvex::BWEBLS_END) finished = true;
    }
    void webViewUpdateProgress(lunvex::QXWebKitView&, double p) override {
        progress.push_back(p);
        if (log.empty() || log.back() != "progress") log.push_back("progress");
    }
    void webViewUpdateTitle(lunvex::QXWebKitView&, const std::optional<std::string>& t) override {
        titles.push_back(t.value_or(""));
        log.push_back("title " + t.value_or(""));
    }
    void webViewInWebViewURLChanged(lunvex::QXWebKitView&, const lunvex::QXURL& u) override {
        log.push_back("url " + (u ? u->absoluteString() : "-"));
    }
    void webViewUserContentControllerDidReceiveScriptMessage(lunvex::QXWebKitView&, const lunvex::QXScriptMessage& m) override {
        messages.push_back(m.body);
    }
    void webViewHandleCustomRequestScheme(lunvex::QXWebKitView&, const pf::URL& url) override {
        customSchemes.push_back(url.absoluteString());
    }
    void webViewContentRulesDidChanged(lunvex::QXWebKitView&, bool reload) override { rulesChanged.push_back(reload); }
    void webViewAbleUpdateProgress(lunvex::QXWebKitView&, double p, bool timeout) override { ableProgress.emplace_back(p, timeout); }
    bool webViewRunJavaScriptTextInputPanel(lunvex::QXWebKitView&, const std::string& prompt, const std::string& def,
                                            const lunvex::QXFrameInfo&, std::function<void(std::optional<std::string>)> done) override {
        prompts.push_back(prompt + "|" + def);
        if (prompt == "yw_syn_cmd:getFontSize" && fontSizeAnswer) {
            done(fontSizeAnswer);
            return true;
        }
        return false;
    }
};

struct SDKDelegate : lunvex::QXWebKitViewQXEJSBSDKDelegate {
    std::vector<std::string> groups;
    std::vector<std::string> saved;
    void webCallGroupsCall(const std::string& name, bool force) override { groups.push_back(name + (force ? "!" : "")); }
    void web_saveJSCheckInputUserPwd(const pf::Dictionary& form) override { saved.push_back(form.get("url").asString()); }
};

bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

}  // namespace qx_web_kit_view_test_detail
}  // namespace

namespace qwt = qx_web_kit_view_test_detail;

class QXWebKitViewHost : public lunvex::test::WebViewTest {};

TEST_F(QXWebKitViewHost, LocalPageReportsProgressTitleAndURLInOrderAndArchiveKeepsTheKeys) {
    qwt::LoopbackServer server;
    server.handle("/page", [](const auto&) { return qwt::html("<html><head><title>Local page</title></head><body>hi</body></html>"); });
    qwt::Delegate d;
    auto view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 600, 400), &d, [](lunvex::QXWebKitView& v) {
        v.setMinimumFontSize(12.5f);
        v.setUserAgentString(std::string("LunvexProbe/1.0"));
    });
    ASSERT_TRUE(view->initLoadWebViewFlag());
    ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url("/page"))));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return d.finished && !d.titles.empty(); }, 15));
    // Init, start, commit, end in that order, progress reaching 1.
    std::vector<long> order;
    for (long s : d.states) {
        if (order.empty() || order.back() != s) order.push_back(s);
    }
    EXPECT_EQ(order, (std::vector<long>{0, 1, 5, 9}));
    ASSERT_FALSE(d.progress.empty());
    EXPECT_TRUE(lunvex::test::waitFor([&] { return d.progress.back() == 1.0; }, 5));
    EXPECT_EQ(d.titles.back(), "Local page");
    EXPECT_EQ(view->mainURL->absoluteString(), server.url("/page"));
    // The URL reaches the delegate with the first load state, before the title.
    auto urlAt = std::find(d.log.begin(), d.log.end(), "state 0 " + server.url("/page"));
    auto titleAt = std::find(d.log.begin(), d.log.end(), "title Local page");
    ASSERT_NE(urlAt, d.log.end());
    ASSERT_NE(titleAt, d.log.end());
    EXPECT_LT(urlAt, titleAt);
    // The user agent carries the application's suffix.
    std::string ua = server.requests().front().header("User-Agent");
    std::string expected = yw::addUserAgentSuffix_WEBKIT("LunvexProbe/1.0").value_or("LunvexProbe/1.0");
    EXPECT_EQ(view->userAgentString(), expected);
    EXPECT_EQ(ua, expected);

    // Archive and restore.
    view->uniqueId = 77;
    view->loadFinishedRunJSList = {"var z = 1"};
    std::optional<pf::Error> archiveError;
    pf::Data archived = pf::KeyedArchiver::archivedData(view, &archiveError);
    ASSERT_FALSE(archiveError) << archiveError->localizedDescription();
    std::optional<pf::Error> readError;
    pf::ClassSet allowed = pf::propertyListClasses();
    allowed.insert("QXWebKitView");
    auto back = pf::KeyedUnarchiver::unarchivedObjectOfClass<lunvex::QXWebKitView>(allowed, archived, &readError);
    ASSERT_FALSE(readError) << readError->localizedDescription();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->uniqueId, 77);
    EXPECT_EQ(back->mainURL, view->mainURL);
    EXPECT_EQ(back->title, std::optional<std::string>("Local page"));
    EXPECT_FLOAT_EQ(back->minimumFontSize(), 12.5f);
    EXPECT_EQ(back->loadFinishedRunJSList, view->loadFinishedRunJSList);
    EXPECT_EQ(back->userAgentString(), view->userAgentString());
    EXPECT_EQ(back->finishedCounts, view->finishedCounts);
    EXPECT_TRUE(back->initLoadWebViewFlag());
}

TEST_F(QXWebKitViewHost, CoreScriptsDriveSDKStagesAppCallsAndSynchronousQuestions) {
    qwt::LoopbackServer server;
    server.handle("/main", [&](const auto&) {
        return qwt::html("<html><body><img id=i src='/red.png'><iframe src='/frame'></iframe></body></html>");
    });
    server.handle("/frame", [](const auto&) { return qwt::html("<html><body>frame</body></html>"); });
    server.handle("/red.png", [](const auto&) { return qwt::redPNG(); });
    qwt::Delegate d;
    d.fontSizeAnswer = "18";
    qwt::SDKDelegate sdk;
    auto view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 600, 400), &d);
    view->startQXEJSBSDK(&sdk);
    ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url("/main"))));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return qwt::has(sdk.groups, "web_windowReady!"); }, 15));
    EXPECT_EQ(sdk.groups.front(), "web_docStart!");
    EXPECT_TRUE(qwt::has(sdk.groups, "inner_web_docContentReady!"));
    // The frame ran the all-frames scripts: its start and finish stages arrived.
    auto stage = [&](long s) {
        return std::any_of(d.messages.begin(), d.messages.end(), [&](const std::string& m) {
            auto v = pf::jsonParse(m);
            return v && (*v)["c"].asString() == "j2a_init" && (*v)["p"]["s"].integerValue() == s && (*v)["main"].integerValue() == 0;
        });
    };
    ASSERT_TRUE(lunvex::test::waitFor([&] { return stage(100) && stage(200); }, 10));
    // The deciphered bundle scripts run in our world only.
    EXPECT_EQ(qwt::evalNow(*view, "typeof BJA_string_trim", true).value_or(pf::Value()).asString(), "function");
    EXPECT_EQ(qwt::evalNow(*view, "typeof BJA_string_trim", false).value_or(pf::Value()).asString(), "undefined");

    // An app-to-page call that the page answers finishes with 0; a missing
    // function cannot start (-2); a function that never reports times out (2).
    std::vector<long> codes(3, 99);
    pf::Value result;
    view->a2js_getWebFn("jsb_sdk_getCacheImage", pf::Value(pf::Dictionary{{"url", pf::Value(server.url("/red.png"))}}), 5,
                        [&](const std::string&, const std::string&, const pf::Value&, const pf::Value&, const pf::Value& r, long code) {
                            codes[0] = code;
                            result = r;
                        });
    view->a2js_getWebFn("jsb_sdk_noSuchFunction", pf::Value(pf::Dictionary{{"url", pf::Value("a")}}), 5,
                        [&](const std::string&, const std::string&, const pf::Value&, const pf::Value&, const pf::Value&, long code) {
                            codes[1] = code;
                        });
    view->a2js_getWebFn("BJA_setDOCScrollY", pf::Value("0"), 0.5,
                        [&](const std::string&, const std::string&, const pf::Value&, const pf::Value&, const pf::Value&, long code) {
                            codes[2] = code;
                        });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return codes[0] != 99 && codes[1] != 99 && codes[2] != 99; }, 10));
    EXPECT_EQ(codes[0], 0);
    EXPECT_EQ(result["r"].asString().rfind("data:image/png;base64,", 0), 0u);
    EXPECT_EQ(codes[1], -2);
    EXPECT_EQ(codes[2], 2);

    // Our world's synchronous question is answered at once by the delegate;
    // the same question made by the page itself is not.
    EXPECT_EQ(qwt::evalNow(*view, "BJA_syn_command('getFontSize','20')", true).value_or(pf::Value()).asString(), "18");
    EXPECT_EQ(d.prompts.back(), "yw_syn_cmd:getFontSize|20");
    auto pagePrompt = qwt::evalNow(*view, "prompt('yw_syn_cmd:getFontSize','20')", false);
    ASSERT_TRUE(pagePrompt);
    EXPECT_TRUE(pagePrompt->isNull());
    EXPECT_EQ(d.prompts.size(), 1u);
}

TEST_F(QXWebKitViewHost, PageWorldAndThirdPartyFramesCannotRunPrivilegedCommands) {
    qwt::LoopbackServer server;
    qwt::LoopbackServer other;  // a second port: another origin
    server.handle("/main", [&](const auto&) {
        return qwt::html("<html><body><iframe src='" + other.url("/frame") +
                         "'></iframe><script>setTimeout(function(){location.href='readerlunvex://open?x=1';},0);</script></body></html>");
    });
    other.handle("/frame", [](const auto&) { return qwt::html("<html><body>third party</body></html>"); });
    std::vector<std::string> lines;
    auto sink = pf::log::addSink([&](const std::string& line) { lines.push_back(line); });
    qwt::Delegate d;
    qwt::SDKDelegate sdk;
    auto view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 600, 400), &d);
    // Every frame asks to save a password once it has loaded.
    view->addUserScript({"bj_callToApp(1,'j2a_pwdsave',{formInfo:{url:location.href,inputs:[]}},0);",
                         pf::web::InjectionTime::DocumentEnd, false, lunvex::kQXWebScriptWorld});
    view->startQXEJSBSDK(&sdk);
    ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url("/main"))));
    auto dropped = [&] {
        return std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("web msg dropped [j2a_pwdsave]") != std::string::npos; });
    };
    auto appCommandDropped = [&] {
        return std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("app command dropped") != std::string::npos; });
    };
    bool all = lunvex::test::waitFor([&] { return dropped() && !sdk.saved.empty() && appCommandDropped(); }, 15);
    ASSERT_TRUE(all);
    pf::log::removeSink(sink);
    // Only the main frame's request got through.
    EXPECT_EQ(sdk.saved, std::vector<std::string>{server.url("/main")});
    // readerlunvex:// from a script without a gesture ran nothing.
    EXPECT_TRUE(d.customSchemes.empty());
    // The page world sees no handler of ours.
    EXPECT_EQ(qwt::evalNow(*view, "typeof (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.QXBMCBridge)", false)
                  .value_or(pf::Value())
                  .asString(),
              "undefined");
    EXPECT_EQ(qwt::evalNow(*view, "typeof window.webkit.messageHandlers.QXBMCBridge", true).value_or(pf::Value()).asString(), "object");
}

TEST_F(QXWebKitViewHost, UnreachableHostShowsTheNetworkErrorPageThatBackSkips) {
    qwt::LoopbackServer server;
    server.handle("/a", [](const auto&) { return qwt::html("<html><head><title>A</title></head><body>a</body></html>"); });
    int closedPort = 0;
    {
        qwt::LoopbackServer gone;
        closedPort = gone.port();
    }
    qwt::Delegate d;
    auto view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 600, 400), &d);
    ASSERT_TRUE(view->loadURL(pf::URL::parse("http://127.0.0.1:" + std::to_string(closedPort) + "/")));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return view->realWebView()->url() == lunvex::QXWebKitView::QXNetworkErrorHTMLURL().absoluteString() && !view->isLoading(); }, 15));
    EXPECT_EQ(view->latestError->code, -1009);
    EXPECT_TRUE(view->isLoadingInnerPage());
    d.finished = false;
    ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url("/a"))));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return d.finished; }, 15));
    EXPECT_TRUE(view->realWebView()->canGoBack());
    EXPECT_FALSE(view->canGoBack());
    EXPECT_EQ(view->goBack(), 2);
}

TEST_F(QXWebKitViewHost, HTMLStringWithABaseURLShowsItsRelativeImage) {
    qwt::LoopbackServer server;
    server.handle("/dir/red.png", [](const auto&) { return qwt::redPNG(); });
    qwt::Delegate d;
    auto view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 400, 300), &d);
    auto shown = lunvex::test::web::showInWindow(view, pf::makeRect(0, 0, 400, 300));
    auto& window = shown.window;
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    ASSERT_TRUE(view->loadHTMLString("<html><body style='margin:0;background:#fff'><img src='red.png' style='width:200px;height:200px'></body></html>",
                                     pf::URL::parse(server.url("/dir/page.html"))));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return d.finished && server.hits("/dir/red.png") > 0; }, 15));
    ASSERT_TRUE(lunvex::test::waitFor(
        [&] {
            auto v = qwt::evalNow(*view, "document.images[0].complete && document.images[0].naturalWidth", false);
            return v && v->integerValue() == 16;
        },
        15));
    // What the page drew, from the web view's own rendering: the window's
    // copy of the web view's surface stays blank in the AddressSanitizer build.
    auto pageSnapshot = [&] {
        std::optional<pf::graphics::Image> image;
        bool done = false;
        view->imageRepresentation([&](std::optional<pf::graphics::Image> i) {
            image = std::move(i);
            done = true;
        });
        if (!lunvex::test::waitFor([&] { return done; }, 15) || !image) return pf::ui::test::Pixels();
        return pf::ui::test::Pixels(*image);
    };
    pf::ui::test::Pixels px;
    bool red = lunvex::test::waitFor(
        [&] {
            px = pageSnapshot();
            if (px.isEmpty()) return false;
            auto c = px.colorAt(100, 100);
            return c.red() > 0.9 && c.green() < 0.1 && c.blue() < 0.1;
        },
        30);
    EXPECT_TRUE(red);
    // White outside the image.
    ASSERT_FALSE(px.isEmpty());
    EXPECT_GT(px.colorAt(300, 250).green(), 0.9);
}

TEST_F(QXWebKitViewHost, RuleListKeepsBlockedResourcesOffTheServerAndReplacingItIsReported) {
    qwt::LoopbackServer server;
    server.handle("/page", [](const auto&) { return qwt::html("<html><body><img src='/ad.png'><img src='/ok.png'></body></html>"); });
    server.handle("/ok.png", [](const auto&) { return qwt::redPNG(); });
    server.handle("/ad.png", [](const auto&) { return qwt::redPNG(); });
    pf::web::ContentFilterStore store((lunvex::test::makeTempDir("rules") / "store").string());
    auto compile = [&](const std::string& id, const std::string& json) {
        pf::web::ContentFilterPtr out;
        bool done = false;
        store.compile(id, json, [&](pf::web::ContentFilterPtr f, std::optional<pf::Error>) {
            out = f;
            done = true;
        });
        lunvex::test::waitFor([&] { return done; }, 20);
        return out;
    };
    auto ads = compile("ads", R"([{"trigger":{"url-filter":"/ad\\.png"},"action":{"type":"block"}}])");
    ASSERT_TRUE(ads);
    qwt::Delegate d;
    auto view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 600, 400), &d);
    EXPECT_EQ(view->setContentRuleListGroup({std::make_shared<lunvex::QXWContentRuleList>("ads", "1", ads)}, false), 1);
    ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url("/page"))));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return d.finished && server.hits("/ok.png") > 0; }, 15));
    EXPECT_EQ(server.hits("/ad.png"), 0);
    // The same list again changes nothing; a recompiled one replaces it.
    EXPECT_EQ(view->setContentRuleListGroup({std::make_shared<lunvex::QXWContentRuleList>("ads", "1", ads)}, false), 0);
    EXPECT_EQ(d.rulesChanged, std::vector<bool>{false});
    auto ads2 = compile("ads", R"([{"trigger":{"url-filter":"/ok\\.png"},"action":{"type":"block"}}])");
    ASSERT_TRUE(ads2);
    EXPECT_GT(view->setContentRuleListGroup({std::make_shared<lunvex::QXWContentRuleList>("ads", "2", ads2)}, true), 0);
    ASSERT_EQ(d.rulesChanged, (std::vector<bool>{false, true}));
    ASSERT_EQ(view->contentQXRuleList().size(), 1u);
    EXPECT_EQ(view->contentQXRuleList()[0]->rulesUUID, "2");
}

TEST_F(QXWebKitViewHost, PageCookiesReachTheSharedStoreAndANoTraceViewLeavesNone) {
    qwt::LoopbackServer server;
    server.handle("/set", [](const auto&) {
        return qwt::html("<html><body><script>document.cookie='pagec=1; path=/';</script></body></html>",
                         {{"Set-Cookie", "secret=2; Path=/; HttpOnly"}});
    });
    server.handle("/echo", [](const auto& req) { return qwt::html("<html><body>" + req.header("Cookie") + "</body></html>"); });
    qwt::Delegate d;
    std::vector<pf::HTTPCookie> reported;
    struct CookieDelegate : qwt::Delegate {
        std::vector<pf::HTTPCookie>* out = nullptr;
        void webViewMainURLCookieDidChanged(lunvex::QXWebKitView&, const lunvex::QXURL&, const std::vector<pf::HTTPCookie>& c) override {
            *out = c;
        }
    } cd;
    cd.out = &reported;
    auto view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 600, 400), &cd);
    ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url("/set"))));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return cd.finished; }, 15));
    // document.cookie reaches WebKit's cookie store on its own time; on a
    // loaded machine the finish can export before it lands. The next finish
    // exports again.
    if (!lunvex::test::waitFor([&] { return reported.size() >= 2; }, 3)) {
        cd.finished = false;
        ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url("/set"))));
        ASSERT_TRUE(lunvex::test::waitFor([&] { return cd.finished && reported.size() >= 2; }, 15));
    }
    // In the shared HTTP store, HttpOnly kept.
    auto session = pf::URLSession::create();
    auto shared = session->cookiesForURL(*pf::URL::parse(server.url("/")));
    auto find = [](const std::vector<pf::HTTPCookie>& l, const std::string& n) {
        return std::find_if(l.begin(), l.end(), [&](const auto& c) { return c.name == n; });
    };
    ASSERT_NE(find(shared, "pagec"), shared.end());
    ASSERT_NE(find(shared, "secret"), shared.end());
    EXPECT_TRUE(find(shared, "secret")->httpOnly);
    // The page script never sees the HttpOnly one.
    auto dc = qwt::evalNow(*view, "document.cookie", false);
    ASSERT_TRUE(dc);
    EXPECT_NE(dc->asString().find("pagec=1"), std::string::npos);
    EXPECT_EQ(dc->asString().find("secret"), std::string::npos);
    // And back: a cookie stored by the application reaches a new page's requests.
    session->setCookies({"fromapp=3; Path=/"}, *pf::URL::parse(server.url("/")));
    cd.finished = false;
    ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url("/echo"))));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return cd.finished; }, 15));
    EXPECT_NE(server.requests().back().header("Cookie").find("fromapp=3"), std::string::npos);

    // A no-trace view keeps nothing: no cookie in the shared jar or the web view's, no storage.
    qwt::LoopbackServer privateServer;
    privateServer.handle("/p", [](const auto&) {
        return qwt::html("<html><body><script>document.cookie='priv=1; path=/';localStorage.setItem('k','v');</script></body></html>",
                         {{"Set-Cookie", "privh=1; Path=/; HttpOnly"}});
    });
    qwt::Delegate pd;
    auto hidden = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 600, 400), &pd, [](lunvex::QXWebKitView& v) { v.startNotraceModal(); });
    ASSERT_TRUE(hidden->isNotraceModal());
    ASSERT_TRUE(hidden->realWebView()->isEphemeral());
    // Another host: cookies do not tell ports apart.
    ASSERT_TRUE(hidden->loadURL(pf::URL::parse(privateServer.url("/p", "127.0.0.2"))));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return pd.finished; }, 15));
    // The private page did set its cookies, in its own session only.
    std::optional<std::vector<pf::HTTPCookie>> own;
    hidden->getCookiesForURL(*pf::URL::parse(privateServer.url("/", "127.0.0.2")), [&](std::vector<pf::HTTPCookie> c) { own = c; });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return own.has_value(); }, 10));
    EXPECT_EQ(own->size(), 2u);
    EXPECT_TRUE(session->cookiesForURL(*pf::URL::parse(privateServer.url("/", "127.0.0.2"))).empty());
    std::optional<std::vector<pf::HTTPCookie>> persistent;
    pf::web::WebContext::shared().defaultSession().cookiesForURI(privateServer.url("/", "127.0.0.2"), [&](std::vector<pf::HTTPCookie> c) { persistent = c; });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return persistent.has_value(); }, 10));
    EXPECT_TRUE(persistent->empty());
    std::optional<std::size_t> records;
    pf::web::WebContext::shared().defaultSession().countWebsiteData(pf::web::WebsiteDataLocalStorage, [&](std::size_t n) { records = n; });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return records.has_value(); }, 10));
    EXPECT_EQ(*records, 0u);
}

TEST_F(QXWebKitViewHost, FullPageSnapshotIsDocumentTallAndThePDFOpens) {
    qwt::LoopbackServer server;
    server.handle("/tall", [](const auto&) {
        return qwt::html("<html><body style='margin:0'><div style='height:3000px;background:linear-gradient(#f00,#00f)'></div></body></html>");
    });
    qwt::Delegate d;
    auto view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 400, 300), &d);
    auto shown = lunvex::test::web::showInWindow(view, pf::makeRect(0, 0, 400, 300));
    auto& window = shown.window;
    ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url("/tall"))));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return d.finished; }, 15));
    std::optional<pf::graphics::Image> image;
    bool done = false;
    view->imageRepresentation([&](std::optional<pf::graphics::Image> i) {
        image = std::move(i);
        done = true;
    });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return done; }, 15));
    ASSERT_TRUE(image);
    EXPECT_GE(image->pixelHeight(), 3000);
    EXPECT_GE(image->pixelWidth(), 390);

    std::string pdf = (lunvex::test::homeDir() / "page.pdf").string();
    std::optional<std::optional<pf::Error>> printed;
    view->PDFData(pdf, [&](std::optional<pf::Error> e) { printed = e; });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return printed.has_value(); }, 30));
    ASSERT_FALSE(*printed);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::string cmd = "pdfinfo '" + pdf + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

TEST_F(QXWebKitViewHost, AViewDestroyedMidLoadCallsBackNoMore) {
    qwt::LoopbackServer server;
    server.handle("/slow", [](const auto&) {
        auto r = qwt::html("<html><head><title>late</title></head><body>late</body></html>");
        r.delayMs = 600;
        return r;
    });
    struct Counting : qwt::Delegate {
        int* calls = nullptr;
        void webViewUpdateTitle(lunvex::QXWebKitView&, const std::optional<std::string>&) override { ++*calls; }
        void webViewLoadMainURLWithState(lunvex::QXWebKitView&, const lunvex::QXURL&, long, bool, const std::optional<pf::Error>&) override {
            ++*calls;
        }
    };
    int calls = 0;
    auto d = std::make_unique<Counting>();
    d->calls = &calls;
    auto view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 600, 400), d.get());
    ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url("/slow"))));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return server.hits("/slow") > 0; }, 10));
    view.reset();
    d.reset();
    int before = calls;
    // A second view loads the same slow page to its end; the first one's
    // answer came in meanwhile and reached nobody.
    qwt::Delegate other;
    auto second = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 600, 400), &other);
    ASSERT_TRUE(second->loadURL(pf::URL::parse(server.url("/slow"))));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return other.finished; }, 15));
    EXPECT_EQ(calls, before);
}

TEST_F(QXWebKitViewHost, AStalledServerTripsTheWatchdogAtHalfTheRequestTimeout) {
    qwt::LoopbackServer server;
    server.handle("/stall", [](const auto&) {
        qwt::LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/html"}};
        r.streamBytes = 4 * 1024 * 1024;
        r.chunked = true;
        r.chunkDelayMs = 120000;  // the first chunk, then silence
        return r;
    });
    qwt::Delegate d;
    auto view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 600, 400), &d);
    ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url("/stall"))));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return view->estimatedProgress > 0.2; }, 15)) << view->estimatedProgress;
    auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !d.ableProgress.empty(); }, 40));
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(d.ableProgress[0], std::make_pair(1.0, true));
    // 22.5 s of stall, sampled every 2 s.
    EXPECT_GT(waited, 20.0);
    EXPECT_LT(waited, 27.5);
    view->stopLoading();
}

TEST_F(QXWebKitViewHost, BridgeCallsGoBothWaysWithCallbacks) {
    qwt::LoopbackServer server;
    server.handle("/b", [](const auto&) { return qwt::html("<html><head><title>bridge</title></head><body>b</body></html>"); });
    qwt::Delegate d;
    qwt::SDKDelegate sdk;
    auto view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 600, 400), &d, [](lunvex::QXWebKitView& v) { v.setEnableJSB(true); });
    view->startQXEJSBSDK(&sdk);
    std::vector<std::string> seen;
    view->registerHandler("echo", [&](const pf::Value& data, lunvex::QXWebKitView::BridgeResponse respond) {
        seen.push_back(data.asString());
        respond(pf::Value("pong:" + data.asString()));
    });
    ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url("/b"))));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return d.finished; }, 15));
    // Page to application, answered through the page's callback.
    view->evaluateInSDKWorld(
        "window.__r = null; QXWbjsbridge.callHandler('echo', 'ping', function(r){ window.__r = r; });"
        "QXWbjsbridge.callHandler('QXBMCBridge', JSON.stringify({i:1,c:'j2a_init',p:{s:8},hr:1}), function(r){ window.__s = r; });");
    ASSERT_TRUE(lunvex::test::waitFor(
        [&] {
            auto v = qwt::evalNow(*view, "window.__s || null", true);
            return v && v->isString();
        },
        10));
    EXPECT_EQ(seen, std::vector<std::string>{"ping"});
    EXPECT_EQ(qwt::evalNow(*view, "window.__r", true).value_or(pf::Value()).asString(), "pong:ping");
    auto s = pf::jsonParse(qwt::evalNow(*view, "window.__s", true).value_or(pf::Value()).asString());
    ASSERT_TRUE(s);
    EXPECT_EQ((*s)["r"].asString(), "1");
    EXPECT_TRUE((*s)["h"].boolValue());
    EXPECT_EQ((*s)["c"].asString(), "j2a_init");
    // Application to page: the SDK's page handler answers "test" with 1.
    std::optional<std::string> cmd;
    pf::Value result;
    bool answered = false;
    view->appSendJSCommand("test", pf::Value(pf::Dictionary{}), [&](const std::optional<std::string>& c, const pf::Value& r) {
        cmd = c;
        result = r;
        answered = true;
    });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return answered; }, 10));
    EXPECT_EQ(cmd, std::optional<std::string>("test"));
    EXPECT_EQ(result.integerValue(), 1);
}

TEST_F(QXWebKitViewHost, SettingsRequestsAndTheApplicationScheme) {
    auto view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 320, 240));
    // Configured once, at creation.
    EXPECT_TRUE(view->initLoadWebViewFlag());
    auto scriptsBefore = view->allUserScript().size();
    EXPECT_EQ(scriptsBefore, 6u);  // the four core scripts, the reader check script and the slider's scroll reports
    view->setScalesPageToFit(true);
    view->setScalesPageToFit(true);
    EXPECT_TRUE(view->scalesPageToFit());
    EXPECT_EQ(view->allUserScript().size(), scriptsBefore + 1);
    view->setScalesPageToFit(false);
    EXPECT_EQ(view->allUserScript().size(), scriptsBefore);

    std::string ua = view->userAgentString();
    view->setUserAgentString(std::nullopt);
    EXPECT_EQ(view->userAgentString(), ua);

    EXPECT_FALSE(view->defaultRequest(std::nullopt));
    pf::Dictionary use{{"header", pf::Value(pf::Dictionary{{"X-A", pf::Value(std::int64_t(1))}})}};
    auto r = view->defaultRequest(pf::URL::parse("https://example.test/"), &use, true);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->valueForHTTPHeaderField("X-A"), std::optional<std::string>("1"));
    EXPECT_EQ(view->lastCachePolicy(*r), 7);
    EXPECT_EQ(r->timeoutInterval, 45.0);
    EXPECT_EQ(view->lastCachePolicy(*view->defaultRequest(pf::URL::parse("https://example.test/"))), 2);
    pf::URLRequest other(*pf::URL::parse("https://example.test/"));
    other.setValue(std::string("Other/1"), "User-Agent");
    EXPECT_EQ(view->_commonSetRequest(other).valueForHTTPHeaderField("User-Agent"), std::optional<std::string>(view->userAgentString()));

    EXPECT_EQ(lunvex::QXWebKitView::appCustomURLScheme(), "readerlunvex");
    EXPECT_EQ(lunvex::QXWebKitView::appURLSchemePrefix(), "readerlunvex://");
    EXPECT_EQ(lunvex::QXWebKitView::AppURLForPath("open?x=1")->absoluteString(), "readerlunvex://open?x=1");

    // Sources by time and frame.
    EXPECT_EQ(view->addUserScriptSource("s()", 0, 1), 1);
    EXPECT_EQ(view->addUserScriptSource("s()", 2, 1), 1);  // adds only the end variant
    EXPECT_EQ(view->allUserScript(2, 1).size() - 2, 3u);  // the two core main-frame scripts and the scroll reports besides
    EXPECT_EQ(view->addUserScriptSource("s()", 2, 1), 0);
    EXPECT_EQ(view->addUserScriptSource("s()", 3, 1), -1);
    const std::vector<std::string> keys{"document.body.style.backgroundColor"};
    EXPECT_EQ(view->updateUserScriptSource("document.body.style.backgroundColor='#111'", 2, 1, keys), 1);
    EXPECT_EQ(view->updateUserScriptSource("document.body.style.backgroundColor='#111'", 2, 1, keys), 0);
    EXPECT_EQ(view->updateUserScriptSource("document.body.style.backgroundColor='#222'", 2, 1, keys), 1);
    auto all = view->allUserScript();
    auto colours = std::count_if(all.begin(), all.end(), [](const auto& s) {
        return s.source.find("backgroundColor") != std::string::npos;
    });
    EXPECT_EQ(colours, 2);
    view->removeUserScriptSource("s()", 2, 2);
    EXPECT_EQ(view->allUserScript().size(), scriptsBefore + 2);

    // Run lists.
    view->loadStartRunCSSList = {"a{b:c}", "d{e:f}"};
    view->loadStartRunJSList = {"j1", "j2"};
    EXPECT_EQ(view->startRunJSAndCss().value_or(""),
              "var head = document.head || document.getElementsByTagName('head')[0]; var css = document.createElement('style');"
              "css.type = 'text/css';css.innerHTML = 'a{b:c}; d{e:f}';head.appendChild(css); ;j1; j2");
    view->loadFinishedRunOnlyOneJSList = {"z"};
    EXPECT_EQ(view->finishedRunJSAndCss().value_or(""), "z");
    view->private_finishedRun();
    EXPECT_TRUE(view->loadFinishedRunOnlyOneJSList.empty());
    EXPECT_FALSE(view->finishedRunJSAndCss());
    // A name registered twice is listed once.
    view->addScriptMessageName("JSController");
    view->addScriptMessageName("JSController");
    EXPECT_EQ(std::count(view->jsmessageList().begin(), view->jsmessageList().end(), "JSController"), 1);
    view->removeScriptMessageHandlerForName("never-added");
    EXPECT_EQ(view->jsmessageList().size(), 1u);
}

TEST_F(QXWebKitViewHost, ConfigurationIsPushedOncePerDocument) {
    qwt::LoopbackServer server;
    server.handle("/c", [](const auto&) { return qwt::html("<html><body><p>config</p></body></html>"); });
    struct StyleSDK : qwt::SDKDelegate {
        std::optional<std::string> InitWebCss() override { return std::string("body{background-color:rgb(1, 2, 3) !important}"); }
        std::int64_t webThemeId() override { return 3; }
    } sdk;
    qwt::Delegate d;
    auto view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 600, 400), &d);
    view->startQXEJSBSDK(&sdk);
    ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url("/c"))));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return qwt::has(sdk.groups, "web_windowReady!") && view->cssJSSetState == 2; }, 15));
    EXPECT_EQ(view->themeJSSetState, 2);
    EXPECT_EQ(view->lThemeJSSet, std::optional<std::int64_t>(3));
    EXPECT_EQ(qwt::evalNow(*view, "getComputedStyle(document.body).backgroundColor", false).value_or(pf::Value()).asString(), "rgb(1, 2, 3)");
    // Stages 0, 1, 3 and 10 reported; one push.
    EXPECT_EQ(qwt::evalNow(*view, "window.qx_bjinit_calls", true).value_or(pf::Value()).integerValue(), 1);
    EXPECT_EQ(qwt::evalNow(*view, "window.QXThemset.themeid", true).value_or(pf::Value()).integerValue(), 3);
}

TEST_F(QXWebKitViewHost, AnInvalidCertificateLoadsOnlyAfterTheUsersDecision) {
    const auto& certs = lunvex::test::TestCertificates::shared();
    qwt::LoopbackServer server(qwt::LoopbackServer::TLS{certs.unknownRoot.certificateFile, certs.unknownRoot.keyFile});
    server.handle("/s", [](const auto&) { return qwt::html("<html><head><title>secure</title></head><body>s</body></html>"); });
    struct Asking : qwt::Delegate {
        std::vector<std::string> hosts;
        std::function<void(bool)> answer;
        std::optional<bool> webViewDidReceiveAuthenticationChallenge(lunvex::QXWebKitView&, const std::string& host,
                                                                     std::function<void(bool)> completion) override {
            hosts.push_back(host);
            answer = std::move(completion);
            return true;
        }
    } d;
    auto view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 600, 400), &d);
    ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url("/s"))));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return static_cast<bool>(d.answer); }, 15));
    EXPECT_EQ(d.hosts, std::vector<std::string>{"127.0.0.1"});
    EXPECT_EQ(view->latestError->code, -1202);
    EXPECT_EQ(server.hits("/s"), 0);
    EXPECT_FALSE(d.finished);
    // The user trusts it: the page loads.
    auto answer = d.answer;
    answer(true);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return d.finished && server.hits("/s") == 1 && view->title; }, 15));
    EXPECT_EQ(view->title, std::optional<std::string>("secure"));
}

TEST_F(QXWebKitViewHost, AWebPageCannotOpenALocalFileButTheApplicationCan) {
    qwt::LoopbackServer server;
    server.handle("/a", [](const auto&) { return qwt::html("<html><head><title>A</title></head><body>a</body></html>"); });
    auto folder = lunvex::test::makeTempDir("local");
    const auto file = folder / "local.html";
    {
        std::FILE* out = std::fopen(file.c_str(), "w");
        ASSERT_TRUE(out);
        std::fputs("<html><head><title>Local</title></head><body>local</body></html>", out);
        std::fclose(out);
    }
    const std::string fileURL = "file://" + file.string();
    qwt::Delegate d;
    auto view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 600, 400), &d);
    ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url("/a"))));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return d.finished && !view->isLoading(); }, 15));

    // The page tries, then marks that it is still there a moment later.
    qwt::evalNow(*view, "location.href='" + fileURL + "';setTimeout(function(){document.title='still';},300);true", false);
    ASSERT_TRUE(lunvex::test::waitFor(
        [&] { return qwt::evalNow(*view, "document.title", false).value_or(pf::Value()).asString() == "still"; }, 10));
    EXPECT_EQ(view->realWebView()->url(), server.url("/a"));

    ASSERT_TRUE(view->loadURL(pf::URL::parse(fileURL)));
    EXPECT_TRUE(lunvex::test::waitFor([&] { return view->realWebView()->url() == fileURL && !view->isLoading(); }, 15))
        << view->realWebView()->url();
}
