#include "ui/CollectionView.h"

#include <algorithm>
#include <limits>

#include "foundation/log/Log.h"

#include "ui/ViewPeer.h"

namespace pf::ui {

std::unique_ptr<ViewPeer> makeScrollingFramePeer(ScrollView& view);
std::unique_ptr<ViewPeer> makeCollectionGridPeer(CollectionView& view);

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
    if (binding_) {
        auto& cell = binding_->cells[identifier];
        if (cell) {
            cell->prepareForReuse();
            return cell;
        }
        auto f = factories_.find(identifier);
        if (f == factories_.end() || !f->second) return nullptr;
        return cell = f->second();
    }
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
    long old = lastFlat_;
    lastFlat_ = flatItemCount();
    invalid_ = true;
    ++storeChanges_;
    if (storeSplice_) {
        for (auto* slot : bound_) slot->position = -1;
        storeSplice_(0, old, lastFlat_);
    }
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
    ++batchDepth_;
    if (updates) updates();
    if (--batchDepth_ == 0) applyItemChanges();
    if (completion) completion(true);
}

void CollectionView::insertItems(const std::vector<IndexPath>& ips) {
    pendingInserted_.insert(pendingInserted_.end(), ips.begin(), ips.end());
    if (batchDepth_ == 0) applyItemChanges();
}

void CollectionView::deleteItems(const std::vector<IndexPath>& ips) {
    pendingDeleted_.insert(pendingDeleted_.end(), ips.begin(), ips.end());
    if (batchDepth_ == 0) applyItemChanges();
}

void CollectionView::moveItem(IndexPath from, IndexPath to) {
    ++batchDepth_;
    deleteItems({from});
    insertItems({to});
    --batchDepth_;
    if (batchDepth_ == 0) applyItemChanges();
}

long CollectionView::flatPosition(const std::vector<long>& counts, IndexPath ip) const {
    if (ip.section < 0 || std::size_t(ip.section) >= counts.size()) return -1;
    long p = 0;
    for (long s = 0; s < ip.section; ++s) p += counts[std::size_t(s)];
    return p + ip.row;
}

IndexPath CollectionView::mapThroughChanges(IndexPath old) const {
    long row = old.row, below = 0;
    for (const auto& d : pendingDeleted_) {
        if (d.section != old.section) continue;
        if (d.row == old.row) return {old.section, -1};
        if (d.row < old.row) ++below;
    }
    row -= below;
    // Insertions name new rows: each at or above the row pushes it down.
    std::vector<long> inserted;
    for (const auto& i : pendingInserted_) {
        if (i.section == old.section) inserted.push_back(i.row);
    }
    std::sort(inserted.begin(), inserted.end());
    for (long q : inserted) {
        if (q <= row) ++row;
    }
    return {old.section, row};
}

