#pragma once
// What the source list screens do alike with a row's widget: the picture of
// the row (for "Screen Shot") and the row's context menu from its cell
// menu adapter. Main thread only.
#include <memory>
#include <optional>

#include "foundation/value/Data.h"

namespace Gtk {
class PopoverMenu;
class Widget;
}  // namespace Gtk

namespace lunvex::ui {

class RBRssCellAdapter;

// The row as a PNG; none while it is not realized or cannot be rendered.
std::optional<pf::Data> RBSourceRowImage(Gtk::Widget& row);
// Shows the adapter's items as a menu pointing at (x, y) in the row; menu
// holds the row's current popover (the earlier one is dropped). Nothing
// shows when the adapter offers no items.
void RBPopupSourceRowMenu(const std::shared_ptr<RBRssCellAdapter>& adapter, Gtk::Widget& row, Gtk::PopoverMenu*& menu,
                          double x, double y);

}  // namespace lunvex::ui
