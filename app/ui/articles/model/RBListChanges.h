#pragma once
// RBListChanges: what one merge did to a sectioned list, as a table applies
// it in one batch: deleted rows and sections in the old layout, inserted
// sections and rows in the new layout (rows of inserted sections are not
// listed), and the rows whose card corner changed. Plain values.
#include <set>
#include <vector>

#include "ui/IndexPath.h"

namespace lunvex::ui {

using RBIndexPath = pf::ui::IndexPath;

struct RBCornerChange {
    RBIndexPath row;   // in the new layout
    int cornerType = 0;  // 0 middle, 1 first, 2 last, 3 alone
};

struct RBListChanges {
    std::vector<RBIndexPath> deletedRows;
    std::set<long> deletedSections;
    std::set<long> insertedSections;
    std::vector<RBIndexPath> insertedRows;
    std::vector<RBCornerChange> corners;

    bool empty() const {
        return deletedRows.empty() && deletedSections.empty() && insertedSections.empty() && insertedRows.empty();
    }
};

}  // namespace lunvex::ui
