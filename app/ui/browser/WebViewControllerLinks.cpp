// Links to other applications: the part of the navigation decision that
// keeps telephone, SMS and mail links, dropped schemes and schemes the
// browser cannot show away from the page, with their prompts.
#include <gio/gio.h>

#include <cctype>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/browser/QXEWebExternalURLManager.h"
#include "app/ui/browser/WebViewController.h"
#include "app/ui/common/url/URLClassification.h"
#include "app/ui/common/url/URLForms.h"
#include "app/ui/framework/feedback/WebPageAlerts.h"
#include "corvik/QXDispatch.h"
#include "foundation/log/Log.h"
#include "ui/Pasteboard.h"

namespace lunvex::browser {

namespace web_view_controller_links {

// The page that shows a prompt names itself in its title.
std::string originOf(const QXWebKitViewPtr& host) {
    const QXURL url = host ? (host->mainURL ? host->mainURL : host->URL()) : std::nullopt;
    if (!url || !url->host()) return "";
    return url->scheme().value_or("") + "://" + *url->host();
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A localised format with its two "%@" filled in order.
std::string filled(const std::string& key, const std::string& first, const std::string& second) {
    std::string text = yw::localized(key);
    std::size_t at = text.find("%@");
    if (at != std::string::npos) {
        text.replace(at, 2, first);
        at = text.find("%@", at + first.size());
        if (at != std::string::npos) text.replace(at, 2, second);
    }
    return text;
}

}  // namespace web_view_controller_links

namespace wvclinks = web_view_controller_links;

bool WebViewController::canOpenURL(const pf::URL& url) {
    const auto scheme = url.scheme();
    if (!scheme || scheme->empty()) return false;
    GAppInfo* app = g_app_info_get_default_for_uri_scheme(scheme->c_str());
    if (!app) return false;
    g_object_unref(app);
    return true;
}

bool WebViewController::openSchemeURL(const pf::URL& url) {
    GError* error = nullptr;
    const std::string text = url.absoluteString();
    const bool ok = g_app_info_launch_default_for_uri(text.c_str(), nullptr, &error);
    if (error) g_error_free(error);
    pf::log::write("Open " + text + ": " + std::to_string(ok ? 1 : 0));
    return ok;
}

long WebViewController::externalOpenURLFlag(const pf::URL& url) const {
    return QXEWebExternalURLManager::mg().externalOpenURLFlag(url);
}

bool WebViewController::setExternalOpenURL(const pf::URL& url, long containsFlag, long allow) {
    return QXEWebExternalURLManager::mg().setExternalOpenURL(url, containsFlag, allow);
}

namespace web_view_controller_links {

// One prompt for the three kinds: the number or address, then the open button.
bool callPrompt(WebViewController& page, const pf::URL& url, const std::string& shown) {
    if (!page.canOpenURL(url)) return false;
    auto weak = std::weak_ptr<WebViewController>(std::static_pointer_cast<WebViewController>(page.shared_from_this()));
    ui::popMessage(page, originOf(page.webView()), yw::localized("呼叫"), shown, yw::localized("Cancel"), yw::localized("确认"),
                   [weak, url](long index) {
                       auto p = weak.lock();
                       if (p && index == 1) p->openSchemeURL(url);
                   });
    return true;
}

}  // namespace web_view_controller_links

bool WebViewController::handleWebTelephoneURL(const pf::URL& url) { return wvclinks::callPrompt(*this, url, telephoneStr(url)); }
bool WebViewController::handleWebSMSURL(const pf::URL& url) { return wvclinks::callPrompt(*this, url, smsStr(url)); }
bool WebViewController::handleWebMailURL(const pf::URL& url) { return wvclinks::callPrompt(*this, url, mailStr(url)); }

bool WebViewController::webNotHandleListURL(const pf::URL& url) {
    if (externalOpenURLFlag(url) == -1) return true;
    const std::string text = url.absoluteString();
    auto weak = weakPage();
    return ui::showActionSheet(*this, wvclinks::originOf(webView_), wvclinks::filled("不能处理此链接%@%@", "\n", absoluteStringMaxChar(url)),
                               std::nullopt,
                               yw::localized("确认"), yw::localized("自动不再提示"),
                               {yw::localized("复制"), yw::localized("在Safari打开")},
                               [weak, url, text](pf::ui::AlertAction&, long index) {
                                   auto p = weak.lock();
                                   if (!p) return;
                                   if (index == 1) {
                                       p->setExternalOpenURL(url, 0, -1);
                                   } else if (index == 2) {
                                       pf::ui::Pasteboard::general().setString(text);
                                   } else if (index == 3 && !p->openSchemeURL(url)) {
                                       ui::popMessage(*p, "", std::nullopt, yw::localized("打开外部链接失败!"), yw::localized("确认"),
                                                      std::nullopt, {});
                                   }
                               });
}

std::optional<bool> WebViewController::openLinkElsewhere(const pf::web::PolicyDecision& action, const QXURL& mainURL,
                                                         const QXURL& url, int loadType) {
    switch (webTabType) {
        case 2: return webViewShouldNavigationToNoOpenUrl(url, mainURL) ? std::nullopt : std::optional<bool>(true);
        case 1: {
            if (!url) return std::nullopt;
            const bool kind = loadType == 0 || loadType == 1 || loadType == 2 || loadType == 6;
            if (!kind && action.navigationType != pf::web::NavigationType::LinkClicked) return std::nullopt;
            if (!webNavBlock || !newOpenTabMainURL(mainURL, url, loadType)) return std::nullopt;
            onMain([link = *url](WebViewController& page) {
                if (page.webNavBlock) page.webNavBlock(page, link);
            });
            return true;
        }
        case 0: {
            if (loadType != 0 || !url) return std::nullopt;
            onMain([link = *url](WebViewController& page) {
                if (page.webNavBlock) page.webNavBlock(page, link);
                else page.pushNewWebViewController(link, pf::Value(), true, false, nullptr, {}, true);
            });
            return true;
        }
        default: return std::nullopt;
    }
}

std::optional<bool> WebViewController::webViewNavigationActionShouldLoadType(QXWebKitView&, const pf::web::PolicyDecision& action,
                                                                              const QXURL& mainURL, const QXURL& currentURL,
                                                                              int loadType) {
    // Asked off the main thread; the prompts read the page there.
    if (!currentURL) return std::nullopt;
    const pf::URL link = *currentURL;
    // The host's own bundle pages and a page's blobs are the web view's to load.
    const std::string scheme = wvclinks::lower(link.scheme().value_or(""));
    if (scheme == kQXBundleScheme || scheme == "blob") return std::nullopt;
    const long type = pathType(link);
    switch (type) {
        case 2: onMain([link](WebViewController& page) { page.handleWebTelephoneURL(link); }); return true;
        case 3: onMain([link](WebViewController& page) { page.handleWebSMSURL(link); }); return true;
        case 4: onMain([link](WebViewController& page) { page.handleWebMailURL(link); }); return true;
        // The system's settings and disabled schemes are dropped.
        case 200:
        case 206: return true;
        case 203:
        case 204:
            if (enableWhiteSiteHandleScheme()) return openLinkElsewhere(action, mainURL, currentURL, loadType);
            return true;
        case 205:
        case -999: {
            const bool disabled = disableSiteHandleScheme();
            // The prompt switch reads the page's render state, which lives on the main thread.
            bool prompt = false;
            corvik::QXDispatch::SYN_Main([&] { prompt = enableSiteSchemePrompt(); });
            if (prompt) {
                // The sheet shows unless one is open already; a link remembered as never needs none.
                const bool shown = externalOpenURLFlag(link) == -1 || !ui::isPageSheetOpen(*this);
                onMain([link, type](WebViewController& page) {
                    if (type == 205) page.handleWebBlackListURL(link);
                    else page.webNotHandleListURL(link);
                });
                if (shown && !disabled) return true;
            }
            if (disabled) return true;
            return openLinkElsewhere(action, mainURL, currentURL, loadType);
        }
        default: return openLinkElsewhere(action, mainURL, currentURL, loadType);
    }
}

}  // namespace lunvex::browser
