#include "app/ui/browser/WebLinkPolicy.h"

#include <cctype>
#include <mutex>

#include "YWKit/Category/NS_Category/NSString+QXRegex.h"
#include "app/ui/common/url/URLClassification.h"
#include "app/webview/QXWebKitView.h"

namespace lunvex::browser {

namespace web_link_policy_detail {

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::mutex& redirectLock() {
    static std::mutex m;
    return m;
}

// A search site's pages that send the reader on to its portal.
std::pair<std::string, std::string>& redirectWords() {
    static std::pair<std::string, std::string> words{"baidu.com", "hao123.com"};
    return words;
}

}  // namespace web_link_policy_detail

namespace wlpd = web_link_policy_detail;

WebLinkDecision webLinkDecisionForPathType(long type, const WebLinkSwitches& s) {
    switch (type) {
        case 2: return {WebLinkAction::Telephone, true};
        case 3: return {WebLinkAction::SMS, true};
        case 4: return {WebLinkAction::Mail, true};
        case 5: return {WebLinkAction::DataDownload, true};
        case 7: return {WebLinkAction::StoreLink, true};
        case 100:
        case 101: return {WebLinkAction::DownloadOrOpen, true};
        case 200:
        case 206: return {WebLinkAction::Drop, true};
        case 203:
        case 204:
            if (s.whiteSchemesToPage) return {WebLinkAction::Ordinary, false};
            return {WebLinkAction::Drop, true};
        case 205:
        case -999: {
            const WebLinkAction prompt = type == 205 ? WebLinkAction::BlackListPrompt : WebLinkAction::NotHandledPrompt;
            // The prompt is asked even when the site may not handle the scheme.
            if (s.schemePrompt) {
                if (s.promptShows && !s.disableSiteHandleScheme) return {prompt, true};
                return {prompt, s.disableSiteHandleScheme};
            }
            if (s.disableSiteHandleScheme) return {WebLinkAction::Drop, true};
            return {WebLinkAction::Ordinary, false};
        }
        default: return {WebLinkAction::Ordinary, false};
    }
}

WebLinkDecision webLinkDecision(const pf::URL& link, const WebLinkSwitches& switches) {
    // The host's own bundle pages and a page's blobs are the web view's to load.
    const std::string scheme = wlpd::lower(link.scheme().value_or(""));
    if (scheme == kQXBundleScheme || scheme == "blob") return {WebLinkAction::WebView, false};
    return webLinkDecisionForPathType(long(pathType(link)), switches);
}

std::pair<std::string, std::string> webRedirectRefusedHosts() {
    std::lock_guard lock(wlpd::redirectLock());
    return wlpd::redirectWords();
}

void setWebRedirectRefusedHosts(std::pair<std::string, std::string> words) {
    std::lock_guard lock(wlpd::redirectLock());
    wlpd::redirectWords() = std::move(words);
}

bool webRedirectAllowed(const std::optional<pf::URL>& from, const std::optional<pf::URL>& to) {
    if (!from || !to) return true;
    const auto [first, second] = webRedirectRefusedHosts();
    if (first.empty() || second.empty()) return true;
    const std::string fromHost = wlpd::lower(from->host().value_or(""));
    const std::string toHost = wlpd::lower(to->host().value_or(""));
    return !(fromHost.find(wlpd::lower(first)) != std::string::npos && toHost.find(wlpd::lower(second)) != std::string::npos);
}

bool webViewportExceptionMatches(const pf::Array& entries, const std::string& urlText) {
    for (const auto& entry : entries) {
        if (!entry.isDictionary()) continue;
        const pf::Value& regex = entry.asDictionary().get("regex");
        if (!regex.isString() || regex.asString().empty()) continue;
        const pf::Value& rmatch = entry.asDictionary().get("rmatch");
        const long how = rmatch.isNumber() ? long(rmatch.integerValue())
                         : rmatch.isString() && !rmatch.asString().empty() ? std::atol(rmatch.asString().c_str())
                                                                            : 0;
        if (how == 1) {
            if (urlText == regex.asString()) return true;
        } else if (how == 0) {
            if (yw::qx_isMatchedByRegex(urlText, regex.asString())) return true;
        }
    }
    return false;
}

}  // namespace lunvex::browser
