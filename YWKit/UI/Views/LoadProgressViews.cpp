#include "YWKit/UI/Views/LoadProgressViews.h"

#include <cairo.h>

#include <cmath>

#include "foundation/notification/NotificationCenter.h"
#include "foundation/system/Random.h"
#include "graphics/GraphicsContext.h"
#include "ui/FrameClock.h"

namespace yw {

namespace load_progress_views_detail {
double phase(double t, double period) { return period > 0 ? t - std::floor(t / period) * period : 0; }
double easeIn(double x) { return pf::ui::Animator::curved(pf::ui::AnimationCurve::EaseIn, std::clamp(x, 0.0, 1.0)); }
double easeOut(double x) { return pf::ui::Animator::curved(pf::ui::AnimationCurve::EaseOut, std::clamp(x, 0.0, 1.0)); }
double easeInOut(double x) {
    return pf::ui::Animator::curved(pf::ui::AnimationCurve::EaseInOut, std::clamp(x, 0.0, 1.0));
}
}  // namespace load_progress_views_detail

QXLoadProgressBase::QXLoadProgressBase(pf::Rect frame, double duration, double width)
    : View(frame), animationDuration(duration), progressWidth(width) {}

QXLoadProgressBase::~QXLoadProgressBase() {
    if (observer_) pf::NotificationCenter::defaultCenter().removeObserver(observer_);
}

void QXLoadProgressBase::addNotificationObserver() {
    if (observer_) return;
    // The desktop application posts its activation under the platform's name.
    observer_ = pf::NotificationCenter::defaultCenter().addObserver(
        "UIApplicationDidBecomeActiveNotification", nullptr, nullptr, [this](const pf::Notification&) { addAnimation(); });
}

void QXLoadProgressBase::addAnimation() {
    start_ = -1;
    link_ = std::make_unique<pf::ui::DisplayLink>([this](double timestamp) {
        if (start_ < 0) start_ = timestamp;
        frame_ = frameAt(timestamp - start_);
        setNeedsDisplay();
    });
    link_->start();
}

void QXLoadProgressBase::layoutSubviews() {
    if (!strokeColor_) strokeColor_ = pf::graphics::Color::black();
    addAnimation();
}

void QXLoadProgressBase::strokeArc(cairo_t* cr, const pf::graphics::Color& color) const {
    const Arc a = arc();
    const double W = frame().size.width, H = frame().size.height;
    const double span = a.end - a.start;
    const double from = a.start + span * frame_.strokeStart, to = a.start + span * frame_.strokeEnd;
    if (to <= from || a.radius <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, W / 2, H / 2);
    cairo_rotate(cr, frame_.rotation);
    cairo_new_path(cr);
    if (a.clockwise)
        cairo_arc(cr, 0, 0, a.radius, from, to);
    else
        cairo_arc_negative(cr, 0, 0, a.radius, -from, -to);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, progressWidth);
    cairo_set_source_rgba(cr, color.red(), color.green(), color.blue(), color.alpha());
    cairo_stroke(cr);
    cairo_restore(cr);
}

HemicycleLoadProgressView::HemicycleLoadProgressView(pf::Rect frame) : QXLoadProgressBase(frame, 1.0, 2.0) {
    setBackgroundColor(pf::graphics::Color::white());
}

QXLoadFrame HemicycleLoadProgressView::frameAt(double t) const {
    return {2 * M_PI * load_progress_views_detail::phase(t, animationDuration) / animationDuration, 0, 1};
}

HemicycleLoadProgressView::Arc HemicycleLoadProgressView::arc() const {
    const double r = (frame().size.width - progressWidth) / 2;
    // Clockwise: the quarter from -π/4 to π/4; otherwise the long way round (three quarters).
    if (clockwise) return {r, -M_PI / 4, M_PI / 4, true};
    return {r, M_PI / 4, 2 * M_PI - M_PI / 4, true};
}

void HemicycleLoadProgressView::draw(pf::graphics::GraphicsContext& context, pf::Rect) {
    cairo_t* cr = context.cairo();
    const double W = frame().size.width, H = frame().size.height;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, W / 2, H / 2, (W - progressWidth) / 2, 0, 2 * M_PI);
    cairo_set_line_width(cr, progressWidth);
    const auto& bg = progressBackgroundColor;
    cairo_set_source_rgba(cr, bg.red(), bg.green(), bg.blue(), bg.alpha());
    cairo_stroke(cr);
    cairo_restore(cr);
    if (!strokeColor_) strokeColor_ = progressColor;
    strokeArc(cr, *strokeColor_);
}

