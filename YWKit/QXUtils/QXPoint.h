#pragma once
// QXPoint: a point as an object, to keep in collections and change in place.
// Equality is tolerant: each difference, as a float, must be below 1e-6.
#include <memory>

#include "foundation/geometry/Geometry.h"
#include "foundation/object/Object.h"

namespace yw {

class QXRect;

class QXPoint : public pf::Object {
public:
    std::string className() const override { return "QXPoint"; }
    QXPoint() = default;
    QXPoint(double x, double y) : x(x), y(y) {}
    explicit QXPoint(const pf::Point& p) : x(p.x), y(p.y) {}
    static std::shared_ptr<QXPoint> pointWithX(double x, double y) { return std::make_shared<QXPoint>(x, y); }
    static std::shared_ptr<QXPoint> pointWithCGPoint(const pf::Point& p) { return std::make_shared<QXPoint>(p); }

    void setX(double newX, double newY) { x = newX; y = newY; }
    bool isEqualTo(const QXPoint& other) const;
    bool isEqualToCGPoint(const pf::Point& other) const;
    bool isZero() const;
    // Edges included.
    bool isInRect(const QXRect& rect) const;
    static bool isInRect(const pf::Point& point, const pf::Rect& rect);
    pf::Point toCGPoint() const { return {x, y}; }
    double distanceToCCPoint(const QXPoint& other) const;

    double x = 0;
    double y = 0;
};

// The tolerant comparison the value classes share.
bool qxNearlyEqual(double a, double b);

}  // namespace yw
