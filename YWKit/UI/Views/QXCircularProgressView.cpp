#include "YWKit/UI/Views/QXCircularProgressView.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "graphics/GraphicsContext.h"
#include "ui/FrameClock.h"
#include "ui/GestureRecognizer.h"

namespace yw {

void QXCircularProgressLayer::draw(cairo_t* cr, pf::Size size) const {
    const double cx = size.width / 2, cy = size.height / 2;
    const double r = std::min(size.width, size.height) / 2;
    const double p = std::min(progress, 0.9999998807907104);
    const double a = double(float(clockwiseProgress ? p * 2 * M_PI - M_PI / 2 : 3 * M_PI / 2 - p * 2 * M_PI));
    auto fill = [cr](const pf::graphics::Color& c) {
        cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), c.alpha());
        cairo_fill(cr);
    };
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    cairo_arc_negative(cr, cx, cy, r, double(float(2 * M_PI)), 0);
    cairo_close_path(cr);
    fill(trackTintColor);
    const double t = thicknessRatio;
    if (p > 0) {
        const double start = double(float(3 * M_PI / 2));
        cairo_move_to(cr, cx, cy);
        if (clockwiseProgress)
            cairo_arc(cr, cx, cy, r, start, a);
        else
            cairo_arc_negative(cr, cx, cy, r, start, a);
        cairo_close_path(cr);
        fill(progressTintColor);
        if (roundedCorners) {
            const double d = t * r;
            cairo_arc(cr, cx - d / 2 + d / 2, d / 2, d / 2, 0, 2 * M_PI);
            fill(progressTintColor);
            const double ex = r + r * (1 - t / 2) * std::cos(a), ey = r + r * (1 - t / 2) * std::sin(a);
            cairo_arc(cr, ex, ey, d / 2, 0, 2 * M_PI);
            fill(progressTintColor);
        }
    }
    const double inner = r * (1 - t);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_arc(cr, cx, cy, std::max(0.0, inner), 0, 2 * M_PI);
    cairo_fill(cr);
    if (innerTintColor) {
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_arc(cr, cx, cy, std::max(0.0, inner), 0, 2 * M_PI);
        fill(*innerTintColor);
    }
    cairo_restore(cr);
}

QXCircularProgressView::QXCircularProgressView(pf::Rect frame) : View(frame) {
    setBackgroundColor(pf::graphics::Color::clear());
}

QXCircularProgressView::~QXCircularProgressView() = default;

void QXCircularProgressView::setTrackTintColor(pf::graphics::Color color) {
    layer_.trackTintColor = color;
    setNeedsDisplay();
}
void QXCircularProgressView::setProgressTintColor(pf::graphics::Color color) {
    layer_.progressTintColor = color;
    setNeedsDisplay();
}
void QXCircularProgressView::setInnerTintColor(std::optional<pf::graphics::Color> color) {
    layer_.innerTintColor = color;
    setNeedsDisplay();
}
void QXCircularProgressView::setRoundedCorners(std::int64_t rounded) {
    layer_.roundedCorners = rounded;
    setNeedsDisplay();
}
void QXCircularProgressView::setThicknessRatio(double ratio) {
    layer_.thicknessRatio = std::clamp(ratio, 0.0, 1.0);
    setNeedsDisplay();
}
void QXCircularProgressView::setClockwiseProgress(std::int64_t clockwise) {
    layer_.clockwiseProgress = clockwise;
    setNeedsDisplay();
}

void QXCircularProgressView::setProgress(double progress, bool animated, double initialDelay) {
    const double target = std::clamp(progress, 0.0, 1.0);
    setProgress(progress, animated, initialDelay, std::fabs(layer_.progress - target));
}

void QXCircularProgressView::setProgress(double progress, bool animated, double initialDelay, double duration) {
    setIndeterminate(0);
    if (animator_) {
        auto old = std::move(animator_);
        old->stopAnimation(false);
    }
    const double target = std::clamp(progress, 0.0, 1.0);
    if (!animated) {
        layer_.progress = target;
        presented_ = target;
        setNeedsDisplay();
        return;
    }
    const float from = float(layer_.progress), to = float(target);
    auto animator = pf::ui::Animator::create(duration, pf::ui::AnimationCurve::EaseInOut);
    animator->addProgress([this, from, to](double t) {
        presented_ = double(from) + (double(to) - double(from)) * t;
        setNeedsDisplay();
    });
    // Weakly: the animator owns this block, and a stopped animation never runs it.
    animator->addCompletion([this, to, weak = std::weak_ptr<pf::ui::Animator>(animator)](pf::ui::AnimatingPosition) {
        if (animator_ && animator_ == weak.lock()) animator_.reset();
        progressAnimationDidStop(to);
    });
    animator_ = animator;
    animator->startAnimation(initialDelay);
}

