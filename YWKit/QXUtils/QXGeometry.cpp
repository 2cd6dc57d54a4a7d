#include <cmath>

#include "YWKit/QXUtils/QXPoint.h"
#include "YWKit/QXUtils/QXRect.h"
#include "YWKit/QXUtils/QXSize.h"

namespace yw {

bool qxNearlyEqual(double a, double b) { return std::fabs(static_cast<float>(a - b)) < 1e-6f; }

bool QXPoint::isEqualTo(const QXPoint& other) const { return qxNearlyEqual(x, other.x) && qxNearlyEqual(y, other.y); }
bool QXPoint::isEqualToCGPoint(const pf::Point& p) const { return qxNearlyEqual(x, p.x) && qxNearlyEqual(y, p.y); }
bool QXPoint::isZero() const { return qxNearlyEqual(x, 0) && qxNearlyEqual(y, 0); }
bool QXPoint::isInRect(const QXRect& rect) const { return isInRect(toCGPoint(), rect.toCGRect()); }

bool QXPoint::isInRect(const pf::Point& p, const pf::Rect& r) {
    return p.x >= r.origin.x && p.x <= r.origin.x + r.size.width && p.y >= r.origin.y && p.y <= r.origin.y + r.size.height;
}

double QXPoint::distanceToCCPoint(const QXPoint& other) const { return std::hypot(x - other.x, y - other.y); }

bool QXSize::isEqualTo(const QXSize& other) const {
    return qxNearlyEqual(width, other.width) && qxNearlyEqual(height, other.height);
}
bool QXSize::isEqualToCGSize(const pf::Size& s) const { return qxNearlyEqual(width, s.width) && qxNearlyEqual(height, s.height); }
bool QXSize::isZero() const { return qxNearlyEqual(width, 0) && qxNearlyEqual(height, 0); }

bool QXRect::isEqualToCGRect(const pf::Rect& o) const {
    return qxNearlyEqual(rect_.origin.x, o.origin.x) && qxNearlyEqual(rect_.origin.y, o.origin.y) &&
           qxNearlyEqual(rect_.size.width, o.size.width) && qxNearlyEqual(rect_.size.height, o.size.height);
}

bool QXRect::isZero() const { return isEqualToCGRect(pf::Rect{}); }

}  // namespace yw
