#pragma once
// Determinate ring (or pie) progress views drawn with cairo: the
// QXCircularProgressView with its layer settings, a labelled variant, and
// the simpler stroked CircleProgressView with a tappable centre label. A
// progress animation interpolates what is drawn on the frame clock and
// stores its target when it stops; the indeterminate spin turns the view on
// a display link. Angles are radians, y downward. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>

#include "graphics/Color.h"
#include "graphics/Font.h"
#include "ui/Animator.h"
#include "ui/Label.h"
#include "ui/View.h"

typedef struct _cairo cairo_t;

namespace yw {

// The drawing settings of the ring (the layer's animatable properties).
struct QXCircularProgressLayer {
    pf::graphics::Color trackTintColor = pf::graphics::Color::white().withAlpha(double(0.3f));
    pf::graphics::Color progressTintColor = pf::graphics::Color::white();
    std::optional<pf::graphics::Color> innerTintColor;
    std::int64_t roundedCorners = 0;
    double thicknessRatio = double(0.3f);
    double progress = 0;
    std::int64_t clockwiseProgress = 1;

    // Draws the ring into the rectangle (0, 0, size) of the context.
    void draw(cairo_t* cr, pf::Size size) const;
};

class QXCircularProgressView : public pf::ui::View {
public:
    explicit QXCircularProgressView(pf::Rect frame = pf::makeRect(0, 0, 40, 40));
    ~QXCircularProgressView() override;
    std::string className() const override { return "QXCircularProgressView"; }

    const QXCircularProgressLayer& circularProgressLayer() const { return layer_; }
    void setTrackTintColor(pf::graphics::Color color);
    void setProgressTintColor(pf::graphics::Color color);
    void setInnerTintColor(std::optional<pf::graphics::Color> color);
    void setRoundedCorners(std::int64_t rounded);
    // Clamped to 0…1.
    void setThicknessRatio(double ratio);
    void setClockwiseProgress(std::int64_t clockwise);
    pf::graphics::Color trackTintColor() const { return layer_.trackTintColor; }
    pf::graphics::Color progressTintColor() const { return layer_.progressTintColor; }
    std::optional<pf::graphics::Color> innerTintColor() const { return layer_.innerTintColor; }
    std::int64_t roundedCorners() const { return layer_.roundedCorners; }
    double thicknessRatio() const { return layer_.thicknessRatio; }
    std::int64_t clockwiseProgress() const { return layer_.clockwiseProgress; }

    // The stored progress (during an animation still the old one).
    double progress() const { return layer_.progress; }
    // What is drawn now.
    double presentedProgress() const { return presented_; }
    void setProgress(double progress) { setProgress(progress, false); }
    void setProgress(double progress, bool animated) { setProgress(progress, animated, 0); }
    // The duration is the distance to the clamped target (0 to 1 takes 1 s).
    void setProgress(double progress, bool animated, double initialDelay);
    void setProgress(double progress, bool animated, double initialDelay, double duration);
    bool isAnimatingProgress() const { return animator_ != nullptr; }

    double indeterminateDuration = 2.0;
    std::int64_t indeterminate() const { return spin_ ? 1 : 0; }
    void setIndeterminate(std::int64_t indeterminate);
    // The spin's current rotation (radians).
    double rotation() const { return rotation_; }

    void draw(pf::graphics::GraphicsContext& context, pf::Rect rect) override;

private:
    void progressAnimationDidStop(float toValue);

    QXCircularProgressLayer layer_;
    double presented_ = 0;
    std::shared_ptr<pf::ui::Animator> animator_;
    std::unique_ptr<pf::ui::DisplayLink> spin_;
    double rotation_ = 0;
    double spinStart_ = -1;
};

class QXLabeledCircularProgressView : public QXCircularProgressView {
public:
    explicit QXLabeledCircularProgressView(pf::Rect frame = pf::makeRect(0, 0, 40, 40));
    std::string className() const override { return "QXLabeledCircularProgressView"; }
    // Made on first use: the view's bounds, centred text, clear background.
    const std::shared_ptr<pf::ui::Label>& progressLabel();

private:
    std::shared_ptr<pf::ui::Label> progressLabel_;
};

class CircleProgressViewDelegate {
public:
    virtual ~CircleProgressViewDelegate() = default;
    virtual void theCallbackOfClickCenterLabel() {}
};

class CircleProgressView : public pf::ui::View {
public:
    explicit CircleProgressView(pf::Rect frame = {});
    std::string className() const override { return "CircleProgressView"; }

    double progressWidth = 3.0;
    pf::graphics::Color progressColor = pf::graphics::Color::rgb(1, 0, 0);
    pf::graphics::Color progressBackgroundColor = pf::graphics::Color::grey(0.5);
    bool clockwise = false;
    pf::graphics::Color labelbackgroundColor = pf::graphics::Color::clear();
    pf::graphics::Color textColor = pf::graphics::Color::black();
    pf::graphics::Font textFont = pf::graphics::Font::systemFont(15);
    std::weak_ptr<CircleProgressViewDelegate> delegate;

    float percent() const { return percent_; }
    // A negative value is ignored.
    void setPercent(float percent);
    const std::shared_ptr<pf::ui::Label>& centerLabel();
    void touchCenterLabel();

    void layoutSubviews() override;
    void draw(pf::graphics::GraphicsContext& context, pf::Rect rect) override;
    // The progress arc (start, end, both drawn with increasing angle); nothing for percent 0.
    std::optional<std::pair<double, double>> progressArc() const;

private:
    float percent_ = 0;
    std::shared_ptr<pf::ui::Label> centerLabel_;
};

}  // namespace yw
