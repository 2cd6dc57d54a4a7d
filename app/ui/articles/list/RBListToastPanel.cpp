#include "app/ui/articles/list/RBListToastPanel.h"

#include <adwaita.h>

#include <utility>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"

namespace lunvex::ui {

RBListToastPanel::~RBListToastPanel() { dismiss(); }

void RBListToastPanel::setOverlay(AdwToastOverlay* overlay) {
    if (overlay_ == overlay) return;
    if (toast_) {
        AdwToast* toast = std::exchange(toast_, nullptr);
        g_signal_handlers_disconnect_by_data(toast, this);
        adw_toast_dismiss(toast);
        g_object_unref(toast);
    }
    overlay_ = overlay;
    if (overlay_ && tap_) show(text_, tap_);
}

void RBListToastPanel::show(const std::string& text, std::function<bool(int)> tap) {
    text_ = text;
    tap_ = std::move(tap);
    if (!overlay_) return;
    if (toast_) {
        adw_toast_set_title(toast_, text.c_str());
        return;
    }
    toast_ = adw_toast_new(text.c_str());
    g_object_ref(toast_);
    adw_toast_set_timeout(toast_, 0);
    adw_toast_set_button_label(toast_, yw::localized("Show").c_str());
    g_signal_connect(toast_, "button-clicked", G_CALLBACK(&RBListToastPanel::onClicked), this);
    g_signal_connect_swapped(toast_, "dismissed", G_CALLBACK(&RBListToastPanel::onDismissed), this);
    adw_toast_overlay_add_toast(overlay_, toast_);
}

void RBListToastPanel::setText(const std::string& text) {
    text_ = text;
    if (toast_) adw_toast_set_title(toast_, text.c_str());
}

void RBListToastPanel::dismiss() {
    tap_ = nullptr;
    if (!toast_) return;
    AdwToast* toast = std::exchange(toast_, nullptr);
    g_signal_handlers_disconnect_by_data(toast, this);
    adw_toast_dismiss(toast);
    g_object_unref(toast);
}

void RBListToastPanel::onClicked(AdwToast* toast, void* data) {
    auto* panel = static_cast<RBListToastPanel*>(data);
    if (panel->toast_ != toast) return;
    // The toast dismisses itself after its button: the list may want it again.
    panel->clicking_ = true;
    panel->click(0);
}

void RBListToastPanel::onDismissed(void* data, AdwToast* toast) {
    auto* panel = static_cast<RBListToastPanel*>(data);
    if (panel->toast_ == toast) panel->gone(true);
}

void RBListToastPanel::gone(bool closed) {
    // The toast went by itself: its close button, or after its button was clicked.
    AdwToast* toast = std::exchange(toast_, nullptr);
    if (toast) {
        g_signal_handlers_disconnect_by_data(toast, this);
        g_object_unref(toast);
    }
    if (clicking_) {
        clicking_ = false;
        // The list keeps the panel while articles wait.
        if (tap_) {
            auto tap = tap_;
            show(text_, tap);
        }
        return;
    }
    if (closed) click(1);
}

void RBListToastPanel::click(int code) {
    auto tap = tap_;
    if (!tap) return;
    if (tap(code)) {
        clicking_ = false;
        dismiss();
    }
}

void RBListToastPanel::showMessage(const std::string& text) {
    if (!overlay_) return;
    AdwToast* toast = adw_toast_new(text.c_str());
    adw_toast_set_timeout(toast, 2);
    adw_toast_overlay_add_toast(overlay_, toast);
}

}  // namespace lunvex::ui
