#include "app/ui/views/QXSlider.h"

#include <cmath>

#include "corvik/QXDispatch.h"
#include "graphics/GraphicsContext.h"
#include "ui/MainThread.h"

namespace lunvex::ui {

QXSlider::QXSlider(pf::Rect frame) : pf::ui::View(frame) { setBackgroundColor(pf::graphics::Color::clear()); }

std::optional<pf::graphics::Color> QXSlider::sliderColor() const {
    std::lock_guard lock(colorMutex_);
    return color_;
}

void QXSlider::setSliderColor(std::optional<pf::graphics::Color> color) {
    {
        std::lock_guard lock(colorMutex_);
        color_ = color;
    }
    lastDrawHeight_ = 0;
    if (pf::ui::isMainThread()) {
        refresh();
        return;
    }
    std::weak_ptr<pf::Object> weak = weak_from_this();
    corvik::QXDispatch::ASYN_Main([weak] {
        if (auto self = std::static_pointer_cast<QXSlider>(weak.lock())) self->refresh();
    });
}

void QXSlider::refresh() {
    lastDrawHeight_ = 0;
    setNeedsDisplay();
}

pf::graphics::BezierPath QXSlider::arrowPath(pf::Rect rect) {
    const double t = rect.origin.y, b = rect.origin.y + rect.size.height;
    const double m = rect.origin.x + rect.size.width / 2;
    pf::graphics::BezierPath path;
    path.moveTo({m, t + 1});
    for (pf::Point p : {pf::Point{m + 5, t + 5}, {m + 2, t + 5}, {m + 2, b - 5}, {m + 5, b - 5}, {m, b - 1},
                        {m - 5, b - 5}, {m - 2, b - 5}, {m - 2, t + 5}, {m - 5, t + 5}})
        path.lineTo(p);
    path.close();
    return path;
}

void QXSlider::draw(pf::graphics::GraphicsContext& context, pf::Rect rect) {
    // Painted on every pass: a pass that painted nothing would leave the
    // thumb blank, as the toolkit does not keep the last picture.
    const auto color = fillColor();
    context.save();
    context.setFillColor(color);
    context.setStrokeColor(color);
    lastDrawHeight_ = long(std::trunc(rect.size.height));
    context.fill(arrowPath(rect));
    context.restore();
}

}  // namespace lunvex::ui
