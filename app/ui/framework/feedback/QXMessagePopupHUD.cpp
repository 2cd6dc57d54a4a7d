// The message centre's status-HUD and progress-overlay operations.
#include <memory>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/framework/feedback/QXProgressHUD.h"
#include "app/ui/framework/feedback/QXStatusHUD.h"
#include "app/ui/framework/feedback/ZToastView.h"
#include "corvik/QXDispatch.h"
#include "ui/Controls.h"

namespace lunvex::ui {

namespace message_popup_hud_detail {

// Hides the view's overlay a second from now, if both are still there.
void hideLater(const pf::ui::ViewPtr& view) {
    std::weak_ptr<pf::ui::View> weak = view;
    corvik::QXDispatch::ASYN_After(1.0, [weak] {
        if (auto v = weak.lock()) QXMessagePopup::HubProgressHide(v.get());
    });
}

}  // namespace message_popup_hud_detail

void QXMessagePopup::HudInfo(const std::string& text) { hudInfo(text); }
void QXMessagePopup::HudSuccess(const std::string& text) { hudSuccess(text); }
void QXMessagePopup::HudFail(const std::string& text) { hudFail(text); }
void QXMessagePopup::HudWait(const std::string& text) { hudWait(text); }
void QXMessagePopup::HudProgress(float progress) { hudProgress(progress); }
void QXMessagePopup::HudDismiss() { hudDismiss(); }

void QXMessagePopup::ShowHub1(const pf::ui::ViewPtr& view, const std::string& text) {
    if (!view) return;
    auto hud = QXProgressHUD::make(view);
    hud->setMode(QXProgressHUDMode::Determinate);
    hud->setLabelText(text);
    view->addSubview(hud);
    hud->showAnimated(true);
    hud->hideAnimated(true, 0.75);
}

void QXMessagePopup::HubProgressStart(const pf::ui::ViewPtr& view, const std::optional<std::string>& text) {
    if (!view) return;
    auto hud = QXProgressHUD::make(view);
    hud->setMode(QXProgressHUDMode::Indeterminate);
    hud->minSize = {100, 100};
    if (text) hud->setLabelText(*text);
    view->addSubview(hud);
    hud->showAnimated(true);
}

void QXMessagePopup::HubProgress(const pf::ui::View* view, const std::string& text) {
    auto hud = QXProgressHUD::forView(view);
    if (!hud) return;
    hud->setMode(QXProgressHUDMode::Indeterminate);
    hud->setLabelText(text);
}

void QXMessagePopup::HubProgressAutoText(const pf::ui::ViewPtr& view, const std::string& text) {
    if (!view) return;
    HubProgress(view.get(), text);
    message_popup_hud_detail::hideLater(view);
}

void QXMessagePopup::HubProgressCheckmark(const pf::ui::View* view) {
    auto hud = QXProgressHUD::forView(view);
    if (!hud) return;
    auto mark = std::make_shared<pf::ui::ImageView>(pf::Rect{{0, 0}, {37, 37}});
    mark->addStyleClass("Checkmark");
    hud->setCustomView(mark);
    hud->setMode(QXProgressHUDMode::CustomView);
    hud->setLabelText(yw::localized("Done"));
}

void QXMessagePopup::HubProgressAutoCheckmark(const pf::ui::ViewPtr& view) {
    if (!view) return;
    HubProgressCheckmark(view.get());
    message_popup_hud_detail::hideLater(view);
}

void QXMessagePopup::HubProgressFailed(const pf::ui::View* view) { HubProgress(view, yw::localized("Failure")); }

void QXMessagePopup::HubProgressAutoFailed(const pf::ui::ViewPtr& view) {
    if (!view) return;
    HubProgressFailed(view.get());
    message_popup_hud_detail::hideLater(view);
}

void QXMessagePopup::HubProgressHide(const pf::ui::View* view) {
    if (auto hud = QXProgressHUD::forView(view)) hud->hideAnimated(true);
}

}  // namespace lunvex::ui
