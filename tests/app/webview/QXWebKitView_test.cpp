// ctest-labels: gui
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "LoopbackServer.h"
#include "TestSupport.h"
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
#include "web/ContentFilterStore.h"

namespace {
namespace qx_web_kit_view_test_detail {

using lunvex::test::LoopbackServer;

LoopbackServer::Response html(const std::string& body, std::vector<std::pair<std::string, std::string>> extra = {}) {
    LoopbackServer::Response r;
    r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    for (auto& h : extra) r.headers.push_back(h);
    r.body = body;
    return r;
}

LoopbackServer::Response redPNG() {
    std::vector<std::uint8_t> px(16 * 16 * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = 255;
        px[i + 3] = 255;
    }
    pf::graphics::Image img(16, 16, px);
    LoopbackServer::Response r;
    r.headers = {{"Content-Type", "image/png"}};
    r.body = img.encode(pf::graphics::ImageFormat::Png).toString();
    return r;
}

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

std::optional<pf::Value> evalNow(lunvex::QXWebKitView& view, const std::string& script, bool sdkWorld) {
    std::optional<pf::Value> out;
    bool done = false;
    auto cb = [&](std::optional<pf::Value> v, std::optional<pf::Error>) {
        out = std::move(v);
        done = true;
    };
    if (sdkWorld) {
        view.evaluateInSDKWorld(script, cb);
    } else {
        view.evaluateJavaScript(script, cb);
    }
    lunvex::test::waitFor([&] { return done; }, 10);
    return out;
}

}  // namespace qx_web_kit_view_test_detail
}  // namespace

namespace qwt = qx_web_kit_view_test_detail;

class QXWebKitViewHost : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1", 1);
        setenv("LUNVEX_RESOURCES", (lunvex::test::sourceDir() / "resources").c_str(), 1);
        pf::ui::test::startGtk();
    }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }
};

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
