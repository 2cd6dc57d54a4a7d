// Links to other applications: the part of the navigation decision that
// keeps telephone, SMS and mail links, dropped schemes and schemes the
// browser cannot show away from the page, with their prompts.
#include <gio/gio.h>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/browser/QXEWebExternalURLManager.h"
#include "app/ui/browser/WebLinkPolicy.h"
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

bool WebViewController::innerSafariOpenURL(const pf::URL& url) {
    if (!canOpenURL(url)) return false;
    return openSchemeURL(url);
}

bool WebViewController::innerOpenItunesURL(const pf::URL& url, std::int64_t appId) {
    // The desktop has no store page of its own: the link opens outside.
    (void)appId;
    if (openSchemeURL(url)) return true;
    pf::log::write("不能跳转到itunes app 页面" + url.absoluteString());
    return false;
}

long WebViewController::handleWebItunsURL(const pf::URL& url, long pathType) {
    (void)pathType;
    const auto appId = itunsAppId(url);
    if (!canOpenURL(url) || !appId) return 0;
    const long flag = externalOpenURLFlag(url);
    if (flag == -1) return -1;
    if (flag == 1) return innerOpenItunesURL(url, *appId) ? 1 : 0;
    auto weak = weakPage();
    const std::int64_t id = *appId;
    const bool shown = ui::showActionSheet(
        *this, wvclinks::originOf(webView_), wvclinks::filled("选择打开外部链接%@%@", "\n", url.absoluteString()), std::nullopt,
        yw::localized("Cancel"), yw::localized("自动不再提示"),
        {yw::localized("一直打开"), yw::localized("此次打开"), yw::localized("在Safari打开")},
        [weak, url, id](pf::ui::AlertAction&, long index) {
            auto p = weak.lock();
            if (!p) return;
            switch (index) {
                case 1: p->setExternalOpenURL(url, 0, -1); break;
                case 2:
                    if (p->innerOpenItunesURL(url, id)) p->setExternalOpenURL(url, 3, 1);
                    break;
                case 3: p->innerOpenItunesURL(url, id); break;
                case 4: p->innerSafariOpenURL(url); break;
                default: break;
            }
        });
    return shown ? 1 : 0;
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
    if (!currentURL) return false;
    const pf::URL link = *currentURL;
    WebLinkSwitches switches;
    switches.whiteSchemesToPage = enableWhiteSiteHandleScheme();
    switches.disableSiteHandleScheme = disableSiteHandleScheme();
    const long type = pathType(link);
    if (type == 205 || type == -999) {
        // The prompt switch reads the page's render state, which lives on the main thread.
        corvik::QXDispatch::SYN_Main([&] { switches.schemePrompt = enableSiteSchemePrompt(); });
        // The sheet shows unless one is open already; a link remembered as never needs none.
        if (switches.schemePrompt) switches.promptShows = externalOpenURLFlag(link) == -1 || !ui::isPageSheetOpen(*this);
    }
    const WebLinkDecision decision = webLinkDecision(link, switches);
    // Downloads name the page they came from: the host's main URL, else the
    // URL it shows (read on the main thread when the host asked).
    const QXURL pageURL = mainURL;
    pf::URLRequest request(link);
    switch (decision.action) {
        // Answered (false), so the host still refuses what the main-page filter refused.
        case WebLinkAction::WebView: return false;
        case WebLinkAction::Telephone: onMain([link](WebViewController& page) { page.handleWebTelephoneURL(link); }); break;
        case WebLinkAction::SMS: onMain([link](WebViewController& page) { page.handleWebSMSURL(link); }); break;
        case WebLinkAction::Mail: onMain([link](WebViewController& page) { page.handleWebMailURL(link); }); break;
        case WebLinkAction::DataDownload:
            onMain([link, request, pageURL](WebViewController& page) { page.handleWebDownloadDataURL(link, request, pageURL); });
            break;
        case WebLinkAction::StoreLink:
            onMain([link](WebViewController& page) {
                if (page.handleWebItunsURL(link, 7) == -1) pf::log::write("拦截成功:" + link.absoluteString());
            });
            break;
        case WebLinkAction::DownloadOrOpen:
            onMain([link, request, pageURL, type](WebViewController& page) {
                page.handleWebDownloadOrOpenURL(link, request, pageURL, type);
            });
            break;
        case WebLinkAction::BlackListPrompt: onMain([link](WebViewController& page) { page.handleWebBlackListURL(link); }); break;
        case WebLinkAction::NotHandledPrompt: onMain([link](WebViewController& page) { page.webNotHandleListURL(link); }); break;
        case WebLinkAction::Drop:
        case WebLinkAction::Ordinary: break;
    }
    if (!decision.takenOver) return openLinkElsewhere(action, mainURL, currentURL, loadType).value_or(false);
    // A link taken over before any page finished.
    if (!initLoadedURLSuccess && !initLoadedURLCancelled) initLoadedURLCancelled = true;
    return true;
}

}  // namespace lunvex::browser
