// ctest-labels: gui
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "WebViewTestFixture.h"
#include "WebViewTestSupport.h"
#include "app/webview/QXWebKitView.h"
#include "foundation/log/Log.h"

namespace {
namespace qx_web_kit_view_calls_test_detail {

using lunvex::test::LoopbackServer;
using lunvex::test::web::html;
using lunvex::test::web::redPNG;

struct SDKDelegate : lunvex::QXWebKitViewQXEJSBSDKDelegate {
    bool ready = false;
    void webCallGroupsCall(const std::string& name, bool) override {
        if (name == "web_windowReady") ready = true;
    }
};

// One outcome of a page-function call, and how often it arrived.
struct Outcome {
    int calls = 0;
    long code = 99;
    pf::Value result;
    lunvex::QXWebKitView::JSCompletion completion() {
        return [this](const std::string&, const std::string&, const pf::Value&, const pf::Value&, const pf::Value& r, long c) {
            ++calls;
            code = c;
            result = r;
        };
    }
};

struct Content {
    int calls = 0;
    long code = 99;
    lunvex::QXURL pageURL;
    pf::Value content;
    lunvex::QXWebKitView::ContentCompletion completion() {
        return [this](const lunvex::QXURL&, const lunvex::QXURL& page, const pf::Value& c, const pf::Value&, long s) {
            ++calls;
            code = s;
            pageURL = page;
            content = c;
        };
    }
};

struct ImageOutcome {
    int calls = 0;
    long code = 99;
    std::optional<pf::graphics::Image> image;
    std::optional<pf::Data> data;
    lunvex::QXWebKitView::ImageCompletion completion() {
        return [this](const lunvex::QXURL&, const lunvex::QXURL&, const std::optional<pf::graphics::Image>& i,
                      const std::optional<pf::Data>& d, long s) {
            ++calls;
            code = s;
            image = i;
            data = d;
        };
    }
};

// The log lines written while it lives (any thread may log).
struct LogLines {
    std::mutex m;
    std::vector<std::string> lines;
    std::uint64_t token;
    LogLines() : token(pf::log::addSink([this](const std::string& line) {
                     std::lock_guard<std::mutex> lock(m);
                     lines.push_back(line);
                 })) {}
    ~LogLines() { pf::log::removeSink(token); }
    bool contains(const std::string& text) {
        std::lock_guard<std::mutex> lock(m);
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
};

pf::Value params(const std::string& url) { return pf::Value(pf::Dictionary{{"url", pf::Value(url)}}); }

}  // namespace qx_web_kit_view_calls_test_detail
}  // namespace

namespace qct = qx_web_kit_view_calls_test_detail;

class QXWebKitViewCalls : public lunvex::test::WebViewTest {
protected:
    qct::LoopbackServer server;
    qct::SDKDelegate sdk;
    lunvex::QXWebKitViewPtr view;

    void SetUp() override {
        WebViewTest::SetUp();
        server.handle("/main", [](const auto&) {
            return qct::html(
                "<html><body><img id='i' src='/red.png'><button id='b' "
                "onclick=\"var p=document.createElement('p');p.textContent='clicked-'+'now';document.body.appendChild(p);\">"
                "go</button></body></html>");
        });
        server.handle("/other", [](const auto&) { return qct::html("<html><body>the other page</body></html>"); });
        server.handle("/red.png", [](const auto&) { return qct::redPNG(); });
        view = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 600, 400), nullptr, [](lunvex::QXWebKitView& v) { v.setEnableJSB(true); });
        view->startQXEJSBSDK(&sdk);
    }

    void loadMain() {
        ASSERT_TRUE(view->loadURL(pf::URL::parse(server.url("/main"))));
        ASSERT_TRUE(lunvex::test::waitFor([&] { return sdk.ready; }, 15));
        // The image is decoded before its pixels can be read back.
        ASSERT_TRUE(lunvex::test::waitFor([&] {
            bool done = false, complete = false;
            view->evaluateInSDKWorld("document.images[0].complete && document.images[0].naturalWidth > 0",
                                     [&](std::optional<pf::Value> v, std::optional<pf::Error>) {
                                         complete = v && v->isNumber() && v->integerValue() != 0;
                                         done = true;
                                     });
            lunvex::test::waitFor([&] { return done; }, 5);
            return complete;
        }, 10));
    }
};

