#include "app/ui/views/RBbadgeView.h"

#include <limits>

#include "corvik/QXDispatch.h"
#include "foundation/attributed/AttributedString.h"
#include "graphics/BezierPath.h"
#include "graphics/GraphicsContext.h"
#include "graphics/TextMeasurer.h"

namespace lunvex::ui {

namespace rb_badge_view {

const pf::graphics::Color kRed(1, 0, 0, 1);
const pf::graphics::Color kWhite(1, 1, 1, 1);

bool shown(std::int64_t v) { return v >= 1 && v <= RBbadgeView::kMaxShown; }

}  // namespace rb_badge_view

using namespace rb_badge_view;

RBbadgeView::RBbadgeView(pf::Rect frame) : pf::ui::View(frame) {
    setBackgroundColor(std::nullopt);
    setUserInteractionEnabled(false);
    _updateContent();
    ICommon();
}

std::int64_t RBbadgeView::badgeValue() const {
    std::lock_guard guard(lock_);
    return badgeValue_;
}

void RBbadgeView::schedule(std::function<void(RBbadgeView&)> update) {
    ++scheduled_;
    std::weak_ptr<pf::Object> weak = weak_from_this();
    auto run = [weak, update = std::move(update)] {
        if (auto self = std::static_pointer_cast<RBbadgeView>(weak.lock())) update(*self);
    };
    if (weak.expired()) {
        // Not shared yet (being built): update in place.
        update(*this);
        return;
    }
    corvik::QXDispatch::ASYN_Main(std::move(run));
}

void RBbadgeView::setBadgeValue(std::int64_t value) {
    {
        std::lock_guard guard(lock_);
        if (value == badgeValue_) return;
        badgeValue_ = value;
    }
    schedule([](RBbadgeView& v) { v._updateContent(); });
}

void RBbadgeView::setFillColor(std::optional<pf::graphics::Color> color) {
    if (color == fillColor_) return;
    fillColor_ = color;
    schedule([](RBbadgeView& v) { v.setNeedsDisplay(); });
}

void RBbadgeView::setTextColor(std::optional<pf::graphics::Color> color) {
    if (color == textColor_) return;
    textColor_ = color;
    schedule([](RBbadgeView& v) { v.setNeedsDisplay(); });
}

pf::Size RBbadgeView::lbsize() const {
    double h = frame().size.height;
    if (!shown(badgeValue())) return {h, h};
    pf::graphics::TextMeasurer measure(pf::AttributedString(badgeStringValue()), std::numeric_limits<float>::max(),
                                       badgeFont());
    pf::Size text = measure.size();
    pf::Size size{text.width + 6, text.height};
    if (size.width < h) size.width = h;
    return size;
}

pf::Rect RBbadgeView::contentLabelFrame() const {
    pf::Size s = frame().size;
    double w = lbsize().width;
    return {{s.width - w, 0}, {w, s.height}};
}

pf::Rect RBbadgeLeftView::contentLabelFrame() const {
    pf::Size s = frame().size;
    return {{2, 0}, {lbsize().width, s.height}};
}

pf::Rect RBbadgeCenterView::contentLabelFrame() const {
    pf::Size s = frame().size;
    double h = s.height;
    return {{(s.width - h) / 2, 0}, {h, h}};
}

void RBbadgeView::_updateContent() {
    setHidden(!shown(badgeValue()));
    setNeedsDisplay();
}

void RBbadgeView::draw(pf::graphics::GraphicsContext& context, pf::Rect) {
    if (cornerRadius_ < 0) {
        double h = frame().size.height;
        cornerRadius_ = h > 0 ? h / 2 : 6;
    }
    if (!shown(badgeValue())) return;
    pf::Rect pill = contentLabelFrame();
    // The pill keeps its own colour whatever the host's background is.
    context.setFillColor(fillColor_.value_or(kRed));
    context.fill(pf::graphics::BezierPath::roundedRect(pill, std::min(cornerRadius_, pill.size.height / 2)));
    std::string text = badgeStringValue();
    pf::graphics::TextMeasurer measure(pf::AttributedString(text), 0, badgeFont());
    pf::Size ts = measure.size();
    context.drawText(text,
                     {pill.origin.x + (pill.size.width - ts.width) / 2, pill.origin.y + (pill.size.height - ts.height) / 2},
                     badgeFont(), textColor_.value_or(kWhite));
}

void RBbadgeView::addTap() {
    if (tapGesture_) return;
    std::weak_ptr<pf::Object> weak = weak_from_this();
    tapGesture_ = std::make_shared<pf::ui::TapGestureRecognizer>([weak](pf::ui::GestureRecognizer&) {
        if (auto self = std::static_pointer_cast<RBbadgeView>(weak.lock())) self->tapAction();
    });
    setUserInteractionEnabled(true);
    addGestureRecognizer(tapGesture_);
}

void RBbadgeView::tapAction() {
    if (tapBlock) tapBlock(*this);
}

}  // namespace lunvex::ui
