#include "graphics/ImageRenderer.h"

#include <cairo.h>

#include <cmath>

namespace pf::graphics {

Image ImageRenderer::image(const std::function<void(GraphicsContext&)>& actions) const {
    int w = std::max(1, int(std::ceil(size_.width * scale_)));
    int h = std::max(1, int(std::ceil(size_.height * scale_)));
    cairo_surface_t* s = cairo_image_surface_create(opaque_ ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    if (opaque_) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }
    cairo_scale(cr, scale_, scale_);
    {
        GraphicsContext ctx(cr);
        if (actions) actions(ctx);
    }
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = row[x];
            std::uint32_t a = opaque_ ? 255 : p >> 24;
            std::uint8_t* out = rgba.data() + (std::size_t(y) * w + x) * 4;
            auto un = [a](std::uint32_t c) { return std::uint8_t(a ? std::min<std::uint32_t>(255, c * 255 / a) : 0); };
            out[0] = un((p >> 16) & 0xff);
            out[1] = un((p >> 8) & 0xff);
            out[2] = un(p & 0xff);
            out[3] = std::uint8_t(a);
        }
    }
    cairo_surface_destroy(s);
    return Image(w, h, std::move(rgba), scale_);
}

}  // namespace pf::graphics