TEST_F(QXWebKitViewCalls, CallsThatCannotStartFinishAtOnce) {
    // No main URL yet: a page function cannot run (-2); no content type or no
    // image URL is nothing to call (-3). All answer before returning.
    qct::Outcome noPage;
    view->a2js_getWebFn("jsb_sdk_getCacheImage", qct::params("a"), 5, noPage.completion());
    EXPECT_EQ(noPage.calls, 1);
    EXPECT_EQ(noPage.code, -2);
    qct::Content unknown;
    view->a2js_getContentFrom(pf::URL::parse(server.url("/x")), 5, pf::Value(), "undefine_download", unknown.completion());
    EXPECT_EQ(unknown.calls, 1);
    EXPECT_EQ(unknown.code, -3);
    qct::ImageOutcome noURL;
    view->a2js_GetWebImageForURL(std::nullopt, noURL.completion());
    EXPECT_EQ(noURL.calls, 1);
    EXPECT_EQ(noURL.code, -3);
    EXPECT_EQ(view->appCallWebJsFunctionStack("jsb_sdk_getCacheImage"), nullptr);
}

TEST_F(QXWebKitViewCalls, ResultsMatchTheirCallOnceAndLateOnesAreLogged) {
    loadMain();
    qct::LogLines log;
    // A page function that starts (returns 0) but never reports: results come
    // only from our hand here. Evaluation is asynchronous, so the calls are
    // still pending when the results are delivered.
    const std::string fn = "BJA_setDOCScrollY";
    qct::Outcome withResult, withoutResult, noParams;
    view->a2js_getWebFn(fn, qct::params("a"), 5, withResult.completion());
    view->a2js_getWebFn(fn, qct::params("b"), 5, withoutResult.completion());
    view->a2js_getWebFn(fn, pf::Value(), 0.5, noParams.completion());
    ASSERT_NE(view->appCallWebJsFunctionStack(fn), nullptr);
    EXPECT_EQ(view->appCallWebJsFunctionStack(fn)->size(), 3u);
    view->_jsb_exe_result(fn, qct::params("a"), pf::Value(pf::Dictionary{{"x", pf::Value(std::int64_t(1))}}));
    view->_jsb_exe_result(fn, qct::params("b"), pf::Value());
    view->_jsb_exe_result(fn, pf::Value(), pf::Value("never matched"));
    EXPECT_EQ(withResult.code, 0);
    EXPECT_EQ(withResult.result["x"].integerValue(), 1);
    EXPECT_EQ(withoutResult.code, 1);
    EXPECT_EQ(noParams.calls, 0) << "a call without parameters has nothing a result could echo";
    ASSERT_TRUE(lunvex::test::waitFor([&] { return noParams.calls > 0; }, 5));
    EXPECT_EQ(noParams.code, 2);
    EXPECT_EQ(view->appCallWebJsFunctionStack(fn), nullptr) << "finished calls leave the stack";

    // A result for a call that already finished changes nothing.
    view->_jsb_exe_result(fn, qct::params("a"), pf::Value("late"));
    EXPECT_EQ(withResult.calls, 1);
    EXPECT_EQ(withResult.result["x"].integerValue(), 1);
    EXPECT_TRUE(log.contains("[BJA_setDOCScrollY]no handle js callback reuslt,[{\"url\":\"a\"}]"));

    // Cancelling by parameters takes only the call they make.
    qct::Outcome keep, drop;
    view->a2js_getWebFn(fn, qct::params("k"), 5, keep.completion());
    view->a2js_getWebFn(fn, qct::params("d"), 5, drop.completion());
    view->cancel_a2jsFn(fn, qct::params("d"));
    EXPECT_EQ(drop.code, -1);
    EXPECT_EQ(keep.calls, 0);
    view->cancel_a2jsFn(fn, pf::Value());
    EXPECT_EQ(keep.code, -1);
    EXPECT_EQ(keep.calls, 1);
    EXPECT_EQ(drop.calls, 1);
}

