// Native windows: an application window (or a transient modal window for a
// presented controller) with a toast overlay around the content; an
// AdwMessageDialog for alerts; a popover at the anchor for sheets.
#include <adwaita.h>
#include <gtk/gtk.h>

#include <cmath>

#include "ui/AlertController.h"
#include "ui/Application.h"
#include "ui/ViewPeer.h"
#include "ui/Window.h"
#include "ui/gtk/Backend.h"
#include "ui/gtk/GtkState.h"

namespace pf::ui::gtk {

namespace window_peer_detail {

using SheetButton = std::pair<std::weak_ptr<AlertController>, std::size_t>;

void sheetButtonClicked(GtkButton*, gpointer data) {
    auto* h = static_cast<SheetButton*>(data);
    if (auto a = h->first.lock()) a->press(h->second);
}

void freeSheetButton(gpointer data, GClosure*) { delete static_cast<SheetButton*>(data); }

// GTK closed the sheet's popover (a click outside, Escape): the model goes too,
// after the signal (the popover is unparented on the way).
void sheetClosed(GtkPopover*, gpointer data) {
    auto* weak = new std::weak_ptr<AlertController>(*static_cast<std::weak_ptr<AlertController>*>(data));
    g_idle_add_full(G_PRIORITY_DEFAULT, +[](gpointer d) -> gboolean {
        auto* w = static_cast<std::weak_ptr<AlertController>*>(d);
        if (auto alert = w->lock()) alert->dismissFromOutside();
        return G_SOURCE_REMOVE;
    }, weak, +[](gpointer d) { delete static_cast<std::weak_ptr<AlertController>*>(d); });
}

GtkWindow* parentNative(Window& window) {
    Window* parent = window.presentationParent();
    if (!parent) parent = Application::shared().keyWindow();
    if (!parent || parent == &window) return nullptr;
    auto& windows = GtkState::shared().windows;
    auto it = windows.find(parent);
    return it == windows.end() ? nullptr : GTK_WINDOW(it->second.window);
}

GtkWidget* parentContent(Window& window) {
    Window* parent = window.presentationParent();
    if (!parent) parent = Application::shared().keyWindow();
    if (!parent) return nullptr;
    auto& windows = GtkState::shared().windows;
    auto it = windows.find(parent);
    return it == windows.end() ? nullptr : it->second.overlay;
}

std::shared_ptr<AlertController> alertOf(Window& window) {
    return std::dynamic_pointer_cast<AlertController>(window.rootViewController());
}

void showAlert(Window& window, NativeWindow& native, AlertController& alert) {
    GtkWidget* dialog = adw_message_dialog_new(parentNative(window), alert.title().c_str(),
                                               alert.message().empty() ? nullptr : alert.message().c_str());
    for (std::size_t i = 0; i < alert.actions().size(); ++i) {
        const auto& action = alert.actions()[i];
        std::string id = "r" + std::to_string(i);
        adw_message_dialog_add_response(ADW_MESSAGE_DIALOG(dialog), id.c_str(), action->title().c_str());
        adw_message_dialog_set_response_enabled(ADW_MESSAGE_DIALOG(dialog), id.c_str(), action->isEnabled());
        if (action->style() == AlertActionStyle::Destructive) {
            adw_message_dialog_set_response_appearance(ADW_MESSAGE_DIALOG(dialog), id.c_str(), ADW_RESPONSE_DESTRUCTIVE);
        }
        if (action->style() == AlertActionStyle::Cancel) {
            adw_message_dialog_set_close_response(ADW_MESSAGE_DIALOG(dialog), id.c_str());
        }
        if (alert.preferredAction() == action) {
            adw_message_dialog_set_default_response(ADW_MESSAGE_DIALOG(dialog), id.c_str());
            if (action->style() == AlertActionStyle::Default) {
                adw_message_dialog_set_response_appearance(ADW_MESSAGE_DIALOG(dialog), id.c_str(), ADW_RESPONSE_SUGGESTED);
            }
        }
    }
    std::weak_ptr<AlertController> weak = std::static_pointer_cast<AlertController>(alert.shared_from_this());
    auto* holder = new std::weak_ptr<AlertController>(weak);
    g_signal_connect_data(dialog, "response", G_CALLBACK(+[](AdwMessageDialog*, const char* response, gpointer data) {
                              auto alert = static_cast<std::weak_ptr<AlertController>*>(data)->lock();
                              if (!alert || !response || response[0] != 'r') return;
                              alert->press(std::size_t(std::atol(response + 1)));
                          }),
                          holder, +[](gpointer data, GClosure*) { delete static_cast<std::weak_ptr<AlertController>*>(data); },
                          GConnectFlags(0));
    g_object_ref(dialog);
    native.window = dialog;
    gtk_window_present(GTK_WINDOW(dialog));
}

void showSheet(Window& window, NativeWindow& native, AlertController& alert) {
    GtkWidget* anchor = parentContent(window);
    if (!anchor) return;
    GtkWidget* popover = gtk_popover_new();
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    if (!alert.title().empty()) {
        GtkWidget* title = gtk_label_new(alert.title().c_str());
        gtk_widget_add_css_class(title, "heading");
        gtk_box_append(GTK_BOX(box), title);
    }
    std::weak_ptr<AlertController> weak = std::static_pointer_cast<AlertController>(alert.shared_from_this());
    for (std::size_t i = 0; i < alert.actions().size(); ++i) {
        const auto& action = alert.actions()[i];
        GtkWidget* button = gtk_button_new_with_label(action->title().c_str());
        gtk_widget_add_css_class(button, "flat");
        if (action->style() == AlertActionStyle::Destructive) gtk_widget_add_css_class(button, "destructive-action");
        g_signal_connect_data(button, "clicked", G_CALLBACK(sheetButtonClicked), new SheetButton(weak, i),
                              freeSheetButton, GConnectFlags(0));
        gtk_box_append(GTK_BOX(box), button);
    }
    gtk_popover_set_child(GTK_POPOVER(popover), box);
    gtk_widget_set_parent(popover, anchor);
    Size size{double(gtk_widget_get_width(anchor)), double(gtk_widget_get_height(anchor))};
    if (size.width <= 0) size = window.presentationParent() ? window.presentationParent()->bounds().size : size;
    Rect r = alert.anchorRect(size);
    GdkRectangle rect{int(std::lround(r.origin.x)), int(std::lround(r.origin.y)), int(std::lround(r.size.width)),
                      int(std::lround(r.size.height))};
    gtk_popover_set_pointing_to(GTK_POPOVER(popover), &rect);
    gtk_popover_set_has_arrow(GTK_POPOVER(popover), alert.showsArrow());
    gtk_popover_set_autohide(GTK_POPOVER(popover), TRUE);
    g_signal_connect_data(popover, "closed", G_CALLBACK(sheetClosed), new std::weak_ptr<AlertController>(weak),
                          +[](gpointer d, GClosure*) { delete static_cast<std::weak_ptr<AlertController>*>(d); },
                          GConnectFlags(0));
    native.popover = popover;
    native.popoverParent = anchor;
    gtk_popover_popup(GTK_POPOVER(popover));
}

}  // namespace window_peer_detail

void showWindow(Window& window) {
    namespace d = window_peer_detail;
    auto& state = GtkState::shared();
    if (!state.app || state.windows.count(&window)) return;
    NativeWindow& native = state.windows[&window];
    if (window.kind() == Window::Kind::Presentation) {
        if (auto alert = d::alertOf(window)) {
            if (alert->preferredStyle() == AlertStyle::Alert) {
                d::showAlert(window, native, *alert);
            } else {
                d::showSheet(window, native, *alert);
            }
            window.setNativeWindow(native.window ? native.window : native.popover);
            return;
        }
    }
    GtkWidget* win = window.kind() == Window::Kind::Normal ? gtk_application_window_new(state.app) : gtk_window_new();
    g_object_ref_sink(win);
    if (window.kind() == Window::Kind::Normal) {
        gtk_application_window_set_show_menubar(GTK_APPLICATION_WINDOW(win), TRUE);
    } else {
        gtk_window_set_application(GTK_WINDOW(win), state.app);
        if (GtkWindow* parent = d::parentNative(window)) gtk_window_set_transient_for(GTK_WINDOW(win), parent);
        gtk_window_set_modal(GTK_WINDOW(win), TRUE);
    }
    gtk_window_set_title(GTK_WINDOW(win), window.title().c_str());
    gtk_window_set_default_size(GTK_WINDOW(win), int(window.frame().size.width), int(window.frame().size.height));
    native.window = win;
    native.overlay = adw_toast_overlay_new();
    gtk_window_set_child(GTK_WINDOW(win), native.overlay);
    window.attachPeers();
    if (window.peer()) {
        adw_toast_overlay_set_child(ADW_TOAST_OVERLAY(native.overlay), static_cast<GtkWidget*>(window.peer()->widget()));
    }
    // Closing from the window manager closes the model window.
    std::weak_ptr<Window> weak = std::static_pointer_cast<Window>(window.shared_from_this());
    auto* holder = new std::weak_ptr<Window>(weak);
    g_signal_connect_data(win, "close-request", G_CALLBACK(+[](GtkWindow*, gpointer data) -> gboolean {
                              if (auto w = static_cast<std::weak_ptr<Window>*>(data)->lock()) {
                                  if (w->kind() == Window::Kind::Normal) w->close();
                                  return TRUE;
                              }
                              return FALSE;
                          }),
                          holder, +[](gpointer data, GClosure*) { delete static_cast<std::weak_ptr<Window>*>(data); },
                          GConnectFlags(0));
    window.setNativeWindow(win);
    gtk_window_present(GTK_WINDOW(win));
}

void hideWindow(Window& window) {
    auto& state = GtkState::shared();
    auto it = state.windows.find(&window);
    if (it == state.windows.end()) return;
    NativeWindow native = it->second;
    state.windows.erase(it);
    window.setNativeWindow(nullptr);
    if (native.popover) {
        // Our own close is no click outside.
        g_signal_handlers_disconnect_matched(native.popover, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                             reinterpret_cast<gpointer>(window_peer_detail::sheetClosed), nullptr);
        gtk_popover_popdown(GTK_POPOVER(native.popover));
        gtk_widget_unparent(native.popover);
    }
    if (native.overlay) adw_toast_overlay_set_child(ADW_TOAST_OVERLAY(native.overlay), nullptr);
    window.detachPeers();
    if (native.window) {
        gtk_window_destroy(GTK_WINDOW(native.window));
        g_object_unref(native.window);
    }
}

void setWindowTitle(Window& window) {
    auto& state = GtkState::shared();
    auto it = state.windows.find(&window);
    if (it != state.windows.end() && GTK_IS_WINDOW(it->second.window)) {
        gtk_window_set_title(GTK_WINDOW(it->second.window), window.title().c_str());
    }
}

void showToast(Window& window, const std::string& title, double timeout) {
    auto& state = GtkState::shared();
    auto it = state.windows.find(&window);
    if (it == state.windows.end() || !it->second.overlay) return;
    AdwToast* toast = adw_toast_new(title.c_str());
    adw_toast_set_timeout(toast, guint(std::max(1.0, timeout)));
    adw_toast_overlay_add_toast(ADW_TOAST_OVERLAY(it->second.overlay), toast);
}

}  // namespace pf::ui::gtk
