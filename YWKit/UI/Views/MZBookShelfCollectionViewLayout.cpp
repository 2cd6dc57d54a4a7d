#include "YWKit/UI/Views/MZBookShelfCollectionViewLayout.h"

#include <cmath>

namespace yw {

void MZBookShelfCollectionViewLayout::prepare(pf::ui::CollectionView& collection) {
    FlowLayout::prepare(collection);
    updateShelfRectangs(collection);
}

void MZBookShelfCollectionViewLayout::updateShelfRectangs(pf::ui::CollectionView& collection) {
    std::map<pf::ui::IndexPath, pf::Rect> shelves;
    auto d = delegate.lock();
    const pf::Size content = collection.bounds().size;
    if (d && scrollDirection == CollectionScrollDirection::Vertical) {
        const float perRow = std::floor(float((content.width - sectionInset.left - sectionInset.right +
                                               minimumInteritemSpacing) /
                                              (itemSize.width + minimumInteritemSpacing)));
        double y = 0;
        for (long section = 0; section < collection.numberOfSections(); ++section) {
            y += headerReferenceSize.height;
            y += sectionInset.top;
            const long items = collection.numberOfItems(section);
            const long rows = perRow >= 1 ? long(std::ceil(double(items) / double(perRow))) : 0;
            for (long row = 0; row < rows; ++row) {
                y += itemSize.height;
                const pf::Point offset = d->decorationViewAdjustmentForRow(collection, *this, row, section)
                                             .value_or(pf::Point{0, 0});
                const pf::Size size = d->referenceSizeForDecorationViewForRow(collection, *this, row, section);
                shelves[pf::ui::IndexPath{section, row}] = pf::Rect{{offset.x, y + offset.y}, size};
                if (row + 1 < rows) y += minimumLineSpacing;
            }
            y += sectionInset.bottom;
            y += footerReferenceSize.height;
        }
    } else if (d) {
        const double H = content.height - sectionInset.top - sectionInset.bottom;
        const float rows = std::floor(float((H + minimumInteritemSpacing) / (itemSize.height + minimumInteritemSpacing)));
        if (rows > 0) {
            const double gap = (H - itemSize.height) / (rows > 1 ? double(rows) - 1 : 1) - itemSize.height;
            double y = sectionInset.top;
            for (long row = 0; row < long(rows); ++row) {
                const pf::Size size = d->referenceSizeForDecorationViewForRow(collection, *this, row, 0);
                y += itemSize.height;
                shelves[pf::ui::IndexPath{0, row}] = pf::Rect{{0, double(std::round(float(y)))}, size};
                y += gap;
            }
        }
    }
    shelves_ = std::move(shelves);
}

std::vector<pf::ui::LayoutAttributes> MZBookShelfCollectionViewLayout::layoutAttributesForElements(
    pf::Rect rect) const {
    auto all = FlowLayout::layoutAttributesForElements(rect);
    for (const auto& [indexPath, frame] : shelves_) {
        const bool intersects = frame.origin.x < rect.origin.x + rect.size.width &&
                                rect.origin.x < frame.origin.x + frame.size.width &&
                                frame.origin.y < rect.origin.y + rect.size.height &&
                                rect.origin.y < frame.origin.y + frame.size.height;
        if (intersects)
            all.push_back(layoutAttributesForDecorationViewOfKind(MZBookShelfCollectionViewLayoutDecorationViewKind,
                                                                  indexPath));
    }
    return all;
}

pf::ui::LayoutAttributes MZBookShelfCollectionViewLayout::layoutAttributesForDecorationViewOfKind(
    const std::string& kind, pf::ui::IndexPath indexPath) const {
    pf::ui::LayoutAttributes a;
    a.category = pf::ui::ElementCategory::Decoration;
    a.elementKind = kind;
    a.indexPath = indexPath;
    const auto it = shelves_.find(indexPath);
    a.frame = it == shelves_.end() ? pf::Rect{} : it->second;
    a.zIndex = -1;
    return a;
}

}  // namespace yw
