#include "app/ui/tables/VTableViewBaseCell.h"

#include "app/ui/tables/VMTableSectionData.h"

namespace lunvex::ui {

VTableViewBaseCell::~VTableViewBaseCell() {
    adapterChangeBefore();
    stopObserving();
}

void VTableViewBaseCell::stopObserving() {
    if (adapter_ && observation_) adapter_->removeObserver(observation_);
    observation_ = 0;
}

void VTableViewBaseCell::setAdapter(const VMTableRowPtr& row) {
    if (row == adapter_) return;
    adapterChangeBefore();
    stopObserving();
    adapter_ = row;
    if (adapter_) {
        // The row owns the observer and the cell removes it before it goes.
        observation_ = adapter_->addObserver("changedSelectorStr", [this, row = adapter_.get()](pf::Object& object,
                                                                                               const pf::KeyChange& change) {
            if (&object != row || !change.newValue.isString()) return;
            auto name = change.newValue.asString();
            if (!name.empty()) kvoChangedSelectorStr(name);
        });
    }
    adapterChangeAfter();
}

void VTableViewBaseCell::setAdapter(const VMTableRowPtr& row, pf::ui::IndexPath indexPath) {
    setAdapter(row);
    setIndexPath(indexPath);
    updateCellPostion(_posForIndexPath(indexPath));
}

long VTableViewBaseCell::_posForIndexPath(pf::ui::IndexPath indexPath) const {
    auto section = adapter_ ? adapter_->parent() : nullptr;
    long count = section ? section->count() : 0;
    if (count <= 1) return 2;
    if (indexPath.row == 0) return 0;
    if (indexPath.row == count - 1) return 1;
    return 3;
}

void VTableViewBaseCell::willDisplayRowAtIndexPath(pf::ui::IndexPath indexPath) {
    indexPath_ = indexPath;
    updateCellPostion(_posForIndexPath(indexPath));
}

}  // namespace lunvex::ui
