#pragma once
// QXRect: a rectangle as an object; tolerant equality over the four components.
#include <memory>

#include "foundation/geometry/Geometry.h"
#include "foundation/object/Object.h"

namespace yw {

class QXRect : public pf::Object {
public:
    std::string className() const override { return "QXRect"; }
    QXRect() = default;
    QXRect(double x, double y, double width, double height) : rect_{{x, y}, {width, height}} {}
    QXRect(const pf::Point& origin, const pf::Size& size) : rect_{origin, size} {}
    explicit QXRect(const pf::Rect& r) : rect_(r) {}
    static std::shared_ptr<QXRect> rectWithX(double x, double y, double width, double height) {
        return std::make_shared<QXRect>(x, y, width, height);
    }
    static std::shared_ptr<QXRect> rectWithOrigin(const pf::Point& origin, const pf::Size& size) {
        return std::make_shared<QXRect>(origin, size);
    }
    static std::shared_ptr<QXRect> rectWithCGRect(const pf::Rect& r) { return std::make_shared<QXRect>(r); }

    pf::Point origin() const { return rect_.origin; }
    pf::Size size() const { return rect_.size; }
    double x() const { return rect_.origin.x; }
    double y() const { return rect_.origin.y; }
    double width() const { return rect_.size.width; }
    double height() const { return rect_.size.height; }
    void setOrigin(const pf::Point& p) { rect_.origin = p; }
    void setSize(const pf::Size& s) { rect_.size = s; }
    void setX(double x) { rect_.origin.x = x; }
    void setY(double y) { rect_.origin.y = y; }
    void setX(double x, double y) { rect_.origin = {x, y}; }
    void setWidth(double w) { rect_.size.width = w; }
    void setHeight(double h) { rect_.size.height = h; }
    void setWidth(double w, double h) { rect_.size = {w, h}; }

    bool isEqualTo(const QXRect& other) const { return isEqualToCGRect(other.rect_); }
    bool isEqualToCGRect(const pf::Rect& other) const;
    bool isZero() const;
    pf::Rect toCGRect() const { return rect_; }

private:
    pf::Rect rect_;
};

}  // namespace yw
