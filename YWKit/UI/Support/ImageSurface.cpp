#include "YWKit/UI/Support/ImageSurface.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace yw {

void SurfaceDeleter::operator()(cairo_surface_t* surface) const {
    if (surface) cairo_surface_destroy(surface);
}
void CairoDeleter::operator()(cairo_t* cr) const {
    if (cr) cairo_destroy(cr);
}

SurfacePtr newSurface(int width, int height) {
    return SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height)));
}

CairoPtr newContext(cairo_surface_t* surface) { return CairoPtr(cairo_create(surface)); }

SurfacePtr surfaceFromImage(const pf::graphics::Image& image) {
    if (image.isNull()) return newSurface(1, 1);
    const int w = image.pixelWidth(), h = image.pixelHeight();
    SurfacePtr s = newSurface(w, h);
    cairo_surface_flush(s.get());
    unsigned char* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    const std::uint8_t* in = image.rgba().data();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < w; ++x, in += 4) {
            const std::uint32_t a = in[3];
            auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pre(in[0]) << 16) | (pre(in[1]) << 8) | pre(in[2]);
        }
    }
    cairo_surface_mark_dirty(s.get());
    return s;
}

pf::graphics::Image imageFromSurface(cairo_surface_t* surface, double scale) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const bool opaque = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
    std::uint8_t* out = rgba.data();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < w; ++x, out += 4) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = opaque ? 255 : p >> 24;
            auto un = [a](std::uint32_t c) {
                return std::uint8_t(a ? std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) : 0);
            };
            out[0] = un((p >> 16) & 0xff);
            out[1] = un((p >> 8) & 0xff);
            out[2] = un(p & 0xff);
            out[3] = std::uint8_t(a);
        }
    }
    return pf::graphics::Image(w, h, std::move(rgba), scale);
}

namespace image_surface_detail {
cairo_filter_t filterFor(CGInterpolationQuality quality) {
    switch (quality) {
        case CGInterpolationQuality::None: return CAIRO_FILTER_NEAREST;
        case CGInterpolationQuality::Low: return CAIRO_FILTER_FAST;
        case CGInterpolationQuality::High: return CAIRO_FILTER_BEST;
        default: return CAIRO_FILTER_GOOD;
    }
}
}  // namespace image_surface_detail

void drawBitmap(cairo_t* cr, const pf::graphics::Image& image, pf::Rect rect, CGInterpolationQuality quality) {
    if (image.isNull() || rect.size.width <= 0 || rect.size.height <= 0) return;
    SurfacePtr s = surfaceFromImage(image);
    cairo_save(cr);
    cairo_translate(cr, rect.origin.x, rect.origin.y);
    cairo_scale(cr, rect.size.width / image.pixelWidth(), rect.size.height / image.pixelHeight());
    cairo_set_source_surface(cr, s.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), image_surface_detail::filterFor(quality));
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, image.pixelWidth(), image.pixelHeight());
    cairo_fill(cr);
    cairo_restore(cr);
}

bool isTransposed(pf::graphics::ImageOrientation o) {
    using O = pf::graphics::ImageOrientation;
    return o == O::Left || o == O::Right || o == O::LeftMirrored || o == O::RightMirrored;
}

void drawOriented(cairo_t* cr, const pf::graphics::Image& image, pf::Rect rect, CGInterpolationQuality quality) {
    using O = pf::graphics::ImageOrientation;
    if (image.isNull() || rect.size.width <= 0 || rect.size.height <= 0) return;
    const O o = image.orientation();
    double angle = 0;
    switch (o) {
        case O::Down:
        case O::DownMirrored: angle = M_PI; break;
        case O::Left:
        case O::LeftMirrored: angle = -M_PI / 2; break;
        case O::Right:
        case O::RightMirrored: angle = M_PI / 2; break;
        default: break;
    }
    const bool mirrored = o == O::UpMirrored || o == O::DownMirrored || o == O::LeftMirrored || o == O::RightMirrored;
    const bool quarter = isTransposed(o);
    cairo_save(cr);
    cairo_translate(cr, rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
    if (mirrored) cairo_scale(cr, -1, 1);
    cairo_rotate(cr, angle);
    const double w = quarter ? rect.size.height : rect.size.width;
    const double h = quarter ? rect.size.width : rect.size.height;
    drawBitmap(cr, image.withOrientation(O::Up), pf::Rect{{-w / 2, -h / 2}, {w, h}}, quality);
    cairo_restore(cr);
}

PixelBuffer pixelsOf(const pf::graphics::Image& image) {
    PixelBuffer b;
    if (image.isNull()) return b;
    b.width = image.pixelWidth();
    b.height = image.pixelHeight();
    b.bytes = image.rgba();
    return b;
}

pf::graphics::Image imageFromPixels(PixelBuffer buffer, const pf::graphics::Image& like) {
    return pf::graphics::Image(buffer.width, buffer.height, std::move(buffer.bytes), like.scale(), like.orientation());
}

}  // namespace yw
