#include "ui/TableView.h"

#include <algorithm>
#include <limits>

#include "foundation/log/Log.h"
#include "ui/MainThread.h"
#include "ui/ViewPeer.h"

namespace pf::ui {

std::unique_ptr<ViewPeer> makeTablePeer(TableView& table);

TableView::TableView(Rect frame, TableViewStyle style) : ScrollView(frame), style_(style) {
    addStyleClass("pf-table");
}

TableView::~TableView() {
    binding_ = nullptr;
    bound_.clear();
}

void TableView::registerCell(const std::string& identifier, CellFactory factory) {
    factories_[identifier] = std::move(factory);
}

TableViewCellPtr TableView::dequeueReusableCell(const std::string& identifier) {
    auto f = factories_.find(identifier);
    if (f == factories_.end() || !f->second) return nullptr;
    if (!binding_) return f->second();
    auto& cell = binding_->cells[identifier];
    if (cell) {
        cell->prepareForReuse();
    } else {
        cell = f->second();
    }
    return cell;
}

TableViewCellPtr TableView::dequeueReusableCell(const std::string& identifier, IndexPath) {
    return dequeueReusableCell(identifier);
}


std::vector<TableView::Section> TableView::computeSections() {
    std::vector<Section> out;
    auto ds = dataSource_.lock();
    if (!ds) return out;
    auto delegate = delegate_.lock();
    long n = std::max(0L, ds->numberOfSections(*this));
    out.resize(std::size_t(n));
    for (long s = 0; s < n; ++s) {
        Section& sec = out[std::size_t(s)];
        sec.rows = std::max(0L, ds->numberOfRows(*this, s));
        sec.header = !ds->titleForHeader(*this, s).empty() || (delegate && delegate->heightForHeader(*this, s) > 0);
        sec.footer = !ds->titleForFooter(*this, s).empty() || (delegate && delegate->heightForFooter(*this, s) > 0);
    }
    recomputeOffsets(out);
    return out;
}

void TableView::recomputeOffsets(std::vector<Section>& sections) {
    long offset = 0;
    for (auto& s : sections) {
        s.offset = offset;
        offset += (s.header ? 1 : 0) + s.rows + (s.footer ? 1 : 0);
    }
}

namespace table_view_detail {
template <class S>
long totalOf(const std::vector<S>& sections) {
    if (sections.empty()) return 0;
    const auto& s = sections.back();
    return s.offset + (s.header ? 1 : 0) + s.rows + (s.footer ? 1 : 0);
}
}  // namespace table_view_detail

long TableView::positionIn(const std::vector<Section>& sections, IndexPath ip) const {
    if (ip.section < 0 || std::size_t(ip.section) >= sections.size()) return -1;
    const Section& s = sections[std::size_t(ip.section)];
    if (ip.row < 0 || ip.row >= s.rows) return -1;
    return s.offset + (s.header ? 1 : 0) + ip.row;
}

long TableView::numberOfRows(long section) const {
    if (section < 0 || std::size_t(section) >= sections_.size()) return 0;
    return sections_[std::size_t(section)].rows;
}

long TableView::position(IndexPath ip) const { return positionIn(sections_, ip); }

long TableView::headerPosition(long section) const {
    if (section < 0 || std::size_t(section) >= sections_.size() || !sections_[std::size_t(section)].header) return -1;
    return sections_[std::size_t(section)].offset;
}

std::optional<std::pair<TableSlot::Kind, IndexPath>> TableView::itemAt(long pos) const {
    if (pos < 0 || pos >= totalItems_) return std::nullopt;
    // The last section starting at or before pos.
    auto it = std::upper_bound(sections_.begin(), sections_.end(), pos,
                               [](long p, const Section& s) { return p < s.offset; });
    if (it == sections_.begin()) return std::nullopt;
    --it;
    // Empty sections share an offset with the next one: skip those.
    long section = long(it - sections_.begin());
    long local = pos - it->offset;
    if (it->header) {
        if (local == 0) return std::make_pair(TableSlot::Kind::Header, IndexPath{section, -1});
        --local;
    }
    if (local < it->rows) return std::make_pair(TableSlot::Kind::Row, IndexPath{section, local});
    return std::make_pair(TableSlot::Kind::Footer, IndexPath{section, -1});
}


void TableView::reloadData() {
    if (!isMainThread()) return postToMain([self = sharedFrom(this)] { self->reloadData(); });
    long oldTotal = totalItems_;
    sections_ = computeSections();
    totalItems_ = table_view_detail::totalOf(sections_);
    loaded_ = true;
    heightsValid_ = false;
    pending_ = Pending{};
    for (auto* slot : bound_) slot->position = -1;
    emitSplice(0, oldTotal, totalItems_);
    // Headless slots show the new items at their places, keeping their cells.
    for (auto& [pos, slot] : headlessSlots_) {
        unbindSlot(*slot);
        bindSlot(*slot, pos);
    }
    updateHeadlessSlots();
}

void TableView::insertRows(const std::vector<IndexPath>& ips, TableViewRowAnimation) {
    if (!isMainThread()) return postToMain([self = sharedFrom(this), ips] { self->insertRows(ips); });
    beginUpdates();
    pending_.any = true;
    for (auto& ip : ips) {
        pending_.newRanges.push_back({-1 - ip.section, ip.row});
        ++pending_.rowDelta[ip.section];
    }
    endUpdates();
}

void TableView::deleteRows(const std::vector<IndexPath>& ips, TableViewRowAnimation) {
    if (!isMainThread()) return postToMain([self = sharedFrom(this), ips] { self->deleteRows(ips); });
    beginUpdates();
    pending_.any = true;
    for (auto& ip : ips) {
        long p = positionIn(sections_, ip);
        if (p >= 0) pending_.oldPositions.push_back(p);
        --pending_.rowDelta[ip.section];
    }
    endUpdates();
}

void TableView::reloadRows(const std::vector<IndexPath>& ips, TableViewRowAnimation) {
    beginUpdates();
    pending_.any = true;
    for (auto& ip : ips) {
        long p = positionIn(sections_, ip);
        if (p >= 0) pending_.oldPositions.push_back(p);
        pending_.newRanges.push_back({-1 - ip.section, ip.row});
    }
    endUpdates();
}

void TableView::moveRow(IndexPath from, IndexPath to) {
    beginUpdates();
    pending_.any = true;
    long p = positionIn(sections_, from);
    if (p >= 0) pending_.oldPositions.push_back(p);
    pending_.newRanges.push_back({-1 - to.section, to.row});
    --pending_.rowDelta[from.section];
    ++pending_.rowDelta[to.section];
    endUpdates();
}

void TableView::insertSections(const std::set<long>& sections, TableViewRowAnimation) {
    beginUpdates();
    pending_.any = true;
    pending_.insertedSections.insert(sections.begin(), sections.end());
    endUpdates();
}

void TableView::deleteSections(const std::set<long>& sections, TableViewRowAnimation) {
    beginUpdates();
    pending_.any = true;
    for (long s : sections) {
        if (s < 0 || std::size_t(s) >= sections_.size()) continue;
        const Section& sec = sections_[std::size_t(s)];
        long count = (sec.header ? 1 : 0) + sec.rows + (sec.footer ? 1 : 0);
        pending_.oldRanges.push_back({sec.offset, sec.offset + count});
    }
    endUpdates();
}

void TableView::reloadSections(const std::set<long>& sections, TableViewRowAnimation animation) {
    beginUpdates();
    deleteSections(sections, animation);
    insertSections(sections, animation);
    endUpdates();
}

void TableView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion) {
    beginUpdates();
    if (updates) updates();
    endUpdates();
    if (completion) completion(true);
}

