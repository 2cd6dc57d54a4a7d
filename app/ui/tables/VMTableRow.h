#pragma once
// VMTableRow: one row of the table model. It names the cell class that shows
// it (also the reuse identifier unless bindCellIdentify is set), answers the
// table's height and cell questions through that class, and raises actions up
// the row → section → table handler chain. "changedSelectorStr" notifies its
// observers on every assignment (the bound cell listens). Fields may be set
// from any thread; the table questions come on the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ui/tables/LockedValue.h"
#include "app/ui/tables/VMListRegister.h"
#include "foundation/object/Object.h"
#include "ui/IndexPath.h"
#include "ui/TableView.h"

namespace lunvex::ui {

class VMTableSectionData;
class VMTableRow;
using VMTableRowPtr = std::shared_ptr<VMTableRow>;

class VMTableRow : public pf::Object {
public:
    static VMTableRowPtr make(std::string bindCellClass = {}) {
        auto row = std::make_shared<VMTableRow>();
        row->setBindCellClass(std::move(bindCellClass));
        return row;
    }
    std::string className() const override { return "VMTableRow"; }

    std::shared_ptr<VMTableSectionData> parent() const { return parent_.get().lock(); }
    void setParent(const std::shared_ptr<VMTableSectionData>& parent) { parent_.set(parent); }
    std::string bindCellClass() const { return bindCellClass_.get(); }
    void setBindCellClass(std::string name) { bindCellClass_.set(std::move(name)); }
    std::string bindCellIdentify() const { return bindCellIdentify_.get(); }
    void setBindCellIdentify(std::string identifier) { bindCellIdentify_.set(std::move(identifier)); }
    std::string changedSelectorStr() const { return changedSelectorStr_.get(); }
    // Every assignment notifies, also of an equal string.
    void setChangedSelectorStr(std::string value);
    pf::Value valueForKey(const std::string& key) const override;

    using RowActionHandler = std::function<bool(VMTableRow& row, VMTActionItem& action)>;
    RowActionHandler rowActionHandleBlock() const { return rowActionHandleBlock_.get(); }
    void setRowActionHandleBlock(RowActionHandler block) { rowActionHandleBlock_.set(std::move(block)); }

    // The row's place (its index in its section, the section's in the table).
    std::optional<pf::ui::IndexPath> indexPath() const;
    // Through the bound class; the automatic dimension without one.
    double heightForRow(pf::ui::TableView& table) const;
    // The dequeued bound cell; nullptr without an identifier or when the
    // identifier is not registered with the table (the caller falls back).
    pf::ui::TableViewCellPtr cellForRow(pf::ui::TableView& table, pf::ui::IndexPath indexPath);
    // Raises an action on the row.
    void tableRowAction(const VMTActionItemPtr& action);

private:
    LockedValue<std::weak_ptr<VMTableSectionData>> parent_;
    LockedValue<std::string> bindCellClass_;
    LockedValue<std::string> bindCellIdentify_;
    LockedValue<std::string> changedSelectorStr_;
    LockedValue<RowActionHandler> rowActionHandleBlock_;
};

}  // namespace lunvex::ui
