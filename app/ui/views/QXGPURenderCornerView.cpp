#include "app/ui/views/QXGPURenderCornerView.h"

#include "app/ui/views/UIView+QXCorner.h"

namespace lunvex::ui {

QXGPURenderCornerView::QXGPURenderCornerView(pf::Rect frame) : pf::ui::View(frame) { setUpCommon(); }

void QXGPURenderCornerView::setRoundingCorners(unsigned corners) {
    if (corners == roundingCorners_) return;
    roundingCorners_ = corners;
    _updateBezierPathToMaskLayer();
}

void QXGPURenderCornerView::didChangeSize() {
    _updateBezierPathToMaskLayer();
    frameChanged();
}

void QXGPURenderCornerView::layoutSubviews() {
    pf::ui::View::layoutSubviews();
    if (bounds() != lastPathBounds_) _updateBezierPathToMaskLayer();
}

void QXGPURenderCornerView::_updateBezierPathToMaskLayer() {
    if (disableCorner_ || roundingCorners_ == 0 || cornerRadii_.width <= 0 || cornerRadii_.height <= 0) {
        removeRadiiRoundingCorners(*this);
        return;
    }
    lastPathBounds_ = bounds();
    addRadii(*this, roundingCorners_, cornerRadii_);
}

}  // namespace lunvex::ui
