#include "app/ui/tables/VMTableData.h"

#include <algorithm>

#include "app/ui/tables/VMTableVCModel.h"
#include "app/ui/tables/ViewClassRegistry.h"
#include "corvik/QXDispatch.h"
#include "foundation/log/Log.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace lunvex::ui {

void VMTableData::setParent(const std::shared_ptr<VMTableVCModel>& parent) {
    if (parent_.get().lock() == parent) return;
    parent_.set(parent);
    auto me = self();
    locker_.lock([&] {
        for (auto& section : sections_) section->setParent(me);
    });
}

void VMTableData::setTable(const std::shared_ptr<pf::ui::TableView>& table) {
    if (table_.lock() == table && !table_.expired()) return;
    table_ = table;
    if (!table) return;
    table->registerClass<pf::ui::TableViewCell>("UITableViewCell");
    cellIdentifiers_.insert("UITableViewCell");
    _registerTableView();
    if (auto block = vcConfigTable()) block(*this);
    if (auto block = configTable()) block(*this);
    registerTable(*table);
}

void VMTableData::setRegisters(std::vector<VMListRegister> registers) {
    if (registers == registers_) return;
    registers_ = std::move(registers);
    if (!registers_.empty()) bShouldCallRegisterTableView_ = true;
    if (table()) _registerTableView();
}

void VMTableData::_registerTableView() {
    auto table = this->table();
    if (!bShouldCallRegisterTableView_ || !table || registers_.empty()) return;
    bShouldCallRegisterTableView_ = false;
    auto& registry = ViewClassRegistry::shared();
    for (const auto& record : registers_) {
        // Nibs are built in code under their own names.
        const std::string& name = record.xib.empty() ? record.xclass : record.xib;
        if (name.empty()) continue;
        const std::string& identifier = record.reuseId;
        if (record.style == 0) {
            auto cellClass = registry.cell(name);
            if (!cellClass || !cellClass->make) {
                pf::log::write("VMTableData: no cell class named " + name);
                continue;
            }
            table->registerCell(identifier, [make = cellClass->make, identifier] { return make(identifier); });
            cellIdentifiers_.insert(identifier);
        } else if (record.style == 1 || record.style == 2) {
            headerFooterClasses_[identifier] = name;
        }
    }
}

pf::ui::ViewPtr VMTableData::dequeueHeaderFooterView(const std::string& identifier, long section, bool footer) {
    (void)section, (void)footer;
    auto name = headerFooterClasses_.find(identifier);
    auto viewClass = name == headerFooterClasses_.end() ? std::nullopt : ViewClassRegistry::shared().sectionView(name->second);
    if (!viewClass || !viewClass->make) {
        pf::log::write("VMTableData: no header or footer view registered under " + identifier);
        return nullptr;
    }
    // A new view each time: a view shows in one band only, and the table
    // keeps the band's view while it is bound.
    return viewClass->make(identifier);
}

VMTableSections VMTableData::sections() const {
    VMTableSections copy;
    locker_.lock([&] { copy = sections_; });
    return copy;
}

long VMTableData::sectionCount() const {
    long n = 0;
    locker_.lock([&] { n = long(sections_.size()); });
    return n;
}

long VMTableData::totalRowCount() const {
    long n = 0;
    locker_.lock([&] {
        for (const auto& section : sections_) n += section->count();
    });
    return n;
}

bool VMTableData::hasRow() const {
    bool found = false;
    locker_.lock([&] {
        found = std::any_of(sections_.begin(), sections_.end(), [](const auto& section) { return section->count() > 0; });
    });
    return found;
}

VMTableSectionDataPtr VMTableData::sectionAtIndex(long index) const {
    VMTableSectionDataPtr section;
    locker_.lock([&] {
        if (index >= 0 && index < long(sections_.size())) section = sections_[std::size_t(index)];
    });
    return section;
}

VMTableRowPtr VMTableData::rowAtIndexPath(pf::ui::IndexPath indexPath) const {
    VMTableRowPtr row;
    locker_.lock([&] {
        if (indexPath.section >= 0 && indexPath.section < long(sections_.size())) {
            row = sections_[std::size_t(indexPath.section)]->rowAtIndex(indexPath.row);
        }
    });
    return row;
}

long VMTableData::sectionIndex(const VMTableSectionDataPtr& section) const {
    if (!section) return -1;
    long index = -1;
    locker_.lock([&] {
        auto it = std::find(sections_.begin(), sections_.end(), section);
        if (it != sections_.end()) index = long(it - sections_.begin());
    });
    return index;
}

bool VMTableData::containsRow(const VMTableSectionDataPtr& section) const { return sectionIndex(section) >= 0; }

