#include "app/ui/views/QXCPURenderCornerView.h"

#include <algorithm>
#include <cmath>

#include "graphics/GraphicsContext.h"

namespace lunvex::ui {

pf::graphics::BezierPath QXRoundedCornersPath(pf::Rect r, unsigned corners, pf::Size radii) {
    double rad = std::min({radii.width, radii.height, r.size.width / 2, r.size.height / 2});
    double x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
    auto radiusOf = [&](unsigned bit) { return (corners & bit) ? std::max(0.0, rad) : 0.0; };
    double tl = radiusOf(1), tr = radiusOf(2), bl = radiusOf(4), br = radiusOf(8);
    pf::graphics::BezierPath path;
    path.moveTo({x0 + tl, y0});
    path.lineTo({x1 - tr, y0});
    if (tr > 0) path.addArc({x1 - tr, y0 + tr}, tr, -M_PI / 2, 0, true);
    path.lineTo({x1, y1 - br});
    if (br > 0) path.addArc({x1 - br, y1 - br}, br, 0, M_PI / 2, true);
    path.lineTo({x0 + bl, y1});
    if (bl > 0) path.addArc({x0 + bl, y1 - bl}, bl, M_PI / 2, M_PI, true);
    path.lineTo({x0, y0 + tl});
    if (tl > 0) path.addArc({x0 + tl, y0 + tl}, tl, M_PI, 3 * M_PI / 2, true);
    path.close();
    return path;
}

QXCPURenderCornerView::QXCPURenderCornerView(pf::Rect frame) : pf::ui::View(frame) { setBackgroundColor(std::nullopt); }

bool QXCPURenderCornerView::shouldDrawCorner() const {
    return roundingCorners_ != 0 && !disableCorner_ && cornerRadii_.width > 0 && cornerRadii_.height > 0;
}

void QXCPURenderCornerView::setCornerRadii(pf::Size radii) {
    if (radii == cornerRadii_) return;
    cornerRadii_ = radii;
    setNeedsDisplay();
}

void QXCPURenderCornerView::setRoundingCorners(unsigned corners) {
    if (corners == roundingCorners_) return;
    roundingCorners_ = corners;
    setNeedsDisplay();
}

void QXCPURenderCornerView::setDisableCorner(bool disable) {
    if (disable == disableCorner_) return;
    disableCorner_ = disable;
    setNeedsDisplay();
}

void QXCPURenderCornerView::setCtxBackgroundColor(std::optional<pf::graphics::Color> color) {
    if (color == ctxBackground_) return;
    ctxBackground_ = color;
    setNeedsDisplay();
}

void QXCPURenderCornerView::draw(pf::graphics::GraphicsContext& context, pf::Rect) {
    pf::Rect r = bounds();
    lastPathSize_ = r.size;
    drawRoundingCorners_ = shouldDrawCorner() ? roundingCorners_ : 0;
    if (!ctxBackground_ || r.size.width <= 0 || r.size.height <= 0) return;
    context.setFillColor(*ctxBackground_);
    if (drawRoundingCorners_) context.fill(QXRoundedCornersPath(r, drawRoundingCorners_, cornerRadii_));
    else context.fillRect(r);
}

}  // namespace lunvex::ui
