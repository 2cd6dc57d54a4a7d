// Page panels: a page's alert, confirm and prompt over the page, titled with
// the asking page's origin so a page cannot pass its text off as ours. The
// script waits for the answer; the main loop never does.
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/browser/WebViewController.h"
#include "app/ui/framework/feedback/QXAlertBuilder.h"
#include "app/ui/framework/feedback/WebPageAlerts.h"

namespace lunvex::browser {

namespace web_view_controller_panels {

// The web view's own panel texts, else the application's.
std::string panelText(const char* key, const std::string& fallback) {
    std::string text = yw::localizedFromTable(key, "QXWebKitView");
    return text == key ? fallback : text;
}

std::shared_ptr<ui::QXRAlertViewController> panel(const QXFrameInfo& frame, const std::string& message) {
    return std::make_shared<ui::QXRAlertViewController>(ui::webPageTitle(frame.origin, panelText("messages", "")), message,
                                                        pf::ui::AlertStyle::Alert);
}

}  // namespace web_view_controller_panels

namespace wvcp = web_view_controller_panels;

bool WebViewController::webViewRunJavaScriptAlertPanel(QXWebKitView&, const std::string& message, const QXFrameInfo& frame,
                                                       std::function<void()> completion) {
    if (!canPopWebViewAlertMessage()) {
        if (completion) completion();
        return true;
    }
    onMain([message, frame, completion = std::move(completion)](WebViewController& page) {
        auto alert = wvcp::panel(frame, message);
        alert->addAction(std::make_shared<pf::ui::AlertAction>(wvcp::panelText("confirm", yw::localized("确认")),
                                                               pf::ui::AlertActionStyle::Cancel, [completion](pf::ui::AlertAction&) {
                                                                   if (completion) completion();
                                                               }));
        page.present(alert, true);
    });
    return true;
}

void WebViewController::web_alertMessage(const std::string& message) {
    // Named by the page it came from, like the page's own panels.
    QXFrameInfo frame;
    if (webView_ && webView_->URL() && webView_->URL()->host())
        frame.origin = webView_->URL()->scheme().value_or("") + "://" + *webView_->URL()->host();
    onMain([message, frame](WebViewController& page) {
        auto alert = std::make_shared<ui::QXRAlertViewController>(ui::webPageTitle(frame.origin, yw::localized("页面提示")), message,
                                                                  pf::ui::AlertStyle::Alert);
        alert->addAction(std::make_shared<pf::ui::AlertAction>(yw::localized("确认"), pf::ui::AlertActionStyle::Cancel));
        page.present(alert, true);
    });
}

bool WebViewController::webViewRunJavaScriptConfirmPanel(QXWebKitView&, const std::string& message, const QXFrameInfo& frame,
                                                         std::function<void(bool)> completion) {
    if (!canPopWebViewAlertMessage()) {
        if (completion) completion(false);
        return true;
    }
    onMain([message, frame, completion = std::move(completion)](WebViewController& page) {
        auto alert = wvcp::panel(frame, message);
        alert->addAction(std::make_shared<pf::ui::AlertAction>(wvcp::panelText("cancel", yw::localized("Cancel")),
                                                               pf::ui::AlertActionStyle::Cancel, [completion](pf::ui::AlertAction&) {
                                                                   if (completion) completion(false);
                                                               }));
        alert->addAction(std::make_shared<pf::ui::AlertAction>(wvcp::panelText("confirm", yw::localized("确认")),
                                                               pf::ui::AlertActionStyle::Destructive, [completion](pf::ui::AlertAction&) {
                                                                   if (completion) completion(true);
                                                               }));
        page.present(alert, true);
    });
    return true;
}

bool WebViewController::runTextInputPanel(const std::string& prompt, const std::string& defaultText, const QXFrameInfo& frame,
                                          std::function<void(std::optional<std::string>)> completion) {
    if (!canPopWebViewInput() || !frame.mainFrame) {
        if (completion) completion(defaultText);
        return true;
    }
    onMain([prompt, defaultText, frame, completion = std::move(completion)](WebViewController& page) {
        auto alert = std::make_shared<ui::QXRAlertViewController>(ui::webPageTitle(frame.origin, wvcp::panelText("input", "")),
                                                                  prompt, pf::ui::AlertStyle::Alert);
        pf::ui::AlertController::TextField field;
        field.text = defaultText;
        alert->addTextField(field);
        std::weak_ptr<ui::QXRAlertViewController> weak = alert;
        alert->addAction(std::make_shared<pf::ui::AlertAction>(
            wvcp::panelText("confirm", yw::localized("确认")), pf::ui::AlertActionStyle::Default, [weak, completion](pf::ui::AlertAction&) {
                auto shown = weak.lock();
                std::string text = shown && !shown->textFields().empty() ? shown->textFields().front().text : std::string();
                if (completion) completion(text);
            }));
        page.present(alert, true);
    });
    return true;
}

}  // namespace lunvex::browser
