#pragma once
// SheetBaseView: the base of the panels that slide up from a window's bottom
// edge: its top two corners are rounded, its bottom ones square, with the
// corner view's radii. Main thread.
#include <string>

#include "app/ui/views/QXCPURenderCornerView.h"

namespace lunvex::ui {

class SheetBaseView : public QXCPURenderCornerView {
public:
    explicit SheetBaseView(pf::Rect frame = {}) : QXCPURenderCornerView(frame) { setRoundingCorners(1 | 2); }
    std::string className() const override { return "SheetBaseView"; }
};

}  // namespace lunvex::ui
