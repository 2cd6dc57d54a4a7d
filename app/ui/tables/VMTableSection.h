#pragma once
// VMTableSection and its header and footer records: name the section view
// class that shows them (also the reuse identifier unless bindCellIdentify is
// set) and answer the table's height and view questions through it. Fields may
// be set from any thread; the table questions come on the main thread.
#include <memory>
#include <string>

#include "app/ui/tables/LockedValue.h"
#include "foundation/object/Object.h"
#include "ui/TableView.h"

namespace lunvex::ui {

class VMTableSectionData;

class VMTableSection : public pf::Object {
public:
    std::string className() const override { return "VMTableSection"; }
    std::shared_ptr<VMTableSectionData> parent() const { return parent_.get().lock(); }
    void setParent(const std::shared_ptr<VMTableSectionData>& parent) { parent_.set(parent); }
    std::string bindCellClass() const { return bindCellClass_.get(); }
    void setBindCellClass(std::string name) { bindCellClass_.set(std::move(name)); }
    std::string bindCellIdentify() const { return bindCellIdentify_.get(); }
    void setBindCellIdentify(std::string identifier) { bindCellIdentify_.set(std::move(identifier)); }
    std::string title() const { return title_.get(); }
    void setTitle(std::string title) { title_.set(std::move(title)); }
    std::string changedSelectorStr() const { return changedSelectorStr_.get(); }
    void setChangedSelectorStr(std::string value);
    pf::Value valueForKey(const std::string& key) const override;

    // Through the bound class; the automatic dimension without one.
    double height(pf::ui::TableView& table) const;
    // A view of the bound class bound to this record; nullptr without a class.
    pf::ui::ViewPtr view(pf::ui::TableView& table, long section);

private:
    LockedValue<std::weak_ptr<VMTableSectionData>> parent_;
    LockedValue<std::string> bindCellClass_;
    LockedValue<std::string> bindCellIdentify_;
    LockedValue<std::string> title_;
    LockedValue<std::string> changedSelectorStr_;
};

class VMTableSectionHeader : public VMTableSection {
public:
    std::string className() const override { return "VMTableSectionHeader"; }
    static std::shared_ptr<VMTableSectionHeader> make(std::string bindCellClass, std::string title = {}) {
        auto header = std::make_shared<VMTableSectionHeader>();
        header->setBindCellClass(std::move(bindCellClass));
        header->setTitle(std::move(title));
        return header;
    }
};

class VMTableSectionFooter : public VMTableSection {
public:
    std::string className() const override { return "VMTableSectionFooter"; }
    static std::shared_ptr<VMTableSectionFooter> make(std::string bindCellClass, std::string title = {}) {
        auto footer = std::make_shared<VMTableSectionFooter>();
        footer->setBindCellClass(std::move(bindCellClass));
        footer->setTitle(std::move(title));
        return footer;
    }
};

}  // namespace lunvex::ui
