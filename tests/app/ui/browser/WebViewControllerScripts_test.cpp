// ctest-labels: gui
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "app/settings/Settings.h"
#include "app/ui/browser/WebViewController.h"
#include "ui/AlertController.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"
#include "tests/app/webview/WebViewTestFixture.h"
#include "tests/app/webview/WebViewTestSupport.h"
#include "ui/Window.h"

using namespace lunvex::browser;

namespace {
namespace web_view_controller_scripts_test {

class LevelPage : public WebViewController {
public:
    std::string className() const override { return "WebViewController"; }
    bool bound = false;
    std::optional<std::string> js, css, nightCss;
    bool sitePluginBound() const override { return bound; }
    std::optional<std::string> siteWebJS() const override { return js; }
    std::optional<std::string> siteWebCss() const override { return css; }
    std::optional<std::string> siteWebNightCss() const override { return nightCss; }

    std::mutex mutex;
    std::vector<long> levels;
    bool onMainSeen = false;
    void webPageLoadingLevel(long level) override {
        std::lock_guard lock(mutex);
        levels.push_back(level);
        if (pf::DispatchQueue::isMainThread()) onMainSeen = true;
    }
    std::vector<long> seenLevels() {
        std::lock_guard lock(mutex);
        return levels;
    }
};

// A render screen that keeps what the page appends.
class AppendScreen : public pf::ui::ViewController, public QXPluginProtocol {
public:
    bool isStackPlugin() const override { return false; }
    void appendData(const std::string& text) override { html = text; }
    void willClose() override { ++closes; }
    std::string html;
    int closes = 0;
};

// The position of the first `level` in `seen`, or seen.size().
std::size_t firstAt(const std::vector<long>& seen, long level) {
    return std::size_t(std::find(seen.begin(), seen.end(), level) - seen.begin());
}

std::shared_ptr<pf::ui::Window> show(const std::shared_ptr<WebViewController>& page) {
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 640, 480));
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    return window;
}

void sendCommand(lunvex::QXWebKitView& host, const std::string& cmd) {
    host.evaluateInSDKWorld("bj_callToApp(1,'" + cmd + "',{},0);");
}

}  // namespace web_view_controller_scripts_test
}  // namespace

namespace wvcst = web_view_controller_scripts_test;

class WebViewControllerScripts : public lunvex::test::WebViewTest {};

TEST_F(WebViewControllerScripts, LoadLevelsArriveOffMainInOrderAndPromptCommandsAnswer) {
    lunvex::test::LoopbackServer server;
    server.handle("/page", [](const auto&) { return lunvex::test::web::titledPage("Levels"); });
    auto page = std::make_shared<wvcst::LevelPage>();
    auto window = wvcst::show(page);
    ASSERT_TRUE(page->webView());
    ASSERT_TRUE(page->gotoURL(pf::URL::parse(server.url("/page")), std::nullopt, std::nullopt, false, nullptr));
    ASSERT_TRUE(lunvex::test::waitFor(
        [&] {
            auto seen = page->seenLevels();
            return std::count(seen.begin(), seen.end(), 2) > 0 && std::count(seen.begin(), seen.end(), 1) > 0;
        },
        20));
    page->web_contentAbleChanged();
    ASSERT_TRUE(lunvex::test::waitFor(
        [&] {
            auto seen = page->seenLevels();
            return std::count(seen.begin(), seen.end(), 3) > 0;
        },
        10));
    auto seen = page->seenLevels();
    EXPECT_LT(wvcst::firstAt(seen, 0), wvcst::firstAt(seen, 1)) << ::testing::PrintToString(seen);
    EXPECT_LT(wvcst::firstAt(seen, 1), wvcst::firstAt(seen, 2)) << ::testing::PrintToString(seen);
    EXPECT_LT(wvcst::firstAt(seen, 2), wvcst::firstAt(seen, 3)) << ::testing::PrintToString(seen);
    EXPECT_FALSE(page->onMainSeen);
    EXPECT_EQ(page->webJSState, 2);

    // The prompt channel: our script's question is answered at once.
    auto answer = lunvex::test::web::evalNow(*page->webView(), "BJA_syn_command('disableThemeDefaultCss','x')", true);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->asString(), "0");
    // A sub-frame's command, and an unknown one.
    std::vector<std::optional<std::string>> answers;
    auto keep = [&](std::optional<std::string> a) { answers.push_back(a); };
    EXPECT_TRUE(page->webViewRunJavaScriptTextInputPanel(*page->webView(), "yw_syn_cmd:disableThemeDefaultCss", "dflt",
                                                         {false, "http://127.0.0.1"}, keep));
    EXPECT_TRUE(page->webViewRunJavaScriptTextInputPanel(*page->webView(), "yw_syn_cmd:noSuchCommand", "dflt",
                                                         {true, "http://127.0.0.1"}, keep));
    EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{"dflt", ""}));
    // An ordinary prompt is not the channel's: a sub-frame's gets its default
    // text, the page's asks for one.
    EXPECT_TRUE(page->webViewRunJavaScriptTextInputPanel(*page->webView(), "Your name?", "anon", {false, ""}, keep));
    EXPECT_EQ(answers.back(), std::optional<std::string>("anon"));
    EXPECT_TRUE(page->webViewRunJavaScriptTextInputPanel(*page->webView(), "Your name?", "", {true, ""}, keep));
    EXPECT_TRUE(std::dynamic_pointer_cast<pf::ui::AlertController>(page->presentedViewController()));
    EXPECT_EQ(answers.size(), 3u) << "no answer before the user's";
}

