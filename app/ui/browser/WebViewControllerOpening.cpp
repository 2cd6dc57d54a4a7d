// Opening a URL in this page or a new one, refreshing, resetting to the null
// page and the user agent.
#include "app/ui/browser/WebViewController.h"

#include <charconv>

#include "YWKit/Network/NSString+HttpUserAgent.h"
#include "app/settings/Settings.h"
#include "app/ui/browser/QXEWebExternalURLManager.h"
#include "app/ui/common/url/URLForms.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"
#include "ui/NavigationController.h"

namespace lunvex::browser {

bool WebViewController::pushNewWebViewController(const QXURL& url, const pf::Value& object, bool newWindow, bool history,
                                                 const pf::Dictionary* useInfo, const PageConfig& config, bool animated) {
    if (newWindow) {
        auto page = newWebViewController();
        page->startURL = url;
        page->startURLIsHistory = history;
        page->fromWebView = webView_;
        page->startPara = object;
        if (useInfo) page->startURLInfo = *useInfo;
        if (config) config(*page, true);
        if (auto* nav = navigationController()) nav->push(page, animated);
        return true;
    }
    if (!url && object.isNull() && !useInfo) return false;
    startURL = url;
    startPara = object;
    if (config) config(*this, false);
    gotoURL(url, navTitle, std::nullopt, history, useInfo);
    return true;
}

void WebViewController::_webViewNeedReload(double delay) {
    const auto generation = ++reloadGeneration_;
    if (delay < 0.1) {
        if (webView_) webView_->reload();
        return;
    }
    pf::DispatchQueue::main()->after(delay, [weak = weakPage(), generation] {
        auto page = weak.lock();
        if (page && page->reloadGeneration_ == generation && page->webView_) page->webView_->reload();
    });
}

void WebViewController::webViewContentRulesDidChanged(QXWebKitView& host, bool shouldReload) {
    if (!host.mainURL) return;
    if (host.isMainLoading()) {
        if (!shouldReload) {
            pf::log::write("content rules changed while loading");
            return;
        }
        const long state = host.mainURLLoadState;
        // The first states have not asked the network yet: the new rules apply as it is.
        if (state == BWEBLS_Init || state == BWEBLS_START || state == BWEBLS_REDIRECT_START) {
            pf::log::write("content rules changed at load start");
            return;
        }
        host.stopLoading();
        _webViewNeedReload(state == BWEBLS_LOADING ? 0.75 : 0.25);
        return;
    }
    if (shouldReload && !host.isNullPage()) _webViewNeedReload(0);
}

bool WebViewController::webBack() {
    if (webView_ && webView_->canGoBack()) return webView_->goBack() == 1;
    pf::log::write("不能goBack");
    return false;
}

bool WebViewController::webNext() {
    if (webView_ && webView_->canGoForward()) return webView_->goForward() == 1;
    pf::log::write("不能goForward");
    return false;
}

void WebViewController::webStop() {
    if (webView_) webView_->stopLoading();
}

void WebViewController::webReloadOrigin() {
    if (webView_) webView_->reloadFromOrigin();
}

namespace web_view_controller_opening {

// A number as the page reads it: integers without a point, others in their shortest form.
std::string scriptNumber(double value) {
    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

}  // namespace web_view_controller_opening

void WebViewController::setWebTextFontSize(long size) {
    if (webView_) webView_->evaluateJavaScript("BJA_setHtmlFontSize(" + std::to_string(size) + ");");
}

void WebViewController::setWebTextLineHeight(double height) {
    if (webView_) webView_->evaluateJavaScript("BJA_setHtmlLineHeight(" + web_view_controller_opening::scriptNumber(height) + ");");
}

void WebViewController::setWebTextAlign(const std::string& align) {
    if (webView_) webView_->evaluateJavaScript("BJA_setHtmlAlign(" + qx_jsStringLiteral(align) + ");");
}

void WebViewController::setWebTextFont(const std::string& font) {
    if (webView_) webView_->evaluateJavaScript("BJA_setHtmlFont(" + qx_jsStringLiteral(font) + ");");
}

bool WebViewController::webRefresh() {
    if (currentMode_ == kRenderModeNativeSiteReader || !webView_) return false;
    const QXURL& bar = navURL;
    const QXURL& main = webView_->mainURL;
    if (!bar) return main && isAppResourceURL(*main);
    if (bar == main) {
        if (isAppResourceURL(*bar)) return true;
        webView_->reload();
        return true;
    }
    return webView_->loadURL(bar);
}

void WebViewController::reset() {
    // What the next page reports starts afresh; a page has still been asked for.
    initLoadedURLCancelled = false;
    initLoadedURLSuccess = false;
    site.reset();
    startPara = pf::Value();
    reseting = false;
    // The null page is never recorded, whatever the no-trace flag says.
    bool notrace = notraceModal_;
    notraceModal_ = false;
    if (webView_) {
        webView_->stopLoading();
        webView_->clearBackForwardList();
        webView_->loadNULLPage({});
    }
    navTitle.reset();
    navURL.reset();
    notraceModal_ = notrace;
    showWebOverView(false, webView_, false);
}

void WebViewController::resetAndCleanWeb(std::function<void(WebViewController&)> completion) {
    reseting = true;
    startPara = pf::Value();
    site.reset();
    _unloadRenderPlugin(false, true);
    bool notrace = notraceModal_;
    notraceModal_ = false;
    auto weak = weakPage();
    auto finish = [weak, notrace, completion] {
        auto page = weak.lock();
        if (!page) return;
        page->navTitle = page->startURLTitle;
        page->navURL = page->startURL;
        page->up_notraceModal(notrace);
        page->showWebOverView(true, page->webView_, false);
        page->reseting = false;
        if (completion) completion(*page);
    };
    bool clean = true;
    if (webView_ && (webView_->isNullPage() || webView_->isLoadingNullPage))
        clean = webView_->currentMainPageFinished || navURL || webView_->URL();
    if (clean && webView_) {
        webView_->evaluateInSDKWorld("BJA_cleanBody()", [weak, finish](std::optional<pf::Value>, std::optional<pf::Error>) {
            auto page = weak.lock();
            if (!page || !page->webView_) return;
            page->webView_->clearBackForwardList();
            page->webView_->loadNULLPage([finish](bool) { finish(); });
        });
        return;
    }
    if (webView_) webView_->clearBackForwardList();
    finish();
}

bool WebViewController::webViewPresentedInCurrentNavigation() const {
    auto* nav = navigationController();
    if (!nav) return false;
    for (const auto& c : nav->viewControllers())
        if (c.get() == this) return true;
    return false;
}

bool WebViewController::webPresented() const {
    if (webViewPresentedInCurrentNavigation()) return true;
    auto* tab = browserTabRootNavigationController.load();
    if (!tab) return false;
    for (const auto& c : tab->viewControllers())
        if (c.get() == this) return true;
    return false;
}

bool WebViewController::disableSiteHandleScheme() const { return Settings::set()->disableSiteHandleScheme(); }

bool WebViewController::enableSiteSchemePrompt() {
    return Settings::set()->enableSiteSchemePrompt() && !photoBrowserShown() && _havePlugin() && isSafePluginRender() &&
           isPluginRender();
}

void WebViewController::webWillReVisible(bool failed) {
    if (failed || allModes_ != kRenderModeWeb) return;
    refreshPlugModel();
}

void WebViewController::startLoadWebInformationAgain() {
    if (reseting || !webView_ || !webLoaded_) return;
    auto& host = *webView_;
    bool failed = false;
    if (isVisible() && showCount() > 0 && !host.isNullPage() && !host.isMainLoading() && host.currentWebURL() && host.mainURL) {
        const long state = host.mainURLLoadState;
        failed = state == 6 || state == 7 || state == 8;
        webWillReVisible(failed);
    }
    if (failed || !isWillAppearCheckWhiteScreen()) return;
    host.qx_js_checkWhiteContent([weak = weakPage()](bool blank) {
        if (!blank) return;
        pf::DispatchQueue::main()->async([weak] {
            if (auto page = weak.lock()) page->willAppearWhiteScreenHandle(false);
        });
    });
}

bool WebViewController::isWillAppearCheckWhiteScreen() const {
    if (!isVisible() || showCount() < 1 || !webView_) return false;
    const auto& host = *webView_;
    if (host.isMainLoading() || !host.currentMainPageFinished || !host.mainURL) return false;
    // The page lost its document (its web process went away, say).
    if (!host.currentWebURL()) return true;
    const auto scheme = host.mainURL->scheme().value_or("");
    if (scheme != "http" && scheme != "https") return false;
    return !host.isNullPage() && host.currentWebURL() != host.mainURL;
}

void WebViewController::willAppearWhiteScreenHandle(bool) {
    if (webView_) webView_->reload();
}

bool WebViewController::didAppearShowAddressTextFieldKeyboard() const {
    QXURL pageURL = navURL;
    if (!pageURL || isAppResourceURL(*pageURL)) {
        pageURL = webView_ ? webView_->currentWebValidURL : std::nullopt;
        if (pageURL && isAppResourceURL(*pageURL)) pageURL.reset();
    }
    if (pageURL) return false;
    if (startURL && webLoaded_) return false;
    return !webView_ || !webView_->isLoading();
}

void WebViewController::agentChangedTo(const std::string& agent) {
    // The host keeps the agent with its suffix.
    if (!webView_ || webView_->userAgentString() == yw::addUserAgentSuffix_WEBKIT(agent).value_or(agent)) return;
    if (webView_->isLoading()) webView_->stopLoading();
    webView_->setUserAgentString(agent);
    agentChangedWebReload();
}

void WebViewController::agentChangedWebReload() {
    if (webView_) webView_->reload();
}

void WebViewController::didReceiveMemoryWarning() {
    BaseViewController::didReceiveMemoryWarning();
    QXEWebExternalURLManager::ClearExternalOpenURLListMemory();
    if (currentMode_ <= kRenderModeWeb) cleanCustomPluginCache();
    // A cover on screen stays; one put away is made again when needed.
    if (overView_ && !overView_->superview()) overView_.reset();
}

std::optional<bool> WebViewController::webViewDecidePolicyForNavigationAction(QXWebKitView&,
                                                                               const pf::web::PolicyDecisionPtr& decision) {
    if (decision) noteNavigationAction(pf::URL::parse(decision->url), false);
    return std::nullopt;
}

}  // namespace lunvex::browser
