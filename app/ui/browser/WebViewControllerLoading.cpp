// The page's side of a load: progress, navigation steps, load states with
// their messages, titles, the tool bar and the response decision.
#include <algorithm>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "YWKit/Network/Category/NSURLResponse+QXNet.h"
#include "YWKit/Network/QXAFNetworkCenter.h"
#include "app/settings/Settings.h"
#include "app/ui/browser/WebViewController.h"
#include "app/ui/framework/feedback/QXStatusHUD.h"
#include "foundation/http/URLError.h"
#include "foundation/log/Log.h"
#include "app/ui/common/url/URLClassification.h"
#include "app/ui/framework/feedback/QXMessageHelpers.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/FileManager.h"

namespace lunvex::browser {

namespace web_view_controller_loading {

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string lowerExtension(const pf::URL& url) {
    std::string last = url.lastPathComponent();
    auto dot = last.rfind('.');
    if (dot == std::string::npos || dot == 0) return {};
    std::string ext = last.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

std::string trimmed(const std::string& text) {
    auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return {};
    auto last = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(first, last - first + 1);
}

// Fills each "%@" in turn; the values are never read as formats.
std::string format(const std::string& pattern, std::initializer_list<std::string> values) {
    std::string out;
    auto next = values.begin();
    std::size_t at = 0;
    while (true) {
        auto mark = pattern.find("%@", at);
        if (mark == std::string::npos || next == values.end()) break;
        out.append(pattern, at, mark - at);
        out += *next++;
        at = mark + 2;
    }
    out.append(pattern, at, std::string::npos);
    return out;
}

}  // namespace web_view_controller_loading

namespace wvcl = web_view_controller_loading;

std::string WebViewController::defaultWebUseragent() const { return Settings::set()->currentAgentString(); }

// ---- progress and navigation steps -----------------------------------------

void WebViewController::webViewAbleUpdateProgress(QXWebKitView&, double progress, bool) { navProgress = progress; }

void WebViewController::webViewUpdateProgress(QXWebKitView& host, double progress) {
    navProgress = progress;
    if (progress >= 1.0 && host.isLoading() && !host.isLoadingNullPage) showWebOverView(false, webView_, true);
}

void WebViewController::webViewDidStartProvisionalNavigation(QXWebKitView&, const std::string&) {
    firstLoadedURL = true;
    resetMIMEPlugin();
}

void WebViewController::webViewDidCommitNavigation(QXWebKitView& host, const std::string& url) {
    if (auto* plugin = renderPlugin()) plugin->startLoadWeb();
    QXURL committed = pf::URL::parse(url);
    _reportStartUrl(committed ? committed : host.URL(), true);
    webLoadingAutoHideOverView();
}

void WebViewController::webViewDidFailNavigation(QXWebKitView&, const pf::Error&) {}

void WebViewController::webViewDidInnerFailProvisionalWithError(QXWebKitView& host, const pf::Error& error) {
    showWebOverView(false, webView_, true);
    if (auto* plugin = renderPlugin()) plugin->stopLoadWithError(error);
    _reportStartUrl(host.URL(), false);
}

// ---- load states -------------------------------------------------------------

std::optional<std::string> WebViewController::webLoadErrorMessage(const std::optional<pf::Error>& error, const QXURL& url) {
    if (!error) return std::nullopt;
    switch (error->code) {
        case pf::URLErrorUnsupportedURL:
            return yw::localized("打开链接失败!");
        case pf::URLErrorTimedOut:
            return yw::localized("打开链接超时!");
        case pf::URLErrorNetworkConnectionLost: {
            std::string failing;
            const pf::Value& f = error->userInfo.get(pf::kURLErrorFailingURLStringKey);
            if (f.isString()) failing = f.asString();
            if (failing.empty() && url) failing = url->absoluteString();
            if (failing.empty()) return std::nullopt;
            const pf::Value& d = error->userInfo.get(pf::kLocalizedDescriptionKey);
            if (d.isString() && !d.asString().empty())
                return wvcl::format(yw::localized("无法访问[%@],原因:%@"), {failing, d.asString()});
            return wvcl::format(yw::localized("无法访问[%@]"), {failing});
        }
        default:
            return std::nullopt;
    }
}

void WebViewController::showWebLoadErrorMessage(const std::string& text) {
    if (!text.empty()) ui::hudFail(text);
}

void WebViewController::runLoadStateCallGroups(const QXURL& url, long state) {
    auto& groups = *webCallGroups();
    std::string text = url ? url->absoluteString() : std::string();
    switch (state) {
        case BWEBLS_Init:
            groups.reset();
            webCallGroupsCall("web_init", false);
            break;
        case BWEBLS_START: webCallGroupsCall("web_start", false); break;
        case BWEBLS_REDIRECT_START: webCallGroupsCall("web_redirct_start", false); break;
        case 6:
        case BWEBLS_END:
            webCallGroupsCall("inner_web_docContentReady", false);
            webCallGroupsCall("web_windowReady", false);
            webCallGroupsCall("inner_web_finished", false);
            groups.reset();
            break;
        case 7: pf::log::write("[QXWEBLoadState 下载主页面--错误：" + text + "]"); break;
        case 8: pf::log::write("[QXWEBLoadState 下载主页面-取消错误：" + text + "]"); break;
        default: break;
    }
}

void WebViewController::webViewLoadMainURLWithState(QXWebKitView& host, const QXURL& url, long state, bool,
                                                    const std::optional<pf::Error>& error) {
    runLoadStateCallGroups(url, state);
    switch (state) {
        case BWEBLS_Init:
            testRequestURL.inSyn([](pf::Array& a) { a.clear(); });
            testFilterRequestURL.inSyn([](pf::Array& a) { a.clear(); });
            break;
        case BWEBLS_START:
        case BWEBLS_REDIRECT_START:
            // A new main load gives the user the window back.
            maskToolbar(false);
            maskHeader(false);
            setAllModes(kRenderModeWeb);
            private_updatePlugModelFrom(url);
            break;
        case 7:
            if (auto message = webLoadErrorMessage(error, url)) showWebLoadErrorMessage(*message);
            host.stopLoading();
            break;
        default:
            break;
    }
}

// ---- titles and the tool bar -------------------------------------------------

std::string WebViewController::resolvedTitle(const std::optional<std::string>& title) const {
    std::string text = wvcl::trimmed(title.value_or(""));
    if (!text.empty()) return text;
    QXURL shown = webView_ ? (webView_->URL() ? webView_->URL() : webView_->mainURL) : std::nullopt;
    if (shown && startURL && *shown == *startURL) return startURLTitle.value_or("");
    return {};
}

void WebViewController::webViewUpdateTitle(QXWebKitView&, const std::optional<std::string>& title) {
    navTitle = resolvedTitle(title);
}

long WebViewController::toolbarNextEvent(bool loading, bool canGoForward, bool hasMainURL, bool& enabled) {
    enabled = true;
    if (loading) return kToolbarNextStop;
    if (canGoForward) return kToolbarNextForward;
    if (hasMainURL) return kToolbarNextReload;
    enabled = false;
    return kToolbarNextForward;
}

void WebViewController::webStateChanged(bool back, bool next, bool loading) {
    if (!next && !loading && webView_ && (webView_->isNullPage() || webView_->isLoadingInnerPage())) navProgress = 1.0;
    // Inside a navigation stack back also leaves the page.
    toolbarBackItemEnabled = back || navigationController() != nullptr;
    toolbarNextItemEvent = toolbarNextEvent(loading, next, webView_ && webView_->mainURL, toolbarNextItemEnabled);
}

void WebViewController::webViewWithBackForwardLoading(QXWebKitView&, bool back, bool forward, bool loading) {
    webStateChanged(back, forward, loading);
}

void WebViewController::refreshPlugModel() {
    setAllModes(kRenderModeWeb);
    private_updatePlugModelFrom(webView_ ? webView_->mainURL : std::nullopt);
}

void WebViewController::private_updatePlugModelFrom(const QXURL& url) {
    if (!(plugEnable() && siteEnable() && enableDravonPlugin())) {
        private_updateHeadView(url);
        return;
    }
    auto weak = weakPage();
    pf::DispatchQueue::global(pf::QoS::UserInitiated)->async([weak, url] {
        auto page = weak.lock();
        if (!page) return;
        page->startHandlePluginFor(url, [weak, url](bool changed) {
            pf::DispatchQueue::main()->async([weak, url, changed] {
                auto p = weak.lock();
                if (!p) return;
                p->private_updateHeadView(changed && p->webView_ ? p->webView_->mainURL : url);
            });
        });
        // The page is let go on the main thread, never here.
        pf::DispatchQueue::main()->async([page = std::move(page)] {});
    });
}

void WebViewController::private_updateHeadView(const QXURL& url) {
    onMain([url](WebViewController& page) {
        page.updateDravonPulginReadMode();
        if (page.autoBlockPlugin) {
            // One automatic opening is skipped after going back to the web page.
            page.autoBlockPlugin = false;
            return;
        }
        if (page.autoShowDRAVONPlugin() && !page._showedPlugin()) page.loadDravonPlugin(url, false, false);
    });
}

// ---- configuration, feed links and the main URL ---------------------------------------

std::optional<std::string> WebViewController::webViewInitConfigurationJS(QXWebKitView&, int stage) {
    const char* name = stage == 0 ? "Action" : stage == 1 ? "action_web" : nullptr;
    if (!name) return std::nullopt;
    auto path = pf::Bundle::main().pathForResource(name, "js");
    if (!path) return std::nullopt;
    auto data = pf::FileManager::defaultManager().contentsAtPath(*path);
    if (!data) return std::nullopt;
    return std::string(data->begin(), data->end());
}

std::optional<bool> WebViewController::webViewIsHandleCustomRequestScheme(QXWebKitView&, const pf::URL& url) {
    return isFeedScheme(url);
}

void WebViewController::webViewHandleCustomRequestScheme(QXWebKitView&, const pf::URL& url) {
    if (isFeedScheme(url)) routeToFeedSubscribe(url);
}

void WebViewController::webViewMainURLDidChangedToURL(QXWebKitView& host, const QXURL&, const QXURL& newURL, bool) {
    ui::dismissFVMessage(*this, true);
    navURL = newURL;
    // The viewport answer is ready before the page asks for it.
    if (host.webScalesPageToFit() == 1) prefetchViewportException(newURL);
    if (webExtensionEnable()) readyExtension(newURL);
}

// ---- the response decision ---------------------------------------------------

void WebViewController::resetMIMEPlugin() {
    shouldCustomMIMEPlugin = false;
    MIMEPluginInfo.inSyn([](pf::Dictionary& d) { d.clear(); });
}

bool WebViewController::canWebHandle(const QXURL& mainURL, const yw::QXURLResponse& response, bool mainFrame, bool) {
    const bool answer = false;
    if (!mainFrame || !enableCustomMIMEPlugin() || !response.isHTTP) {
        resetMIMEPlugin();
        return answer;
    }
    const pf::HTTPURLResponse& r = response.response;
    const std::string& mime = r.mimeType;
    std::string name =
        yw::QXAFNetworkCenter::suggestedFilenameForResponse(std::make_shared<pf::HTTPURLResponse>(r)).value_or("");
    pf::Dictionary marks;
    if (mime == "application/rss+xml" || wvcl::endsWith(mime, "rss+xml") || mime == "application/rdf+xml" ||
        mime == "application/rdf" || mime == "application/rss" || mime == "text/rss+xml" || mime == "text/rdf+xml" ||
        wvcl::endsWith(name, ".rss")) {
        marks.set("TYPE", "RSS");
    } else if (wvcl::endsWith(mime, "opml+xml") || wvcl::endsWith(name, ".opml")) {
        marks.set("TYPE", "OPML");
    } else if (mime == "application/atom+xml" || mime == "application/atom" || mime == "text/atom+xml" ||
               mime == "text/atom") {
        marks.set("TYPE", "RSS_ATOM");
    } else if (mime.rfind("image/", 0) == 0) {
        marks.set("TYPE", "IMAGE");
    } else if (mime == "application/xml") {
        marks.set("CHECKTYPE", 1);
    } else if (mime == "text/plain" && wvcl::lowerExtension(r.url) == "xml") {
        marks.set("Extension", "xml");
        marks.set("CHECKTYPE", 2);
    } else {
        // Unmarked: the flag keeps its value (a provisional start clears it).
        if (!shouldCustomMIMEPlugin) resetMIMEPlugin();
        return answer;
    }
    shouldCustomMIMEPlugin = true;
    marks.set("MIMEType", mime);
    if (!r.textEncodingName.empty()) marks.set("CHARSET", r.textEncodingName);
    marks.set("FILENAME", name);
    marks.set("URL", r.url.absoluteString());
    marks.set("STATUSCODE", r.statusCode);
    marks.set("CONTENTLENGTH", r.expectedContentLength);
    if (mainURL) marks.set("MAINURL", mainURL->absoluteString());
    if (yw::hasContentSecurityPolicyHeader(response)) marks.set("NEEDCUSTOMDOWNLOAD", 1);
    MIMEPluginInfo.inSyn([&](pf::Dictionary& d) { d = marks; });
    return answer;
}

yw::QXURLResponse webResponseOfDecision(const pf::web::PolicyDecision& decision) {
    pf::HTTPURLResponse r;
    if (auto url = pf::URL::parse(decision.url)) r.url = *url;
    r.statusCode = decision.statusCode;
    for (const auto& [name, value] : decision.responseHeaders) r.headers.add(name, value);
    r.mimeType = decision.mimeType;
    std::transform(r.mimeType.begin(), r.mimeType.end(), r.mimeType.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    yw::QXURLResponse response(r);
    if (auto charset = yw::responseContentTypeCharset(response)) {
        std::string cs = *charset;
        cs.erase(std::remove(cs.begin(), cs.end(), '"'), cs.end());
        response.response.textEncodingName = cs;
    }
    if (auto length = r.headers.value("Content-Length")) {
        try {
            response.response.expectedContentLength = std::stoll(*length);
        } catch (...) {
            response.response.expectedContentLength = -1;
        }
    }
    auto scheme = response.response.url.scheme().value_or("");
    response.isHTTP = scheme == "http" || scheme == "https";
    return response;
}

std::optional<bool> WebViewController::webViewDecidePolicyForNavigationResponse(QXWebKitView& host,
                                                                                 const pf::web::PolicyDecision& decision) {
    if (decision.mainFrame) mainResponseStatusCode = decision.statusCode;
    canWebHandle(host.mainURL, webResponseOfDecision(decision), decision.mainFrame, decision.canShowMimeType);
    return std::nullopt;
}

}  // namespace lunvex::browser