TEST_F(WebViewControllerScripts, DisableUserOnlyFromABoundMainFrameAndOnlyUntilTheNextLoad) {
    lunvex::test::LoopbackServer server;
    server.handle("/a", [](const auto&) { return lunvex::test::web::titledPage("A"); });
    server.handle("/b", [](const auto&) { return lunvex::test::web::titledPage("B"); });
    std::mutex linesMutex;
    std::vector<std::string> lines;
    auto sink = pf::log::addSink([&](const std::string& line) {
        std::lock_guard lock(linesMutex);
        lines.push_back(line);
    });
    // The sink goes however the test ends.
    std::shared_ptr<void> sinkGuard(nullptr, [sink](void*) { pf::log::removeSink(sink); });
    auto dropped = [&] {
        std::lock_guard lock(linesMutex);
        return std::any_of(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.find("web cmd dropped [j2a_disable_user]") != std::string::npos; });
    };

    auto page = std::make_shared<wvcst::LevelPage>();
    auto window = wvcst::show(page);
    ASSERT_TRUE(page->gotoURL(pf::URL::parse(server.url("/a")), std::nullopt, std::nullopt, false, nullptr));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page->navTitle == std::string("A"); }, 15));

    // Not bound to a site plug-in: dropped and logged.
    wvcst::sendCommand(*page->webView(), "j2a_disable_user");
    ASSERT_TRUE(lunvex::test::waitFor(dropped, 10));
    EXPECT_TRUE(page->toolbarUserInteraction);
    EXPECT_FALSE(page->headerMasked);

    // Bound: twice masked, once unmasked gives the tool bar back.
    page->bound = true;
    wvcst::sendCommand(*page->webView(), "j2a_disable_user");
    wvcst::sendCommand(*page->webView(), "j2a_disable_user");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page->toolbarMaskCount == 2; }, 10));
    EXPECT_FALSE(page->toolbarUserInteraction);
    EXPECT_TRUE(page->headerMasked);
    wvcst::sendCommand(*page->webView(), "j2a_enable_user");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page->toolbarUserInteraction; }, 10));
    EXPECT_FALSE(page->headerMasked);

    // A mask lasts until the next main load.
    wvcst::sendCommand(*page->webView(), "j2a_disable_user");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !page->toolbarUserInteraction; }, 10));
    ASSERT_TRUE(page->gotoURL(pf::URL::parse(server.url("/b")), std::nullopt, std::nullopt, false, nullptr));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page->toolbarUserInteraction && !page->headerMasked; }, 15));

    // A sub-frame's command is never taken, bound or not.
    bool handled = false;
    page->jsb_command_handleWindow(false, "j2a_disable_user", pf::Value(), false, handled);
    lunvex::test::waitFor([] { return false; }, 0.3);
    EXPECT_TRUE(page->toolbarUserInteraction);
    EXPECT_FALSE(handled);
    // Only the feed report is marked handled; an unknown command is left alone.
    page->jsb_command_handleWindow(true, "j2a_hide_plugin", pf::Value(), false, handled);
    EXPECT_FALSE(handled);
    page->jsb_command_handleWindow(true, "j2a_no_such", pf::Value(), false, handled);
    EXPECT_FALSE(handled);
    page->jsb_command_handleWindow(true, "j2a_rssinfo", pf::Value(pf::Dictionary{}), false, handled);
    EXPECT_TRUE(handled);

    // The page's HTML reaches its render screen; hiding the plug-in takes the screen off.
    auto screen = std::make_shared<wvcst::AppendScreen>();
    page->setRenderViewController(screen);
    wvcst::sendCommand(*page->webView(), "j2a_append_data");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return screen->html.find("<title>B</title>") != std::string::npos; }, 10));
    wvcst::sendCommand(*page->webView(), "j2a_hide_plugin");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return screen->closes == 1; }, 10));
    EXPECT_EQ(page->currentMode(), kRenderModeWeb);
}

