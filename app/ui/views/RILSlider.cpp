#include "app/ui/views/RILSlider.h"

#include <algorithm>
#include <cmath>

#include "graphics/GraphicsContext.h"

namespace lunvex::ui {

namespace ril_slider {

// Hands every touch phase to the slider, recognising nothing itself.
class SliderTouches : public pf::ui::GestureRecognizer {
public:
    explicit SliderTouches(RILSlider* slider) : slider_(slider) {}

protected:
    void touch(pf::ui::TouchPhase phase, pf::Point location) override {
        switch (phase) {
            case pf::ui::TouchPhase::Began: slider_->touchesBegan(location); break;
            case pf::ui::TouchPhase::Moved: slider_->touchesMoved(location); break;
            case pf::ui::TouchPhase::Ended: slider_->touchesEnded(location); break;
            case pf::ui::TouchPhase::Cancelled: slider_->touchesCancelled(location); break;
        }
    }

private:
    RILSlider* slider_;
};

}  // namespace ril_slider

RILSlider::RILSlider(pf::Rect frame, long dir) : pf::ui::Control(frame), direction(dir) {
    setBackgroundColor(pf::graphics::Color::clear());
    touches_ = std::make_shared<ril_slider::SliderTouches>(this);
    addGestureRecognizer(touches_);
}

void RILSlider::setRatioNum(double ratio) {
    if (ratio == ratioNum_ && !std::isnan(ratio)) return;
    ratioNum_ = ratio;
    setValue((maxValue - minValue) * ratio + minValue);
}

void RILSlider::setValue(double v) {
    if (v == value_) return;
    if (v < minValue) {
        value_ = minValue;
        return;
    }
    if (v > maxValue) {
        value_ = maxValue;
        return;
    }
    value_ = v;
    setNeedsDisplay();
    if (StateChanged) StateChanged(v);
}

void RILSlider::updateTouchPoint(pf::Point p) {
    pf::Size size = frame().size;
    if (direction != 0)
        setRatioNum(size.height > 0 ? p.y / size.height : 0);
    else
        setRatioNum(size.width > 0 ? p.x / size.width : 0);
}

void RILSlider::callbackTouchEnd(bool end) {
    isSliding_ = !end;
    if (end && StateEnd) StateEnd(value_);
}

void RILSlider::touchesBegan(pf::Point p) { updateTouchPoint(p), callbackTouchEnd(false); }
void RILSlider::touchesMoved(pf::Point p) { updateTouchPoint(p), callbackTouchEnd(false); }
void RILSlider::touchesEnded(pf::Point p) { updateTouchPoint(p), callbackTouchEnd(true); }
void RILSlider::touchesCancelled(pf::Point p) { updateTouchPoint(p), callbackTouchEnd(true); }

pf::Point RILSlider::trackStart() const {
    pf::Size s = frame().size;
    if (direction != 0) return {(s.width - lineWidth) / 2, circleRadius};
    return {circleRadius, (s.height - lineWidth) / 2};
}

pf::Point RILSlider::filledEnd() const {
    pf::Size s = frame().size;
    double r = circleRadius;
    if (direction != 0) return {(s.width - lineWidth) / 2, std::max(ratioNum_ * s.height - r, r)};
    return {std::max(ratioNum_ * s.width - r, r), (s.height - lineWidth) / 2};
}

pf::Point RILSlider::thumbCenter() const {
    pf::Point e = filledEnd();
    double r = circleRadius;
    if (direction != 0) return {e.x, std::max(e.y - 1, 1 + r)};
    return {std::max(e.x - 1, 1 + r), e.y};
}

void RILSlider::draw(pf::graphics::GraphicsContext& context, pf::Rect) {
    pf::Size s = frame().size;
    double r = circleRadius;
    pf::Point start = trackStart();
    pf::Point end = direction != 0 ? pf::Point{start.x, s.height - r} : pf::Point{s.width - r, start.y};
    context.setLineWidth(lineWidth);
    pf::graphics::BezierPath track;
    track.lineWidth = lineWidth;
    track.moveTo(start), track.lineTo(end), track.close();
    context.setStrokeColor(lineColor);
    context.stroke(track);
    pf::graphics::BezierPath filled;
    filled.lineWidth = lineWidth;
    filled.moveTo(start), filled.lineTo(filledEnd()), filled.close();
    context.setStrokeColor(slidedLineColor);
    context.stroke(filled);
    pf::Point c = thumbCenter();
    // The ring's soft shadow: the ring once more, one point down and right, faint.
    context.setLineWidth(1);
    context.setStrokeColor(pf::graphics::Color(0, 0, 0, 0.3));
    context.stroke(pf::graphics::BezierPath::oval({{c.x - r + 1, c.y - r + 1}, {2 * r, 2 * r}}));
    context.setStrokeColor(circleColor);
    context.stroke(pf::graphics::BezierPath::oval({{c.x - r, c.y - r}, {2 * r, 2 * r}}));
    context.setFillColor(circleColor);
    context.fill(pf::graphics::BezierPath::oval({{c.x - r / 2, c.y - r / 2}, {r, r}}));
}

}  // namespace lunvex::ui
