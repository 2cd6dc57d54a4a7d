#pragma once
// RBHLView and RBHLFlowLayout: a one-row, horizontally paged strip. From the
// minimum and maximum item widths the view picks n items per page and sizes
// each item so that n and half of the next show; the page (the collection's
// width) is W − W / (n + 1) / 2. A width ≤ 0 or a zero width range gives an
// empty strip. The flow layout pages a fixed number of items. Main thread only.
#include <vector>

#include "foundation/geometry/Geometry.h"

namespace lunvex::ui {

class RBHLFlowLayout {
public:
    explicit RBHLFlowLayout(long itemCountPerRow = 1) { setItemCountPerRow(itemCountPerRow); }
    long itemCountPerRow() const { return itemCountPerRow_; }
    // No effect when unchanged; otherwise empties the cache.
    void setItemCountPerRow(long count);
    pf::Size itemSize;

    // The pure layout: item count of section 0 and the collection's frame width.
    void prepareLayout(long items, double frameWidth);
    long rowCount() const { return rowCount_; }
    long pageCount() const { return pageCount_; }
    long itemCountTotal() const { return itemCountTotal_; }
    const std::vector<pf::Rect>& attributesArray() const { return attributesArray_; }
    pf::Size collectionViewContentSize() const;
    long invalidations() const { return invalidations_; }

private:
    long itemCountPerRow_ = 0;
    long rowCount_ = 0;
    long pageCount_ = 0;
    long itemCountTotal_ = 0;
    double frameWidth_ = 0;
    long invalidations_ = 0;
    std::vector<pf::Rect> attributesArray_;
};

class RBHLView {
public:
    long itemMinWidth = 0;
    long itemMaxWidth = 0;
    long itemCountPerRow() const { return itemCountPerRow_; }

    // With the view's bounds: the count, then the page frame and the item size.
    void checkItemCountPerRow(double width);
    double getItemCountPerRow() const { return double(itemCountPerRow_) + 0.5; }
    pf::Rect getCollectFrame(pf::Rect bounds);
    // Made once (the item size is set only then), like the collection view.
    RBHLFlowLayout& layout(pf::Rect bounds);

private:
    long itemCountPerRow_ = 0;
    bool layoutMade_ = false;
    RBHLFlowLayout layout_;
};

}  // namespace lunvex::ui
