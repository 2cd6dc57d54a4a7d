#include "app/ui/tables/VMTableSectionData.h"

#include <algorithm>

#include "app/ui/tables/VMTableData.h"

namespace lunvex::ui {

void VMTableSectionData::setParent(const std::shared_ptr<VMTableData>& parent) {
    if (parent_.get().lock() == parent) return;
    parent_.set(parent);
    auto me = self();
    locker_.lock([&] {
        for (auto& row : list_) row->setParent(me);
    });
}

void VMTableSectionData::setHeader(std::shared_ptr<VMTableSectionHeader> header) {
    if (header_.get() == header) return;
    if (header) header->setParent(self());
    header_.set(std::move(header));
}

void VMTableSectionData::setFooter(std::shared_ptr<VMTableSectionFooter> footer) {
    if (footer_.get() == footer) return;
    if (footer) footer->setParent(self());
    footer_.set(std::move(footer));
}

std::vector<VMTableRowPtr> VMTableSectionData::list() const {
    std::vector<VMTableRowPtr> copy;
    locker_.lock([&] { copy = list_; });
    return copy;
}

long VMTableSectionData::count() const {
    long n = 0;
    locker_.lock([&] { n = long(list_.size()); });
    return n;
}

long VMTableSectionData::rowIndex(const VMTableRowPtr& row) const {
    if (!row) return -1;
    long index = -1;
    locker_.lock([&] {
        auto it = std::find(list_.begin(), list_.end(), row);
        if (it != list_.end()) index = long(it - list_.begin());
    });
    return index;
}

VMTableRowPtr VMTableSectionData::rowAtIndex(long index) const {
    VMTableRowPtr row;
    locker_.lock([&] {
        if (index >= 0 && index < long(list_.size())) row = list_[std::size_t(index)];
    });
    return row;
}

long VMTableSectionData::tableSection() const {
    auto table = parent();
    if (!table) return -1;
    return table->sectionIndex(std::static_pointer_cast<VMTableSectionData>(
        std::const_pointer_cast<pf::Object>(shared_from_this())));
}

std::optional<pf::ui::IndexPath> VMTableSectionData::indexPathRow(const VMTableRowPtr& row) const {
    long index = rowIndex(row);
    long section = tableSection();
    if (index < 0 || section < 0) return std::nullopt;
    return pf::ui::IndexPath{section, index};
}

std::optional<pf::ui::IndexPath> VMTableSectionData::indexPathForCell(const pf::ui::TableViewCellPtr& cell) const {
    if (!cell) return std::nullopt;
    auto data = parent();
    auto table = data ? data->table() : nullptr;
    if (!table) return std::nullopt;
    for (const auto& indexPath : table->indexPathsForVisibleRows()) {
        if (table->cellForRow(indexPath) == cell) return indexPath;
    }
    return std::nullopt;
}

bool VMTableSectionData::containsRow(const VMTableRowPtr& row) const { return rowIndex(row) >= 0; }

void VMTableSectionData::appendRow(const VMTableRowPtr& row) {
    if (!row) return;
    auto me = self();
    locker_.lock([&] {
        row->setParent(me);
        list_.push_back(row);
    });
}

void VMTableSectionData::addRow(const VMTableRowPtr& row) {
    if (!row) return;
    auto me = self();
    locker_.lock([&] {
        if (std::find(list_.begin(), list_.end(), row) != list_.end()) return;
        row->setParent(me);
        list_.push_back(row);
    });
}

void VMTableSectionData::addRows(const std::vector<VMTableRowPtr>& rows) {
    auto me = self();
    locker_.lock([&] {
        for (const auto& row : rows) {
            if (!row) continue;
            if (row->parent() != me) row->setParent(me);
            list_.push_back(row);
        }
    });
}

void VMTableSectionData::delRow(const VMTableRowPtr& row) {
    locker_.lock([&] {
        auto it = std::find(list_.begin(), list_.end(), row);
        if (it != list_.end()) list_.erase(it);
    });
}

void VMTableSectionData::delRowIndex(long index) {
    locker_.lock([&] {
        if (index >= 0 && index < long(list_.size())) list_.erase(list_.begin() + index);
    });
}

void VMTableSectionData::delRows(const std::vector<VMTableRowPtr>& rows) {
    locker_.lock([&] {
        if (list_.empty()) return;
        for (const auto& row : rows) {
            auto it = std::find(list_.begin(), list_.end(), row);
            if (it != list_.end()) list_.erase(it);
        }
    });
}

void VMTableSectionData::tableSectionDataAction(const VMTActionItemPtr& action) {
    if (!action) return;
    if (auto handler = sectionActionHandleBlock(); handler && handler(*this, *action)) return;
    if (auto table = parent()) table->_tableSectionData(*this, action);
}

void VMTableSectionData::_tableRow(VMTableRow& row, const VMTActionItemPtr& action) {
    if (auto handler = sectionRowActionHandleBlock(); handler && handler(*this, row, *action)) return;
    if (auto table = parent()) table->_tableSectionData(*this, row, action);
}

}  // namespace lunvex::ui