void CollectionView::applyItemChanges() {
    if (pendingDeleted_.empty() && pendingInserted_.empty()) return;
    if (!loaded_) {
        pendingDeleted_.clear(), pendingInserted_.clear();
        return reloadData();
    }
    std::vector<long> next;
    if (auto ds = dataSource_.lock()) {
        long n = std::max(0L, ds->numberOfSections(*this));
        for (long s = 0; s < n; ++s) next.push_back(std::max(0L, ds->numberOfItems(*this, s)));
    }
    // The counts must follow from the changes, else the shown items would be stale.
    bool consistent = next.size() == counts_.size();
    for (std::size_t s = 0; consistent && s < next.size(); ++s) {
        long expected = counts_[s];
        for (const auto& d : pendingDeleted_) expected -= d.section == long(s) && d.row >= 0 && d.row < counts_[s] ? 1 : 0;
        for (const auto& i : pendingInserted_) expected += i.section == long(s) ? 1 : 0;
        consistent = expected == next[s];
    }
    if (!consistent) {
        pf::log::write("CollectionView: the data source's counts do not match the updates; reloading");
        pendingDeleted_.clear(), pendingInserted_.clear();
        return reloadData();
    }
    // The flat range the changes touch, in the old and the new list.
    long oldTotal = flatItemCount();
    long newTotal = 0;
    for (long c : next) newTotal += c;
    long start = std::numeric_limits<long>::max(), oldEnd = -1, newEnd = -1;
    for (const auto& d : pendingDeleted_) {
        long p = flatPosition(counts_, d);
        start = std::min(start, p), oldEnd = std::max(oldEnd, p + 1);
    }
    for (const auto& i : pendingInserted_) {
        long p = flatPosition(next, i);
        start = std::min(start, p), newEnd = std::max(newEnd, p + 1);
    }
    long suffix = std::min(oldTotal - std::max(oldEnd, start), newTotal - std::max(newEnd, start));
    long removed = oldTotal - start - suffix, added = newTotal - start - suffix;

    // Shown views move to their new index paths; deleted ones go back to their queues.
    std::map<std::pair<int, IndexPath>, Shown> moved;
    for (auto& [key, shown] : shown_) {
        if (key.first != int(ElementCategory::Cell)) {
            moved.emplace(key, std::move(shown));
            continue;
        }
        IndexPath to = mapThroughChanges(key.second);
        if (to.row < 0) {
            if (auto cell = std::dynamic_pointer_cast<CollectionViewCell>(shown.view); cell && !shown.identifier.empty()) {
                reuse_[shown.identifier].push_back(cell);
            }
            shown.view->removeFromSuperview();
            continue;
        }
        moved.emplace(std::make_pair(key.first, to), std::move(shown));
    }
    shown_ = std::move(moved);
    // Grid slots: those in the range show other items now; those after it move.
    for (auto* slot : bound_) {
        if (slot->position < start) continue;
        if (slot->position < start + removed) {
            slot->position = -1;
        } else {
            slot->position += added - removed;
            slot->indexPath = mapThroughChanges(slot->indexPath);
        }
    }
    pendingDeleted_.clear(), pendingInserted_.clear();
    counts_ = std::move(next);
    lastFlat_ = newTotal;
    invalid_ = true;
    if (removed > 0 || added > 0) {
        ++storeChanges_;
        if (storeSplice_) storeSplice_(start, removed, added);
    }
    updateVisible();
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
    if (peerOwnsSlots_) return;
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
            } else if (a->category == ElementCategory::Decoration) {
                s.view = layout_->makeDecoration(a->elementKind);
            }
            if (!s.view) s.view = std::make_shared<View>();
            // Decorations below everything else.
            if (a->category == ElementCategory::Decoration) {
                insertSubview(s.view, 0);
            } else {
                addSubview(s.view);
            }
            found = shown_.emplace(key, std::move(s)).first;
        }
        Rect f = a->frame;
        found->second.view->setFrame({{f.origin.x - contentOffset().x, f.origin.y - contentOffset().y}, f.size});
    }
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    std::vector<IndexPath> out;
    for (auto* slot : bound_) {
        if (slot->position >= 0) out.push_back(slot->indexPath);
    }
    for (const auto& [key, s] : shown_) {
        if (key.first == int(ElementCategory::Cell)) out.push_back(key.second);
    }
    return out;
}

CollectionViewCellPtr CollectionView::cellForItem(IndexPath ip) const {
    for (auto* slot : bound_) {
        if (slot->position >= 0 && slot->indexPath == ip) return std::dynamic_pointer_cast<CollectionViewCell>(slot->shown);
    }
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

long CollectionView::flatItemCount() const {
    long n = 0;
    for (long c : counts_) n += c;
    return n;
}

IndexPath CollectionView::indexPathForFlat(long position) const {
    for (std::size_t s = 0; s < counts_.size(); ++s) {
        if (position < counts_[s]) return {long(s), position};
        position -= counts_[s];
    }
    return {-1, -1};
}

ViewPtr CollectionView::bindSlot(CollectionSlot& slot, long position) {
    if (!slot.empty) slot.empty = std::make_shared<View>();
    slot.position = position;
    slot.indexPath = indexPathForFlat(position);
    if (std::find(bound_.begin(), bound_.end(), &slot) == bound_.end()) bound_.push_back(&slot);
    CollectionViewCellPtr cell;
    if (auto ds = dataSource_.lock(); ds && slot.indexPath.section >= 0) {
        binding_ = &slot;
        cell = ds->cellForItem(*this, slot.indexPath);
        binding_ = nullptr;
    }
    slot.shown = cell ? ViewPtr(cell) : slot.empty;
    Rect f = layout_->layoutAttributesForItem(slot.indexPath).frame;
    slot.shown->setHostWindow(window());
    slot.shown->setFrame({{0, 0}, f.size});
    slot.shown->layoutIfNeeded();
    return slot.shown;
}

void CollectionView::unbindSlot(CollectionSlot& slot) {
    bound_.erase(std::remove(bound_.begin(), bound_.end(), &slot), bound_.end());
    slot.position = -1;
}

void CollectionView::setPeerOwnsSlots(bool owns) {
    if (owns == peerOwnsSlots_) return;
    peerOwnsSlots_ = owns;
    for (auto& [key, shown] : shown_) shown.view->removeFromSuperview();
    shown_.clear();
    bound_.clear();
    if (!owns) updateVisible();
}

std::unique_ptr<ViewPeer> CollectionView::makePeer() {
    if (layout_->isUniformGrid()) return makeCollectionGridPeer(*this);
    return makeScrollingFramePeer(*this);
}

}  // namespace pf::ui
