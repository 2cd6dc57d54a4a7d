#include "app/ui/framework/header/QXEFPSLabel.h"

#include "app/ui/framework/header/QXLoadingProgressView.h"
#include "foundation/attributed/TextAttributes.h"
#include "graphics/FontManager.h"

namespace lunvex::ui {

std::optional<float> QXEFPSCounter::tick(double timestamp) {
    if (lastTime_ == 0) {
        lastTime_ = timestamp;
        return std::nullopt;
    }
    ++count_;
    const double elapsed = timestamp - lastTime_;
    if (elapsed < 1) return std::nullopt;
    lastTime_ = timestamp;
    const float fps = float(double(count_) / elapsed);
    count_ = 0;
    return fps;
}

pf::AttributedString qxeFPSLabelText(float fps, const pf::graphics::Font& font, const pf::graphics::Font& smallFont) {
    auto text = qxeFPSText(fps);
    const auto n = std::int64_t(text.length());
    auto fontValue = [](const pf::graphics::Font& f) {
        return pf::Value(pf::ObjectPtr(std::make_shared<pf::Font>(f.family(), f.pointSize())));
    };
    text.addAttribute(pf::kFontAttributeName, fontValue(font), {0, n});
    // The gap between the number and the unit.
    if (n >= 4) text.addAttribute(pf::kFontAttributeName, fontValue(smallFont), {n - 4, 1});
    return text;
}

#ifndef NDEBUG
QXEFPSLabel::QXEFPSLabel(pf::Rect frame) : pf::ui::Label(frame) {
    if (frame.size.width == 0 && frame.size.height == 0) setFrame({frame.origin, kDefaultSize});
    auto layer = this->layer();
    layer.cornerRadius = 5;
    layer.masksToBounds = true;
    setLayer(layer);
    setTextAlignment(pf::ui::TextAlignment::Center);
    setUserInteractionEnabled(false);
    setBackgroundColor(pf::graphics::Color::black().withAlpha(0.7));
    const std::string family = pf::graphics::FontManager::shared().hasFamily("Menlo") ? "Menlo" : "Courier";
    font_ = pf::graphics::Font(family, 14);
    smallFont_ = pf::graphics::Font(family, 4);
    setFont(font_);
    link_ = std::make_unique<pf::ui::DisplayLink>([this](double timestamp) { tick(timestamp); });
    link_->start();
}

QXEFPSLabel::~QXEFPSLabel() { link_->invalidate(); }

void QXEFPSLabel::tick(double timestamp) {
    if (auto fps = counter_.tick(timestamp)) setAttributedText(qxeFPSLabelText(*fps, font_, smallFont_));
}
#endif

}  // namespace lunvex::ui
