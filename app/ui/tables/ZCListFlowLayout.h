#pragma once
// ZCListFlowLayout: the vertical flow layout of a list-adapter collection.
// Every size, inset and spacing comes from its delegate (the adapter) per
// section and item: a header band, the items in rows broken greedily at the
// width less the section's insets (an item too wide stays alone), then a
// footer band. Without a delegate it lays nothing out. Main thread only.
#include <memory>
#include <vector>

#include "ui/CollectionViewLayout.h"

namespace lunvex::ui {

inline constexpr const char* kZCElementKindSectionFooter = "UICollectionElementKindSectionFooter";

class ZCListFlowLayoutDelegate {
public:
    virtual ~ZCListFlowLayoutDelegate() = default;
    virtual long flowNumberOfSections() const = 0;
    virtual long flowNumberOfItems(long section) const = 0;
    virtual pf::Size flowSizeForItem(pf::ui::IndexPath indexPath, pf::Size collectionBounds) const = 0;
    virtual pf::EdgeInsets flowInsetForSection(long section) const = 0;
    virtual double flowMinimumLineSpacing(long section) const = 0;
    virtual double flowMinimumInteritemSpacing(long section) const = 0;
    virtual pf::Size flowReferenceSizeForHeader(long section, pf::Size collectionBounds) const = 0;
    virtual pf::Size flowReferenceSizeForFooter(long section, pf::Size collectionBounds) const = 0;
};

class ZCListFlowLayout : public pf::ui::CollectionViewLayout {
public:
    std::weak_ptr<ZCListFlowLayoutDelegate> delegate;

    // The pure layout for a collection of this bounds size.
    void prepareLayout(pf::Size bounds);
    void prepare(pf::ui::CollectionView& collection) override;
    pf::Size contentSize() const override { return contentSize_; }
    std::vector<pf::ui::LayoutAttributes> layoutAttributesForElements(pf::Rect rect) const override;
    pf::ui::LayoutAttributes layoutAttributesForItem(pf::ui::IndexPath indexPath) const override;
    const std::vector<pf::ui::LayoutAttributes>& allAttributes() const { return all_; }

private:
    std::vector<pf::ui::LayoutAttributes> all_;
    pf::Size contentSize_;
};

}  // namespace lunvex::ui
