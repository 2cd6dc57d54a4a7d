#pragma once
// VTableViewBaseCell: the cell that shows one table-model row. Binding a row
// (its adapter) observes the row's "changedSelectorStr", so the row can tell
// its cell what changed without a reload; the hook runs on the thread that
// assigned the string. Main thread otherwise.
#include <memory>
#include <optional>
#include <string>

#include "app/ui/tables/VMTableRow.h"
#include "ui/TableViewCell.h"

namespace lunvex::ui {

class ViewClassRegistry;

class VTableViewBaseCell : public pf::ui::TableViewCell {
public:
    explicit VTableViewBaseCell(std::string reuseIdentifier = "VTableViewBaseCell")
        : pf::ui::TableViewCell(pf::ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}
    ~VTableViewBaseCell() override;
    std::string className() const override { return "VTableViewBaseCell"; }

    const VMTableRowPtr& adapter() const { return adapter_; }
    void setAdapter(const VMTableRowPtr& row);
    void setAdapter(const VMTableRowPtr& row, pf::ui::IndexPath indexPath);
    const std::optional<pf::ui::IndexPath>& indexPath() const { return indexPath_; }
    void setIndexPath(pf::ui::IndexPath indexPath) { indexPath_ = indexPath; }

    // 0 first of several, 1 last of several, 2 the only row, 3 any other.
    long _posForIndexPath(pf::ui::IndexPath indexPath) const;
    virtual void updateCellPostion(long position) { (void)position; }
    void willDisplayRowAtIndexPath(pf::ui::IndexPath indexPath);
    void didEndDisplayingRowAtIndexPath(pf::ui::IndexPath indexPath) { indexPath_ = indexPath; }
    void didDeselectRowAtIndexPath(pf::ui::IndexPath indexPath) { indexPath_ = indexPath; }
    // False: the screen model then deselects the row.
    virtual bool didSelectRowAtIndexPath(pf::ui::IndexPath indexPath) {
        indexPath_ = indexPath;
        return false;
    }

protected:
    virtual void adapterChangeBefore() {}
    virtual void adapterChangeAfter() {}
    virtual void kvoChangedSelectorStr(const std::string& name) { (void)name; }

private:
    void stopObserving();
    VMTableRowPtr adapter_;
    pf::Object::Token observation_ = 0;
    std::optional<pf::ui::IndexPath> indexPath_;
};

// The framework's cell and section view classes, under their class names.
void registerBuiltInTableViews(ViewClassRegistry& registry);

}  // namespace lunvex::ui
