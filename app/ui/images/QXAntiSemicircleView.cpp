#include "app/ui/images/QXAntiSemicircleView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "graphics/GraphicsContext.h"

namespace lunvex::ui {

QXAntiSemicircleView::QXAntiSemicircleView(pf::Rect frame, unsigned corner) : pf::ui::View(frame), corner_(corner) {
    setBackgroundColor(std::nullopt);
}

void QXAntiSemicircleView::setCorner(unsigned corner) {
    if (corner == corner_) return;
    corner_ = corner;
    forceUpdateNeedsDisplay();
}

void QXAntiSemicircleView::setRadii(double radii) {
    if (radii == radii_) return;
    radii_ = radii;
    forceUpdateNeedsDisplay();
}

void QXAntiSemicircleView::setCornerBackgroundColor(std::optional<pf::graphics::Color> color) {
    if (color == cornerColor_) return;
    cornerColor_ = color;
    forceUpdateNeedsDisplay();
}

std::string QXAntiSemicircleView::description() const {
    auto c = backgroundColorShown();
    auto byte = [](double v) { return unsigned(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    char hex[16];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X%02X", byte(c.red()), byte(c.green()), byte(c.blue()), byte(c.alpha()));
    return "<" + className() + ">bg:" + hex;
}

void QXAntiSemicircleView::forceUpdateNeedsDisplay() {
    ++needUpdateCount_;
    updateNeedsDisplay();
}

void QXAntiSemicircleView::updateNeedsDisplay() {
    if (needUpdateCount_ <= 0) return;
    needUpdateCount_ = 0;
    ++displayRequests_;
    setNeedsDisplay();
}

void QXAntiSemicircleView::layoutSubviews() {
    pf::ui::View::layoutSubviews();
    if (bounds().size != lastPathSize_) forceUpdateNeedsDisplay();
}

pf::graphics::BezierPath QXAntiSemicircleView::CornerPath(pf::Rect R, unsigned corner, double r) {
    double minX = R.origin.x, minY = R.origin.y, maxX = minX + R.size.width, maxY = minY + R.size.height;
    // The corner point C, and the arc's centre r in from it along both edges.
    pf::Point C, centre;
    double start = 0;
    switch (corner) {
        case 8: C = {maxX, maxY}, centre = {maxX - r, maxY - r}, start = 0; break;
        case 4: C = {minX, maxY}, centre = {minX + r, maxY - r}, start = M_PI / 2; break;
        case 2: C = {maxX, minY}, centre = {maxX - r, minY + r}, start = -M_PI / 2; break;
        default: C = {minX, minY}, centre = {minX + r, minY + r}, start = M_PI; break;
    }
    pf::graphics::BezierPath path;
    pf::Point first{centre.x + r * std::cos(start), centre.y + r * std::sin(start)};
    path.moveTo(first);
    path.addArc(centre, r, start, start + M_PI / 2, true);
    path.lineTo(C);
    path.close();
    return path;
}

void QXAntiSemicircleView::draw(pf::graphics::GraphicsContext& context, pf::Rect rect) {
    lastPathSize_ = rect.size;
    if (rect.size.width <= 0 || rect.size.height <= 0) return;
    double r = currentRadii(rect);
    context.save();
    context.setLineWidth(0);
    auto path = CornerPath(rect, corner_, r);
    context.clip(path);
    context.setFillColor(backgroundColorShown());
    context.fill(path);
    context.restore();
}

}  // namespace lunvex::ui
