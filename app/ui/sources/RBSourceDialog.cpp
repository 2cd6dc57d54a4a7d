#include "app/ui/sources/RBSourceDialog.h"

#include <adwaita.h>
#include <gtkmm/widget.h>

namespace lunvex::ui {

GtkWidget* RBNewSourceDialog(Gtk::Widget* anchor, const char* heading) {
    GtkRoot* root = anchor ? gtk_widget_get_root(anchor->gobj()) : nullptr;
    return adw_message_dialog_new(root && GTK_IS_WINDOW(root) ? GTK_WINDOW(root) : nullptr, heading, nullptr);
}

void RBPresentSourceDialog(GtkWidget* dialog, std::function<void(const std::string&)> answer) {
    using Answer = std::function<void(const std::string&)>;
    auto* held = new Answer(std::move(answer));
    using Response = void (*)(AdwMessageDialog*, const char*, gpointer);
    Response onResponse = [](AdwMessageDialog*, const char* response, gpointer data) {
        auto* a = static_cast<Answer*>(data);
        auto fn = std::move(*a);
        *a = nullptr;
        if (fn) fn(response ? response : "");
    };
    g_signal_connect_data(dialog, "response", G_CALLBACK(onResponse), held,
                          +[](gpointer data, GClosure*) { delete static_cast<Answer*>(data); }, GConnectFlags(0));
    gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace lunvex::ui
