#include "app/ui/sources/cells/RBSourceRowWidgets.h"

#include <giomm/menu.h>
#include <giomm/simpleactiongroup.h>
#include <gtk/gtk.h>
#include <gtkmm/popovermenu.h>

#include "app/ui/sources/cells/RBRssCellAdapter.h"

namespace lunvex::ui {

std::optional<pf::Data> RBSourceRowImage(Gtk::Widget& row) {
    if (!row.get_realized()) return std::nullopt;
    GtkWidget* widget = GTK_WIDGET(row.gobj());
    GdkPaintable* paintable = gtk_widget_paintable_new(widget);
    GtkSnapshot* snap = gtk_snapshot_new();
    gdk_paintable_snapshot(paintable, snap, row.get_width(), row.get_height());
    GskRenderNode* node = gtk_snapshot_free_to_node(snap);
    std::optional<pf::Data> out;
    GtkNative* native = gtk_widget_get_native(widget);
    if (node && native) {
        if (GdkTexture* texture = gsk_renderer_render_texture(gtk_native_get_renderer(native), node, nullptr)) {
            GBytes* bytes = gdk_texture_save_to_png_bytes(texture);
            gsize size = 0;
            auto* data = static_cast<const std::uint8_t*>(g_bytes_get_data(bytes, &size));
            out = pf::Data(std::vector<std::uint8_t>(data, data + size));
            g_bytes_unref(bytes);
            g_object_unref(texture);
        }
    }
    if (node) gsk_render_node_unref(node);
    g_object_unref(paintable);
    return out;
}

void RBPopupSourceRowMenu(const std::shared_ptr<RBRssCellAdapter>& adapter, Gtk::Widget& row, Gtk::PopoverMenu*& menu,
                          double x, double y) {
    auto items = adapter ? adapter->providerMenuChildren() : std::nullopt;
    if (!items) return;
    auto model = Gio::Menu::create();
    auto group = Gio::SimpleActionGroup::create();
    std::weak_ptr<RBRssCellAdapter> weakAdapter = adapter;
    for (const auto& item : *items) {
        model->append(item.title, "row." + item.identifier);
        group->add_action(item.identifier, [weakAdapter, id = item.identifier] {
            if (auto a = weakAdapter.lock()) {
                a->chooseItem(id);
                a->dismissed();
            }
        });
    }
    row.insert_action_group("row", group);
    if (menu) menu->unparent();
    menu = Gtk::make_managed<Gtk::PopoverMenu>(model);
    menu->set_parent(row);
    menu->set_has_arrow(false);
    menu->set_pointing_to(Gdk::Rectangle(static_cast<int>(x), static_cast<int>(y), 1, 1));
    menu->popup();
}

}  // namespace lunvex::ui
