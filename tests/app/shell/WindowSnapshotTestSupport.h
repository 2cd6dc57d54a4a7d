#pragma once
// A widget as drawn, rendered off screen: how many distinct colours its
// pixels hold, the picture saved as a PNG for a failing run. Main thread,
// the widget realized.
#include <gtkmm.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace lunvex::shell_test {

// Also the mean brightness (0…255) when asked.
inline std::size_t distinctColours(Gtk::Widget& widget, const std::string& png, double* meanBrightness = nullptr) {
    const int w = widget.get_width(), h = widget.get_height();
    if (w <= 0 || h <= 0) return 0;
    GdkPaintable* paintable = gtk_widget_paintable_new(widget.gobj());
    GtkSnapshot* snapshot = gtk_snapshot_new();
    gdk_paintable_snapshot(paintable, GDK_SNAPSHOT(snapshot), w, h);
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    std::set<std::uint32_t> colours;
    if (node) {
        GskRenderer* renderer = gtk_native_get_renderer(gtk_widget_get_native(widget.gobj()));
        GdkTexture* texture = gsk_renderer_render_texture(renderer, node, nullptr);
        gdk_texture_save_to_png(texture, png.c_str());
        const int tw = gdk_texture_get_width(texture), th = gdk_texture_get_height(texture);
        std::vector<std::uint32_t> pixels(std::size_t(tw) * th);
        gdk_texture_download(texture, reinterpret_cast<guchar*>(pixels.data()), std::size_t(tw) * 4);
        colours.insert(pixels.begin(), pixels.end());
        if (meanBrightness && !pixels.empty()) {
            double sum = 0;
            for (auto p : pixels) sum += ((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff);
            *meanBrightness = sum / (3.0 * pixels.size());
        }
        g_object_unref(texture);
        gsk_render_node_unref(node);
    }
    g_object_unref(paintable);
    return colours.size();
}

}  // namespace lunvex::shell_test
