#include "YWKit/QXUtils/QXRectFunctions.h"

#include <algorithm>
#include <cmath>

namespace yw {

pf::Rect QXECGAlignRectangles(const pf::Rect& rect, const pf::Rect& inRect, std::uint64_t alignment) {
    const double W = std::fabs(inRect.size.width), H = std::fabs(inRect.size.height);
    const double w = std::fabs(rect.size.width), h = std::fabs(rect.size.height);
    const double X = inRect.origin.x, Y = inRect.origin.y;
    pf::Rect out = rect;
    switch (alignment) {
        case 2: case 4: case 6: out.origin.x = X; break;
        case 3: case 7: case 8: out.origin.x = X + W - w; break;
        default: out.origin.x = X + W * 0.5 - w * 0.5; break;
    }
    switch (alignment) {
        case 1: case 2: case 3: out.origin.y = Y + H - h; break;
        case 5: case 6: case 7: out.origin.y = Y; break;
        default: out.origin.y = Y + H * 0.5 - h * 0.5; break;
    }
    return out;
}

pf::Rect QXECGScaleRectangleToSize(const pf::Rect& rect, const pf::Size& size, std::uint64_t scaling) {
    pf::Rect out = rect;
    if (scaling == 1) {
        out.size = size;
        return out;
    }
    if (scaling != 0 && scaling != 101) return out;
    if (!std::isnormal(rect.size.height) || !std::isnormal(rect.size.width)) return out;
    if (!(rect.size.height > size.height || rect.size.width > size.width)) return out;
    const double horiz = size.width / rect.size.width;
    const double vert = size.height / rect.size.height;
    const double factor = scaling == 0 ? std::min(horiz, vert) : std::max(horiz, vert);
    out.size.width *= factor;
    out.size.height *= factor;
    return out;
}

}  // namespace yw
