#include "app/ui/images/QXCornerImageView.h"

#include <cmath>

#include "graphics/BezierPath.h"
#include "graphics/GraphicsContext.h"

namespace lunvex::ui {

namespace qx_corner_image_view {

int slotOf(unsigned corner) {
    switch (corner) {
        case QXRectCornerTopLeft: return 0;
        case QXRectCornerTopRight: return 1;
        case QXRectCornerBottomLeft: return 2;
        case QXRectCornerBottomRight: return 3;
        default: return -1;
    }
}

constexpr unsigned kCorners[4] = {QXRectCornerTopLeft, QXRectCornerTopRight, QXRectCornerBottomLeft,
                                  QXRectCornerBottomRight};

}  // namespace qx_corner_image_view

using namespace qx_corner_image_view;

QXCornerImageView::QXCornerImageView(pf::Rect frame) : pf::ui::ImageView(frame) {
    contentMode = pf::ui::ContentMode::ScaleAspectFill;
}

bool QXCornerImageView::roundingApplies() const {
    return !disableCorner_ && roundingCorners_ != 0 && cornerRadii_.width > 0 && cornerRadii_.height > 0;
}

void QXCornerImageView::setCornerRadii(pf::Size radii) {
    if (radii == cornerRadii_) return;
    cornerRadii_ = radii;
    placeCornerViews();
}

void QXCornerImageView::setRoundingCorners(unsigned corners) {
    if (corners == roundingCorners_) return;
    roundingCorners_ = corners;
    applyCorners();
}

void QXCornerImageView::setDisableCorner(bool disable) {
    if (disable == disableCorner_) return;
    disableCorner_ = disable;
    applyCorners();
}

void QXCornerImageView::setMaskLayerHide(bool hide, unsigned corners) {
    if (corners == roundingCorners_ && hide == disableCorner_) return;
    roundingCorners_ = corners;
    disableCorner_ = hide;
    applyCorners();
}

void QXCornerImageView::setAntiSemicircleBackgroundColor(pf::graphics::Color color) {
    if (color == antiColor_) return;
    antiColor_ = color;
    for (auto& v : corners_)
        if (v) v->setCornerBackgroundColor(color);
}

std::shared_ptr<QXAntiSemicircleView> QXCornerImageView::cornerView(unsigned corner) const {
    int slot = slotOf(corner);
    return slot < 0 ? nullptr : corners_[slot];
}

std::shared_ptr<QXAntiSemicircleView> QXCornerImageView::fetchCornerView(unsigned corner) {
    int slot = slotOf(corner);
    if (!corners_[slot]) {
        auto v = std::make_shared<QXAntiSemicircleView>(pf::Rect{{0, 0}, ansviewSize()}, corner);
        v->setHidden(true);
        v->setCornerBackgroundColor(antiColor_);
        v->setUserInteractionEnabled(false);
        addSubview(v);
        corners_[slot] = v;
        placeCornerViews();
    }
    return corners_[slot];
}

void QXCornerImageView::placeCornerViews() {
    pf::Size s = frame().size, a = ansviewSize();
    for (int i = 0; i < 4; ++i) {
        if (!corners_[i]) continue;
        bool left = i == 0 || i == 2, top = i < 2;
        corners_[i]->setFrame({{left ? 0 : s.width - a.width, top ? 0 : s.height - a.height}, a});
    }
}

long QXCornerImageView::showCornerViews() {
    long shown = 0;
    for (unsigned corner : kCorners) {
        if (roundingCorners_ & corner) {
            auto v = fetchCornerView(corner);
            if (v->isHidden()) v->setHidden(false), ++shown;
        } else if (auto v = cornerView(corner)) {
            v->setHidden(true);
        }
    }
    return shown;
}

void QXCornerImageView::hideCornerViews() {
    for (auto& v : corners_)
        if (v) v->setHidden(true);
}

void QXCornerImageView::updateAnSViewStatus() {
    if (roundingApplies() && enableCPUCorner) showCornerViews();
    else hideCornerViews();
}

void QXCornerImageView::applyCorners() {
    auto removeMask = [this] {
        if (!maskClip_) return;
        maskClip_ = false;
        pf::ui::Layer layer = this->layer();
        layer.cornerRadius = 0;
        layer.masksToBounds = false;
        setLayer(layer);
    };
    if (!roundingApplies()) {
        removeMask();
        hideCornerViews();
        return;
    }
    lastPathBounds_ = bounds();
    if (enableCPUCorner) {
        removeMask();
        showCornerViews();
    } else {
        hideCornerViews();
        maskClip_ = true;
        pf::ui::Layer layer = this->layer();
        layer.cornerRadius = std::min(cornerRadii_.width, cornerRadii_.height);
        layer.masksToBounds = true;
        setLayer(layer);
    }
}

void QXCornerImageView::layoutSubviews() {
    pf::ui::ImageView::layoutSubviews();
    placeCornerViews();
    if (roundingApplies() && bounds() != lastPathBounds_) applyCorners();
}

void QXCornerImageView::qx_setImageWithURL(const std::string& url, const pf::graphics::Image& placeholder,
                                           const std::string& mainRef, bool decodeFirstFrame) {
    auto self = std::static_pointer_cast<pf::ui::ImageView>(shared_from_this());
    scale_sd_setImageWithURL(self, url, mainRef, placeholder, decodeFirstFrame, frame().size, nullptr, nullptr);
}

pf::graphics::Image QXCornerImageView::getFillDefaultImage() {
    return defaultImageFillBlock ? defaultImageFillBlock(*this) : pf::graphics::Image();
}

bool QXCornerImageView::resetCacheImage() {
    bool changed = false;
    if (!image().isNull()) {
        pf::graphics::Image placeholder = getFillDefaultImage();
        bool same = !placeholder.isNull() && &placeholder.rgba() == &image().rgba();
        if (!same) {
            rb_cancelLoad(*this);
            setImage(placeholder);
            changed = true;
        }
    }
    if (changed) ++resetCount_;
    return changed;
}

void QXCornerImageView::reloadImages() {
    if (resetCount_ <= 0) return;
    resetCount_ = 0;
    if (reloadImage) reloadImage(*this);
}

}  // namespace lunvex::ui