TEST_F(WebViewControllerScripts, SiteStyleSheetsThemeAndCallGroups) {
    auto shared = std::make_shared<wvcst::LevelPage>();
    auto& page = *shared;
    struct Case {
        std::optional<std::string> day, night, expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, "n{}", "||||n{}"},
        {"d{}", std::nullopt, "d{}||||"},
        {"d{}", "n{}", "d{}||||n{}"},
    };
    for (const auto& c : cases) {
        page.css = c.day;
        page.nightCss = c.night;
        EXPECT_EQ(page.InitWebCss(), c.expected);
    }
    page.js = "var s=1;";
    // Only a bound site's script, on the pages it covers.
    EXPECT_EQ(page.InitWebJS(), std::nullopt);
    page.bound = true;
    EXPECT_EQ(page.InitWebJS(), std::optional<std::string>("var s=1;"));
    EXPECT_EQ(page.web_call_app_syn_command_handle("getFontSize", "20"), std::nullopt);

    // A stage runs once between resets unless forced; unknown names do nothing.
    auto& groups = *page.webCallGroups();
    EXPECT_EQ(groups.groups().size(), 7u);
    page.webCallGroupsCall("inner_web_docContentReady", false);
    page.webCallGroupsCall("inner_web_docContentReady", false);
    EXPECT_EQ(groups.fn("inner_web_docContentReady")->call, 2);
    page.webCallGroupsCall("no_such_stage", true);
    EXPECT_EQ(groups.fn("no_such_stage"), nullptr);
    groups.reset();
    EXPECT_EQ(groups.fn("inner_web_docContentReady")->call, 0);
    EXPECT_EQ(groups.add("extra"), groups.add("extra"));
}

namespace {
namespace web_view_controller_scripts_test {

// A page that notes what the load events ask of the browser shell.
class RecordsPage : public LevelPage {
public:
    std::mutex eventsMutex;
    std::vector<std::string> events;
    bool offMainOnly = true;
    lunvex::QXURL runURL;
    int hides = 0, rightViews = 0;
    std::vector<std::string> savedForms;
    std::optional<pf::Dictionary> savedForm;
    void note(const std::string& event) {
        std::lock_guard lock(eventsMutex);
        events.push_back(event);
        if (pf::DispatchQueue::isMainThread()) offMainOnly = false;
    }
    std::vector<std::string> seen() {
        std::lock_guard lock(eventsMutex);
        return events;
    }
    void hideKeyBoard() override { ++hides; }
    void updateRightView() override { ++rightViews; }
    void startRecord() override { note("start"); }
    void _resetWebContentSizeLevel() override { note("size"); }
    void saveRecord(bool save) override { note(save ? "save" : "no save"); }
    void setBrowserCurrentRunVariableURL(const lunvex::QXURL& url, const std::optional<std::string>&) override {
        {
            std::lock_guard lock(eventsMutex);
            runURL = url;
        }
        note("run");
    }
    void setWebBrowserCacheUserPwd(const pf::Dictionary&, const pf::URL& url) override {
        EXPECT_TRUE(pf::DispatchQueue::isMainThread());
        savedForms.push_back(url.absoluteString());
    }
    std::optional<pf::Dictionary> webBrowserCacheUserPwd(const pf::URL&) override { return savedForm; }
};

}  // namespace web_view_controller_scripts_test
}  // namespace