void QXCircularProgressView::progressAnimationDidStop(float toValue) {
    layer_.progress = double(toValue);
    presented_ = layer_.progress;
    setNeedsDisplay();
}

void QXCircularProgressView::setIndeterminate(std::int64_t indeterminate) {
    if (indeterminate == 0) {
        spin_.reset();
        rotation_ = 0;
        return;
    }
    if (spin_) return;
    const double direction = indeterminate > 0 ? 1 : -1;
    spinStart_ = -1;
    spin_ = std::make_unique<pf::ui::DisplayLink>([this, direction](double timestamp) {
        if (spinStart_ < 0) spinStart_ = timestamp;
        const double turns = indeterminateDuration > 0 ? (timestamp - spinStart_) / indeterminateDuration : 0;
        rotation_ = direction * 2 * M_PI * (turns - std::floor(turns));
        pf::ui::Layer l = layer();
        l.transform[0] = std::cos(rotation_);
        l.transform[1] = std::sin(rotation_);
        l.transform[2] = -std::sin(rotation_);
        l.transform[3] = std::cos(rotation_);
        setLayer(l);
    });
    spin_->start();
}

void QXCircularProgressView::draw(pf::graphics::GraphicsContext& context, pf::Rect) {
    QXCircularProgressLayer shown = layer_;
    shown.progress = presented_;
    shown.draw(context.cairo(), bounds().size);
}

QXLabeledCircularProgressView::QXLabeledCircularProgressView(pf::Rect frame) : QXCircularProgressView(frame) {}

const std::shared_ptr<pf::ui::Label>& QXLabeledCircularProgressView::progressLabel() {
    if (!progressLabel_) {
        progressLabel_ = std::make_shared<pf::ui::Label>(bounds());
        progressLabel_->setTextAlignment(pf::ui::TextAlignment::Center);
        progressLabel_->setBackgroundColor(pf::graphics::Color::clear());
        addSubview(progressLabel_);
    }
    return progressLabel_;
}

CircleProgressView::CircleProgressView(pf::Rect frame) : View(frame) {}

void CircleProgressView::setPercent(float percent) {
    if (percent < 0) return;
    percent_ = percent;
    setNeedsDisplay();
}

const std::shared_ptr<pf::ui::Label>& CircleProgressView::centerLabel() {
    if (!centerLabel_) {
        const double W = frame().size.width, H = frame().size.height;
        centerLabel_ = std::make_shared<pf::ui::Label>(pf::makeRect(0, 0, W - 2 * (progressWidth + 5), H / 2));
        centerLabel_->setCenter({W / 2, H / 2});
        centerLabel_->setTextAlignment(pf::ui::TextAlignment::Center);
        centerLabel_->setUserInteractionEnabled(true);
        pf::ui::Layer l = centerLabel_->layer();
        l.cornerRadius = 5;
        l.masksToBounds = true;
        centerLabel_->setLayer(l);
        centerLabel_->addGestureRecognizer(std::make_shared<pf::ui::TapGestureRecognizer>(
            [this](pf::ui::GestureRecognizer& tap) {
                if (tap.state() == pf::ui::GestureState::Ended) touchCenterLabel();
            }));
    }
    return centerLabel_;
}

void CircleProgressView::touchCenterLabel() {
    if (auto d = delegate.lock()) d->theCallbackOfClickCenterLabel();
}

void CircleProgressView::layoutSubviews() {
    auto& label = centerLabel();
    addSubview(label);
    label->setBackgroundColor(labelbackgroundColor);
    label->setTextColor(textColor);
    label->setFont(textFont);
}

std::optional<std::pair<double, double>> CircleProgressView::progressArc() const {
    if (percent_ == 0) return std::nullopt;
    const double a = double(2 * percent_) * M_PI - M_PI / 2;
    if (!clockwise) return std::make_pair(-M_PI / 2, a);
    if (int(percent_) == 1) return std::make_pair(-M_PI / 2, -M_PI / 2);
    return std::make_pair(a, -M_PI / 2);
}

void CircleProgressView::draw(pf::graphics::GraphicsContext& context, pf::Rect) {
    cairo_t* cr = context.cairo();
    const double W = frame().size.width, H = frame().size.height;
    const double radius = (W - progressWidth) / 2;
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_set_line_width(cr, progressWidth);
    const auto& bg = progressBackgroundColor;
    cairo_new_path(cr);
    cairo_arc(cr, W / 2, H / 2, radius, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, bg.red(), bg.green(), bg.blue(), bg.alpha());
    cairo_stroke(cr);
    if (auto arc = progressArc()) {
        cairo_new_path(cr);
        // Increasing angle; an equal start and end draws nothing.
        if (arc->first != arc->second) cairo_arc(cr, W / 2, H / 2, radius, arc->first, arc->second);
        cairo_set_source_rgba(cr, progressColor.red(), progressColor.green(), progressColor.blue(),
                              progressColor.alpha());
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}  // namespace yw
