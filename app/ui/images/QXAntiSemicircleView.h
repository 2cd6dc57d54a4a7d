#pragma once
// QXAntiSemicircleView: paints the outside of one rounded corner (the area
// between the arc and the corner point) in its corner colour, so a square
// image under it looks rounded without masking. Its own background stays
// clear. It asks for a repaint only after one of its properties changed;
// several changes before the next paint make one request. Main thread.
#include <optional>

#include "graphics/BezierPath.h"
#include "graphics/Color.h"
#include "ui/View.h"

namespace lunvex::ui {

class QXAntiSemicircleView : public pf::ui::View {
public:
    // Corner bits: top-left 1, top-right 2, bottom-left 4, bottom-right 8.
    explicit QXAntiSemicircleView(pf::Rect frame = {}, unsigned corner = 1);
    std::string className() const override { return "QXAntiSemicircleView"; }

    unsigned corner() const { return corner_; }
    void setCorner(unsigned corner);
    double radii() const { return radii_; }
    void setRadii(double radii);
    const std::optional<pf::graphics::Color>& cornerBackgroundColor() const { return cornerColor_; }
    void setCornerBackgroundColor(std::optional<pf::graphics::Color> color);
    // The colour asked of the view's background: the corner colour, else clear.
    pf::graphics::Color backgroundColorShown() const { return cornerColor_.value_or(pf::graphics::Color::clear()); }
    std::string description() const;

    long needUpdateCount() const { return needUpdateCount_; }
    pf::Size lastPathSize() const { return lastPathSize_; }
    // Repaint requests made so far (for the view's own bookkeeping and tests).
    long displayRequests() const { return displayRequests_; }
    void forceUpdateNeedsDisplay();
    // Asks for a repaint only when a change is pending.
    void updateNeedsDisplay();
    double currentRadii(pf::Rect rect) const { return radii_ > 0 ? radii_ : std::min(rect.size.width, rect.size.height); }
    double currentRadii() const { return currentRadii(bounds()); }
    // The painted region of rect for a corner and radius.
    static pf::graphics::BezierPath CornerPath(pf::Rect rect, unsigned corner, double radius);

    void layoutSubviews() override;
    void draw(pf::graphics::GraphicsContext& context, pf::Rect rect) override;

protected:
    void didChangeSize() override { forceUpdateNeedsDisplay(); }

private:
    unsigned corner_;
    double radii_ = 0;
    std::optional<pf::graphics::Color> cornerColor_;
    long needUpdateCount_ = 1;
    long displayRequests_ = 0;
    pf::Size lastPathSize_;
};

}  // namespace lunvex::ui
