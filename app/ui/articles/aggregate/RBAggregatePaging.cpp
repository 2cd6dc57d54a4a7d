#include "app/ui/articles/aggregate/RBAggregatePaging.h"

#include <algorithm>

namespace lunvex::ui {

std::optional<RBIndexPath> RBFollowRemovedRow(const std::optional<RBIndexPath>& path, RBIndexPath removed) {
    if (!path) return path;
    if (path->section == removed.section && path->row > removed.row) return RBIndexPath::make(path->row - 1, path->section);
    return path;
}

std::vector<RBIndexPath> RBAggregateKeepRows(const std::vector<RBIndexPath>& visible) {
    if (visible.empty()) return visible;
    std::vector<RBIndexPath> keep;
    const RBIndexPath first = *std::min_element(visible.begin(), visible.end());
    const long above = first.row >= 3 ? 3 : (first.row == 2 ? 2 : 0);
    for (long r = first.row - above; r < first.row; ++r) keep.push_back(RBIndexPath::make(r, first.section));
    keep.insert(keep.end(), visible.begin(), visible.end());
    return keep;
}

RBRowRange RBAggregateTrimRange(long articleCount, long section, const std::set<RBIndexPath>& keep) {
    long count = 0;
    for (long i = 0; i < articleCount; ++i) {
        if (keep.count(RBIndexPath::make(i + 1, section))) break;
        ++count;
    }
    return {0, count};
}

RBListChanges RBFlatInsertChanges(long oldCount, long first, long count) {
    RBListChanges c;
    if (count <= 0) return c;
    for (long r = first; r < first + count; ++r) c.insertedRows.push_back(RBIndexPath::make(r, 0));
    if (oldCount == 0) return c;
    if (first == 0) c.corners.push_back({RBIndexPath::make(count, 0), oldCount == 1 ? 2 : 0});
    else c.corners.push_back({RBIndexPath::make(first - 1, 0), oldCount == 1 ? 1 : 0});
    return c;
}

RBListChanges RBBlockRowsChanges(long section, long firstRow, long count, bool inserted) {
    RBListChanges c;
    for (long r = firstRow; r < firstRow + count; ++r)
        (inserted ? c.insertedRows : c.deletedRows).push_back(RBIndexPath::make(r, section));
    return c;
}

}  // namespace lunvex::ui
