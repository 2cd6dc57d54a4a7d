#pragma once
// The flip animation of a view (a turn about its vertical centre line from
// the right, 1.25 s, ease-in-out). GTK's cairo renderer flattens 3-D
// transforms, so an overlay draws the snapshot's perspective-projected quad
// for each frame; the quad's geometry is a plain function. Main thread only.
#include <array>
#include <functional>

#include "foundation/geometry/Geometry.h"
#include "ui/View.h"

namespace yw {

inline constexpr double kCommonFlipDuration = 1.25;

// The view's corners (top left, top right, bottom right, bottom left) turned
// by angle about the vertical centre line, with the perspective -0.0025.
std::array<pf::Point, 4> flipQuad(pf::Size size, double angle);

// Flips the receiver inside its superview; completion(true) at the end.
void commonFlip(pf::ui::View& view, std::function<void(bool)> completion = {});

}  // namespace yw
