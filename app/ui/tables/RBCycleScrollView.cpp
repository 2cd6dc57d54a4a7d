#include "app/ui/tables/RBCycleScrollView.h"

#include <cmath>

namespace lunvex::ui {

void RBCycleScrollView::subinitialization() {
    autoScroll = false;
    infiniteLoop = false;
    fadeCells = false;
    mItemSize = {};
}

void RBCycleScrollView::subUpdateScrollViewAndCellSize(pf::Size frame) {
    const auto w = float(frame.width);
    // Without a width range (or a size) the fits are not finite: no strip.
    if (w <= 0 || frame.height <= 0 || mItemMinWidth <= 0 || mItemMaxWidth <= 0) {
        count_ = 0;
        mItemSize = {};
        mCsvFrmae = {};
        return;
    }
    float a = w / mItemMaxWidth - 0.5f;
    float b = w / mItemMinWidth - 0.5f;
    auto n = static_cast<long>(std::ceil((a + b) * 0.5f));
    if (n < 1) n = 1;
    count_ = n;
    float itemWidth = w / (float(n) + 0.5f);
    mCsvFrmae = {{0, 0}, {double(float(w - 0.5f * itemWidth)), frame.height}};
    mItemSize = {double(itemWidth), frame.height};
}

bool RBCycleScrollView::subConfigHorizontalScrollViewInCycleScrollView(long direction, pf::Rect& scrollViewFrame) const {
    if (direction != 0) return false;
    scrollViewFrame = mCsvFrmae;
    return true;
}

}  // namespace lunvex::ui
