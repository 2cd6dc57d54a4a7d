#pragma once
// One URL's road through the application, first taker wins: the function
// that takes application URLs, the widget scheme, web links, then
// documents (inside the documents folder or elsewhere) with web links as
// their fallback. Nothing here knows a screen: each step is a handler.
#include <functional>
#include <string>
#include <vector>

#include "foundation/url/URL.h"
#include "foundation/value/Value.h"

namespace lunvex::shell {

inline constexpr const char* kWidgetURLScheme = "readerlunvexwta";

class AppURLRoute {
public:
    struct Handlers {
        // The function that takes application URLs (unset: none does):
        // scheme, host in lower case, query dictionary.
        std::function<bool(const std::string& scheme, const std::string& host, const pf::Dictionary& query)> appScheme;
        std::function<bool(const pf::URL& url, const std::string& scheme)> handleExtensionURL;
        std::function<bool(const pf::URL& url)> openDeskLinkCallBack;
        std::function<bool(const pf::URL& url)> openAppInBoxDocFileUrl;
        std::function<bool(const pf::URL& url)> openDocFileUrl;
        // Whether a file URL lies inside the application's documents folder.
        std::function<bool(const pf::URL& url)> isAppDocFileUrl;
    };

    static const std::vector<std::string>& APP_EXTENSION_SCHEMEList();
    // True when a handler took the URL.
    static bool openURL(const pf::URL& url, const Handlers& handlers);
};

}  // namespace lunvex::shell
