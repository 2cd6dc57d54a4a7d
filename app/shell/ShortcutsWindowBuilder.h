#pragma once
// The keyboard shortcuts window, from the menu command table.
#include <string>

namespace Gtk {
class Window;
}

namespace lunvex::shell {

// The GtkBuilder description of the window (one group per menu).
std::string shortcutsWindowDescription();
// A new window (the caller owns it), nullptr when the description fails.
Gtk::Window* newShortcutsWindow();

}  // namespace lunvex::shell
