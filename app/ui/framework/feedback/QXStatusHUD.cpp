#include "app/ui/framework/feedback/QXStatusHUD.h"

#include <algorithm>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "corvik/QXDispatch.h"
#include "ui/Application.h"
#include "ui/Window.h"

namespace lunvex::ui {

QXStatusHUD& QXStatusHUD::shared() {
    static QXStatusHUD* hud = new QXStatusHUD();
    return *hud;
}

void QXStatusHUD::show(Message message) {
    current_ = std::move(message);
    shown_ = true;
    auto generation = ++generation_;
    if (!view_) {
        view_ = std::make_shared<pf::ui::View>(pf::Rect{{0, 0}, {200, 100}});
        view_->addStyleClass("QXStatusHUD");
        label_ = std::make_shared<pf::ui::Label>();
        label_->setNumberOfLines(0);
        label_->addStyleClass("QXStatusHUDLabel");
        spinner_ = std::make_shared<pf::ui::ActivityIndicator>(pf::Rect{{0, 0}, {28, 28}});
        view_->addSubview(spinner_);
        view_->addSubview(label_);
    }
    label_->setText(current_.text);
    bool spinning = current_.style == QXStatusHUDStyle::Wait;
    spinner_->setHidden(!spinning);
    if (spinning) spinner_->startAnimating(); else spinner_->stopAnimating();
    for (auto* cls : {"info", "success", "error", "wait", "progress"}) view_->removeStyleClass(cls);
    static const char* const kClasses[] = {"info", "success", "error", "wait", "progress"};
    view_->addStyleClass(kClasses[static_cast<int>(current_.style)]);
    place();
    if (didShow) didShow(current_);
    // Info, success and error hide by themselves; a later message keeps its own time.
    if (current_.style == QXStatusHUDStyle::Info || current_.style == QXStatusHUDStyle::Success ||
        current_.style == QXStatusHUDStyle::Error) {
        corvik::QXDispatch::ASYN_After(kAutoHide, [generation] {
            if (shared().generation_ == generation) shared().dismiss();
        });
    }
}

void QXStatusHUD::place() {
    auto* window = pf::ui::Application::shared().keyWindow();
    if (!window) return;
    pf::Size text = label_->sizeThatFits({260, 1e6});
    double w = std::max(120.0, text.width + 32), h = text.height + 32 + (spinner_->isHidden() ? 0 : 36);
    auto bounds = window->bounds();
    view_->setFrame({{(bounds.size.width - w) / 2, (bounds.size.height - h) / 2}, {w, h}});
    spinner_->setFrame({{(w - 28) / 2, 16}, {28, 28}});
    label_->setFrame({{16, h - 16 - text.height}, text});
    if (view_->superview() != window->overlayView()) window->overlay().addView(view_);
}

void QXStatusHUD::dismiss() {
    ++generation_;
    shown_ = false;
    if (view_) {
        spinner_->stopAnimating();
        view_->removeFromSuperview();
    }
}

namespace status_hud_detail {

void post(QXStatusHUD::Message message) {
    corvik::QXDispatch::ASYN_Main([message] { QXStatusHUD::shared().show(message); });
}

}  // namespace status_hud_detail

void hudInfo(const std::string& text) { status_hud_detail::post({QXStatusHUDStyle::Info, text, 0}); }
void hudSuccess(const std::string& text) { status_hud_detail::post({QXStatusHUDStyle::Success, text, 0}); }
void hudFail(const std::string& text) { status_hud_detail::post({QXStatusHUDStyle::Error, text, 0}); }
void hudWait(const std::string& text) { status_hud_detail::post({QXStatusHUDStyle::Wait, text, 0}); }
void hudProgress(float progress) { status_hud_detail::post({QXStatusHUDStyle::Progress, {}, progress}); }

void hudDismiss(double delay) {
    if (delay <= 0) return corvik::QXDispatch::ASYN_Main([] { QXStatusHUD::shared().dismiss(); });
    corvik::QXDispatch::ASYN_After(delay, [] { QXStatusHUD::shared().dismiss(); });
}

void hudTextSuccess() { hudSuccess(yw::localized("Succeed")); }
void hudTextFail() { hudFail(yw::localized("Failure")); }

}  // namespace lunvex::ui
