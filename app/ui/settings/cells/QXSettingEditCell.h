#pragma once
// QXSettingEditCell: one line of text input for an "edit" row. The typed
// text is committed when editing ends: trimmed unless the row's "autotrim"
// is NO, and only when it differs from the stored string; the row's
// valueShouldChangedBlock may refuse it. Main thread.
#include <functional>
#include <memory>

#include "app/ui/settings/cells/QXSettingBaseCell.h"
#include "ui/Controls.h"

namespace lunvex::ui {

class QXSettingEditCell : public QXSettingBaseCell {
public:
    explicit QXSettingEditCell(pf::ui::TableViewCellStyle style = pf::ui::TableViewCellStyle::Default,
                               std::string identifier = {});
    std::string className() const override { return "QXSettingEditCell"; }
    static double DefaultHeight() { return 88; }
    static double RunHeightForData(const BSSettingData& row, double maxWidth) {
        (void)row, (void)maxWidth;
        return DefaultHeight();
    }
    pf::ui::TextField& textField() { return *field_; }

    std::function<void(QXSettingEditCell&)> editBeginBlock;
    std::function<void(QXSettingEditCell&, pf::ui::TextField&, const std::string&)> editEndBlock;
    std::function<bool(QXSettingEditCell&, pf::ui::TextField&, const std::string&)> editingBlock;

    bool showKeyBoard() { return field_->becomeFirstResponder(); }
    bool hideKeyBoard() { return field_->isFirstResponder() && field_->resignFirstResponder(); }
    // Whether an edit in progress may become proposed.
    bool shouldChangeText(const std::string& proposed);
    // Editing ended: commits the field's text to the row.
    void commitEditing();

protected:
    bool enableBindValue() const override { return true; }
    void bindGetValueChanged(const BSSettingData& row) override {
        field_->setText(row.get_string().value_or(std::string()));
    }
    void changeBefore() override { field_->setText({}); }
    void _updateUI() override;
    void subUpdateEndCell(bool last) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<pf::ui::TextField> field_;
};

}  // namespace lunvex::ui