void TableView::endUpdates() {
    if (batchDepth_ > 0) --batchDepth_;
    if (batchDepth_ == 0) commit();
}

void TableView::commit() {
    Pending p = std::move(pending_);
    pending_ = Pending{};
    // Before the first load the whole list is read at once anyway.
    if (!loaded_ || !p.any) return;
    long oldTotal = totalItems_;
    std::vector<Section> next = computeSections();
    long newTotal = table_view_detail::totalOf(next);

    long start = std::numeric_limits<long>::max();
    long oldEnd = -1, newEnd = -1;
    for (long pos : p.oldPositions) start = std::min(start, pos), oldEnd = std::max(oldEnd, pos + 1);
    for (auto [a, b] : p.oldRanges) start = std::min(start, a), oldEnd = std::max(oldEnd, b);
    for (auto [negSection, row] : p.newRanges) {
        long pos = positionIn(next, IndexPath{-1 - negSection, row});
        if (pos < 0) continue;
        start = std::min(start, pos);
        newEnd = std::max(newEnd, pos + 1);
    }
    for (long s : p.insertedSections) {
        if (s < 0 || std::size_t(s) >= next.size()) continue;
        const Section& sec = next[std::size_t(s)];
        long count = (sec.header ? 1 : 0) + sec.rows + (sec.footer ? 1 : 0);
        start = std::min(start, sec.offset);
        newEnd = std::max(newEnd, sec.offset + count);
    }
    // Row changes must explain the new counts; otherwise rows outside the
    // changed range would show stale items.
    bool consistent = true;
    if (p.insertedSections.empty() && p.oldRanges.empty()) {
        consistent = next.size() == sections_.size();
        for (std::size_t s = 0; consistent && s < next.size(); ++s) {
            auto d = p.rowDelta.find(long(s));
            consistent = next[s].rows == sections_[s].rows + (d == p.rowDelta.end() ? 0 : d->second);
        }
    }
    long removed, added;
    if (!consistent) {
        pf::log::write("TableView: the data source's counts do not match the updates; reloading");
        start = 0, removed = oldTotal, added = newTotal;
    } else if (start == std::numeric_limits<long>::max()) {
        start = 0, removed = oldTotal, added = newTotal;
    } else {
        long suffix = std::min(oldTotal - std::max(oldEnd, start), newTotal - std::max(newEnd, start));
        removed = oldTotal - start - suffix;
        added = newTotal - start - suffix;
        if (suffix < 0 || removed < 0 || added < 0 || oldTotal - removed != newTotal - added) {
            pf::log::write("TableView: the data source's counts do not match the updates; reloading");
            start = 0, removed = oldTotal, added = newTotal;
        }
    }
    sections_ = std::move(next);
    totalItems_ = newTotal;
    heightsValid_ = false;
    // Slots in the changed range show stale items; those after it move.
    for (auto* slot : bound_) {
        if (slot->position < start) continue;
        if (slot->position < start + removed) {
            slot->position = -1;
        } else {
            slot->position += added - removed;
        }
    }
    if (!peerOwnsSlots_) {
        std::map<long, std::unique_ptr<TableSlot>> rekeyed;
        for (auto& [pos, slot] : headlessSlots_) {
            if (slot->position < 0) {
                unbindSlot(*slot);
                freeSlots_.push_back(std::move(slot));
            } else {
                rekeyed[slot->position] = std::move(slot);
            }
        }
        headlessSlots_ = std::move(rekeyed);
    }
    emitSplice(start, removed, added);
    updateHeadlessSlots();
}

