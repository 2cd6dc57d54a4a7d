#include "app/ui/sources/cells/RBSourceSelectCell.h"

#include "app/ui/views/RBbadgeView.h"

namespace lunvex::ui {

RBSourceSelectCell::RBSourceSelectCell() : RBSourceCell(ReuseIdentifier()) {
    badgeView_->setHidden(true);
    indicatorImageView_->setHidden(true);
    badgeViewTopButton_->setHidden(true);
}

void RBSourceSelectCell::setCellSelected(bool selected, bool animated) {
    setSelected(selected, animated);
    updateSelectUI(isSelected());
}

void RBSourceSelectCell::updateSelectUI(bool selected) {
    if (selected == dataSelected_) return;
    dataSelected_ = selected;
    selectIconName_ = selected ? "checkbox_cell_icon_HL" : "checkbox_cell_icon";
    changed();
}

}  // namespace lunvex::ui
