#pragma once
// RBSourceSelectCell: RBSourceCell with a check box instead of badge and
// arrow, for choosing several sources in the picker. The box follows the
// cell's selection and the picker's own record (updateSelectUI). Main thread.
#include <string>

#include "app/ui/sources/cells/RBSourceCell.h"

namespace lunvex::ui {

class RBSourceSelectCell : public RBSourceCell {
public:
    RBSourceSelectCell();
    std::string className() const override { return "RBSourceSelectCell"; }
    static std::string ReuseIdentifier() { return "RBSourceSelectCell"; }

    // Never shows badge, arrow or the badge button's state.
    void configBadgeValue() override {}
    // Selects the row and shows it in the check box.
    void setCellSelected(bool selected, bool animated = false);
    void updateSelectUI(bool selected);
    bool dataSelected() const { return dataSelected_; }
    const std::string& selectIconName() const { return selectIconName_; }

private:
    bool dataSelected_ = false;
    std::string selectIconName_ = "checkbox_cell_icon";
};

}  // namespace lunvex::ui