void TableView::emitSplice(long position, long removed, long added) {
    if (removed == 0 && added == 0) return;
    ++storeChanges_;
    if (storeSplice_) storeSplice_(position, removed, added);
}


double TableView::heightOfItem(long pos) {
    auto item = itemAt(pos);
    if (!item) return 0;
    auto delegate = delegate_.lock();
    switch (item->first) {
        case TableSlot::Kind::Row: {
            double h = delegate ? delegate->heightForRow(*this, item->second) : -1;
            return h >= 0 ? h : rowHeight;
        }
        case TableSlot::Kind::Header: {
            double h = delegate ? delegate->heightForHeader(*this, item->second.section) : -1;
            return h >= 0 ? h : sectionHeaderHeight;
        }
        case TableSlot::Kind::Footer: {
            double h = delegate ? delegate->heightForFooter(*this, item->second.section) : -1;
            return h >= 0 ? h : (sectionFooterHeight > 0 ? sectionFooterHeight : sectionHeaderHeight);
        }
    }
    return 0;
}

void TableView::rebuildHeights() {
    if (heightsValid_) return;
    itemY_.assign(std::size_t(totalItems_) + 1, 0);
    double y = 0;
    for (long i = 0; i < totalItems_; ++i) {
        itemY_[std::size_t(i)] = y;
        y += heightOfItem(i);
    }
    itemY_[std::size_t(totalItems_)] = y;
    heightsValid_ = true;
    setContentSize({frame().size.width, y});
}

