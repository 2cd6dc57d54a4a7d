#include "YWKit/UI/Views/WaveProgressView.h"

#include <cairo.h>

#include <cmath>

#include "graphics/GraphicsContext.h"

namespace yw {

WaveProgressView::WaveProgressView(pf::Rect frame) : View(frame) {
    // The defaults, in the order the set-up step applies them.
    progressWidth = 3.0;
    progressBackgroundColor = pf::graphics::Color(223 / 255.0, 223 / 255.0, 248 / 255.0, 1);
    setPercent(0);
    pf::ui::Layer l = layer();
    l.masksToBounds = true;
    l.cornerRadius = std::min(frame.size.width / 2, frame.size.height / 2);
    l.borderWidth = progressWidth;
    l.borderColor = progressBackgroundColor;
    setLayer(l);
    firstWaveColor = pf::graphics::Color(134 / 255.0, 216 / 255.0, 210 / 255.0, 0.5);
    secondWaveColor = pf::graphics::Color(134 / 255.0, 216 / 255.0, 210 / 255.0, 1.0);
}

WaveProgressView::~WaveProgressView() { endWaveAnimation(); }

void WaveProgressView::setPercent(float percent) {
    if (percent < 0) return;
    percent_ = percent;
    startWaveAnimation();
}

void WaveProgressView::startWaveAnimation() {
    if (displayLink_) return;
    displayLink_ = std::make_unique<pf::ui::DisplayLink>([this](double) { drawProgress(); });
    displayLink_->start();
}

void WaveProgressView::endWaveAnimation() {
    if (displayLink_) displayLink_->invalidate();
    displayLink_.reset();
}

double WaveProgressView::level() const {
    const double H = frame().size.height, w = progressWidth;
    return (H - w) - (H - 2 * w) * double(percent_);
}

std::vector<pf::Point> WaveProgressView::wavePath(bool cosine) const {
    const double W = frame().size.width, H = frame().size.height, w = progressWidth;
    const double y0 = level();
    std::vector<pf::Point> points{{0, y0}};
    for (float x = 0; double(x) <= W; x += 1.0f) {
        if (percent_ > 1) {
            points.push_back({W, y0});
            break;
        }
        const double phase = offsetX + 2 * M_PI * waveCycle * double(x) / W;
        points.push_back({double(x), y0 + waveAmplitude * (cosine ? std::cos(phase) : std::sin(phase))});
    }
    points.push_back({W, H - w});
    points.push_back({0, H - w});
    return points;
}

void WaveProgressView::drawProgress() {
    if (!isShowWave) {
        showNoWaveProgress();
        return;
    }
    offsetX += waveSpeed;
    if (!firstLayerColor_) firstLayerColor_ = firstWaveColor;
    if (!secondLayerColor_) secondLayerColor_ = secondWaveColor;
    first_ = wavePath(false);
    second_ = wavePath(true);
    setNeedsDisplay();
}

void WaveProgressView::showNoWaveProgress() {
    const double W = frame().size.width, H = frame().size.height, w = progressWidth;
    if (!firstLayerColor_) firstLayerColor_ = firstWaveColor;
    first_ = {{0, level()}, {W, level()}, {W, H - w}, {0, H - w}};
    setNeedsDisplay();
}

const std::shared_ptr<pf::ui::Label>& WaveProgressView::centerLabel() {
    if (!centerLabel_) {
        const double W = frame().size.width, H = frame().size.height;
        centerLabel_ = std::make_shared<pf::ui::Label>(pf::makeRect(0, 0, W, (H - progressWidth) / 2));
        centerLabel_->setCenter({W / 2, (H - progressWidth) / 2});
        centerLabel_->setTextAlignment(pf::ui::TextAlignment::Center);
    }
    return centerLabel_;
}

void WaveProgressView::layoutSubviews() {
    auto& label = centerLabel();
    addSubview(label);
    label->setBackgroundColor(labelbackgroundColor);
    label->setTextColor(textColor);
    label->setFont(textFont);
    bringSubviewToFront(label);
}

void WaveProgressView::draw(pf::graphics::GraphicsContext& context, pf::Rect) {
    cairo_t* cr = context.cairo();
    auto fill = [cr](const std::vector<pf::Point>& points, const pf::graphics::Color& c) {
        if (points.empty()) return;
        cairo_new_path(cr);
        cairo_move_to(cr, points[0].x, points[0].y);
        for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), c.alpha());
        cairo_fill(cr);
    };
    cairo_save(cr);
    if (firstLayerColor_) fill(first_, *firstLayerColor_);
    if (secondLayerColor_) fill(second_, *secondLayerColor_);
    cairo_restore(cr);
}

}  // namespace yw
