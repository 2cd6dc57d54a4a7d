#pragma once
// QXOpenWebProtocol: an object that opens further web pages for a screen
// that does not open them itself (a source page's pop-menu links).
#include <functional>
#include <optional>
#include <string>

#include "app/webview/QXWebKitView.h"
#include "foundation/value/Dictionary.h"

namespace lunvex::browser {

class WebViewController;

class QXOpenWebProtocol {
public:
    virtual ~QXOpenWebProtocol() = default;
    // Set-up of the new page before it loads.
    using PageConfig = std::function<void(WebViewController& page)>;
    // Opens a page for the URL (or the document, with the URL as its base);
    // answers whether one was opened.
    virtual bool pushNewWebViewController(QXWebKitView* opener, const QXURL& url, const std::optional<std::string>& title,
                                          const std::optional<std::string>& doc, bool history,
                                          const pf::Dictionary* useInfo, const PageConfig& config, bool animated) = 0;
};

}  // namespace lunvex::browser
