#include "app/ui/browsershell/QXMainSiteNavController.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"

namespace lunvex::browser {

std::shared_ptr<QXMainSiteNavController> QXMainSiteNavController::NewViewController(const std::optional<pf::URL>& url) {
    return PABaseViewController::NewViewController<QXMainSiteNavController>(url, yw::localized("大全"));
}

void QXMainSiteNavController::loadWebView() {
    PABaseViewController::loadWebView();
    if (auto host = webView()) host->suppressesIncrementalRendering = true;
}

bool QXMainSiteNavController::newOpenTabMainURL(const QXURL&, const QXURL& url, int) {
    return !(url && url->isFileURL());
}

void QXMainSiteNavController::web_start() {
    PABaseViewController::web_start();
    if (navigationProgressView()) navigationProgressView()->setHidden(false);
}

void QXMainSiteNavController::web_finished() {
    PABaseViewController::web_finished();
    if (navigationProgressView()) navigationProgressView()->setHidden(true);
}

}  // namespace lunvex::browser
