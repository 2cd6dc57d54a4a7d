// What the page lets through: the main-page and sub-resource filters (each
// refusal counted as a blocked URL), the one refused main-page redirect, the
// pages that get no viewport element, and reloading after the network came
// back.
#include "app/site/sitedb/QXEgConfigure.h"
#include "app/ui/browser/WebLinkPolicy.h"
#include "app/ui/browser/WebViewController.h"
#include "app/ui/common/url/URLForms.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"

namespace lunvex::browser {

namespace web_view_controller_filters {

bool inAppResources(const QXURL& url) { return url && isSameAppResourceURL(*url); }

}  // namespace web_view_controller_filters

namespace wvcf = web_view_controller_filters;

// ---- main page and sub-resources (asked off the main thread) ------------------

std::optional<bool> WebViewController::webViewFromMainURLToMainURL(QXWebKitView&, const QXURL& from, const QXURL& to, bool) {
    // The host asks only for main-frame navigations of a link, a form or the main frame itself.
    if (!to || wvcf::inAppResources(to) || !filerToMainUrl(to, from)) return true;
    addBlockUrlCount(1);
    noteNavigationAction(to, true);
    return false;
}

std::optional<bool> WebViewController::webViewMainURLShouldLoadSubURL(QXWebKitView&, const QXURL& mainURL, const QXURL& sub) {
    if (wvcf::inAppResources(mainURL) || !filerSubUrl(sub, mainURL)) return true;
    addBlockUrlCount(1);
    noteNavigationAction(sub, true);
    return false;
}

std::optional<bool> WebViewController::webViewMainURLShouldAccessSubURLResponse(QXWebKitView&, const QXURL& mainURL,
                                                                                 const QXURL& sub) {
    if (wvcf::inAppResources(sub) || !filerSubUrl(sub, mainURL)) return true;
    addBlockUrlCount(1);
    noteNavigationAction(sub, true);
    return false;
}

std::optional<bool> WebViewController::webViewMainURLRedirctToMainURL(QXWebKitView&, const QXURL& mainURL, const QXURL& to, bool) {
    const bool allowed = webRedirectAllowed(mainURL, to);
    if (!allowed) pf::log::write("main page redirect refused [" + (to ? to->absoluteString() : std::string()) + "]");
    return allowed;
}

// ---- viewport exceptions ------------------------------------------------------------

std::optional<pf::Array> WebViewController::viewportExceptionItems(const pf::URL& url) {
    return QXEgConfigure::sharedConfigure().getViewportNOSETItemsFromURL(url);
}

bool WebViewController::viewportAnswerFor(const pf::URL& url) {
    const auto items = viewportExceptionItems(url);
    return !(items && webViewportExceptionMatches(*items, url.absoluteString()));
}

void WebViewController::prefetchViewportException(const QXURL& url) {
    if (!url) return;
    const std::string key = url->absoluteString();
    bool known = false;
    viewportAnswers_.inSyn([&](pf::Dictionary& d) { known = d.contains(key); });
    if (known) return;
    // The site database is read off the main thread; the answer is kept per URL.
    pf::DispatchQueue::global(pf::QoS::Utility)->async([weak = weakPage(), url = *url, key] {
        auto page = weak.lock();
        if (!page) return;
        const bool add = page->viewportAnswerFor(url);
        page->viewportAnswers_.inSyn([&](pf::Dictionary& d) {
            // A long-lived page keeps the answers of its recent pages only.
            if (d.size() >= 64) d.clear();
            d.set(key, add);
        });
        pf::DispatchQueue::main()->async([page = std::move(page), url, add] {
            // A page that already took its viewport setting gets the exception now.
            auto& host = page->webView_;
            if (!add && host && host->webScalesPageToFit() == 1 && host->mainURL == url)
                host->evaluateInSDKWorld("BJAUpdate_setPageFit(0);");
        });
    });
}

bool WebViewController::shouldAddWebMetaViewportNode(const QXURL& url) {
    if (!url) return true;
    if (!pf::DispatchQueue::isMainThread()) return viewportAnswerFor(*url);
    std::optional<bool> answer;
    viewportAnswers_.inSyn([&](pf::Dictionary& d) {
        const pf::Value& v = d.get(url->absoluteString());
        if (v.isNumber()) answer = v.boolValue();
    });
    if (answer) return *answer;
    prefetchViewportException(url);
    return true;
}

// ---- network changes ----------------------------------------------------------------

void WebViewController::netStateChangedTo(long status) {
    QXWebCommonController::netStateChangedTo(status);
    if (status != 1 && status != 2) return;
    if (webView_ && !webView_->isLoading() && webView_->isLoadingInnerPage()) {
        // The network-error page gives way to the page it stood for.
        if (webView_->mainURL) webView_->loadURL(webView_->mainURL);
        else webView_->reload();
        return;
    }
    onMain([](WebViewController& page) { page.private_uploadImageRule(); });
}

}  // namespace lunvex::browser
