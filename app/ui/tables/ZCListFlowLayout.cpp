#include "app/ui/tables/ZCListFlowLayout.h"

#include <algorithm>

#include "ui/CollectionView.h"

namespace lunvex::ui {

void ZCListFlowLayout::prepareLayout(pf::Size bounds) {
    all_.clear();
    contentSize_ = {bounds.width, 0};
    auto source = delegate.lock();
    if (!source) return;
    double y = 0;
    const long sections = source->flowNumberOfSections();
    for (long s = 0; s < sections; ++s) {
        const auto header = source->flowReferenceSizeForHeader(s, bounds);
        if (header.height > 0) {
            pf::ui::LayoutAttributes a;
            a.category = pf::ui::ElementCategory::Supplementary;
            a.elementKind = pf::ui::kElementKindSectionHeader;
            a.indexPath = pf::ui::IndexPath{s, 0};
            a.frame = pf::makeRect(0, y, bounds.width, header.height);
            all_.push_back(a);
            y += header.height;
        }
        const auto insets = source->flowInsetForSection(s);
        const double line = source->flowMinimumLineSpacing(s);
        const double gap = source->flowMinimumInteritemSpacing(s);
        const double right = bounds.width - insets.right;
        y += insets.top;
        const long items = source->flowNumberOfItems(s);
        double x = insets.left, rowHeight = 0;
        bool rowEmpty = true;
        for (long i = 0; i < items; ++i) {
            const auto size = source->flowSizeForItem(pf::ui::IndexPath{s, i}, bounds);
            if (!rowEmpty && x + gap + size.width > right) {
                y += rowHeight + line;
                x = insets.left, rowHeight = 0, rowEmpty = true;
            }
            if (!rowEmpty) x += gap;
            pf::ui::LayoutAttributes a;
            a.indexPath = pf::ui::IndexPath{s, i};
            a.frame = {{x, y}, size};
            all_.push_back(a);
            x += size.width;
            rowHeight = std::max(rowHeight, size.height);
            rowEmpty = false;
        }
        if (!rowEmpty) y += rowHeight;
        y += insets.bottom;
        const auto footer = source->flowReferenceSizeForFooter(s, bounds);
        if (footer.height > 0) {
            pf::ui::LayoutAttributes a;
            a.category = pf::ui::ElementCategory::Supplementary;
            a.elementKind = kZCElementKindSectionFooter;
            a.indexPath = pf::ui::IndexPath{s, 0};
            a.frame = pf::makeRect(0, y, bounds.width, footer.height);
            all_.push_back(a);
            y += footer.height;
        }
    }
    contentSize_.height = y;
}

void ZCListFlowLayout::prepare(pf::ui::CollectionView& collection) { prepareLayout(collection.bounds().size); }

std::vector<pf::ui::LayoutAttributes> ZCListFlowLayout::layoutAttributesForElements(pf::Rect rect) const {
    std::vector<pf::ui::LayoutAttributes> out;
    const double top = rect.origin.y, bottom = rect.origin.y + rect.size.height;
    for (const auto& a : all_) {
        if (a.frame.origin.y < bottom && a.frame.origin.y + a.frame.size.height > top) out.push_back(a);
    }
    return out;
}

pf::ui::LayoutAttributes ZCListFlowLayout::layoutAttributesForItem(pf::ui::IndexPath indexPath) const {
    for (const auto& a : all_) {
        if (a.category == pf::ui::ElementCategory::Cell && a.indexPath == indexPath) return a;
    }
    pf::ui::LayoutAttributes none;
    none.indexPath = indexPath;
    return none;
}

}  // namespace lunvex::ui
