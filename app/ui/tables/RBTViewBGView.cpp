#include "app/ui/tables/RBTViewBGView.h"

namespace lunvex::ui {

void RBTViewBGView::setBkbackgroundColor(std::optional<pf::graphics::Color> color) {
    if (color == bk_) return;
    bk_ = color;
    applyColor();
}

void RBTViewBGView::setLybackgroundColor(std::optional<pf::graphics::Color> color) {
    if (color == ly_) return;
    ly_ = color;
    applyColor();
}

void RBTViewBGView::setBottomModel(bool bottom) {
    if (bottom == bottomModel_) return;
    bottomModel_ = bottom;
    applyColor();
}

void RBTViewBGView::applyColor() { setBackgroundColor(bottomModel_ ? ly_ : bk_); }

}  // namespace lunvex::ui
