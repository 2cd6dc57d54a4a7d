#pragma once
// The message dialogs the source lists ask with. Main thread only.
#include <gtk/gtk.h>

#include <functional>
#include <string>

namespace Gtk {
class Widget;
}  // namespace Gtk

namespace lunvex::ui {

// A message dialog over anchor's window (on its own when there is none);
// heading may be null.
GtkWidget* RBNewSourceDialog(Gtk::Widget* anchor, const char* heading);
// Presents the dialog; answer hears the first response chosen, by its id.
void RBPresentSourceDialog(GtkWidget* dialog, std::function<void(const std::string&)> answer);

}  // namespace lunvex::ui
