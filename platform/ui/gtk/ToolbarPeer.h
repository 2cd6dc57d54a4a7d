#pragma once
// Bar button items as GTK widgets (pf::ui internal).
#include <gtk/gtk.h>

#include "ui/NavigationItem.h"

namespace pf::ui::gtk {

// A button (or a space) that sends the item's action when clicked.
GtkWidget* makeBarButton(const BarButtonItemPtr& item);

}  // namespace pf::ui::gtk
