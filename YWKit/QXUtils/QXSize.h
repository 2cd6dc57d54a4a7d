#pragma once
// QXSize: a size as an object; tolerant equality as QXPoint.
#include <memory>

#include "foundation/geometry/Geometry.h"
#include "foundation/object/Object.h"

namespace yw {

class QXSize : public pf::Object {
public:
    std::string className() const override { return "QXSize"; }
    QXSize() = default;
    QXSize(double width, double height) : width(width), height(height) {}
    explicit QXSize(const pf::Size& s) : width(s.width), height(s.height) {}
    static std::shared_ptr<QXSize> sizeWithCGSize(const pf::Size& s) { return std::make_shared<QXSize>(s); }
    static std::shared_ptr<QXSize> sizeWithCCSize(const QXSize& other) { return std::make_shared<QXSize>(other); }

    void setWidth(double w, double h) { width = w; height = h; }
    bool isEqualTo(const QXSize& other) const;
    bool isEqualToCGSize(const pf::Size& other) const;
    bool isZero() const;
    pf::Size toCGSize() const { return {width, height}; }

    double width = 0;
    double height = 0;
};

}  // namespace yw
