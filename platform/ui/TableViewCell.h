#pragma once
// pf::ui::TableViewCell and TableViewHeaderFooterView: the views of a table's
// rows and section bands, reused by identifier. Main thread only.
#include <memory>
#include <string>

#include "ui/Label.h"
#include "ui/View.h"

namespace pf::ui {

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessory { None, DisclosureIndicator, DetailButton, Checkmark };

class TableViewCell : public View {
public:
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});
    std::string className() const override { return "UITableViewCell"; }

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    TableViewCellStyle style() const { return style_; }
    const ViewPtr& contentView() const { return contentView_; }
    Label& textLabel() { return *textLabel_; }
    Label& detailTextLabel() { return *detailLabel_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    TableViewCellAccessory accessoryType = TableViewCellAccessory::None;
    // Called before the cell is handed out again by dequeueReusableCell.
    virtual void prepareForReuse() {}

    void layoutSubviews() override;

private:
    std::string reuseIdentifier_;
    TableViewCellStyle style_;
    ViewPtr contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailLabel_;
    bool selected_ = false;
    bool highlighted_ = false;
};
using TableViewCellPtr = std::shared_ptr<TableViewCell>;

class TableViewHeaderFooterView : public View {
public:
    explicit TableViewHeaderFooterView(std::string reuseIdentifier = {});
    std::string className() const override { return "UITableViewHeaderFooterView"; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    Label& textLabel() { return *textLabel_; }
    const ViewPtr& contentView() const { return contentView_; }
    void layoutSubviews() override;

private:
    std::string reuseIdentifier_;
    ViewPtr contentView_;
    std::shared_ptr<Label> textLabel_;
};

}  // namespace pf::ui
