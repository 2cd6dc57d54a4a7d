#include "app/ui/settings/cells/QXSettingEditTextViewCell.h"

#include <algorithm>

namespace lunvex::ui {

namespace edit_text_view_cell {

std::string trimmedText(const std::string& text) {
    const char* space = " \t\n\r\f\v";
    auto first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace edit_text_view_cell

QXSettingEditTextViewCell::QXSettingEditTextViewCell(pf::ui::TableViewCellStyle style, std::string identifier)
    : QXSettingBaseCell(style, std::move(identifier)),
      textView_(std::make_shared<pf::ui::TextView>()),
      placeholder_(std::make_shared<pf::ui::Label>()) {
    textView_->addStyleClass("rultextview");
    placeholder_->setUserInteractionEnabled(false);
    contentView()->addSubview(textView_);
    contentView()->addSubview(placeholder_);
    // The text view lives inside the cell, so it never outlives this.
    textView_->addAction(pf::ui::kControlEventEditingDidBegin, [this](pf::ui::Control&) {
        updatePlaceholder();
        if (editBeginBlock) editBeginBlock(*this);
    });
    textView_->addAction(pf::ui::kControlEventEditingChanged, [this](pf::ui::Control&) { updatePlaceholder(); });
    textView_->addAction(pf::ui::kControlEventEditingDidEnd, [this](pf::ui::Control&) {
        updatePlaceholder();
        commitEditing();
    });
}

void QXSettingEditTextViewCell::_updateUI() {
    QXSettingBaseCell::_updateUI();
    const auto& row = data();
    placeholder_->setText(row ? row->name() : std::string());
    textView_->setText(row ? row->get_string().value_or(std::string()) : std::string());
    textView_->keyboardType = row && row->isSubTypeTextInputValue_UInt() ? pf::ui::KeyboardType::NumberPad
                                                                         : pf::ui::KeyboardType::Default;
    updatePlaceholder();
}

void QXSettingEditTextViewCell::commitEditing() {
    const auto row = data();
    if (!row) return;
    std::string text = edit_text_view_cell::trimmedText(textView_->text());
    auto stored = row->get_string();
    bool changed = stored ? text != *stored : !text.empty();
    if (!changed) return;
    if (!row->valueShouldChangedBlock || row->valueShouldChangedBlock(vcObject(), *row, pf::Value(text)))
        row->set_string(text);
    if (editEndBlock) editEndBlock(*this, *textView_, text);
}

void QXSettingEditTextViewCell::layoutSubviews() {
    QXSettingBaseCell::layoutSubviews();
    pf::Rect b = contentView()->bounds();
    pf::Rect inner{{16, 8}, {std::max(0.0, b.size.width - 32), std::max(0.0, b.size.height - 16)}};
    textView_->setFrame(inner);
    placeholder_->setFrame({inner.origin, {inner.size.width, 24}});
}

}  // namespace lunvex::ui
