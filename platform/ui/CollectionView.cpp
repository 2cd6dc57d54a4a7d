#include "ui/CollectionView.h"

#include <algorithm>

#include "ui/ViewPeer.h"

namespace pf::ui {

std::unique_ptr<ViewPeer> makeScrollingFramePeer(ScrollView& view);

CollectionView::CollectionView(Rect frame, std::shared_ptr<CollectionViewLayout> layout)
    : ScrollView(frame), layout_(layout ? std::move(layout) : std::make_shared<FlowLayout>()) {
    addStyleClass("pf-collection");
}

void CollectionView::setLayout(std::shared_ptr<CollectionViewLayout> layout) {
    if (!layout) return;
    layout_ = std::move(layout);
    invalid_ = true;
    setNeedsLayout();
}

long CollectionView::numberOfItems(long section) const {
    return section >= 0 && std::size_t(section) < counts_.size() ? counts_[std::size_t(section)] : 0;
}

CollectionViewCellPtr CollectionView::dequeueReusableCell(const std::string& identifier, IndexPath) {
    lastDequeued_ = identifier;
    auto& pool = reuse_[identifier];
    if (!pool.empty()) {
        auto cell = pool.back();
        pool.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    auto f = factories_.find(identifier);
    if (f == factories_.end() || !f->second) return nullptr;
    return f->second();
}

void CollectionView::reloadData() {
    counts_.clear();
    if (auto ds = dataSource_.lock()) {
        long n = std::max(0L, ds->numberOfSections(*this));
        for (long s = 0; s < n; ++s) counts_.push_back(std::max(0L, ds->numberOfItems(*this, s)));
    }
    loaded_ = true;
    // Every shown view goes back to its queue; the visible ones are asked again.
    for (auto& [key, shown] : shown_) {
        if (auto cell = std::dynamic_pointer_cast<CollectionViewCell>(shown.view); cell && !shown.identifier.empty()) {
            reuse_[shown.identifier].push_back(cell);
        }
        shown.view->removeFromSuperview();
    }
    shown_.clear();
    invalid_ = true;
    updateVisible();
}

void CollectionView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion) {
    if (updates) updates();
    reloadData();
    if (completion) completion(true);
}

void CollectionView::layoutSubviews() {
    if (!loaded_) return reloadData();
    updateVisible();
}

void CollectionView::updateVisible() {
    if (!loaded_) return;
    if (invalid_) {
        layout_->prepare(*this);
        invalid_ = false;
        setContentSize(layout_->contentSize());
    }
    Rect visible{contentOffset(), frame().size};
    auto attributes = layout_->layoutAttributesForElements(visible);
    std::map<std::pair<int, IndexPath>, const LayoutAttributes*> wanted;
    for (const auto& a : attributes) wanted[{int(a.category), a.indexPath}] = &a;
    // Leaving views first, so entering ones can reuse them.
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        it->second.view->removeFromSuperview();
        if (auto cell = std::dynamic_pointer_cast<CollectionViewCell>(it->second.view); cell && !it->second.identifier.empty()) {
            reuse_[it->second.identifier].push_back(cell);
        }
        it = shown_.erase(it);
    }
    auto ds = dataSource_.lock();
    for (const auto& [key, a] : wanted) {
        auto found = shown_.find(key);
        if (found == shown_.end()) {
            Shown s;
            s.attributes = *a;
            if (ds && a->category == ElementCategory::Cell) {
                lastDequeued_.clear();
                auto cell = ds->cellForItem(*this, a->indexPath);
                s.view = cell;
                s.identifier = cell ? lastDequeued_ : "";
            } else if (ds && a->category == ElementCategory::Supplementary) {
                s.view = ds->viewForSupplementaryElement(*this, a->elementKind, a->indexPath);
            }
            if (!s.view) s.view = std::make_shared<View>();
            addSubview(s.view);
            found = shown_.emplace(key, std::move(s)).first;
        }
        Rect f = a->frame;
        found->second.view->setFrame({{f.origin.x - contentOffset().x, f.origin.y - contentOffset().y}, f.size});
    }
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    std::vector<IndexPath> out;
    for (const auto& [key, s] : shown_) {
        if (key.first == int(ElementCategory::Cell)) out.push_back(key.second);
    }
    return out;
}

CollectionViewCellPtr CollectionView::cellForItem(IndexPath ip) const {
    auto it = shown_.find({int(ElementCategory::Cell), ip});
    return it == shown_.end() ? nullptr : std::dynamic_pointer_cast<CollectionViewCell>(it->second.view);
}

void CollectionView::selectItem(IndexPath ip) {
    for (auto& [key, s] : shown_) {
        if (auto cell = std::dynamic_pointer_cast<CollectionViewCell>(s.view)) cell->setSelected(key.second == ip);
    }
    if (auto d = delegate_.lock()) d->didSelectItem(*this, ip);
}

void CollectionView::scrollToItem(IndexPath ip) {
    if (invalid_) updateVisible();
    Rect f = layout_->layoutAttributesForItem(ip).frame;
    setContentOffset({contentOffset().x, f.origin.y});
}

std::unique_ptr<ViewPeer> CollectionView::makePeer() { return makeScrollingFramePeer(*this); }

}  // namespace pf::ui
