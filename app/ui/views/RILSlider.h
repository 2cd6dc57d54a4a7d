#pragma once
// RILSlider: a slider drawn in code (track, filled part, ring-and-dot thumb),
// horizontal (direction 0) or vertical. A touch's position along the slider
// becomes ratioNum, and ratioNum a value between minValue and maxValue. The
// thumb follows ratioNum, never value; a value outside the bounds is clamped
// silently. Main thread.
#include <functional>
#include <memory>

#include "graphics/BezierPath.h"
#include "graphics/Color.h"
#include "ui/Control.h"
#include "ui/GestureRecognizer.h"

namespace lunvex::ui {

class RILSlider : public pf::ui::Control {
public:
    RILSlider(pf::Rect frame, long direction);
    std::string className() const override { return "RILSlider"; }

    long direction = 0;
    double minValue = 0;
    double maxValue = 1;
    pf::graphics::Color lineColor = pf::graphics::Color::white();
    pf::graphics::Color slidedLineColor{1, 0, 0, 1};
    pf::graphics::Color circleColor = pf::graphics::Color::white();
    double lineWidth = 1;
    double circleRadius = 10;
    std::function<void(double)> StateChanged;
    std::function<void(double)> StateEnd;
    void sliderChangeBlock(std::function<void(double)> block) { StateChanged = std::move(block); }
    void sliderTouchEndBlock(std::function<void(double)> block) { StateEnd = std::move(block); }

    double value() const { return value_; }
    void setValue(double value);
    double ratioNum() const { return ratioNum_; }
    void setRatioNum(double ratio);
    bool isSliding() const { return isSliding_; }

    // Touches in the slider's coordinates (the recogniser's, or a test's).
    void touchesBegan(pf::Point location);
    void touchesMoved(pf::Point location);
    void touchesEnded(pf::Point location);
    void touchesCancelled(pf::Point location);

    // What drawing uses: the filled part's end and the thumb's centre.
    pf::Point trackStart() const;
    pf::Point filledEnd() const;
    pf::Point thumbCenter() const;
    void draw(pf::graphics::GraphicsContext& context, pf::Rect rect) override;

private:
    void updateTouchPoint(pf::Point location);
    void callbackTouchEnd(bool end);
    double value_ = 0;
    double ratioNum_ = 0;
    bool isSliding_ = false;
    std::shared_ptr<pf::ui::GestureRecognizer> touches_;
};

}  // namespace lunvex::ui