TEST_F(QXWebKitViewCalls, ImageFetchesJoinDecodeAndCancel) {
    loadMain();
    std::string red = server.url("/red.png");
    // Two identical fetches make one page call; both callers get the image.
    qct::ImageOutcome first, second;
    view->a2js_GetWebImageForURL(pf::URL::parse(red), first.completion());
    view->a2js_GetWebImageForURL(pf::URL::parse(red), second.completion());
    ASSERT_NE(view->appCallWebJsFunctionStack("jsb_sdk_getCacheImage"), nullptr);
    EXPECT_EQ(view->appCallWebJsFunctionStack("jsb_sdk_getCacheImage")->size(), 1u);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return first.calls && second.calls; }, 10));
    for (auto* o : {&first, &second}) {
        EXPECT_EQ(o->calls, 1);
        EXPECT_EQ(o->code, 0);
        ASSERT_TRUE(o->image);
        EXPECT_EQ(o->image->pixelWidth(), 16);
        ASSERT_TRUE(o->data);
    }

    // A data URL that decodes to no image: success, but neither image nor data.
    qct::ImageOutcome broken;
    std::string missing = server.url("/missing.png");
    view->a2js_GetWebImageForURL(pf::URL::parse(missing), broken.completion());
    view->_jsb_exe_result("jsb_sdk_getCacheImage", qct::params(missing),
                          pf::Value(pf::Dictionary{{"s", pf::Value(std::int64_t(1))},
                                                   {"u", pf::Value(missing)},
                                                   {"r", pf::Value("DATA:image/png;BASE64,aGVsbG8gd29ybGQ=")}}));
    EXPECT_EQ(broken.calls, 1);
    EXPECT_EQ(broken.code, 0);
    EXPECT_FALSE(broken.image);
    EXPECT_FALSE(broken.data);

    // Cancelling every image fetch answers each pending caller once with -1.
    std::vector<qct::ImageOutcome> pending(3);
    for (std::size_t i = 0; i < pending.size(); ++i) {
        view->a2js_GetWebImageForURL(pf::URL::parse(server.url("/p" + std::to_string(i) + ".png")), pending[i].completion());
    }
    view->cancelAll_a2jsGetImage();
    for (auto& p : pending) {
        EXPECT_EQ(p.calls, 1);
        EXPECT_EQ(p.code, -1);
    }
    EXPECT_EQ(view->appCallWebJsFunctionStack("jsb_sdk_getCacheImage"), nullptr);
    // The page still answers the cancelled calls; nobody hears it twice.
    lunvex::test::waitFor([] { return false; }, 0.5);
    for (auto& p : pending) EXPECT_EQ(p.calls, 1);
}

TEST_F(QXWebKitViewCalls, ContentFetchesAndBridgeCommandsReachThePage) {
    loadMain();
    // The other page of the site, loaded in a hidden frame.
    qct::Content frame;
    view->a2js_getContentFrom(pf::URL::parse(server.url("/other")), 10, pf::Value(), "iframe_download", frame.completion());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return frame.calls > 0; }, 10));
    EXPECT_EQ(frame.code, 0);
    EXPECT_NE(frame.content.asString().find("the other page"), std::string::npos);
    ASSERT_TRUE(frame.pageURL);
    EXPECT_EQ(frame.pageURL->absoluteString(), server.url("/other"));

    // A click on the button, and the page once it changed.
    qct::Content event;
    view->a2js_getContentFrom(pf::URL::parse("http://qxeapptojs.event/click?sel=%23b"), 10, pf::Value(), "event_download",
                              event.completion());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return event.calls > 0; }, 10));
    EXPECT_EQ(event.code, 0);
    EXPECT_NE(event.content.asString().find("clicked-now"), std::string::npos);

    // SDK commands through the bridge.
    std::optional<std::int64_t> count;
    std::optional<pf::Array> images;
    view->a2js_GetImageCounts([&](std::int64_t n) { count = n; });
    view->a2js_GetImages([&](const pf::Array& a) { images = a; });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return count && images; }, 10));
    EXPECT_EQ(*count, 1);
    ASSERT_EQ(images->size(), 1u);
    EXPECT_EQ((*images)[0].asString(), server.url("/red.png"));
}
