#pragma once
// The views' corner mask: a rounded-rectangle shape over the bounds that
// cuts the whole view, with only the chosen corners rounded. Main thread.
#include "ui/View.h"

namespace lunvex::ui {

// Corner bits: top-left 1, top-right 2, bottom-left 4, bottom-right 8.
void addRadii(pf::ui::View& view, unsigned corners, pf::Size radii);
void removeRadiiRoundingCorners(pf::ui::View& view);

}  // namespace lunvex::ui
