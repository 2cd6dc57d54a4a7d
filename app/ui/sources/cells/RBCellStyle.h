#pragma once
// The theme style classes of source rows, and the one helper that gives a
// view exactly one of them. The style sheet resolves the names; cells never
// set colours or fonts of their own. Main thread.
#include <string>

#include "ui/View.h"

namespace lunvex::ui {

// Replaces whatever row style class the view had with name (none when empty).
void setRowStyleClass(pf::ui::View& view, const std::string& name);
// The row style class the view carries, empty when none.
std::string rowStyleClass(const pf::ui::View& view);

}  // namespace lunvex::ui

namespace lunvex::ui {

// The bottom line of a row and its leading inset (what the layout gives the
// line's leading edge): full width for the last row of a section, else the
// inset first seen, or the cell's default when none was.
struct RBCellBottomLine {
    pf::ui::ViewPtr view;
    double constant = 0;             // the inset in force
    float lineLeadingConstant = 0;   // the remembered inset
    void updateEndCell(bool last, double defaultInset);
};

}  // namespace lunvex::ui

namespace lunvex::ui {

// The key a "changedSelectorStr" change announced: the change's new value,
// else what the object answers now; empty when there is none.
std::string changedKey(pf::Object& object, const pf::KeyChange& change);

}  // namespace lunvex::ui
