#pragma once
// The GTK backend's shared objects (pf::ui internal; includes GTK).
#include <gtk/gtk.h>

#include <map>

namespace pf::ui {
class Window;
}

namespace pf::ui::gtk {

struct NativeWindow {
    GtkWidget* window = nullptr;     // GtkWindow or AdwMessageDialog
    GtkWidget* overlay = nullptr;    // AdwToastOverlay around the content
    GtkWidget* popover = nullptr;    // a sheet's popover
    GtkWidget* popoverParent = nullptr;
};

struct GtkState {
    static GtkState& shared();
    GtkApplication* app = nullptr;
    GtkCssProvider* css = nullptr;
    GMenu* menubar = nullptr;
    std::map<const Window*, NativeWindow> windows;
};

}  // namespace pf::ui::gtk
