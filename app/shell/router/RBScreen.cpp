#include "app/shell/router/RBScreen.h"

#include <adwaita.h>
#include <gtkmm.h>

namespace lunvex::shell {

RBScreen::RBScreen() = default;
RBScreen::~RBScreen() = default;

Gtk::Widget& RBScreen::widget() {
    if (!widget_) widget_ = makeWidget();
    return *widget_;
}

std::unique_ptr<Gtk::Widget> RBPlaceholderScreen::makeWidget() {
    GtkWidget* page = adw_status_page_new();
    adw_status_page_set_title(ADW_STATUS_PAGE(page), title_.c_str());
    adw_status_page_set_icon_name(ADW_STATUS_PAGE(page), icon_.c_str());
    gtk_widget_set_name(page, className_.c_str());
    gtk_widget_set_hexpand(page, TRUE);
    gtk_widget_set_vexpand(page, TRUE);
    // A box of ours holds the page, so the screen owns a plain C++ widget.
    auto box = std::make_unique<Gtk::Box>(Gtk::Orientation::VERTICAL);
    gtk_box_append(box->gobj(), page);
    return box;
}

}  // namespace lunvex::shell
