#include "app/ui/tables/HLHorizontalPageLayout.h"

#include <cmath>

#include "ui/CollectionView.h"

namespace lunvex::ui {

long HLHorizontalPageLayout::computeCount(double extent, double insetA, double insetB, double item,
                                          double& spacing) const {
    if (extent <= 0) return 0;
    double available = extent - insetA - insetB;
    auto step = static_cast<long>(std::trunc(item + spacing));
    if (step <= 0 || available <= 0) return 0;
    auto total = static_cast<long>(std::trunc(available + spacing));
    long count = total / step;
    long remainder = total % step;
    if (count <= 0) return 0;
    if (remainder == 0) return count;
    if (count == 1) {
        spacing = 0;
    } else {
        spacing = (available - item * double(count)) / double(count - 1);
    }
    return count;
}

long HLHorizontalPageLayout::columnCount() {
    if (columnCount_ == 0) {
        columnCount_ = computeCount(bounds_.width, sectionInset.left, sectionInset.right, itemSize.width,
                                    minimumInteritemSpacing);
    }
    return columnCount_;
}

long HLHorizontalPageLayout::rowCount() {
    if (rowCount_ == 0) {
        rowCount_ = computeCount(bounds_.height, sectionInset.top, sectionInset.bottom, itemSize.height,
                                 minimumLineSpacing);
    }
    return rowCount_;
}

pf::Rect HLHorizontalPageLayout::frameForItem(long i) {
    long rows = rowCount();
    long columns = columnCount();
    long perPage = rows * columns;
    long page = perPage > 0 ? i / perPage : 0;
    long r = perPage > 0 ? i % perPage : 0;
    long column = columns > 0 ? r % columns : 0;
    long row = columns > 0 ? r / columns : 0;
    double x = sectionInset.left + double(column) * (itemSize.width + minimumInteritemSpacing) + double(page) * bounds_.width;
    double y = sectionInset.top + double(row) * (itemSize.height + minimumLineSpacing);
    return {{x, y}, itemSize};
}

void HLHorizontalPageLayout::prepareLayout(pf::Size bounds, long items) {
    bounds_ = bounds;
    items_ = std::max(0L, items);
    layoutAttributes_.clear();
    // An empty view, or one with no room for a cell, lays nothing out.
    if (bounds.width <= 0 || bounds.height <= 0 || rowCount() * columnCount() == 0) return;
    layoutAttributes_.reserve(std::size_t(items_));
    for (long i = 0; i < items_; ++i) {
        pf::ui::LayoutAttributes attributes;
        attributes.indexPath = pf::ui::IndexPath{0, i};
        attributes.frame = frameForItem(i);
        layoutAttributes_.push_back(attributes);
    }
}

void HLHorizontalPageLayout::prepare(pf::ui::CollectionView& collection) {
    prepareLayout(collection.bounds().size, collection.numberOfSections() > 0 ? collection.numberOfItems(0) : 0);
}

pf::ui::LayoutAttributes HLHorizontalPageLayout::layoutAttributesForItem(pf::ui::IndexPath indexPath) const {
    if (indexPath.section == 0 && indexPath.row >= 0 && indexPath.row < long(layoutAttributes_.size())) {
        return layoutAttributes_[std::size_t(indexPath.row)];
    }
    pf::ui::LayoutAttributes attributes;
    attributes.indexPath = indexPath;
    return attributes;
}

std::vector<pf::ui::LayoutAttributes> HLHorizontalPageLayout::layoutAttributesForElements(pf::Rect) const {
    return layoutAttributes_;
}

pf::Size HLHorizontalPageLayout::contentSize() const {
    long perPage = rowCount_ * columnCount_;
    if (perPage <= 0 || bounds_.width <= 0) return {0, bounds_.height > 0 ? bounds_.height : 0};
    long pages = (items_ + perPage - 1) / perPage;
    return {double(pages) * bounds_.width, bounds_.height};
}

}  // namespace lunvex::ui
