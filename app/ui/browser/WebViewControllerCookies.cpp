// Cookies a page receives go into its site's temporary cookies, so the
// site's requests carry the session the user made in the browser.
#include "YWKit/Network/QXAURLBaseRequest.h"
#include "app/site/center/QXSite.h"
#include "app/ui/browser/WebViewController.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::browser {

namespace {

// The jar is saved to disk on each change: off the main thread, one at a
// time so a later cookie is never overwritten by an earlier one.
const pf::DispatchQueuePtr& cookieQueue() {
    static auto* queue = new pf::DispatchQueuePtr(pf::DispatchQueue::create("lunvex.browser.site-cookies"));
    return *queue;
}

}  // namespace

void WebViewController::addSiteTempCookies(const std::vector<pf::HTTPCookie>& cookies) {
    auto target = site;
    if (!target || cookies.empty()) return;
    pf::Array list;
    for (const auto& c : cookies) list.push_back(pf::Value(yw::QXAURLBaseRequest::cookieFromHTTPCookie(c)));
    cookieQueue()->async([target, list = std::move(list)] { target->addTempCookie(list); });
}

void WebViewController::waitSiteCookies() {
    cookieQueue()->sync([] {});
}

void WebViewController::webViewMainURLForMainFrameResponseCookies(QXWebKitView&, const QXURL&, bool, const QXURL&,
                                                                  const std::vector<pf::HTTPCookie>& cookies) {
    addSiteTempCookies(cookies);
}

void WebViewController::webViewMainURLCookieDidChanged(QXWebKitView& view, const QXURL& url,
                                                       const std::vector<pf::HTTPCookie>& cookies) {
    if (url && url == view.mainURL) addSiteTempCookies(cookies);
}

}  // namespace lunvex::browser
