#include "app/ui/tables/RBHLView.h"

#include <cmath>

namespace lunvex::ui {

void RBHLFlowLayout::setItemCountPerRow(long count) {
    if (count < 1) count = 1;
    if (count == itemCountPerRow_) return;
    itemCountPerRow_ = count;
    attributesArray_.clear();
    ++invalidations_;
}

void RBHLFlowLayout::prepareLayout(long items, double frameWidth) {
    frameWidth_ = frameWidth;
    itemCountTotal_ = std::max(0L, items);
    rowCount_ = itemCountTotal_ > 0 ? 1 : 0;
    pageCount_ = itemCountTotal_ > 0
                     ? long(std::ceil(float(itemCountTotal_) / float(itemCountPerRow_)))
                     : 0;
    attributesArray_.clear();
    // One row: item i sits after i items of the flow, with no spacing.
    for (long i = 0; i < itemCountTotal_; ++i) {
        attributesArray_.push_back({{double(i) * itemSize.width, 0}, itemSize});
    }
}

pf::Size RBHLFlowLayout::collectionViewContentSize() const {
    if (itemCountTotal_ <= 0) return {0, 0};
    return {double(pageCount_) * frameWidth_, 0};
}

void RBHLView::checkItemCountPerRow(double width) {
    const auto w = float(width);
    long n = 0;
    if (w > 0 && itemMinWidth > 0 && itemMaxWidth > 0) {
        n = static_cast<long>(std::ceil(((w / float(itemMinWidth) - 0.5f) + (w / float(itemMaxWidth) - 0.5f)) * 0.5f));
    }
    if (n != itemCountPerRow_) itemCountPerRow_ = n;
}

pf::Rect RBHLView::getCollectFrame(pf::Rect bounds) {
    checkItemCountPerRow(bounds.size.width);
    const auto w = float(bounds.size.width);
    // A count of 0 (no width yet) shows nothing.
    if (itemCountPerRow_ <= 0) return {bounds.origin, {0, bounds.size.height}};
    float q = w / (float(getItemCountPerRow()) + 0.5f);
    return {bounds.origin, {double(float(w - q / 2)), bounds.size.height}};
}

RBHLFlowLayout& RBHLView::layout(pf::Rect bounds) {
    checkItemCountPerRow(bounds.size.width);
    long n = std::max(1L, itemCountPerRow_);
    layout_.setItemCountPerRow(n);
    if (!layoutMade_ && itemCountPerRow_ > 0) {
        layoutMade_ = true;
        layout_.itemSize = {double(float(bounds.size.width) / (float(n) + 0.5f)), bounds.size.height};
    }
    return layout_;
}

}  // namespace lunvex::ui
