// ctest-labels: unit
#include <gtest/gtest.h>

#include "app/ui/browser/WebViewController.h"
#include "foundation/http/URLError.h"

using namespace lunvex::browser;

namespace {
namespace web_view_controller_loading_test {

yw::QXURLResponse response(const std::string& url, const std::string& mime,
                           std::vector<std::pair<std::string, std::string>> headers = {}) {
    pf::HTTPURLResponse r;
    r.url = *pf::URL::parse(url);
    r.statusCode = 200;
    r.mimeType = mime;
    r.expectedContentLength = 42;
    for (auto& [name, value] : headers) r.headers.add(name, value);
    return yw::QXURLResponse(r);
}

pf::Dictionary info(WebViewController& page) {
    pf::Dictionary out;
    page.MIMEPluginInfo.inSyn([&](pf::Dictionary& d) { out = d; });
    return out;
}

}  // namespace web_view_controller_loading_test
}  // namespace

namespace wvclt = web_view_controller_loading_test;

TEST(WebViewControllerResponses, MarksFeedOpmlImageAndXmlResponses) {
    struct Row {
        const char* name;
        yw::QXURLResponse response;
        bool mainFrame;
        const char* type;  // nullptr: no TYPE
        long checkType;    // 0: none
        bool marked;
        bool needCustomDownload;
    };
    const std::string base = "http://127.0.0.1/";
    std::vector<Row> rows = {
        {"rss", wvclt::response(base + "f", "application/rss+xml"), true, "RSS", 0, true, false},
        {"vendor rss", wvclt::response(base + "f", "application/vnd.x-rss+xml"), true, "RSS", 0, true, false},
        {"upper .RSS name", wvclt::response(base + "f.RSS", "text/html"), true, nullptr, 0, false, false},
        {"opml file name", wvclt::response(base + "x", "application/octet-stream", {{"Content-Disposition", "attachment; filename=\"subs.opml\""}}),
         true, "OPML", 0, true, false},
        {"atom", wvclt::response(base + "a", "application/atom+xml"), true, "RSS_ATOM", 0, true, false},
        {"image", wvclt::response(base + "i.png", "image/png"), true, "IMAGE", 0, true, false},
        {"image with CSP", wvclt::response(base + "i.png", "image/png", {{"Content-Security-Policy", "sandbox"}}), true,
         "IMAGE", 0, true, true},
        {"application/xml", wvclt::response(base + "d", "application/xml"), true, nullptr, 1, true, false},
        {"text/plain at .XML", wvclt::response(base + "feed.XML", "text/plain"), true, nullptr, 2, true, false},
        {"text/plain at .txt", wvclt::response(base + "feed.txt", "text/plain"), true, nullptr, 0, false, false},
        {"html", wvclt::response(base + "p", "text/html"), true, nullptr, 0, false, false},
        {"sub-frame rss", wvclt::response(base + "f", "application/rss+xml"), false, nullptr, 0, false, false},
    };
    for (auto& row : rows) {
        auto page = std::make_shared<WebViewController>();
        EXPECT_FALSE(page->canWebHandle(pf::URL::parse(base), row.response, row.mainFrame, true)) << row.name;
        EXPECT_EQ(page->shouldCustomMIMEPlugin, row.marked) << row.name;
        pf::Dictionary d = wvclt::info(*page);
        if (!row.marked) {
            EXPECT_TRUE(d.empty()) << row.name;
            continue;
        }
        EXPECT_EQ(d.get("MIMEType").asString(), row.response.response.mimeType) << row.name;
        if (row.type)
            EXPECT_EQ(d.get("TYPE").asString(), row.type) << row.name;
        else
            EXPECT_FALSE(d.contains("TYPE")) << row.name;
        if (row.checkType)
            EXPECT_EQ(d.get("CHECKTYPE").integerValue(), row.checkType) << row.name;
        else
            EXPECT_FALSE(d.contains("CHECKTYPE")) << row.name;
        EXPECT_EQ(d.contains("Extension"), row.checkType == 2) << row.name;
        EXPECT_EQ(d.contains("NEEDCUSTOMDOWNLOAD"), row.needCustomDownload) << row.name;
        EXPECT_EQ(d.get("STATUSCODE").integerValue(), 200) << row.name;
        EXPECT_EQ(d.get("CONTENTLENGTH").integerValue(), 42) << row.name;
        EXPECT_EQ(d.get("URL").asString(), row.response.response.url.absoluteString()) << row.name;
        EXPECT_EQ(d.get("MAINURL").asString(), base) << row.name;
    }
}

TEST(WebViewControllerResponses, NonHttpOrSubFrameClearsEarlierMark) {
    auto page = std::make_shared<WebViewController>();
    auto rss = wvclt::response("http://127.0.0.1/f", "application/rss+xml");
    page->canWebHandle(std::nullopt, rss, true, true);
    ASSERT_TRUE(page->shouldCustomMIMEPlugin);
    auto file = rss;
    file.isHTTP = false;
    page->canWebHandle(std::nullopt, file, true, true);
    EXPECT_FALSE(page->shouldCustomMIMEPlugin);
    EXPECT_TRUE(wvclt::info(*page).empty());

    page->canWebHandle(std::nullopt, rss, true, true);
    page->canWebHandle(std::nullopt, rss, false, true);
    EXPECT_FALSE(page->shouldCustomMIMEPlugin);
}