void VMTableData::addSection(const VMTableSectionDataPtr& section) {
    if (!section) return;
    auto me = self();
    locker_.lock([&] {
        if (std::find(sections_.begin(), sections_.end(), section) != sections_.end()) return;
        section->setParent(me);
        sections_.push_back(section);
    });
}

void VMTableData::addSections(const VMTableSections& sections) {
    auto me = self();
    locker_.lock([&] {
        for (const auto& section : sections) {
            if (!section) continue;
            if (section->parent() != me) section->setParent(me);
            sections_.push_back(section);
        }
    });
}

void VMTableData::delSection(const VMTableSectionDataPtr& section) {
    locker_.lock([&] {
        auto it = std::find(sections_.begin(), sections_.end(), section);
        if (it != sections_.end()) sections_.erase(it);
    });
}

void VMTableData::delSections(const VMTableSections& sections) {
    locker_.lock([&] {
        if (sections_.empty()) return;
        for (const auto& section : sections) {
            auto it = std::find(sections_.begin(), sections_.end(), section);
            if (it != sections_.end()) sections_.erase(it);
        }
    });
}

void VMTableData::removelAllSections() {
    locker_.lock([&] { sections_.clear(); });
}

void VMTableData::reloadData() {
    std::weak_ptr<VMTableData> weak = self();
    corvik::QXDispatch::ASYN_Main([weak] {
        if (auto data = weak.lock()) data->inner_reloadData();
    });
}

void VMTableData::inner_reloadData() {
    ++reloadCount_;
    if (auto table = this->table()) table->reloadData();
}

void VMTableData::safeUpdateSourceAndReload(std::optional<VMTableSections> source, long option, pf::Block before,
                                            pf::Block after) {
    std::weak_ptr<VMTableData> weak = self();
    corvik::QXDispatch::ASYN_Main([weak, source = std::move(source), option, before = std::move(before),
                                   after = std::move(after)]() mutable {
        if (before) before();
        auto data = weak.lock();
        if (!data) {
            if (after) corvik::QXDispatch::ASYN_After(kReloadDelayWithoutController, std::move(after));
            return;
        }
        auto model = data->parent();
        auto vc = model ? model->vc() : nullptr;
        if (vc) vc->view()->setUserInteractionEnabled(false);
        data->locker_.lock([&] {
            if (source) {
                for (const auto& section : *source) {
                    if (section && section->parent() != data) section->setParent(data);
                }
            }
            switch (option) {
                case 0:
                    data->sections_.clear();
                    if (source) data->sections_ = *source;
                    break;
                case 1:
                    if (source && !source->empty()) data->sections_.insert(data->sections_.begin(), source->begin(), source->end());
                    break;
                case 2:
                    if (source) data->sections_.insert(data->sections_.end(), source->begin(), source->end());
                    break;
                default: break;
            }
        });
        if (vc && vc->isViewLoaded()) {
            data->inner_reloadData();
            vc->view()->setUserInteractionEnabled(true);
            if (after) after();
            return;
        }
        // No controller: reload later, when a screen may have bound the table.
        corvik::QXDispatch::ASYN_After(kReloadDelayWithoutController, [weak, after = std::move(after)] {
            if (auto data = weak.lock()) data->inner_reloadData();
            if (after) after();
        });
    });
}

void VMTableData::_tableSectionData(VMTableSectionData& section, const VMTActionItemPtr& action) {
    if (auto handler = sectionActionHandleBlock()) handler(section, *action);
}

void VMTableData::_tableSectionData(VMTableSectionData& section, VMTableRow& row, const VMTActionItemPtr& action) {
    if (auto handler = sectionRowActionHandleBlock(); handler && handler(section, row, *action)) return;
    std::optional<pf::ui::IndexPath> toDelete;
    if (action->action == 1 && action->cellIndex) {
        auto rowPtr = std::static_pointer_cast<VMTableRow>(row.shared_from_this());
        if (action->cellIndex->row < section.count()) {
            section.delRowIndex(action->cellIndex->row);
            toDelete = action->cellIndex;
        } else if (section.containsRow(rowPtr)) {
            auto before = section.indexPathRow(rowPtr);
            section.delRow(rowPtr);
            if (before) {
                action->cellIndex = before;
                toDelete = before;
            }
        }
    }
    if (toDelete) {
        if (auto table = this->table()) table->deleteRows({*toDelete}, pf::ui::TableViewRowAnimation::Fade);
        action->resultCode = 0;
    } else {
        action->resultCode = -1;
    }
    if (action->actionHandleCompletionBlock) action->actionHandleCompletionBlock(*action);
}

}  // namespace lunvex::ui
