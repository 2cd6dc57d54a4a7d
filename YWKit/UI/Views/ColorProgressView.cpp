#include "YWKit/UI/Views/ColorProgressView.h"

#include <cairo.h>

#include <cmath>

#include "foundation/log/Log.h"
#include "graphics/GraphicsContext.h"

namespace yw {

ColorProgressView::ColorProgressView(pf::Rect frame) : View(frame) {
    const double W = frame.size.width, H = frame.size.height;
    if (W != H) {
        pf::log::write("宽和高不一样,裁剪出来的不是圆");
        return;
    }
    pf::ui::Layer l = layer();
    l.masksToBounds = true;
    l.cornerRadius = W / 2;
    setLayer(l);
    upColors = {pf::graphics::Color::rgb(0, 0, 1), pf::graphics::Color::rgb(1, 0, 0), pf::graphics::Color::rgb(1, 1, 0)};
    downColors = {pf::graphics::Color::rgb(0, 1, 0), pf::graphics::Color::rgb(0, 1, 1),
                  pf::graphics::Color::rgb(0.5, 0, 0.5)};
    progressWidth = 6.0;
    centerCircleColor = pf::graphics::Color::white();
    configured_ = true;
}

pf::Point ColorProgressView::getColorBtnCenterWithDragBtnPoint(pf::Point p, pf::Point c) const {
    const double r = (frame().size.width - progressWidth) / 2;
    const double d = std::max(std::hypot(c.x - p.x, c.y - p.y), 0.1);
    const double o = std::fabs(c.x - p.x) / d * r;
    const double s = std::sqrt(std::max(0.0, r * r - o * o));
    return {c.x + (c.x >= p.x ? -o : o), c.y + (c.y >= p.y ? -s : s)};
}

void ColorProgressView::draw(pf::graphics::GraphicsContext& context, pf::Rect) {
    if (!configured_) return;
    cairo_t* cr = context.cairo();
    const double W = frame().size.width, H = frame().size.height;
    auto gradient = [&](const std::vector<pf::graphics::Color>& colors, double y) {
        if (colors.empty()) return;
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, W, 0);
        for (std::size_t i = 0; i < colors.size(); ++i) {
            const double at = colors.size() == 1 ? 0 : double(i) / double(colors.size() - 1);
            cairo_pattern_add_color_stop_rgba(p, at, colors[i].red(), colors[i].green(), colors[i].blue(),
                                              colors[i].alpha());
        }
        cairo_rectangle(cr, 0, y, W, H / 2);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    };
    cairo_save(cr);
    cairo_arc(cr, W / 2, H / 2, W / 2, 0, 2 * M_PI);
    cairo_clip(cr);
    gradient(upColors, 0);
    gradient(downColors, H / 2);
    if (centerCircleColor) {
        cairo_new_path(cr);
        cairo_arc(cr, W / 2, H / 2, (W - 2 * progressWidth) / 2, 0, 2 * M_PI);
        const auto& c = *centerCircleColor;
        cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), c.alpha());
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

pf::graphics::Color ColorProgressView::colorWithCirclePoint(pf::Point point) const {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(s);
    cairo_translate(cr, -point.x, -point.y);
    {
        pf::graphics::GraphicsContext ctx(cr);
        const_cast<ColorProgressView*>(this)->draw(ctx, bounds());
    }
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
    cairo_surface_destroy(s);
    return {((p >> 16) & 0xff) / 255.0, ((p >> 8) & 0xff) / 255.0, (p & 0xff) / 255.0, (p >> 24) / 255.0};
}

}  // namespace yw
