#include "app/ui/settings/cells/QXSettingEditCell.h"

namespace lunvex::ui {

namespace {

std::string trimmed(const std::string& text) {
    const char* space = " \t\n\r\f\v";
    auto first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    auto last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

}  // namespace

QXSettingEditCell::QXSettingEditCell(pf::ui::TableViewCellStyle style, std::string identifier)
    : QXSettingBaseCell(style, std::move(identifier)), field_(std::make_shared<pf::ui::TextField>()) {
    contentView()->addSubview(field_);
    // The field lives inside the cell, so it never outlives this.
    field_->addAction(pf::ui::kControlEventEditingDidBegin, [this](pf::ui::Control&) {
        if (editBeginBlock) editBeginBlock(*this);
    });
    field_->addAction(pf::ui::kControlEventEditingDidEnd, [this](pf::ui::Control&) { commitEditing(); });
}

void QXSettingEditCell::_updateUI() {
    QXSettingBaseCell::_updateUI();
    const auto& row = data();
    field_->setPlaceholder(row ? row->name() : std::string());
    field_->setText(row ? row->get_string().value_or(std::string()) : std::string());
    bool datePicker = row && row->userInfo.contains("datepicker");
    if (row && row->userInfo.contains("numberpicker"))
        field_->keyboardType = pf::ui::KeyboardType::NumberPad;
    else if (!datePicker)
        field_->keyboardType = pf::ui::KeyboardType::Default;
    field_->setSecureTextEntry(row && row->userInfo.contains("password"));
}

bool QXSettingEditCell::shouldChangeText(const std::string& proposed) {
    if (editingBlock && !editingBlock(*this, *field_, proposed)) return false;
    const auto& row = data();
    if (row && row->editingValueShouldChangedBlock && !row->editingValueShouldChangedBlock(vcObject(), *row, proposed))
        return false;
    return true;
}

void QXSettingEditCell::commitEditing() {
    const auto row = data();
    if (!row) return;
    const pf::Value& autotrim = row->userInfo.get("autotrim");
    bool trim = !(autotrim.isNumber() && !autotrim.boolValue());
    std::string text = trim ? trimmed(field_->text()) : field_->text();
    auto stored = row->get_string();
    bool changed = stored ? text != *stored : !text.empty();
    if (!changed) return;
    if (!row->valueShouldChangedBlock || row->valueShouldChangedBlock(vcObject(), *row, pf::Value(text)))
        row->set_string(text);
    if (editEndBlock) editEndBlock(*this, *field_, text);
}

void QXSettingEditCell::subUpdateEndCell(bool last) {
    (void)last;
    // Plain style: the line runs from the leading edge between rows too.
    QXSettingBaseCell::subUpdateEndCell(true);
}

void QXSettingEditCell::layoutSubviews() {
    QXSettingBaseCell::layoutSubviews();
    pf::Rect b = contentView()->bounds();
    field_->setFrame({{16, b.size.height / 2}, {std::max(0.0, b.size.width - 32), b.size.height / 2 - 4}});
}

}  // namespace lunvex::ui
