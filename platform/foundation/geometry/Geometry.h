#pragma once
// The platform's plain geometry records. Coordinates are doubles; y grows
// upwards (a rectangle's bottom edge is at origin.y).
namespace pf {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;
    bool operator==(const Rect&) const = default;
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    bool operator==(const EdgeInsets&) const = default;
};

inline Point makePoint(double x, double y) { return {x, y}; }
inline Size makeSize(double w, double h) { return {w, h}; }
inline Rect makeRect(double x, double y, double w, double h) { return {{x, y}, {w, h}}; }

}  // namespace pf
