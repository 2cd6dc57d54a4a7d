#pragma once
// VMTableSectionData: one section of the table model, its rows and its
// optional header and footer records. Every read and write of the row list
// takes the section's lock (not re-entrant) and list() hands out a snapshot,
// so rows may be added from any thread while the table reads them. No handler
// block or table call runs under the lock.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/ui/tables/LockedValue.h"
#include "app/ui/tables/VMTableRow.h"
#include "app/ui/tables/VMTableSection.h"
#include "YWKit/QXUtils/QXLocker.h"

namespace lunvex::ui {

class VMTableData;
class VMTableSectionData;
using VMTableSectionDataPtr = std::shared_ptr<VMTableSectionData>;

class VMTableSectionData : public pf::Object {
public:
    static VMTableSectionDataPtr make() { return std::make_shared<VMTableSectionData>(); }
    std::string className() const override { return "VMTableSectionData"; }

    std::shared_ptr<VMTableData> parent() const { return parent_.get().lock(); }
    // A new parent also becomes (again) the parent of every row's section.
    void setParent(const std::shared_ptr<VMTableData>& parent);
    std::shared_ptr<VMTableSectionHeader> header() const { return header_.get(); }
    void setHeader(std::shared_ptr<VMTableSectionHeader> header);
    std::shared_ptr<VMTableSectionFooter> footer() const { return footer_.get(); }
    void setFooter(std::shared_ptr<VMTableSectionFooter> footer);

    using SectionActionHandler = std::function<bool(VMTableSectionData& section, VMTActionItem& action)>;
    using SectionRowActionHandler = std::function<bool(VMTableSectionData& section, VMTableRow& row, VMTActionItem& action)>;
    SectionActionHandler sectionActionHandleBlock() const { return sectionActionHandleBlock_.get(); }
    void setSectionActionHandleBlock(SectionActionHandler block) { sectionActionHandleBlock_.set(std::move(block)); }
    SectionRowActionHandler sectionRowActionHandleBlock() const { return sectionRowActionHandleBlock_.get(); }
    void setSectionRowActionHandleBlock(SectionRowActionHandler block) { sectionRowActionHandleBlock_.set(std::move(block)); }

    // A snapshot of the rows.
    std::vector<VMTableRowPtr> list() const;
    long count() const;
    long rowIndex(const VMTableRowPtr& row) const;
    VMTableRowPtr rowAtIndex(long index) const;
    long tableSection() const;
    std::optional<pf::ui::IndexPath> indexPathRow(const VMTableRowPtr& row) const;
    std::optional<pf::ui::IndexPath> indexPathForCell(const pf::ui::TableViewCellPtr& cell) const;
    bool containsRow(const VMTableRowPtr& row) const;

    void appendRow(const VMTableRowPtr& row);
    void addRow(const VMTableRowPtr& row);
    void addRows(const std::vector<VMTableRowPtr>& rows);
    void delRow(const VMTableRowPtr& row);
    void delRowIndex(long index);
    void delRows(const std::vector<VMTableRowPtr>& rows);

    void tableSectionDataAction(const VMTActionItemPtr& action);
    // The section step of a row action.
    void _tableRow(VMTableRow& row, const VMTActionItemPtr& action);

private:
    std::shared_ptr<VMTableSectionData> self() { return std::static_pointer_cast<VMTableSectionData>(shared_from_this()); }
    LockedValue<std::weak_ptr<VMTableData>> parent_;
    LockedValue<std::shared_ptr<VMTableSectionHeader>> header_;
    LockedValue<std::shared_ptr<VMTableSectionFooter>> footer_;
    LockedValue<SectionActionHandler> sectionActionHandleBlock_;
    LockedValue<SectionRowActionHandler> sectionRowActionHandleBlock_;
    mutable yw::QXLocker locker_;
    std::vector<VMTableRowPtr> list_;  // under locker_
};

}  // namespace lunvex::ui
