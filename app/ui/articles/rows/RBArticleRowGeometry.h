#pragma once
// The arithmetic of article list rows shared by both lists: card corner
// types, heights rounded up to whole points, the neighbour whose corners
// change when a row goes, and whether a section that scrolled away is queued
// for size-to-fit. Pure functions.
#include <optional>

#include "app/ui/articles/model/RBListChanges.h"

namespace lunvex::ui {

// 1 the first row of a card of count rows, 2 the last, 3 a row alone, 0 any other.
int RBCornerTypeFor(long row, long count);
// Rounded up to a whole point in single precision; the automatic height (-1) passes.
double RBRowHeightCeil(double height);
inline constexpr double kRBAutomaticDimension = -1;

// Deleting row of a card of count rows (count before the change): the row
// whose corner type changes, in the new layout, with its new type; none for
// a middle row or a row alone.
std::optional<RBCornerChange> RBCornerChangeOnDelete(RBIndexPath row, long count);

// A section band (header or footer) of section s left the screen while the
// first and last visible rows are in sections first and last: queue s for
// size-to-fit? Unset when the band left while its section still spans the
// visible rows (logged, nothing queued).
std::optional<bool> RBShouldQueueSizeFit(long s, bool header, long first, long last);

}  // namespace lunvex::ui