Rect TableView::rectForRow(IndexPath ip) {
    long pos = position(ip);
    if (pos < 0) return {};
    rebuildHeights();
    return makeRect(0, itemY_[std::size_t(pos)], frame().size.width,
                    itemY_[std::size_t(pos) + 1] - itemY_[std::size_t(pos)]);
}

void TableView::scrollToRow(IndexPath ip, TableViewScrollPosition where, bool animated) {
    Rect r = rectForRow(ip);
    if (r.size.height <= 0) return;
    double y = r.origin.y;
    double h = frame().size.height;
    if (where == TableViewScrollPosition::Middle) y -= (h - r.size.height) / 2;
    if (where == TableViewScrollPosition::Bottom) y -= h - r.size.height;
    if (where == TableViewScrollPosition::None) {
        double top = contentOffset().y;
        if (r.origin.y >= top && r.origin.y + r.size.height <= top + h) return;
        y = r.origin.y < top ? r.origin.y : r.origin.y + r.size.height - h;
    }
    setContentOffset({contentOffset().x, y}, animated);
}

void TableView::layoutSubviews() {
    if (!loaded_) reloadData();
    if (backgroundView_) backgroundView_->setFrame(bounds());
    updateHeadlessSlots();
}

void TableView::didScroll() { updateHeadlessSlots(); }

void TableView::setPeerOwnsSlots(bool owns) {
    if (owns == peerOwnsSlots_) return;
    peerOwnsSlots_ = owns;
    for (auto& [pos, slot] : headlessSlots_) {
        unbindSlot(*slot);
        freeSlots_.push_back(std::move(slot));
    }
    headlessSlots_.clear();
    if (!owns) updateHeadlessSlots();
}

void TableView::updateHeadlessSlots() {
    if (peerOwnsSlots_ || !loaded_) return;
    rebuildHeights();
    double top = contentOffset().y, bottom = top + frame().size.height;
    long first = long(std::upper_bound(itemY_.begin(), itemY_.end() - 1, top) - itemY_.begin()) - 1;
    first = std::max(0L, first);
    long last = long(std::lower_bound(itemY_.begin(), itemY_.end() - 1, bottom) - itemY_.begin());
    last = std::min(last, totalItems_);
    for (auto it = headlessSlots_.begin(); it != headlessSlots_.end();) {
        if (it->first < first || it->first >= last) {
            unbindSlot(*it->second);
            freeSlots_.push_back(std::move(it->second));
            it = headlessSlots_.erase(it);
        } else {
            ++it;
        }
    }
    // Rows first, so they take the free slots that hold cells.
    for (int pass = 0; pass < 2; ++pass)
    for (long pos = first; pos < last; ++pos) {
        if (headlessSlots_.count(pos)) continue;
        auto kind = itemAt(pos);
        if ((kind && kind->first == TableSlot::Kind::Row) != (pass == 0)) continue;
        // Prefer a free slot that showed the same kind of item: its cells are reused.
        auto item = itemAt(pos);
        bool row = item && item->first == TableSlot::Kind::Row;
        // Bands take slots without cells, so cells stay with rows.
        auto match = std::find_if(freeSlots_.rbegin(), freeSlots_.rend(), [row](const std::unique_ptr<TableSlot>& s) {
            return row ? !s->cells.empty() : s->cells.empty();
        });
        std::unique_ptr<TableSlot> slot;
        if (match != freeSlots_.rend()) {
            slot = std::move(*match);
            freeSlots_.erase(std::next(match).base());
        } else if (row && !freeSlots_.empty()) {
            // A band never takes a slot holding cells: a new slot costs less than a new cell.
            slot = std::move(freeSlots_.back());
            freeSlots_.pop_back();
        } else {
            slot = std::make_unique<TableSlot>();
        }
        bindSlot(*slot, pos);
        headlessSlots_[pos] = std::move(slot);
    }
}


