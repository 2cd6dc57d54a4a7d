// Links the page would download: data:application URLs get a "Save" sheet,
// packages and archives a "Download" sheet. The download itself is handed
// off on the task queue; without a download manager the hand-off answers
// that it cannot download, and the user is told so.
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/browser/WebViewController.h"
#include "app/ui/common/url/URLForms.h"
#include "app/ui/framework/feedback/QXStatusHUD.h"
#include "app/ui/framework/feedback/WebPageAlerts.h"
#include "corvik/QXDispatch.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"
#include "ui/Pasteboard.h"

namespace lunvex::browser {

namespace web_view_controller_downloads {

std::string originOf(const QXWebKitViewPtr& host) {
    const QXURL url = host ? (host->mainURL ? host->mainURL : host->URL()) : std::nullopt;
    if (!url || !url->host()) return "";
    return url->scheme().value_or("") + "://" + *url->host();
}

std::string titled(const std::string& key, const std::string& text) {
    std::string out = yw::localized(key);
    auto at = out.find("%@");
    if (at != std::string::npos) out.replace(at, 2, "\n");
    at = out.find("%@");
    if (at != std::string::npos) out.replace(at, 2, text);
    return out;
}

}  // namespace web_view_controller_downloads

namespace wvcd = web_view_controller_downloads;

bool WebViewController::canPresentViewController() {
    bool free = false;
    corvik::QXDispatch::SYN_Main([&] { free = presentedViewController() == nullptr; });
    return free;
}

bool WebViewController::webDownloadRequest(const pf::URLRequest& request, const QXURL& mainURL, const pf::Dictionary& userInfo) {
    (void)mainURL;
    (void)userInfo;
    pf::log::write("download unavailable [" + request.url.absoluteString() + "]");
    return false;
}

void WebViewController::startWebDownload(const pf::URLRequest& request, const QXURL& mainURL) {
    auto weak = weakPage();
    corvik::QXDispatch::ASYN_Task([weak, request, mainURL] {
        auto page = weak.lock();
        if (!page) return;
        bool taken = true;
        if (page->downloadBlock) {
            page->downloadBlock(request, mainURL, pf::Dictionary());
        } else {
            taken = page->webDownloadRequest(request, mainURL, pf::Dictionary());
        }
        // The page is let go on the main thread, never here.
        pf::DispatchQueue::main()->async([page = std::move(page), taken] {
            if (!taken) ui::hudFail(yw::localized("操作失败"));
        });
    });
}

bool WebViewController::handleWebDownloadDataURL(const pf::URL& url, const pf::URLRequest& request, const QXURL& mainURL) {
    if (!enableDownloadFiles() || !canPresentViewController() || !isDataApplicationURL(url)) return false;
    auto weak = weakPage();
    return ui::showActionSheet(*this, wvcd::originOf(webView_), std::nullopt, std::nullopt, yw::localized("Cancel"),
                               yw::localized("Save"), {}, [weak, request, mainURL](pf::ui::AlertAction&, long index) {
                                   auto p = weak.lock();
                                   if (p && index == 1) p->startWebDownload(request, mainURL);
                               });
}

bool WebViewController::handleWebDownloadOrOpenURL(const pf::URL& url, const pf::URLRequest& request, const QXURL& mainURL,
                                                   long pathType) {
    (void)pathType;
    if (!enableDownloadFiles() || !canOpenURL(url) || !canPresentViewController()) return false;
    auto weak = weakPage();
    const std::string text = url.absoluteString();
    return ui::showActionSheet(*this, wvcd::originOf(webView_), wvcd::titled("不能处理此链接%@%@", absoluteStringMaxChar(url)),
                               std::nullopt, yw::localized("Cancel"), yw::localized("Download"),
                               {yw::localized("复制"), yw::localized("在Safari打开")},
                               [weak, url, text, request, mainURL](pf::ui::AlertAction&, long index) {
                                   auto p = weak.lock();
                                   if (!p) return;
                                   if (index == 1) p->startWebDownload(request, mainURL);
                                   else if (index == 2) pf::ui::Pasteboard::general().setString(text);
                                   else if (index == 3) p->innerSafariOpenURL(url);
                               });
}

}  // namespace lunvex::browser
