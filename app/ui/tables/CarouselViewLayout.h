#pragma once
// CarouselViewLayout: the items of section 0 as a deck of nearly full-size
// cards, each 100 points below the one before and drawn above it. Every card
// is pushed back in depth and tilted by its distance from the middle of the
// visible area: above the middle it shrinks fast, below it slowly, the scale
// kept in [0.5, 1]. The 3-D transform is worked out in full; on screen the
// card takes the bounding box of its projected corners, which the collection
// asks for again on every scroll step. Main thread only.
#include <vector>

#include "ui/CollectionViewLayout.h"

namespace lunvex::ui {

// A 3-D transform of row vectors (a point p maps to p · m), as layers use.
struct CarouselTransform3D {
    double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static CarouselTransform3D identity() { return {}; }
    // This transform after the other: other · this.
    CarouselTransform3D after(const CarouselTransform3D& other) const;
    CarouselTransform3D translated(double tx, double ty, double tz) const;
    // About the axis (1, 0, 0).
    CarouselTransform3D rotatedX(double radians) const;
    // A point in the plane z = 0, projected back into it.
    pf::Point project(pf::Point p) const;
};

class CarouselViewLayout : public pf::ui::CollectionViewLayout {
public:
    static constexpr double kStart = 40;
    static constexpr double kStep = 100;

    pf::Size itemSize;

    // The pure preparation: the collection's frame size and item count.
    void prepareLayout(pf::Size collectionSize, long items);
    void prepare(pf::ui::CollectionView& collection) override;
    pf::Size contentSize() const override;
    std::vector<pf::ui::LayoutAttributes> layoutAttributesForElements(pf::Rect rect) const override;
    pf::ui::LayoutAttributes layoutAttributesForItem(pf::ui::IndexPath indexPath) const override;
    // Any new bounds, a scroll included, lays the cards out again.
    static bool shouldInvalidateLayoutForBoundsChange(pf::Rect newBounds, pf::Rect current) { return newBounds != current; }

    // The prepared attributes (untransformed frames), in item order.
    const std::vector<pf::ui::LayoutAttributes>& attributes() const { return attributes_; }
    // A card's depth scale and transform for a vertical content offset.
    double scaleForItem(long row, double contentOffsetY) const;
    CarouselTransform3D transformForItem(long row, double contentOffsetY) const;
    // The card's frame on screen: its projected corners' bounding box.
    pf::Rect projectedFrameForItem(long row, double contentOffsetY) const;

    // Identity with perspective −1/d, pushed back by d × (1/s − s).
    static CarouselTransform3D depthTransform(double scale, double eyeDistance);
    static CarouselTransform3D cardTransform(double scale);

private:
    double contentOffsetY() const;
    pf::ui::CollectionView* collection_ = nullptr;
    std::vector<pf::ui::LayoutAttributes> attributes_;
    double collectionWidth_ = 0;
    double viewHeight_ = 0;
    double itemHeight_ = 0;
};

}  // namespace lunvex::ui
