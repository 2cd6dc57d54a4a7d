#pragma once
// MZBookShelfCollectionViewLayout: a flow layout that puts a shelf board (a
// decoration view of the kind "MZBookShelfCollectionViewLayoutDecorationViewKind")
// under every row of items, sized per row by its delegate, behind the covers
// (z-index -1). The rectangles are rebuilt at every preparation. Main thread only.
#include <map>
#include <memory>
#include <optional>

#include "ui/CollectionView.h"
#include "ui/CollectionViewLayout.h"

namespace yw {

inline constexpr const char* MZBookShelfCollectionViewLayoutDecorationViewKind =
    "MZBookShelfCollectionViewLayoutDecorationViewKind";

class MZBookShelfCollectionViewLayout;

class MZBookShelfCollectionViewLayoutDelegate {
public:
    virtual ~MZBookShelfCollectionViewLayoutDelegate() = default;
    virtual pf::Size referenceSizeForDecorationViewForRow(pf::ui::CollectionView& collection,
                                                          MZBookShelfCollectionViewLayout& layout, long row,
                                                          long section) = 0;
    // Optional: nothing means a zero offset.
    virtual std::optional<pf::Point> decorationViewAdjustmentForRow(pf::ui::CollectionView& collection,
                                                                    MZBookShelfCollectionViewLayout& layout, long row,
                                                                    long section) {
        (void)collection, (void)layout, (void)row, (void)section;
        return std::nullopt;
    }
};

enum class CollectionScrollDirection { Vertical, Horizontal };

class MZBookShelfCollectionViewLayout : public pf::ui::FlowLayout {
public:
    // pf::ui's collection view keeps its delegate private, so the layout
    // holds the shelf delegate itself.
    std::weak_ptr<MZBookShelfCollectionViewLayoutDelegate> delegate;
    CollectionScrollDirection scrollDirection = CollectionScrollDirection::Vertical;
    pf::Size footerReferenceSize;

    void prepare(pf::ui::CollectionView& collection) override;
    void updateShelfRectangs(pf::ui::CollectionView& collection);
    std::vector<pf::ui::LayoutAttributes> layoutAttributesForElements(pf::Rect rect) const override;
    pf::ui::LayoutAttributes layoutAttributesForDecorationViewOfKind(const std::string& kind,
                                                                     pf::ui::IndexPath indexPath) const;
    const std::map<pf::ui::IndexPath, pf::Rect>& bookShelfRectanges() const { return shelves_; }

private:
    std::map<pf::ui::IndexPath, pf::Rect> shelves_;
};

}  // namespace yw
