#pragma once
// QXSettingEditTextViewCell: several lines of text input for a "textview"
// row. The placeholder shows exactly while the text is empty. The typed
// text is committed, always trimmed, when editing ends, and only when it
// differs from the stored string; the row's valueShouldChangedBlock may
// refuse it. Main thread.
#include <functional>
#include <memory>

#include "app/ui/settings/cells/QXSettingBaseCell.h"
#include "ui/Controls.h"

namespace lunvex::ui {

class QXSettingEditTextViewCell : public QXSettingBaseCell {
public:
    explicit QXSettingEditTextViewCell(pf::ui::TableViewCellStyle style = pf::ui::TableViewCellStyle::Default,
                                       std::string identifier = {});
    std::string className() const override { return "QXSettingEditTextViewCell"; }
    static double DefaultHeight() { return 360; }
    pf::ui::TextView& textView() { return *textView_; }
    pf::ui::Label& placeholderLable() { return *placeholder_; }

    std::function<void(QXSettingEditTextViewCell&)> editBeginBlock;
    std::function<void(QXSettingEditTextViewCell&, pf::ui::TextView&, const std::string&)> editEndBlock;

    bool showKeyBoard() { return textView_->canBecomeFirstResponder() && textView_->becomeFirstResponder(); }
    bool hideKeyBoard() { return textView_->isFirstResponder() && textView_->resignFirstResponder(); }
    bool isShowKeyBoard() const { return textView_->isFirstResponder(); }
    void commitEditing();
    void updatePlaceholder() { placeholder_->setHidden(!textView_->text().empty()); }

protected:
    void changeBefore() override { textView_->setText({}); }
    void _updateUI() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<pf::ui::TextView> textView_;
    std::shared_ptr<pf::ui::Label> placeholder_;
};

}  // namespace lunvex::ui
