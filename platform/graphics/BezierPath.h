#pragma once
// pf::graphics::BezierPath: a recorded outline of lines, curves and arcs in
// points, replayed on a GraphicsContext. A plain value; any thread.
#include <vector>

#include "foundation/geometry/Geometry.h"

namespace pf::graphics {

class BezierPath {
public:
    enum class Op { Move, Line, Curve, Arc, Close };
    struct Element {
        Op op;
        Point points[3];
        double radius = 0, startAngle = 0, endAngle = 0;
        bool clockwise = true;
    };

    static BezierPath rect(Rect r);
    static BezierPath roundedRect(Rect r, double cornerRadius);
    static BezierPath oval(Rect r);

    void moveTo(Point p);
    void lineTo(Point p);
    void curveTo(Point end, Point control1, Point control2);
    // Angles in radians; y downward, so clockwise turns with growing angle.
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void close();
    void append(const BezierPath& other);

    bool isEmpty() const { return elements_.empty(); }
    const std::vector<Element>& elements() const { return elements_; }
    // The smallest rectangle holding every point (control points included).
    Rect bounds() const;

    double lineWidth = 1.0;

private:
    std::vector<Element> elements_;
};

}  // namespace pf::graphics
