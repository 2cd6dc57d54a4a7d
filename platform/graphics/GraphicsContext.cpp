#include "graphics/GraphicsContext.h"

#include <cairo.h>

#include <cmath>

#include "graphics/TextMeasurer.h"

namespace pf::graphics {

namespace graphics_context_detail {

// A premultiplied ARGB32 copy of the image for cairo.
cairo_surface_t* surfaceFor(const Image& image) {
    int w = image.pixelWidth(), h = image.pixelHeight();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    unsigned char* dst = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    const auto& src = image.rgba();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(dst + std::size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = src.data() + (std::size_t(y) * w + x) * 4;
            std::uint32_t a = p[3];
            std::uint32_t r = p[0] * a / 255, g = p[1] * a / 255, b = p[2] * a / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace graphics_context_detail

void GraphicsContext::save() { cairo_save(cr_); }
void GraphicsContext::restore() { cairo_restore(cr_); }
void GraphicsContext::translate(double dx, double dy) { cairo_translate(cr_, dx, dy); }
void GraphicsContext::scale(double sx, double sy) { cairo_scale(cr_, sx, sy); }
void GraphicsContext::rotate(double radians) { cairo_rotate(cr_, radians); }

void GraphicsContext::paintWith(const Color& c) {
    cairo_set_source_rgba(cr_, c.red(), c.green(), c.blue(), c.alpha() * alpha_);
}

void GraphicsContext::fillRect(Rect r) {
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.origin.x, r.origin.y, r.size.width, r.size.height);
    paintWith(fill_);
    cairo_fill(cr_);
}

void GraphicsContext::strokeRect(Rect r) {
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.origin.x, r.origin.y, r.size.width, r.size.height);
    paintWith(stroke_);
    cairo_set_line_width(cr_, lineWidth_);
    cairo_stroke(cr_);
}

void GraphicsContext::clearRect(Rect r) {
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr_, r.origin.x, r.origin.y, r.size.width, r.size.height);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void GraphicsContext::addPath(const BezierPath& path) {
    cairo_new_path(cr_);
    for (const auto& e : path.elements()) {
        switch (e.op) {
            case BezierPath::Op::Move: cairo_move_to(cr_, e.points[0].x, e.points[0].y); break;
            case BezierPath::Op::Line: cairo_line_to(cr_, e.points[0].x, e.points[0].y); break;
            case BezierPath::Op::Curve:
                cairo_curve_to(cr_, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x,
                               e.points[2].y);
                break;
            case BezierPath::Op::Arc:
                if (e.clockwise) {
                    cairo_arc(cr_, e.points[0].x, e.points[0].y, e.radius, e.startAngle, e.endAngle);
                } else {
                    cairo_arc_negative(cr_, e.points[0].x, e.points[0].y, e.radius, e.startAngle, e.endAngle);
                }
                break;
            case BezierPath::Op::Close: cairo_close_path(cr_); break;
        }
    }
}

void GraphicsContext::fill(const BezierPath& path) {
    addPath(path);
    paintWith(fill_);
    cairo_fill(cr_);
}

void GraphicsContext::stroke(const BezierPath& path) {
    addPath(path);
    paintWith(stroke_);
    cairo_set_line_width(cr_, path.lineWidth > 0 ? path.lineWidth : lineWidth_);
    cairo_stroke(cr_);
}

void GraphicsContext::clip(Rect r) {
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.origin.x, r.origin.y, r.size.width, r.size.height);
    cairo_clip(cr_);
}

void GraphicsContext::clip(const BezierPath& path) {
    addPath(path);
    cairo_clip(cr_);
}

void GraphicsContext::drawImage(const Image& image, Rect rect) {
    if (image.isNull() || rect.size.width <= 0 || rect.size.height <= 0) return;
    cairo_surface_t* s = graphics_context_detail::surfaceFor(image);
    cairo_save(cr_);
    cairo_translate(cr_, rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
    bool quarter = false;
    switch (image.orientation()) {
        case ImageOrientation::Down:
        case ImageOrientation::DownMirrored: cairo_rotate(cr_, M_PI); break;
        case ImageOrientation::Left:
        case ImageOrientation::LeftMirrored: cairo_rotate(cr_, -M_PI / 2), quarter = true; break;
        case ImageOrientation::Right:
        case ImageOrientation::RightMirrored: cairo_rotate(cr_, M_PI / 2), quarter = true; break;
        default: break;
    }
    double w = quarter ? rect.size.height : rect.size.width;
    double h = quarter ? rect.size.width : rect.size.height;
    cairo_scale(cr_, w / image.pixelWidth(), h / image.pixelHeight());
    cairo_set_source_surface(cr_, s, -image.pixelWidth() / 2.0, -image.pixelHeight() / 2.0);
    cairo_paint_with_alpha(cr_, alpha_);
    cairo_restore(cr_);
    cairo_surface_destroy(s);
}

void GraphicsContext::drawText(const AttributedString& text, Rect rect, const Font& font) {
    TextMeasurer m(text, rect.size.width, font);
    cairo_save(cr_);
    paintWith(fill_);
    m.draw(cr_, rect.origin);
    cairo_restore(cr_);
}

void GraphicsContext::drawText(const std::string& text, Point origin, const Font& font, const Color& color) {
    TextMeasurer m(AttributedString(text), 0, font);
    cairo_save(cr_);
    paintWith(color);
    m.draw(cr_, origin);
    cairo_restore(cr_);
}

}  // namespace pf::graphics
