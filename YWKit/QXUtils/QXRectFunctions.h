#pragma once
// Placing one rectangle inside another and scaling a rectangle to a size.
#include <cstdint>

#include "foundation/geometry/Geometry.h"

namespace yw {

// 0 centre, 1 top, 2 top left, 3 top right, 4 left, 5 bottom, 6 bottom left,
// 7 bottom right, 8 right; anything else centres. The size is kept.
pf::Rect QXECGAlignRectangles(const pf::Rect& rect, const pf::Rect& inRect, std::uint64_t alignment);
// 0 fit proportionally, 1 take the size, 2 unchanged, 101 fill proportionally;
// anything else unchanged. The origin is kept.
pf::Rect QXECGScaleRectangleToSize(const pf::Rect& rect, const pf::Size& size, std::uint64_t scaling);

}  // namespace yw