ViewPtr TableView::bindSlot(TableSlot& slot, long pos) {
    auto item = itemAt(pos);
    if (!slot.emptyRow) slot.emptyRow = std::make_shared<View>();
    if (!item) {
        slot.position = -1;
        slot.shown = slot.emptyRow;
        return slot.shown;
    }
    slot.position = pos;
    slot.kind = item->first;
    slot.indexPath = item->second;
    slot.height = heightOfItem(pos);
    bound_.insert(&slot);
    auto ds = dataSource_.lock();
    auto delegate = delegate_.lock();
    ViewPtr shown;
    if (slot.kind == TableSlot::Kind::Row) {
        TableViewCellPtr cell;
        if (ds) {
            binding_ = &slot;
            cell = ds->cellForRow(*this, slot.indexPath);
            binding_ = nullptr;
        }
        if (cell) {
            cell->setSelected(selected_.count(slot.indexPath) != 0);
            if (delegate) delegate->willDisplayCell(*this, *cell, slot.indexPath);
            shown = cell;
        } else {
            shown = slot.emptyRow;
        }
    } else {
        bool header = slot.kind == TableSlot::Kind::Header;
        long s = slot.indexPath.section;
        if (delegate) shown = header ? delegate->viewForHeader(*this, s) : delegate->viewForFooter(*this, s);
        if (!shown) {
            if (!slot.band) slot.band = std::make_shared<TableViewHeaderFooterView>();
            std::string title = ds ? (header ? ds->titleForHeader(*this, s) : ds->titleForFooter(*this, s)) : "";
            slot.band->textLabel().setText(title);
            shown = slot.band;
        }
    }
    slot.shown = shown;
    refreshEditingControls(slot);
    shown->setHostWindow(window());
    shown->setFrame(makeRect(0, 0, frame().size.width, slot.height));
    shown->layoutIfNeeded();
    return shown;
}

void TableView::unbindSlot(TableSlot& slot) {
    if (!bound_.erase(&slot)) return;
    if (slot.kind == TableSlot::Kind::Row) {
        if (auto cell = std::dynamic_pointer_cast<TableViewCell>(slot.shown)) {
            if (auto delegate = delegate_.lock()) delegate->didEndDisplayingCell(*this, *cell, slot.indexPath);
        }
    }
    slot.position = -1;
}

TableViewCellPtr TableView::cellForRow(IndexPath ip) const {
    long pos = position(ip);
    if (pos < 0) return nullptr;
    for (auto* slot : bound_) {
        if (slot->position == pos) return std::dynamic_pointer_cast<TableViewCell>(slot->shown);
    }
    return nullptr;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> out;
    for (auto* slot : bound_) {
        if (slot->position < 0) continue;
        auto item = itemAt(slot->position);
        if (item && item->first == TableSlot::Kind::Row) out.push_back(item->second);
    }
    std::sort(out.begin(), out.end());
    return out;
}

const TableSlot* TableView::slotForRow(IndexPath ip) const {
    long pos = position(ip);
    if (pos < 0) return nullptr;
    for (auto* slot : bound_) {
        if (slot->position == pos) return slot;
    }
    return nullptr;
}

ViewPtr TableView::headerView(long section) const {
    long pos = headerPosition(section);
    if (pos < 0) return nullptr;
    for (auto* slot : bound_) {
        if (slot->position == pos) return slot->shown;
    }
    return nullptr;
}

std::vector<TableViewCellPtr> TableView::visibleCells() const {
    std::vector<TableViewCellPtr> out;
    for (auto& ip : indexPathsForVisibleRows()) {
        if (auto c = cellForRow(ip)) out.push_back(c);
    }
    return out;
}


