#pragma once
// RMenuPopView: the balloon with an arrow pointing at a spot of its host,
// drawn with cairo behind a caller's content view. The layout keeps the tip
// 27 points from the host's sides, centres the box on it within 6-point
// margins and puts it above the tip when there is room. Main thread only.
#include "foundation/geometry/Geometry.h"

namespace lunvex::ui {

struct RMenuPopLayout {
    pf::Point arrowPoint;
    bool above = false;
    pf::Rect boxFrame;
    pf::Rect contentFrame;
    pf::Point anchorPoint;
};

class RMenuPopView {
public:
    static constexpr double kArrowHeight = 12;
    static constexpr double kInnerMargin = 6;
    // The tip (in host coordinates), the host's bounds and the content's size.
    static RMenuPopLayout setupLayout(pf::Point tip, pf::Rect hostBounds, pf::Size content);
    // Draws the box, its arrow and gradient into a cairo context.
    static void draw(void* cairoContext, const RMenuPopLayout& layout);
};

}  // namespace lunvex::ui
