#pragma once
// RBAggregateSizeFitQueue: the member blocks of an aggregate's list that
// scrolled far enough away to be trimmed back when the scroll ends. A block
// joins when its header row or its more row leaves the view with the block
// two rows' worth beyond the visible sections (blocks 0 and 1 never join),
// leaves when any of its rows comes into view again, and the scroll's end
// takes the queued blocks that are still out of view. Main thread only.
#include <vector>

namespace lunvex::ui {

class RBAggregateSizeFitQueue {
public:
    // A row of the section came into view.
    void shown(long section);
    // The header row (header) or the more row of the section left the view
    // while the visible rows spanned sections first to last; answers whether
    // the section is queued now.
    bool left(long section, bool header, long first, long last);
    // The end of a scroll with sections first to last visible: the queued
    // sections out of view, in the order they joined; the queue empties.
    std::vector<long> take(long first, long last);
    const std::vector<long>& queued() const { return queued_; }

private:
    std::vector<long> queued_;
};

}  // namespace lunvex::ui
