#pragma once
// pf::ui::Screen: the display's size in points and its scale (the primary
// monitor on GTK; a fixed desktop size headless). Main thread only.
#include "foundation/geometry/Geometry.h"

namespace pf::ui {

class Screen {
public:
    static Screen main();
    Rect bounds() const { return bounds_; }
    double scale() const { return scale_; }

private:
    Rect bounds_{{0, 0}, {1440, 900}};
    double scale_ = 1;
};

}  // namespace pf::ui
