#pragma once
// QXOpenWebProtocol: an object that opens further web pages for a screen
// that does not open them itself (a source page's pop-menu links); a browser
// tab is one.
#include <memory>
#include <optional>
#include <string>

#include "app/ui/browser/QXOpenURLWebTask.h"
#include "app/webview/QXWebKitView.h"
#include "foundation/value/Dictionary.h"

namespace lunvex::browser {

class WebViewController;

class QXOpenWebProtocol {
public:
    virtual ~QXOpenWebProtocol() = default;
    // The set-up of the new page before it loads (an open-URL task's).
    using PageConfig = QXOpenURLWebTask::WebConfigBlock;
    // Opens a page for the URL (or the document, with the URL as its base),
    // opened from the web view when one is given; answers whether one was opened.
    virtual bool pushNewWebViewController(QXWebKitView* opener, const QXURL& url, const std::optional<std::string>& title,
                                          const std::optional<std::string>& doc, bool history,
                                          const pf::Dictionary* useInfo, const PageConfig& config, bool animated) = 0;
    // Opens the page an open-URL task asks for.
    virtual bool pushNewWebViewController(const QXOpenURLWebTaskPtr& task) = 0;
    // Shows a page that is already made.
    virtual bool pushWebPlugViewController(const std::shared_ptr<WebViewController>& page, bool animated) = 0;
};

}  // namespace lunvex::browser