TEST_F(WebViewControllerScripts, LoadEventsReachTheShellHooksAndFormsNeedAPageAndAFilledInput) {
    lunvex::test::LoopbackServer server;
    server.handle("/login", [](const auto&) { return lunvex::test::web::titledPage("Login"); });
    auto page = std::make_shared<wvcst::RecordsPage>();
    auto window = wvcst::show(page);
    ASSERT_TRUE(page->gotoURL(pf::URL::parse(server.url("/login")), std::nullopt, std::nullopt, false, nullptr));
    // Saved after the content is ready and again when the page finished.
    ASSERT_TRUE(lunvex::test::waitFor(
        [&] {
            auto seen = page->seen();
            return std::count(seen.begin(), seen.end(), "save") >= 2;
        },
        20));
    auto seen = page->seen();
    ASSERT_GE(seen.size(), 5u) << ::testing::PrintToString(seen);
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 3), (std::vector<std::string>{"start", "size", "run"}))
        << ::testing::PrintToString(seen);
    EXPECT_TRUE(page->offMainOnly);
    {
        std::lock_guard lock(page->eventsMutex);
        EXPECT_EQ(page->runURL, pf::URL::parse(server.url("/login")));
    }
    EXPECT_GE(page->hides, 1);
    EXPECT_GE(page->rightViews, 2) << "at the start and at the end";

    // Reported forms: only those with a page address and a filled input are kept.
    const std::string loginURL = server.url("/login");
    auto inputs = [](pf::Value value) { return pf::Value(pf::Array{pf::Value(pf::Dictionary{{"name", "u"}, {"value", value}})}); };
    const pf::Dictionary forms[] = {
        pf::Dictionary{},
        pf::Dictionary{{"url", ""}, {"inputs", inputs(pf::Value("me"))}},
        pf::Dictionary{{"url", loginURL}, {"inputs", pf::Value(pf::Array{})}},
        pf::Dictionary{{"url", loginURL}, {"inputs", inputs(pf::Value(""))}},
        pf::Dictionary{{"url", loginURL}, {"inputs", inputs(pf::Value(std::int64_t(1234)))}},
    };
    for (const auto& form : forms) page->web_saveJSCheckInputUserPwd(form);
    // The page script's own report, end to end.
    page->webView()->evaluateInSDKWorld(
        "bj_callToApp(1,'j2a_pwdsave',{formInfo:{url:location.href,formID:'f',inputs:[{name:'u',value:'me'}]}},0);");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page->savedForms.size() == 2; }, 10));
    EXPECT_EQ(page->savedForms, (std::vector<std::string>{loginURL, loginURL}));

    // Filling: a saved form, unless the page leaves no trace or filling is off.
    auto settings = lunvex::Settings::set();
    const auto url = pf::URL::parse(loginURL);
    EXPECT_FALSE(page->web_fillJSInputUserPwd(url)) << "nothing saved";
    page->savedForm = pf::Dictionary{{"url", loginURL}, {"inputs", inputs(pf::Value("me"))}};
    EXPECT_TRUE(page->web_fillJSInputUserPwd(url));
    EXPECT_FALSE(page->web_fillJSInputUserPwd(std::nullopt));
    page->setNotraceModal(true);
    EXPECT_FALSE(page->web_fillJSInputUserPwd(url));
    page->setNotraceModal(false);
    settings->setAutoFillWebInput(false);
    EXPECT_FALSE(page->web_fillJSInputUserPwd(url));
    settings->setAutoFillWebInput(true);
    EXPECT_TRUE(page->web_fillJSInputUserPwd(url));
}

TEST_F(WebViewControllerScripts, OnlyOurScriptWorldIsAnsweredOnThePromptChannel) {
    lunvex::test::LoopbackServer server;
    server.handle("/outer", [](const auto&) {
        return lunvex::test::web::html("<html><head><title>Outer</title></head><body><iframe src='/inner'></iframe></body></html>");
    });
    server.handle("/inner", [](const auto&) { return lunvex::test::web::html("<html><body>inner</body></html>"); });
    auto page = std::make_shared<wvcst::LevelPage>();
    auto window = wvcst::show(page);
    ASSERT_TRUE(page->gotoURL(pf::URL::parse(server.url("/outer")), std::nullopt, std::nullopt, false, nullptr));
    auto& host = *page->webView();
    ASSERT_TRUE(lunvex::test::waitFor(
        [&] {
            auto state = lunvex::test::web::evalNow(host, "document.querySelector('iframe').contentDocument.readyState", false);
            return state && state->asString() == "complete";
        },
        20));

    auto answer = lunvex::test::web::evalNow(host, "BJA_syn_command('disableThemeDefaultCss','dflt')", true);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->asString(), "0");
    // The same question made by the page, or by a frame inside it, is not answered.
    for (const char* script : {"prompt('yw_syn_cmd:disableThemeDefaultCss','dflt')",
                               "document.querySelector('iframe').contentWindow.prompt('yw_syn_cmd:disableThemeDefaultCss','dflt')",
                               "prompt('yw_syn_cmd:x:disableThemeDefaultCss','dflt')"}) {
        auto pageAnswer = lunvex::test::web::evalNow(host, script, false);
        ASSERT_TRUE(pageAnswer) << script;
        EXPECT_TRUE(pageAnswer->isNull()) << script << " " << pageAnswer->asString();
    }
}