TEST(WebViewControllerLoadErrors, MessagesByCode) {
    auto url = pf::URL::parse("http://127.0.0.1:9/page");
    struct Row {
        const char* name;
        std::optional<pf::Error> error;
        lunvex::QXURL url;
        std::optional<std::string> message;
    };
    pf::Error lostWithURL = pf::makeURLError(pf::URLErrorNetworkConnectionLost, "connection reset", "http://a.example/x");
    pf::Error lostBare(pf::kURLErrorDomain, pf::URLErrorNetworkConnectionLost);
    std::vector<Row> rows = {
        {"unsupported", pf::Error(pf::kURLErrorDomain, pf::URLErrorUnsupportedURL), url, "打开链接失败!"},
        {"timed out", pf::Error(pf::kURLErrorDomain, pf::URLErrorTimedOut), url, "打开链接超时!"},
        {"lost, failing URL and reason", lostWithURL, url, "无法访问[http://a.example/x],原因:connection reset"},
        {"lost, no entry: reported URL", lostBare, url, "无法访问[http://127.0.0.1:9/page]"},
        {"lost, no URL at all", lostBare, std::nullopt, std::nullopt},
        {"offline", pf::Error(pf::kURLErrorDomain, -1009), url, std::nullopt},
        {"host not found", pf::Error(pf::kURLErrorDomain, pf::URLErrorCannotFindHost), url, std::nullopt},
        {"cancelled", pf::Error(pf::kURLErrorDomain, pf::URLErrorCancelled), url, std::nullopt},
        {"refused", pf::Error(pf::kURLErrorDomain, pf::URLErrorCannotConnectToHost), url, std::nullopt},
        {"no error", std::nullopt, url, std::nullopt},
    };
    for (auto& row : rows) EXPECT_EQ(WebViewController::webLoadErrorMessage(row.error, row.url), row.message) << row.name;
}

TEST(WebViewControllerToolbar, ForwardButtonEvents) {
    struct Row {
        bool loading, forward, mainURL;
        long event;
        bool enabled;
    };
    std::vector<Row> rows = {
        {true, true, true, kToolbarNextStop, true},
        {true, false, false, kToolbarNextStop, true},
        {false, true, true, kToolbarNextForward, true},
        {false, false, true, kToolbarNextReload, true},
        {false, false, false, kToolbarNextForward, false},
    };
    for (auto& row : rows) {
        bool enabled = !row.enabled;
        EXPECT_EQ(WebViewController::toolbarNextEvent(row.loading, row.forward, row.mainURL, enabled), row.event);
        EXPECT_EQ(enabled, row.enabled);
    }
}

TEST(WebViewControllerState, ModesNavigationListsAndTitles) {
    auto page = std::make_shared<WebViewController>();
    EXPECT_EQ(page->allModes(), kRenderModeWeb);
    page->setAllModes(0);
    page->setCurrentMode(0);
    // From no modes and no current one, the page falls back to plain web.
    page->setAllModes(kRenderModeWeb | kRenderModeSiteReader);
    EXPECT_EQ(page->currentMode(), kRenderModeWeb);
    EXPECT_EQ(page->allModes(), kRenderModeWeb | kRenderModeSiteReader);

    page->noteNavigationAction(pf::URL::parse("http://a/"), false);
    page->noteNavigationAction(pf::URL::parse("http://a/"), false);
    page->noteNavigationAction(pf::URL::parse("http://ad/"), true);
    page->noteNavigationAction(std::nullopt, false);
    EXPECT_EQ(page->testRequestURL.count(), 1u);
    EXPECT_EQ(page->testFilterRequestURL.count(), 1u);

    EXPECT_EQ(page->resolvedTitle(std::string("  Hello \n")), "Hello");
    page->startURLTitle = "Start";
    // No page shown: an empty title stays empty.
    EXPECT_EQ(page->resolvedTitle(std::string("   ")), "");
}

TEST(WebViewControllerCover, HideDelays) {
    struct Row {
        bool animated, night;
        double progress, delay;
    };
    std::vector<Row> rows = {
        {true, false, 0.05, 0.4}, {false, false, 0.05, 0}, {true, true, 0.05, 1.4}, {true, true, 0.2, 1.2},
        {true, true, 0.3, 1.0},   {true, true, 0.5, 0.6},  {true, true, 0.95, 0}, {true, true, 1.5, 0.4},
        {false, true, 0.05, 1.0},
    };
    for (auto& row : rows)
        EXPECT_DOUBLE_EQ(WebViewController::webOverViewHideDelay(row.animated, row.night, row.progress), row.delay)
            << row.animated << row.night << row.progress;
}
