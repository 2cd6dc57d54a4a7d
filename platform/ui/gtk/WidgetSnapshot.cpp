#include "ui/gtk/WidgetSnapshot.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

namespace pf::ui::gtk {

graphics::Image snapshotWidget(void* widgetPtr, const std::string& pngPath) {
    GtkWidget* widget = static_cast<GtkWidget*>(widgetPtr);
    if (!widget || !gtk_widget_get_realized(widget)) return {};
    int w = gtk_widget_get_width(widget), h = gtk_widget_get_height(widget);
    GtkNative* native = gtk_widget_get_native(widget);
    if (w <= 0 || h <= 0 || !native) return {};
    GdkPaintable* paintable = gtk_widget_paintable_new(widget);
    GtkSnapshot* snap = gtk_snapshot_new();
    gdk_paintable_snapshot(paintable, GDK_SNAPSHOT(snap), w, h);
    GskRenderNode* node = gtk_snapshot_free_to_node(snap);
    graphics::Image out;
    if (node) {
        GskRenderer* renderer = gtk_native_get_renderer(native);
        graphene_rect_t viewport = GRAPHENE_RECT_INIT(0, 0, float(w), float(h));
        GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &viewport);
        if (texture) {
            if (!pngPath.empty()) gdk_texture_save_to_png(texture, pngPath.c_str());
            int tw = gdk_texture_get_width(texture), th = gdk_texture_get_height(texture);
            std::vector<std::uint8_t> bgra(std::size_t(tw) * th * 4);
            gdk_texture_download(texture, bgra.data(), std::size_t(tw) * 4);
            // Downloads are premultiplied BGRA in memory order on little endian.
            std::vector<std::uint8_t> rgba(bgra.size());
            for (std::size_t i = 0; i < bgra.size(); i += 4) {
                std::uint8_t a = bgra[i + 3];
                auto un = [a](std::uint8_t c) { return a ? std::uint8_t(std::min(255, c * 255 / a)) : std::uint8_t(0); };
                rgba[i] = un(bgra[i + 2]);
                rgba[i + 1] = un(bgra[i + 1]);
                rgba[i + 2] = un(bgra[i]);
                rgba[i + 3] = a;
            }
            out = graphics::Image(tw, th, std::move(rgba));
            g_object_unref(texture);
        }
        gsk_render_node_unref(node);
    }
    g_object_unref(paintable);
    return out;
}

}  // namespace pf::ui::gtk
