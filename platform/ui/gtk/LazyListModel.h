#pragma once
// A GListModel of n placeholder items for the table and grid peers
// (pf::ui internal). The items carry nothing; they are made only when GTK
// asks for one (the list asks for the few hundred it shows), and a made item
// keeps its identity while it lives, also when a splice before it moves it.
// A splice costs O(items alive), not O(n).
#include <gio/gio.h>

namespace pf::ui::gtk {

GListModel* lazyListModelNew();
void lazyListModelSplice(GListModel* model, guint position, guint removed, guint added);

}  // namespace pf::ui::gtk
