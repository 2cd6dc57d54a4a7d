#pragma once
// QXSettingOptionCell: a row of type "option". It shows the chosen entry of
// the row's list and, when the table selects it, offers the list in an
// action sheet, or asks for a whole number in an alert for "textInput"
// rows. The row's should-change block decides; the cell stores a list
// choice only after a YES and never stores a typed number itself.
#include <memory>
#include <string>

#include "app/ui/settings/cells/QXSettingBaseCell.h"
#include "ui/AlertController.h"
#include "ui/Label.h"

namespace lunvex::ui {

class QXSettingOptionCell : public QXSettingBaseCell {
public:
    explicit QXSettingOptionCell(pf::ui::TableViewCellStyle style = pf::ui::TableViewCellStyle::Default,
                                 std::string identifier = {});
    std::string className() const override { return "QXSettingOptionCell"; }
    pf::ui::Label& ctrlValue() { return *value_; }

    // Opens the chooser over the cell's screen; the alert or sheet, or null without a screen.
    std::shared_ptr<pf::ui::AlertController> selected();
    // The sheet's answer for entry i, and the alert's for a typed text.
    void chooseEntry(long index);
    void commitNumber(const std::string& text);

protected:
    void _updateUI() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<pf::ui::Label> value_;
};

}  // namespace lunvex::ui
