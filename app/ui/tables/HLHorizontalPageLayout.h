#pragma once
// HLHorizontalPageLayout: the items of section 0 as pages of equal cells, one
// collection width per page, filled row by row. The row and column counts
// come from the view size, insets, item size and spacings on first read
// (then stay until set to 0), and the spacings widen so the grid fills the
// page. A width or height ≤ 0 or a zero step gives an empty layout. Main
// thread only.
#include <vector>

#include "ui/CollectionViewLayout.h"

namespace lunvex::ui {

class HLHorizontalPageLayout : public pf::ui::CollectionViewLayout {
public:
    double minimumLineSpacing = 0;
    double minimumInteritemSpacing = 0;
    pf::Size itemSize;
    pf::EdgeInsets sectionInset;

    long rowCount();
    long columnCount();
    void setRowCount(long count) { rowCount_ = count; }
    void setColumnCount(long count) { columnCount_ = count; }

    // The pure layout: the collection's bounds size and item count.
    void prepareLayout(pf::Size bounds, long items);
    void prepare(pf::ui::CollectionView& collection) override;
    pf::ui::LayoutAttributes layoutAttributesForItem(pf::ui::IndexPath indexPath) const override;
    // Every item, whatever the rectangle.
    std::vector<pf::ui::LayoutAttributes> layoutAttributesForElements(pf::Rect rect) const override;
    pf::Size contentSize() const override;
    const std::vector<pf::ui::LayoutAttributes>& layoutAttributes() const { return layoutAttributes_; }

private:
    pf::Rect frameForItem(long item);
    long computeCount(double extent, double insetA, double insetB, double item, double& spacing) const;
    pf::Size bounds_;
    long items_ = 0;
    long rowCount_ = 0;
    long columnCount_ = 0;
    std::vector<pf::ui::LayoutAttributes> layoutAttributes_;
};

}  // namespace lunvex::ui
