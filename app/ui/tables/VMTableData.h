#pragma once
// VMTableData: the whole table model, its sections in display order, the
// cell registrations and the table-level action handlers. Every read and
// write of the section list takes the table lock (not re-entrant; a section's
// lock may be taken under it, never the reverse) and sections() hands out a
// snapshot. Mutation may come from any thread; the table view is told to
// reload only on the main queue. The table view and its registration are main
// thread only.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <memory>
#include <optional>
#include <vector>

#include "app/ui/tables/VMTableSectionData.h"
#include "foundation/dispatch/Block.h"

namespace lunvex::ui {

class VMTableVCModel;
class VMTableData;
using VMTableDataPtr = std::shared_ptr<VMTableData>;
using VMTableSections = std::vector<VMTableSectionDataPtr>;

class VMTableData : public pf::Object {
public:
    static VMTableDataPtr make() { return std::make_shared<VMTableData>(); }
    std::string className() const override { return "VMTableData"; }

    std::shared_ptr<VMTableVCModel> parent() const { return parent_.get().lock(); }
    // A new parent also becomes (again) the parent of every section.
    void setParent(const std::shared_ptr<VMTableVCModel>& parent);
    std::shared_ptr<pf::ui::TableView> table() const { return table_.lock(); }
    // Attaches the table view: the plain cell, pending registrations, then
    // vcConfigTable, configTable and registerTable. The same table again does nothing.
    void setTable(const std::shared_ptr<pf::ui::TableView>& table);

    using ConfigBlock = std::function<void(VMTableData& data)>;
    ConfigBlock configTable() const { return configTable_.get(); }
    void setConfigTable(ConfigBlock block) { configTable_.set(std::move(block)); }
    ConfigBlock vcConfigTable() const { return vcConfigTable_.get(); }
    void setVcConfigTable(ConfigBlock block) { vcConfigTable_.set(std::move(block)); }
    const std::vector<VMListRegister>& registers() const { return registers_; }
    void setRegisters(std::vector<VMListRegister> registers);
    bool bShouldCallRegisterTableView() const { return bShouldCallRegisterTableView_; }

    using SectionActionHandler = std::function<void(VMTableSectionData& section, VMTActionItem& action)>;
    SectionActionHandler sectionActionHandleBlock() const { return sectionActionHandleBlock_.get(); }
    void setSectionActionHandleBlock(SectionActionHandler block) { sectionActionHandleBlock_.set(std::move(block)); }
    VMTableSectionData::SectionRowActionHandler sectionRowActionHandleBlock() const { return sectionRowActionHandleBlock_.get(); }
    void setSectionRowActionHandleBlock(VMTableSectionData::SectionRowActionHandler block) {
        sectionRowActionHandleBlock_.set(std::move(block));
    }

    // A snapshot of the sections.
    VMTableSections sections() const;
    long sectionCount() const;
    long totalRowCount() const;
    bool hasRow() const;
    VMTableSectionDataPtr sectionAtIndex(long index) const;
    VMTableRowPtr rowAtIndexPath(pf::ui::IndexPath indexPath) const;
    long sectionIndex(const VMTableSectionDataPtr& section) const;
    // Whether the object is one of the sections (not a row).
    bool containsRow(const VMTableSectionDataPtr& section) const;

    void addSection(const VMTableSectionDataPtr& section);
    void addSections(const VMTableSections& sections);
    void delSection(const VMTableSectionDataPtr& section);
    void delSections(const VMTableSections& sections);
    void removelAllSections();

    // Reloads the table view on the main queue (inline when already there).
    void reloadData();
    // Reloads at once, on the calling (main) thread.
    void inner_reloadData();
    long reloadCount() const { return reloadCount_; }

    // Option 0 replaces the sections (nullopt or empty empties the table), 1
    // puts a non-empty source in front, 2 appends, any other leaves them. The
    // whole update runs on the main queue: before, the change under the lock,
    // one reload, after.
    void safeUpdateSourceAndReload(std::optional<VMTableSections> source, long option, pf::Block before, pf::Block after);
    void safeUpdateSourceAndReload(std::optional<VMTableSections> source, long option, pf::Block before) {
        safeUpdateSourceAndReload(std::move(source), option, std::move(before), {});
    }
    void safeUpdateSourceAndReload(std::optional<VMTableSections> source, long option) {
        safeUpdateSourceAndReload(std::move(source), option, {}, {});
    }
    void safeUpdateSourceAndReload(std::optional<VMTableSections> source) { safeUpdateSourceAndReload(std::move(source), 0, {}, {}); }

    // A header or footer view of the class registered under the identifier
    // (main thread); nullptr and a log line for an identifier nothing was
    // registered under.
    pf::ui::ViewPtr dequeueHeaderFooterView(const std::string& identifier, long section, bool footer);
    // The cell identifiers applied to the table (main thread).
    bool isCellRegistered(const std::string& identifier) const { return cellIdentifiers_.count(identifier) > 0; }

    // Called after a table view was attached and configured; nothing in the base.
    virtual void registerTable(pf::ui::TableView& table) { (void)table; }
    void _registerTableView();
    void _tableSectionData(VMTableSectionData& section, const VMTActionItemPtr& action);
    void _tableSectionData(VMTableSectionData& section, VMTableRow& row, const VMTActionItemPtr& action);

    static constexpr double kReloadDelayWithoutController = 0.45;

private:
    std::shared_ptr<VMTableData> self() { return std::static_pointer_cast<VMTableData>(shared_from_this()); }
    void finishSafeUpdate(const pf::Block& after);
    LockedValue<std::weak_ptr<VMTableVCModel>> parent_;
    std::weak_ptr<pf::ui::TableView> table_;
    LockedValue<ConfigBlock> configTable_;
    LockedValue<ConfigBlock> vcConfigTable_;
    std::vector<VMListRegister> registers_;
    bool bShouldCallRegisterTableView_ = false;
    LockedValue<SectionActionHandler> sectionActionHandleBlock_;
    LockedValue<VMTableSectionData::SectionRowActionHandler> sectionRowActionHandleBlock_;
    mutable yw::QXLocker locker_;
    VMTableSections sections_;  // under locker_
    long reloadCount_ = 0;      // main thread
    std::map<std::string, std::string> headerFooterClasses_;  // main thread
    std::set<std::string> cellIdentifiers_;
};

}  // namespace lunvex::ui