TEST_F(WebViewControllerScripts, PagePanelsAskOverThePageAndAnswerTheScript) {
    lunvex::test::LoopbackServer server;
    server.handle("/panels", [](const auto&) { return lunvex::test::web::titledPage("Panels"); });
    auto page = std::make_shared<wvcst::LevelPage>();
    auto window = wvcst::show(page);
    ASSERT_TRUE(page->gotoURL(pf::URL::parse(server.url("/panels")), std::nullopt, std::nullopt, false, nullptr));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return page->navTitle == std::string("Panels"); }, 20));
    auto& host = *page->webView();
    auto alert = [&] { return std::dynamic_pointer_cast<pf::ui::AlertController>(page->presentedViewController()); };
    auto pageValue = [&](const std::string& expression) {
        return lunvex::test::web::evalNow(host, expression, false).value_or(pf::Value());
    };
    // The page asks from a timer: its script waits for the answer, the test does not.
    auto ask = [&](const std::string& call) {
        lunvex::test::web::evalNow(host, "window.out=undefined;setTimeout(function(){window.out=" + call + ";},0);true", false);
        return lunvex::test::waitFor([&] { return alert() != nullptr; }, 10);
    };
    auto answered = [&] {
        page->dismiss(false);
        return lunvex::test::waitFor([&] { return !pageValue("typeof window.out==='undefined'").boolValue(); }, 10);
    };
    auto action = [&](pf::ui::AlertActionStyle style) -> pf::ui::AlertActionPtr {
        for (const auto& a : alert()->actions())
            if (a->style() == style) return a;
        return nullptr;
    };

    ASSERT_TRUE(ask("confirm('Sure?')"));
    EXPECT_EQ(alert()->message(), "Sure?");
    EXPECT_NE(alert()->title().find("127.0.0.1"), std::string::npos) << "the panel names the asking page";
    ASSERT_TRUE(action(pf::ui::AlertActionStyle::Destructive));
    action(pf::ui::AlertActionStyle::Destructive)->run();
    ASSERT_TRUE(answered());
    EXPECT_TRUE(pageValue("window.out").boolValue());

    ASSERT_TRUE(ask("confirm('Again?')"));
    action(pf::ui::AlertActionStyle::Cancel)->run();
    ASSERT_TRUE(answered());
    EXPECT_FALSE(pageValue("window.out").boolValue());

    ASSERT_TRUE(ask("prompt('Name?','anon')"));
    ASSERT_EQ(alert()->textFields().size(), 1u);
    EXPECT_EQ(alert()->textFields().front().text, "anon");
    alert()->textFields().front().text = "me";
    alert()->actions().front()->run();
    ASSERT_TRUE(answered());
    EXPECT_EQ(pageValue("window.out").asString(), "me");

    ASSERT_TRUE(ask("(alert('Hello'),'done')"));
    EXPECT_EQ(alert()->message(), "Hello");
    alert()->actions().front()->run();
    ASSERT_TRUE(answered());
    EXPECT_EQ(pageValue("window.out").asString(), "done");

    // Our page script's own message.
    host.evaluateInSDKWorld("bj_callToApp(1,'j2a_cmd_alert',{s:'Saved'},0);");
    ASSERT_TRUE(lunvex::test::waitFor([&] { return alert() != nullptr; }, 10));
    EXPECT_EQ(alert()->message(), "Saved");
    EXPECT_NE(alert()->title().find("页面提示"), std::string::npos) << alert()->title();
    EXPECT_NE(alert()->title().find("127.0.0.1"), std::string::npos) << alert()->title();
    page->dismiss(false);
}
