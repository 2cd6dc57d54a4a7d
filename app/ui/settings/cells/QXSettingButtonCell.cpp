#include "app/ui/settings/cells/QXSettingButtonCell.h"

namespace lunvex::ui {

QXSettingButtonCell::QXSettingButtonCell(pf::ui::TableViewCellStyle style, std::string identifier)
    : QXSettingBaseCell(style, std::move(identifier)), button_(std::make_shared<pf::ui::Button>()) {
    contentView()->addSubview(button_);
    // The button lives inside the cell, so it never outlives this.
    button_->addAction(pf::ui::kControlEventPrimaryActionTriggered, [this](pf::ui::Control&) { buttonAction(); });
}

void QXSettingButtonCell::buttonAction() {
    if (actionBlock) actionBlock(*this, *button_);
    if (data() && data()->buttonActionBlock) data()->buttonActionBlock(vcObject(), *data(), this, button_.get());
}

void QXSettingButtonCell::_updateUI() {
    QXSettingBaseCell::_updateUI();
    textLabel().setHidden(true);
    const auto& row = data();
    if (auto title = row ? row->get_string() : std::nullopt) {
        button_->setTitle(*title);
        button_->setImageName({});
        return;
    }
    // Nothing of an earlier row stays on the button.
    button_->setTitle({});
    pf::Value image = row ? row->get_image() : pf::Value();
    button_->setImageName(image.isString() ? image.asString() : std::string());
}

void QXSettingButtonCell::layoutSubviews() {
    QXSettingBaseCell::layoutSubviews();
    pf::Rect b = contentView()->bounds();
    button_->setFrame({{16, 6}, {std::max(0.0, b.size.width - 32), std::max(0.0, b.size.height - 12)}});
}

}  // namespace lunvex::ui
