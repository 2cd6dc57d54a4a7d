#pragma once
// QXSlider: the thumb of the fast-scroll strips, a double-headed vertical
// arrow filled with one colour (the strips make it 16 × 50 and move and
// stretch it). It repaints when its colour or size changes and when it moves
// to a window or superview; a move alone does not repaint. The colour may be
// set from any thread: it is stored at once and the repaint moves to the main
// queue, holding the thumb weakly. Main thread otherwise.
#include <atomic>
#include <mutex>
#include <optional>

#include "graphics/BezierPath.h"
#include "graphics/Color.h"
#include "ui/View.h"

namespace lunvex::ui {

class QXSlider : public pf::ui::View {
public:
    explicit QXSlider(pf::Rect frame = {});
    std::string className() const override { return "QXSlider"; }

    static pf::graphics::Color defaultSliderColor() { return pf::graphics::Color::grey(0.1, 0.5); }
    // Unset: the default colour.
    std::optional<pf::graphics::Color> sliderColor() const;
    void setSliderColor(std::optional<pf::graphics::Color> color);
    // The colour the arrow is painted in.
    pf::graphics::Color fillColor() const { return sliderColor().value_or(defaultSliderColor()); }
    // The height last painted (0: not painted since the last change).
    long lastDrawHeight() const { return lastDrawHeight_; }
    // Marks it for a repaint.
    void refresh();

    // The arrow in rect: a 4-point shaft between the heads, 10-point heads
    // whose tips lie a point inside the rectangle's top and bottom.
    static pf::graphics::BezierPath arrowPath(pf::Rect rect);
    void draw(pf::graphics::GraphicsContext& context, pf::Rect rect) override;

protected:
    void didChangeSize() override { refresh(); }
    void didMoveToSuperview() override { refresh(); }
    void didMoveToWindow() override { refresh(); }

private:
    mutable std::mutex colorMutex_;
    std::optional<pf::graphics::Color> color_;
    std::atomic<long> lastDrawHeight_{0};
};

}  // namespace lunvex::ui