void TableView::selectRow(std::optional<IndexPath> ip, bool animated, TableViewScrollPosition where) {
    if (!allowsMultipleSelection || !ip) {
        for (auto& old : selected_) {
            if (auto c = cellForRow(old)) c->setSelected(false);
        }
        selected_.clear();
    }
    if (!ip || position(*ip) < 0) return;
    selected_.insert(*ip);
    if (auto c = cellForRow(*ip)) c->setSelected(true, animated);
    if (where != TableViewScrollPosition::None) scrollToRow(*ip, where, animated);
}

void TableView::deselectRow(IndexPath ip, bool animated) {
    if (!selected_.erase(ip)) return;
    if (auto c = cellForRow(ip)) c->setSelected(false, animated);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    if (selected_.empty()) return std::nullopt;
    return *selected_.begin();
}

void TableView::activateItem(long pos) {
    auto item = itemAt(pos);
    if (!item || item->first != TableSlot::Kind::Row || !allowsSelection) return;
    IndexPath ip = item->second;
    auto delegate = delegate_.lock();
    if (delegate && !delegate->shouldHighlightRow(*this, ip)) return;
    if (allowsMultipleSelection && selected_.count(ip)) {
        deselectRow(ip, false);
        if (delegate) delegate->didDeselectRow(*this, ip);
        return;
    }
    if (!allowsMultipleSelection) {
        auto old = selected_;
        for (auto& o : old) {
            if (o == ip) continue;
            deselectRow(o, false);
            if (delegate) delegate->didDeselectRow(*this, o);
        }
    }
    selectRow(ip, false);
    if (delegate) delegate->didSelectRow(*this, ip);
}

void TableView::setEditing(bool editing, bool) {
    if (!isMainThread()) return postToMain([self = sharedFrom(this), editing] { self->setEditing(editing); });
    if (editing == editing_) return;
    editing_ = editing;
    ++editingGeneration_;
    for (auto* slot : bound_) refreshEditingControls(*slot);
    notifyPeer(ViewChange::Content);
}

void TableView::refreshEditingControls(TableSlot& slot) {
    slot.editingControl = TableViewCellEditingStyle::None;
    slot.reorderControl = false;
    if (!editing_ || slot.kind != TableSlot::Kind::Row || slot.position < 0) return;
    auto ds = dataSource_.lock();
    if (!ds) return;
    if (ds->canEditRow(*this, slot.indexPath)) {
        auto delegate = delegate_.lock();
        slot.editingControl = delegate ? delegate->editingStyleForRow(*this, slot.indexPath) : TableViewCellEditingStyle::Delete;
    }
    slot.reorderControl = ds->canMoveRow(*this, slot.indexPath);
}

bool TableView::commitEditingControl(IndexPath ip) {
    auto ds = dataSource_.lock();
    if (!editing_ || !ds || position(ip) < 0 || !ds->canEditRow(*this, ip)) return false;
    auto delegate = delegate_.lock();
    auto style = delegate ? delegate->editingStyleForRow(*this, ip) : TableViewCellEditingStyle::Delete;
    if (style == TableViewCellEditingStyle::None) return false;
    ds->commitEditing(*this, style, ip);
    return true;
}

bool TableView::userMovedRow(IndexPath from, IndexPath to) {
    auto ds = dataSource_.lock();
    if (!editing_ || !ds || position(from) < 0 || !ds->canMoveRow(*this, from)) return false;
    if (to.section < 0 || to.section >= numberOfSections()) return false;
    // Within its section a row moves among the others; into another it may also go last.
    long last = numberOfRows(to.section) - (to.section == from.section ? 1 : 0);
    to.row = std::clamp(to.row, 0L, std::max(0L, last));
    if (to == from) return false;
    ds->moveRow(*this, from, to);
    moveRow(from, to);
    return true;
}

void TableView::setBackgroundView(ViewPtr view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) insertSubview(backgroundView_, 0);
}

std::unique_ptr<ViewPeer> TableView::makePeer() { return makeTablePeer(*this); }

}  // namespace pf::ui
