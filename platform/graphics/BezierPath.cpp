#include "graphics/BezierPath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pf::graphics {

BezierPath BezierPath::rect(Rect r) {
    BezierPath p;
    p.moveTo(r.origin);
    p.lineTo({r.origin.x + r.size.width, r.origin.y});
    p.lineTo({r.origin.x + r.size.width, r.origin.y + r.size.height});
    p.lineTo({r.origin.x, r.origin.y + r.size.height});
    p.close();
    return p;
}

BezierPath BezierPath::roundedRect(Rect r, double radius) {
    radius = std::max(0.0, std::min({radius, r.size.width / 2, r.size.height / 2}));
    if (radius == 0) return rect(r);
    double x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
    BezierPath p;
    p.moveTo({x0 + radius, y0});
    p.addArc({x1 - radius, y0 + radius}, radius, -M_PI / 2, 0, true);
    p.addArc({x1 - radius, y1 - radius}, radius, 0, M_PI / 2, true);
    p.addArc({x0 + radius, y1 - radius}, radius, M_PI / 2, M_PI, true);
    p.addArc({x0 + radius, y0 + radius}, radius, M_PI, 3 * M_PI / 2, true);
    p.close();
    return p;
}

BezierPath BezierPath::oval(Rect r) {
    // A circle scaled by four curves (kappa approximation).
    constexpr double k = 0.5522847498;
    double cx = r.origin.x + r.size.width / 2, cy = r.origin.y + r.size.height / 2;
    double rx = r.size.width / 2, ry = r.size.height / 2;
    BezierPath p;
    p.moveTo({cx + rx, cy});
    p.curveTo({cx, cy + ry}, {cx + rx, cy + k * ry}, {cx + k * rx, cy + ry});
    p.curveTo({cx - rx, cy}, {cx - k * rx, cy + ry}, {cx - rx, cy + k * ry});
    p.curveTo({cx, cy - ry}, {cx - rx, cy - k * ry}, {cx - k * rx, cy - ry});
    p.curveTo({cx + rx, cy}, {cx + k * rx, cy - ry}, {cx + rx, cy - k * ry});
    p.close();
    return p;
}

void BezierPath::moveTo(Point p) { elements_.push_back({Op::Move, {p}}); }
void BezierPath::lineTo(Point p) { elements_.push_back({Op::Line, {p}}); }
void BezierPath::curveTo(Point end, Point c1, Point c2) { elements_.push_back({Op::Curve, {c1, c2, end}}); }
void BezierPath::addArc(Point center, double radius, double start, double end, bool clockwise) {
    Element e{Op::Arc, {center}};
    e.radius = radius;
    e.startAngle = start;
    e.endAngle = end;
    e.clockwise = clockwise;
    elements_.push_back(e);
}
void BezierPath::close() { elements_.push_back({Op::Close, {}}); }
void BezierPath::append(const BezierPath& other) {
    elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
}

Rect BezierPath::bounds() const {
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    auto add = [&](Point p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    };
    for (const auto& e : elements_) {
        switch (e.op) {
            case Op::Move:
            case Op::Line: add(e.points[0]); break;
            case Op::Curve:
                for (const auto& p : e.points) add(p);
                break;
            case Op::Arc:
                add({e.points[0].x - e.radius, e.points[0].y - e.radius});
                add({e.points[0].x + e.radius, e.points[0].y + e.radius});
                break;
            case Op::Close: break;
        }
    }
    if (minX > maxX) return {};
    return makeRect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace pf::graphics
