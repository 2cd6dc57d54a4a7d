#include "app/ui/tables/CarouselViewLayout.h"

#include <algorithm>
#include <cmath>

#include "ui/CollectionView.h"

namespace lunvex::ui {

CarouselTransform3D CarouselTransform3D::after(const CarouselTransform3D& other) const {
    CarouselTransform3D out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += other.m[r][k] * m[k][c];
            out.m[r][c] = sum;
        }
    }
    return out;
}

CarouselTransform3D CarouselTransform3D::translated(double tx, double ty, double tz) const {
    CarouselTransform3D t;
    t.m[3][0] = tx, t.m[3][1] = ty, t.m[3][2] = tz;
    return after(t);
}

CarouselTransform3D CarouselTransform3D::rotatedX(double radians) const {
    CarouselTransform3D r;
    const double c = std::cos(radians), s = std::sin(radians);
    r.m[1][1] = c, r.m[1][2] = s;
    r.m[2][1] = -s, r.m[2][2] = c;
    return after(r);
}

pf::Point CarouselTransform3D::project(pf::Point p) const {
    const double x = p.x * m[0][0] + p.y * m[1][0] + m[3][0];
    const double y = p.x * m[0][1] + p.y * m[1][1] + m[3][1];
    const double w = p.x * m[0][3] + p.y * m[1][3] + m[3][3];
    if (w <= 0) return p;  // behind the eye: leave the point as it is
    return {x / w, y / w};
}

CarouselTransform3D CarouselViewLayout::depthTransform(double scale, double eyeDistance) {
    CarouselTransform3D t;
    t.m[2][3] = -1 / eyeDistance;
    return t.translated(0, 0, -eyeDistance * (1 / scale - scale));
}

CarouselTransform3D CarouselViewLayout::cardTransform(double scale) {
    return depthTransform(scale, 500).rotatedX(-0.09424777960769379);
}

void CarouselViewLayout::prepareLayout(pf::Size size, long items) {
    attributes_.clear();
    itemSize = {size.width - 8, size.height - 80};
    collectionWidth_ = size.width;
    viewHeight_ = size.height;
    itemHeight_ = itemSize.height;
    for (long i = 0; i < std::max(0L, items); ++i) {
        pf::ui::LayoutAttributes a;
        a.indexPath = pf::ui::IndexPath{0, i};
        a.zIndex = int(i);
        const double cx = size.width / 2, cy = kStart + double(i) * kStep + itemHeight_ / 2;
        a.frame = {{cx - itemSize.width / 2, cy - itemSize.height / 2}, itemSize};
        attributes_.push_back(a);
    }
}

void CarouselViewLayout::prepare(pf::ui::CollectionView& collection) {
    collection_ = &collection;
    prepareLayout(collection.frame().size, collection.numberOfSections() > 0 ? collection.numberOfItems(0) : 0);
}

pf::Size CarouselViewLayout::contentSize() const {
    return {collectionWidth_, double(attributes_.size()) * kStep + kStart + itemHeight_};
}

double CarouselViewLayout::contentOffsetY() const { return collection_ ? collection_->contentOffset().y : 0; }

double CarouselViewLayout::scaleForItem(long row, double offsetY) const {
    if (row < 0 || row >= long(attributes_.size()) || viewHeight_ <= 0) return 1;
    const auto& a = attributes_[std::size_t(row)];
    const double middle = viewHeight_ / 2 + offsetY;
    const double delta = a.frame.origin.y + a.frame.size.height / 2 - middle;
    const double s = delta < 0 ? 0.96 + delta / viewHeight_ * 0.5 : 0.96 + delta / viewHeight_ * 0.08;
    return std::min(std::max(s, 0.5), 1.0);
}

CarouselTransform3D CarouselViewLayout::transformForItem(long row, double offsetY) const {
    return cardTransform(scaleForItem(row, offsetY));
}

pf::Rect CarouselViewLayout::projectedFrameForItem(long row, double offsetY) const {
    if (row < 0 || row >= long(attributes_.size())) return {};
    const auto& f = attributes_[std::size_t(row)].frame;
    const auto t = transformForItem(row, offsetY);
    const double cx = f.origin.x + f.size.width / 2, cy = f.origin.y + f.size.height / 2;
    const double hw = f.size.width / 2, hh = f.size.height / 2;
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (auto corner : {pf::Point{-hw, -hh}, pf::Point{hw, -hh}, pf::Point{-hw, hh}, pf::Point{hw, hh}}) {
        const auto p = t.project(corner);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return {{cx + minX, cy + minY}, {maxX - minX, maxY - minY}};
}

pf::ui::LayoutAttributes CarouselViewLayout::layoutAttributesForItem(pf::ui::IndexPath indexPath) const {
    if (indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= long(attributes_.size())) {
        pf::ui::LayoutAttributes none;
        none.indexPath = indexPath;
        return none;
    }
    auto a = attributes_[std::size_t(indexPath.row)];
    a.frame = projectedFrameForItem(indexPath.row, contentOffsetY());
    return a;
}

namespace carousel_view_layout_detail {
// Rectangles with area that overlap (an empty one meets nothing).
bool intersects(const pf::Rect& a, const pf::Rect& b) {
    if (a.size.width <= 0 || a.size.height <= 0 || b.size.width <= 0 || b.size.height <= 0) return false;
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}
}  // namespace carousel_view_layout_detail

std::vector<pf::ui::LayoutAttributes> CarouselViewLayout::layoutAttributesForElements(pf::Rect rect) const {
    std::vector<pf::ui::LayoutAttributes> out;
    for (const auto& a : attributes_) {
        if (carousel_view_layout_detail::intersects(a.frame, rect)) out.push_back(layoutAttributesForItem(a.indexPath));
    }
    return out;
}

}  // namespace lunvex::ui
