#include "ui/CollectionViewLayout.h"

#include <algorithm>
#include <cmath>

#include "ui/CollectionView.h"

namespace pf::ui {

std::shared_ptr<View> CollectionViewLayout::makeDecoration(const std::string& kind) const {
    auto f = decorations_.find(kind);
    ViewPtr view = f != decorations_.end() && f->second ? f->second() : nullptr;
    if (!view) view = std::make_shared<View>();
    view->setUserInteractionEnabled(false);
    return view;
}

void FlowLayout::prepare(CollectionView& collection) {
    all_.clear();
    backgrounds_.clear();
    itemIndex_.clear();
    double width = collection.frame().size.width;
    double y = 0;
    double usable = std::max(itemSize.width, width - sectionInset.left - sectionInset.right);
    long perRow = std::max(1L, long((usable + minimumInteritemSpacing) / (itemSize.width + minimumInteritemSpacing)));
    double gap = perRow > 1 ? (usable - perRow * itemSize.width) / double(perRow - 1) : 0;
    for (long s = 0; s < collection.numberOfSections(); ++s) {
        if (headerReferenceSize.height > 0) {
            LayoutAttributes h;
            h.category = ElementCategory::Supplementary;
            h.elementKind = kElementKindSectionHeader;
            h.indexPath = {s, 0};
            h.frame = makeRect(0, y, width, headerReferenceSize.height);
            all_.push_back(h);
            y += headerReferenceSize.height;
        }
        double sectionTop = y;
        y += sectionInset.top;
        long n = collection.numberOfItems(s);
        itemIndex_.emplace_back();
        for (long i = 0; i < n; ++i) {
            long row = i / perRow, column = i % perRow;
            LayoutAttributes a;
            a.indexPath = {s, i};
            a.frame = makeRect(sectionInset.left + double(column) * (itemSize.width + gap),
                               y + double(row) * (itemSize.height + minimumLineSpacing), itemSize.width, itemSize.height);
            itemIndex_.back().push_back(all_.size());
            all_.push_back(a);
        }
        long rows = (n + perRow - 1) / perRow;
        if (rows > 0) y += double(rows) * itemSize.height + double(rows - 1) * minimumLineSpacing;
        y += sectionInset.bottom;
        if (!sectionBackgroundKind.empty()) {
            const EdgeInsets& i = sectionBackgroundInset;
            LayoutAttributes d;
            d.category = ElementCategory::Decoration;
            d.elementKind = sectionBackgroundKind;
            d.indexPath = {s, 0};
            d.zIndex = -1;
            d.frame = makeRect(i.left, sectionTop + i.top, std::max(0.0, width - i.left - i.right),
                               std::max(0.0, y - sectionTop - i.top - i.bottom));
            backgrounds_.push_back(d);
        }
    }
    contentSize_ = {width, y};
}

std::vector<LayoutAttributes> FlowLayout::layoutAttributesForElements(Rect rect) const {
    // Elements are sorted by their top: start at the first that may reach the rectangle.
    double top = rect.origin.y - std::max(itemSize.height, headerReferenceSize.height);
    auto it = std::lower_bound(all_.begin(), all_.end(), top,
                               [](const LayoutAttributes& a, double y) { return a.frame.origin.y < y; });
    std::vector<LayoutAttributes> out;
    double bottom = rect.origin.y + rect.size.height;
    for (const auto& d : backgrounds_) {
        const Rect& f = d.frame;
        if (f.origin.y < bottom && f.origin.y + f.size.height > rect.origin.y) out.push_back(d);
    }
    for (; it != all_.end() && it->frame.origin.y < bottom; ++it) {
        const Rect& f = it->frame;
        if (f.origin.y + f.size.height > rect.origin.y && f.origin.x < rect.origin.x + rect.size.width &&
            f.origin.x + f.size.width > rect.origin.x) {
            out.push_back(*it);
        }
    }
    return out;
}

LayoutAttributes FlowLayout::layoutAttributesForItem(IndexPath ip) const {
    if (ip.section < 0 || std::size_t(ip.section) >= itemIndex_.size()) return {};
    const auto& items = itemIndex_[std::size_t(ip.section)];
    if (ip.row < 0 || std::size_t(ip.row) >= items.size()) return {};
    return all_[items[std::size_t(ip.row)]];
}

}  // namespace pf::ui
