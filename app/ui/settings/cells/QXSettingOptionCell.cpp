#include "app/ui/settings/cells/QXSettingOptionCell.h"

#include <algorithm>
#include <cstdlib>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/Settings.h"
#include "app/ui/framework/feedback/Alerts.h"
#include "app/ui/settings/cells/QXSettingDescCell.h"
#include "ui/ViewController.h"

namespace lunvex::ui {

namespace setting_option_cell {

std::string trimmed(const std::string& s) {
    const char* ws = " \t\r\n\v\f";
    auto b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

std::string entryText(const pf::Value& entry) {
    if (entry.isString()) return entry.asString();
    return entry.isNull() ? std::string() : entry.description();
}

}  // namespace setting_option_cell

using setting_option_cell::entryText;

QXSettingOptionCell::QXSettingOptionCell(pf::ui::TableViewCellStyle style, std::string identifier)
    : QXSettingBaseCell(style, std::move(identifier)), value_(std::make_shared<pf::ui::Label>()) {
    value_->addStyleClass("rulactivestitle");
    contentView()->addSubview(value_);
}

void QXSettingOptionCell::_updateUI() {
    QXSettingBaseCell::_updateUI();
    auto entry = data() ? data()->optionValue() : std::nullopt;
    value_->setText(entry ? entryText(*entry) : std::string());
    if (data()) value_->setTextAlignment(QXSettingValueAlignment(*data()));
    setNeedsLayout();
}

void QXSettingOptionCell::layoutSubviews() {
    QXSettingBaseCell::layoutSubviews();
    pf::Rect b = contentView()->bounds();
    value_->setFrame({{104, 0}, {std::max(0.0, b.size.width - 104 - 18), b.size.height}});
}

std::shared_ptr<pf::ui::AlertController> QXSettingOptionCell::selected() {
    auto screenObject = vc.lock();
    auto* screen = dynamic_cast<pf::ui::ViewController*>(screenObject.get());
    if (!screen || !data()) return nullptr;
    std::weak_ptr<pf::Object> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<QXSettingOptionCell>(weak.lock()); };
    if (data()->isSubTypeTextInput()) {
        auto alert = pf::ui::AlertController::create(yw::localized("请输入"), "", pf::ui::AlertStyle::Alert);
        pf::ui::AlertController::TextField field;
        auto settings = Settings::set();
        field.keyboardAppearance = settings ? long(settings->keyboardAppearance()) : 0;
        auto color = settings ? settings->inputTextColor() : nullptr;
        field.textColor = color ? pf::graphics::Color(color->red, color->green, color->blue, color->alpha)
                                : pf::graphics::Color(1, 0, 0, 1);
        alert->addTextField(field);
        std::weak_ptr<pf::ui::AlertController> weakAlert = alert;
        alert->addAction(std::make_shared<pf::ui::AlertAction>(yw::localized("Cancel"), pf::ui::AlertActionStyle::Cancel));
        alert->addAction(std::make_shared<pf::ui::AlertAction>(
            yw::localized("确定"), pf::ui::AlertActionStyle::Destructive, [self, weakAlert](pf::ui::AlertAction&) {
                auto cell = self();
                auto shown = weakAlert.lock();
                if (cell && shown && !shown->textFields().empty()) cell->commitNumber(shown->textFields().front().text);
            }));
        screen->present(alert, true);
        return alert;
    }
    std::vector<std::string> entries;
    for (const auto& entry : data()->list) entries.push_back(entryText(entry));
    return qx_presentAlert(*screen, pf::ui::AlertStyle::ActionSheet, std::nullopt, std::nullopt,
                           yw::localized("Cancel"), std::nullopt, entries, [self](pf::ui::AlertAction&, long index) {
                               if (auto cell = self(); cell && index >= 2) cell->chooseEntry(index - 2);
                           });
}

void QXSettingOptionCell::chooseEntry(long index) {
    auto row = data();
    if (!row || index < 0 || std::size_t(index) >= row->list.size()) return;
    if (index == row->get_integer()) return;
    if (!row->valueShouldChangedBlock) return;
    auto screen = vc.lock();
    if (!row->valueShouldChangedBlock(screen.get(), *row, pf::Value(index))) return;
    row->set_object(pf::Value(index));
    value_->setText(entryText(row->list[std::size_t(index)]));
}

void QXSettingOptionCell::commitNumber(const std::string& typed) {
    auto row = data();
    std::string text = setting_option_cell::trimmed(typed);
    if (!row || !row->isSubTypeTextInputValue_UInt() || text.empty()) return;
    // Text that is not a number reads as 0, as the integer value of a string does.
    long long n = std::strtoll(text.c_str(), nullptr, 10);
    if (n < 0) return;
    if (row->valueShouldChangedBlock) {
        auto screen = vc.lock();
        if (row->valueShouldChangedBlock(screen.get(), *row, pf::Value(std::int64_t(n)))) updateUI();
    }
}

}  // namespace lunvex::ui
