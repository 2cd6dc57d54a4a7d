#include "app/shell/AppURLRoute.h"

#include <algorithm>

#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/ui/common/url/URLClassification.h"

namespace lunvex::shell {

namespace {
std::string routeLower(std::string text) {
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}
bool offerURL(const std::function<bool(const pf::URL&)>& handler, const pf::URL& url) { return handler && handler(url); }
}  // namespace

const std::vector<std::string>& AppURLRoute::APP_EXTENSION_SCHEMEList() {
    static const std::vector<std::string> list{kWidgetURLScheme};
    return list;
}

bool AppURLRoute::openURL(const pf::URL& url, const Handlers& h) {
    const auto scheme = url.scheme().value_or("");
    if (h.appScheme && h.appScheme(scheme, routeLower(url.host().value_or("")), yw::queryDictionary(url))) return true;
    const auto& extensions = APP_EXTENSION_SCHEMEList();
    if (std::find(extensions.begin(), extensions.end(), routeLower(scheme)) != extensions.end())
        return h.handleExtensionURL && h.handleExtensionURL(url, routeLower(scheme));
    if (isSameHTTPUrl(url)) return offerURL(h.openDeskLinkCallBack, url);
    if (url.isFileURL()) {
        const bool inBox = h.isAppDocFileUrl && h.isAppDocFileUrl(url);
        if (offerURL(inBox ? h.openAppInBoxDocFileUrl : h.openDocFileUrl, url)) return true;
        return offerURL(h.openDeskLinkCallBack, url);
    }
    return false;
}

}  // namespace lunvex::shell
