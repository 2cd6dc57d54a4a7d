#include "app/ui/framework/header/QXLoadingProgressView.h"

#include <algorithm>
#include <cmath>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "corvik/QXDispatch.h"
#include "foundation/attributed/TextAttributes.h"
#include "graphics/GraphicsContext.h"
#include "ui/MainThread.h"

namespace lunvex::ui {

QXLoadingProgressView::QXLoadingProgressView(pf::Rect frame) : pf::ui::View(frame) {
    setBackgroundColor(pf::graphics::Color::clear());
}

double QXLoadingProgressView::progress() const {
    std::lock_guard lk(lock_);
    return progress_;
}

void QXLoadingProgressView::setProgress(double progress) {
    progress = std::clamp(progress, 0.0, 1.0);
    {
        std::lock_guard lk(lock_);
        if (progress == progress_) return;
        progress_ = progress;
        ++updates_;
    }
    std::weak_ptr<QXLoadingProgressView> weak = std::static_pointer_cast<QXLoadingProgressView>(shared_from_this());
    corvik::QXDispatch::ASYN_MainForce([weak] {
        if (auto self = weak.lock()) self->safeUpdate();
    });
}

pf::graphics::Color QXLoadingProgressView::progressColor() {
    // A finished bar already drawn in full repaints in the track colour.
    if (!isLoading() && isDrawFinished()) return backgroundColor().value_or(pf::graphics::Color::clear());
    if (!color_) color_ = pf::graphics::Color::rgb(80 / 255.0, 141 / 255.0, 251 / 255.0);
    return *color_;
}

void QXLoadingProgressView::setProgressColor(pf::graphics::Color color) {
    if (color_ && *color_ == color) return;
    color_ = color;
    std::weak_ptr<QXLoadingProgressView> weak = std::static_pointer_cast<QXLoadingProgressView>(shared_from_this());
    corvik::QXDispatch::ASYN_MainForce([weak] {
        if (auto self = weak.lock()) self->setNeedsDisplay();
    });
}

void QXLoadingProgressView::safeUpdate() {
    setNeedsDisplay();
    if (!finishedAutoHide) return;
    double p = progress();
    if (p >= 0.9999) return;  // the full drawing starts the hide
    if (p > 0) {
        cancelHide();
        if (isHidden()) setHidden(false);
    } else {
        delayHideAnimation();
    }
}

void QXLoadingProgressView::draw(pf::graphics::GraphicsContext& context, pf::Rect rect) {
    double p = progress();
    pf::Rect bar = pf::makeRect(rect.origin.x, rect.origin.y, rect.size.width * p, rect.size.height);
    if (progressImage && !progressImage->isNull()) {
        context.drawImage(*progressImage, bar);
    } else {
        context.setFillColor(progressColor());
        context.fillRect(bar);
    }
    drawProgress_ = p;
    if (finishedAutoHide && drawProgress_ >= 0.9999) delayHideAnimation();
}

void QXLoadingProgressView::delayHideAnimation() {
    std::uint64_t generation = ++hideGeneration_;
    std::weak_ptr<QXLoadingProgressView> weak = std::static_pointer_cast<QXLoadingProgressView>(shared_from_this());
    corvik::QXDispatch::ASYN_After(kHideDelay, [weak, generation] {
        if (auto self = weak.lock(); self && self->hideGeneration_ == generation) self->hideAnimation();
    });
}

void QXLoadingProgressView::hideAnimation() {
    if (isHidden()) return;
    setAlpha(1);
    auto self = std::static_pointer_cast<QXLoadingProgressView>(shared_from_this());
    std::uint64_t generation = hideGeneration_;
    pf::ui::View::animate(kFadeDuration, kFadeDelay, [self] { self->setAlpha(0); }, [self, generation](bool) {
        // A load that started meanwhile keeps the bar.
        if (self->hideGeneration_ == generation) self->setHidden(true);
        self->setAlpha(1);
    });
}

std::shared_ptr<RBNavLoadingView> RBNavLoadingView::create(pf::Rect frame) {
    auto v = std::make_shared<RBNavLoadingView>(frame);
    v->awakeFromNib();
    return v;
}

void RBNavLoadingView::awakeFromNib() {
    const auto b = bounds();
    indicator = std::make_shared<pf::ui::ActivityIndicator>(pf::makeRect(0, (b.size.height - 20) / 2, 20, 20));
    label = std::make_shared<pf::ui::Label>(pf::makeRect(26, 0, std::max(0.0, b.size.width - 26), b.size.height),
                                            yw::localized("下载中..."));
    addSubview(indicator);
    addSubview(label);
    setBackgroundColor(pf::graphics::Color::clear());
    label->setBackgroundColor(pf::graphics::Color::clear());
    addStyleClass("navLoadingView");
}

pf::graphics::Color qxeFPSColor(float fps) {
    double hue = 0.27 * (fps / 60.0 - 0.2);
    // HSB (saturation 1, brightness 0.9) to RGB; a hue below 0 wraps to red.
    hue = hue - std::floor(hue);
    double v = 0.9, h6 = hue * 6;
    int i = int(std::floor(h6)) % 6;
    double f = h6 - std::floor(h6), p = 0, q = v * (1 - f), t = v * f;
    switch (i) {
        case 0: return pf::graphics::Color::rgb(v, t, p);
        case 1: return pf::graphics::Color::rgb(q, v, p);
        case 2: return pf::graphics::Color::rgb(p, v, t);
        case 3: return pf::graphics::Color::rgb(p, q, v);
        case 4: return pf::graphics::Color::rgb(t, p, v);
        default: return pf::graphics::Color::rgb(v, p, q);
    }
}

pf::AttributedString qxeFPSText(float fps) {
    std::string text = std::to_string(int(std::lround(fps))) + " FPS";
    pf::AttributedString s(text);
    auto c = qxeFPSColor(fps);
    const std::int64_t n = std::int64_t(text.size());
    s.addAttribute(pf::kForegroundColorAttributeName,
                   pf::Value(pf::ObjectPtr(pf::Color::make(c.red(), c.green(), c.blue(), 1))), {0, n - 3});
    s.addAttribute(pf::kForegroundColorAttributeName, pf::Value(pf::ObjectPtr(pf::Color::make(1, 1, 1, 1))),
                   {n - 3, 3});
    return s;
}

}  // namespace lunvex::ui