LoadProgressView::LoadProgressView(pf::Rect frame) : QXLoadProgressBase(frame, 1.0, 3.0) {}

LoadProgressView::~LoadProgressView() {
    if (timer_) pf::ui::FrameClock::shared().remove(timer_);
}

QXLoadFrame LoadProgressView::frameAt(double t) const {
    using namespace load_progress_views_detail;
    const double D = animationDuration;
    const double p = phase(t, 2 * D);
    QXLoadFrame f;
    f.rotation = 2 * M_PI * phase(t, 3.0) / 3.0;  // a fixed 3 s turn
    f.strokeEnd = p < D ? easeIn(p / D) : 1;
    f.strokeStart = p < 1.0 ? 0 : (p - 1.0 < D ? easeOut((p - 1.0) / D) : 1);  // begins 1 s into the cycle
    return f;
}

LoadProgressView::Arc LoadProgressView::arc() const {
    const double w = progressWidth;
    return {(frame().size.width - 2 * w) / 2, 0, 2 * M_PI, true};
}

void LoadProgressView::layoutSubviews() {
    if (!strokeColor_ && !progressColors.empty()) strokeColor_ = progressColors.front();
    addAnimation();
    if (!timer_ && progressColors.size() >= 2) scheduleColorChange();
}

void LoadProgressView::scheduleColorChange() {
    timer_ = pf::ui::FrameClock::shared().after(1.0, [this] {
        changeProgressColor();
        scheduleColorChange();
    });
}

void LoadProgressView::changeProgressColor() {
    if (progressColors.empty()) return;
    strokeColor_ = progressColors[pf::randomUInt32() % progressColors.size()];
    setNeedsDisplay();
}

void LoadProgressView::draw(pf::graphics::GraphicsContext& context, pf::Rect) {
    if (strokeColor_) strokeArc(context.cairo(), *strokeColor_);
}

ArcLoadProgressView::ArcLoadProgressView(pf::Rect frame) : QXLoadProgressBase(frame, 1.5, 2.0) {
    setBackgroundColor(pf::graphics::Color::white());
}

QXLoadFrame ArcLoadProgressView::frameAt(double t) const {
    using namespace load_progress_views_detail;
    const double D = animationDuration;
    const double p = phase(t, 2 * D);
    QXLoadFrame f;
    f.rotation = 2 * M_PI * easeInOut(phase(t, D) / D);
    f.strokeEnd = p < D ? p / D : 1;
    f.strokeStart = p < D ? 0 : (p - D) / D;
    return f;
}

ArcLoadProgressView::Arc ArcLoadProgressView::arc() const {
    return {(frame().size.width - progressWidth) / 2, -M_PI / 2, 3 * M_PI / 2, true};
}

std::optional<std::vector<pf::Point>> ArcLoadProgressView::playTriangle() const {
    const double W = frame().size.width, H = frame().size.height, w = progressWidth;
    if (W != H) return std::nullopt;
    return std::vector<pf::Point>{{2 * W / 3 + w, H / 2}, {W / 3 + w, H / 2 - W / 6}, {W / 3 + w, H / 2 + W / 6}};
}

void ArcLoadProgressView::draw(pf::graphics::GraphicsContext& context, pf::Rect) {
    cairo_t* cr = context.cairo();
    if (auto triangle = playTriangle()) {
        const double W = frame().size.width, H = frame().size.height;
        cairo_save(cr);
        // The triangle turns with the view.
        cairo_translate(cr, W / 2, H / 2);
        cairo_rotate(cr, currentFrame().rotation);
        cairo_translate(cr, -W / 2, -H / 2);
        cairo_move_to(cr, (*triangle)[0].x, (*triangle)[0].y);
        cairo_line_to(cr, (*triangle)[1].x, (*triangle)[1].y);
        cairo_line_to(cr, (*triangle)[2].x, (*triangle)[2].y);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, progressColor.red(), progressColor.green(), progressColor.blue(),
                              progressColor.alpha());
        cairo_fill(cr);
        cairo_restore(cr);
    }
    if (!strokeColor_) strokeColor_ = progressColor;
    strokeArc(cr, *strokeColor_);
}

}  // namespace yw
