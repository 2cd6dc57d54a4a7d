#pragma once
// pf::ui::CollectionViewLayout: where a collection's cells, supplementary
// views (section headers) and decorations go, in content coordinates.
// FlowLayout lines items up in rows with spacing, insets and headers.
// Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/geometry/Geometry.h"
#include "ui/IndexPath.h"

namespace pf::ui {

class CollectionView;
class View;

enum class ElementCategory { Cell, Supplementary, Decoration };
inline constexpr const char* kElementKindSectionHeader = "UICollectionElementKindSectionHeader";

struct LayoutAttributes {
    ElementCategory category = ElementCategory::Cell;
    std::string elementKind;
    IndexPath indexPath;
    Rect frame;
    double alpha = 1;
    int zIndex = 0;
};

class CollectionViewLayout {
public:
    virtual ~CollectionViewLayout() = default;
    // Called before the layout is asked anything after a change.
    virtual void prepare(CollectionView& collection) = 0;
    virtual Size contentSize() const = 0;
    virtual std::vector<LayoutAttributes> layoutAttributesForElements(Rect rect) const = 0;
    virtual LayoutAttributes layoutAttributesForItem(IndexPath indexPath) const = 0;
    // True when every cell has one size and lines up in a grid.
    virtual bool isUniformGrid() const { return false; }

    // Decoration views (section backgrounds and the like) are made by the
    // layout for the kinds it names in its attributes; a kind without a
    // factory gets a plain view. They take no touches and lie below the cells.
    using DecorationFactory = std::function<std::shared_ptr<View>()>;
    void registerDecoration(const std::string& kind, DecorationFactory factory) { decorations_[kind] = std::move(factory); }
    std::shared_ptr<View> makeDecoration(const std::string& kind) const;

private:
    std::map<std::string, DecorationFactory> decorations_;
};

class FlowLayout : public CollectionViewLayout {
public:
    Size itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;
    Size headerReferenceSize;
    // When set, each section gets a decoration of this kind behind its items:
    // the section's rectangle (insets included, header not) shrunk by sectionBackgroundInset.
    std::string sectionBackgroundKind;
    EdgeInsets sectionBackgroundInset;

    void prepare(CollectionView& collection) override;
    Size contentSize() const override { return contentSize_; }
    std::vector<LayoutAttributes> layoutAttributesForElements(Rect rect) const override;
    LayoutAttributes layoutAttributesForItem(IndexPath indexPath) const override;
    bool isUniformGrid() const override { return headerReferenceSize.height == 0 && sectionBackgroundKind.empty(); }

private:
    std::vector<LayoutAttributes> all_;  // in content order: y grows
    std::vector<LayoutAttributes> backgrounds_;  // one per section, tall: searched apart
    std::vector<std::vector<std::size_t>> itemIndex_;
    Size contentSize_;
};

}  // namespace pf::ui
