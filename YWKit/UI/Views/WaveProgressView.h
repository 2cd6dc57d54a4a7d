#pragma once
// WaveProgressView: a level 0…1 shown as water filling the view from the
// bottom, its surface two moving waves (a sine and a cosine) in two shades,
// with a label in the middle. Every display frame (a pf::ui::DisplayLink)
// advances the phase and rebuilds both paths, from creation until
// endWaveAnimation. Main thread only.
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/geometry/Geometry.h"
#include "graphics/Color.h"
#include "graphics/Font.h"
#include "ui/Animator.h"
#include "ui/Label.h"
#include "ui/View.h"

namespace yw {

class WaveProgressView : public pf::ui::View {
public:
    explicit WaveProgressView(pf::Rect frame = {});
    ~WaveProgressView() override;
    std::string className() const override { return "WaveProgressView"; }

    pf::graphics::Color progressBackgroundColor;
    double progressWidth = 3.0;
    pf::graphics::Color labelbackgroundColor = pf::graphics::Color::clear();
    pf::graphics::Color textColor = pf::graphics::Color::black();
    pf::graphics::Font textFont = pf::graphics::Font::systemFont(15);
    bool isShowWave = true;
    pf::graphics::Color firstWaveColor;
    pf::graphics::Color secondWaveColor;
    double waveAmplitude = 4.0;
    double waveSpeed = 0.3 / M_PI;
    double waveCycle = 1.0;
    double offsetX = 0;

    float percent() const { return percent_; }
    // A negative value is ignored; any other is stored and starts the animation.
    void setPercent(float percent);
    void startWaveAnimation();
    void endWaveAnimation();
    bool isAnimating() const { return displayLink_ != nullptr; }
    // One animation frame.
    void drawProgress();
    void showNoWaveProgress();
    // (H - w) - (H - 2w) × percent.
    double level() const;

    const std::shared_ptr<pf::ui::Label>& centerLabel();
    // The closed outlines the two layers fill (first: sine, second: cosine).
    const std::vector<pf::Point>& firstWavePath() const { return first_; }
    const std::vector<pf::Point>& secondWavePath() const { return second_; }

    void layoutSubviews() override;
    void draw(pf::graphics::GraphicsContext& context, pf::Rect rect) override;

private:
    std::vector<pf::Point> wavePath(bool cosine) const;

    float percent_ = 0;
    std::unique_ptr<pf::ui::DisplayLink> displayLink_;
    std::shared_ptr<pf::ui::Label> centerLabel_;
    std::vector<pf::Point> first_, second_;
    // Layer colours are taken when the layers are first made.
    std::optional<pf::graphics::Color> firstLayerColor_, secondLayerColor_;
};

}  // namespace yw
