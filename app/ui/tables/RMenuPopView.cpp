#include "app/ui/tables/RMenuPopView.h"

#include <cairo.h>

#include <cmath>

namespace lunvex::ui {

RMenuPopLayout RMenuPopView::setupLayout(pf::Point tip, pf::Rect host, pf::Size content) {
    RMenuPopLayout layout;
    const double w = host.size.width;
    const double hh = host.size.height;
    const float cw = float(content.width);
    const float ch = float(content.height);
    // Margins 6 + 4 + 5 keep the arrow's half-width off the sides.
    if (tip.x + kArrowHeight > w - 15) {
        tip.x = w - 27;
    } else if (tip.x - kArrowHeight < 15) {
        tip.x = 27;
    }
    layout.arrowPoint = tip;
    const double boxWidth = double(cw) + 12;
    const double boxHeight = double(ch) + 12;
    double left = std::floor(float(tip.x - boxWidth / 2));
    const double minX = host.origin.x + 6;
    const double maxX = host.origin.x + w - 6;
    if (left < minX) {
        left = minX;
    } else if (left + boxWidth > maxX) {
        left = maxX - boxWidth;
    }
    double top;
    if (tip.y - double(ch) - 12 - 30 >= host.origin.y) {
        layout.above = true;
        top = tip.y - kArrowHeight - boxHeight;
    } else {
        layout.above = false;
        top = tip.y + kArrowHeight;
    }
    layout.boxFrame = {{left, top}, {boxWidth, boxHeight}};
    layout.contentFrame = {{left + 6, top + 6}, {double(cw), double(ch)}};
    layout.anchorPoint = {w > 0 ? tip.x / w : 0, hh > 0 ? tip.y / hh : 0};
    return layout;
}

void RMenuPopView::draw(void* context, const RMenuPopLayout& layout) {
    auto* cr = static_cast<cairo_t*>(context);
    if (!cr) return;
    const double l = layout.boxFrame.origin.x;
    const double t = layout.boxFrame.origin.y;
    const double r = l + layout.boxFrame.size.width;
    const double b = t + layout.boxFrame.size.height;
    const double ax = layout.arrowPoint.x;
    const double ay = layout.arrowPoint.y;
    const double radius = 4;
    cairo_new_path(cr);
    cairo_move_to(cr, l + radius, t);
    if (!layout.above) {
        cairo_line_to(cr, ax - 12, t);
        cairo_curve_to(cr, ax - 6, t, ax, ay, ax, ay);
        cairo_curve_to(cr, ax, ay, ax + 6, t, ax + 12, t);
    }
    cairo_arc(cr, r - radius, t + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, r - radius, b - radius, radius, 0, M_PI / 2);
    if (layout.above) {
        cairo_line_to(cr, ax + 12, b);
        cairo_curve_to(cr, ax + 6, b, ax, ay, ax, ay);
        cairo_curve_to(cr, ax, ay, ax - 6, b, ax - 12, b);
    }
    cairo_arc(cr, l + radius, b - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, l + radius, t + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    double gradientTop = layout.above ? t : t - 12;
    double gradientBottom = layout.above ? b + 12 : b;
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, gradientTop, 0, gradientBottom);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0.27, 0.27, 0.27);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0.13, 0.13, 0.13);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
}

}  // namespace lunvex::ui
