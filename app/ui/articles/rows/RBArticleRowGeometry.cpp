#include "app/ui/articles/rows/RBArticleRowGeometry.h"

#include <cmath>
#include <string>

#include "foundation/log/Log.h"

namespace lunvex::ui {

int RBCornerTypeFor(long row, long count) {
    int type = 0;
    if (row == 0) type += 1;
    if (row + 1 == count) type += 2;
    return type;
}

double RBRowHeightCeil(double height) {
    if (height == kRBAutomaticDimension) return height;
    return static_cast<double>(std::ceil(static_cast<float>(height)));
}

std::optional<RBCornerChange> RBCornerChangeOnDelete(RBIndexPath row, long count) {
    if (count < 2) return std::nullopt;
    if (row.row > 0 && row.row + 1 == count) {
        // The row above becomes the last (alone when it is row 0).
        return RBCornerChange{RBIndexPath::make(row.row - 1, row.section), row.row - 1 == 0 ? 3 : 2};
    }
    if (row.row == 0) {
        // The row below moves up to row 0 and becomes the first.
        return RBCornerChange{RBIndexPath::make(0, row.section), count == 2 ? 3 : 1};
    }
    return std::nullopt;
}

std::optional<bool> RBShouldQueueSizeFit(long s, bool header, long first, long last) {
    if (s < 2) return false;
    long k = 0;
    if (header) {
        if (first < s && s <= last) {
            pf::log::write("异常：hide section:" + std::to_string(s) + ",top section:" + std::to_string(last));
            return std::nullopt;
        }
        k = first >= s ? -1 : 1;
    } else {
        if (first != s + 1 && s < last) {
            pf::log::write("异常：hide section:" + std::to_string(s) + ",top section:" + std::to_string(last));
            return std::nullopt;
        }
        k = first == s + 1 ? -2 : 2;
    }
    return s + k < first || s + k > last;
}

}  // namespace lunvex::ui
