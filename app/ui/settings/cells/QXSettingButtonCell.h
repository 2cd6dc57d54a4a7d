#pragma once
// The button cells: a row's button (title hidden) and one centred button.
// A tap runs the cell's actionBlock, then the row's buttonActionBlock.
#include <functional>
#include <memory>

#include "app/ui/settings/cells/QXSettingBaseCell.h"
#include "ui/Controls.h"

namespace lunvex::ui {

class QXSettingButtonCell : public QXSettingBaseCell {
public:
    explicit QXSettingButtonCell(pf::ui::TableViewCellStyle style = pf::ui::TableViewCellStyle::Default,
                                 std::string identifier = {});
    std::string className() const override { return "QXSettingButtonCell"; }
    pf::ui::Button& ctrlValue() { return *button_; }
    std::function<void(QXSettingButtonCell&, pf::ui::Button&)> actionBlock;
    // The button's tap action.
    void buttonAction();

protected:
    void _updateUI() override;
    void layoutSubviews() override;
    std::shared_ptr<pf::ui::Button> button_;
};

class QXSettingButtonCenterCell : public QXSettingButtonCell {
public:
    using QXSettingButtonCell::QXSettingButtonCell;
    std::string className() const override { return "QXSettingButtonCenterCell"; }

protected:
    bool enableBindValue() const override { return true; }
    void bindGetValueChanged(const BSSettingData& row) override {
        button_->setTitle(row.get_string().value_or(std::string()));
    }
};

}  // namespace lunvex::ui
