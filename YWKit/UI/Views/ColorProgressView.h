#pragma once
// ColorProgressView: a colour ring for picking a colour: two horizontal
// gradients (upper and lower half) clipped to a circle, a plain disc in the
// middle leaving a ring of progressWidth, the geometry that keeps a drag
// handle on the ring, and the colour under a point. Square views only.
// Main thread only.
#include <optional>
#include <vector>

#include "graphics/Color.h"
#include "ui/View.h"

namespace yw {

class ColorProgressView : public pf::ui::View {
public:
    explicit ColorProgressView(pf::Rect frame = {});
    std::string className() const override { return "ColorProgressView"; }

    std::vector<pf::graphics::Color> upColors;
    std::vector<pf::graphics::Color> downColors;
    double progressWidth = 0;
    std::optional<pf::graphics::Color> centerCircleColor;
    bool isConfigured() const { return configured_; }

    pf::Point getColorBtnCenterWithDragBtnPoint(pf::Point drag, pf::Point centerOfCircle) const;
    // The premultiplied colour drawn at the point.
    pf::graphics::Color colorWithCirclePoint(pf::Point point) const;
    void draw(pf::graphics::GraphicsContext& context, pf::Rect rect) override;

private:
    bool configured_ = false;
};

}  // namespace yw
