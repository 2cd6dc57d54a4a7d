#pragma once
// RBCycleScrollView: the carousel sizing that shows a strip of several items:
// from a minimum and maximum item width it picks a count n, makes each item
// W / (n + 0.5) wide and gives the inner scroll view n item widths at the left
// edge. A size or a width range ≤ 0 computes nothing (zero sizes). Main
// thread only.
#include "foundation/geometry/Geometry.h"

namespace lunvex::ui {

class RBCycleScrollView {
public:
    float mItemMinWidth = 0;
    float mItemMaxWidth = 0;
    bool autoScroll = true;
    bool infiniteLoop = true;
    bool fadeCells = true;

    // Called once while the carousel sets itself up.
    void subinitialization();
    // At every size update of a carousel with a positive size.
    void subUpdateScrollViewAndCellSize(pf::Size frame);
    pf::Size subConfigCellSize() const { return mItemSize; }
    // Places the inner scroll view (horizontal carousels only, direction 0).
    bool subConfigHorizontalScrollViewInCycleScrollView(long direction, pf::Rect& scrollViewFrame) const;

    long itemCount() const { return count_; }
    pf::Size mItemSize;
    pf::Rect mCsvFrmae;

private:
    long count_ = 0;
};

}  // namespace lunvex::ui
