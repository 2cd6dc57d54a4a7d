#include "app/ui/settings/cells/QXSettingCells.h"

#include "app/settings/Settings.h"
#include "app/ui/framework/theme/ThemeIcons.h"
#include "graphics/BezierPath.h"
#include "graphics/GraphicsContext.h"

namespace lunvex::ui {

namespace {

pf::ui::TextAlignment alignmentFor(const BSSettingData& row) {
    if (row.isSubTypeTextAlignment()) {
        if (row.isSubTypeTextAlignmentValue_Center()) return pf::ui::TextAlignment::Center;
        if (row.isSubTypeTextAlignmentValue_Left()) return pf::ui::TextAlignment::Natural;
    }
    return Settings::IsRTLLayout() ? pf::ui::TextAlignment::Left : pf::ui::TextAlignment::Right;
}

}  // namespace

void QXSettingTextCell::_updateUI() {
    QXSettingBaseCell::_updateUI();
    // Without the sub-type the title keeps its layout's alignment.
    if (data() && data()->isSubTypeTextAlignment()) textLabel().setTextAlignment(alignmentFor(*data()));
}

QXSettingSwitchCell::QXSettingSwitchCell(pf::ui::TableViewCellStyle style, std::string identifier)
    : QXSettingBaseCell(style, std::move(identifier)),
      switch_(std::make_shared<pf::ui::Switch>()),
      desc_(std::make_shared<pf::ui::Label>()) {
    contentView()->addSubview(switch_);
    contentView()->addSubview(desc_);
    // The switch lives inside the cell, so it never outlives this.
    switch_->addAction(pf::ui::kControlEventValueChanged, [this](pf::ui::Control&) { switchAction(); });
}

void QXSettingSwitchCell::switchAction() {
    bool now = switch_->isOn();
    // The candidate is the state before the toggle; only a numeric answer changes it.
    bool result = !now;
    if (actionBlock) {
        pf::Value answer = actionBlock(*this, *switch_);
        if (answer.isNumber()) result = answer.boolValue();
    }
    if (result != switch_->isOn()) switch_->setOn(result, false);
    desc_->setText(data() ? data()->getDesc_string().value_or(std::string()) : std::string());
}

void QXSettingSwitchCell::_updateUI() {
    QXSettingBaseCell::_updateUI();
    const auto& row = data();
    switch_->setOn(row && row->get_bool());
    desc_->setText(row ? row->getDesc_string().value_or(std::string()) : std::string());
    if (row) desc_->setTextAlignment(alignmentFor(*row));
}

void QXSettingSwitchCell::layoutSubviews() {
    QXSettingBaseCell::layoutSubviews();
    pf::Rect b = contentView()->bounds();
    double w = b.size.width, h = b.size.height;
    switch_->setFrame({{w - 16 - 51, (h - 31) / 2}, {51, 31}});
    desc_->setFrame({{w / 2, 0}, {std::max(0.0, w / 2 - 16 - 51 - 18), h}});
}

void QXCheckMarkView::draw(pf::graphics::GraphicsContext& context, pf::Rect) {
    pf::Size s = frame().size;
    pf::graphics::BezierPath path;
    path.moveTo({s.width * 0.15, s.height * 0.55});
    path.lineTo({s.width * 0.42, s.height * 0.8});
    path.lineTo({s.width * 0.88, s.height * 0.22});
    path.lineWidth = 2;
    context.setStrokeColor(color);
    context.setLineWidth(2);
    context.stroke(path);
}

QXSettingCheckmarkCell::QXSettingCheckmarkCell(pf::ui::TableViewCellStyle style, std::string identifier)
    : QXSettingBaseCell(style, std::move(identifier)), mark_(std::make_shared<QXCheckMarkView>()) {
    mark_->setHidden(true);
    mark_->setUserInteractionEnabled(false);
    contentView()->addSubview(mark_);
}

void QXSettingCheckmarkCell::layoutSubviews() {
    QXSettingBaseCell::layoutSubviews();
    pf::Size s = contentView()->bounds().size;
    mark_->setFrame({{s.width - 16 - 20, (s.height - 20) / 2}, {20, 20}});
}

void QXSettingCheckmarkCell::_updateUI() {
    QXSettingBaseCell::_updateUI();
    // Check boxes asked for the red tick say so in their userInfo.
    mark_->color = data() && data()->userInfo.get("red").boolValue() ? pf::graphics::Color(1, 0.23, 0.19, 1)
                                                                      : pf::graphics::Color(0, 122.0 / 255, 1, 1);
    mark_->setNeedsDisplay();
    setDataSelected(data() && data()->get_bool());
    detailTextLabel().setText(data() ? data()->getDesc_string().value_or(std::string()) : std::string());
}

void QXSettingCheckmarkCell::selectedUpdate(bool changed) {
    if (!changed) return;
    _updateUI();
}

void QXSettingCheckmarkCell::dataSelectedUpdate(bool first) {
    // The mark is the accessory check.
    accessoryType = isDataSelected() ? pf::ui::TableViewCellAccessory::Checkmark : pf::ui::TableViewCellAccessory::None;
    mark_->setHidden(!isDataSelected());
    QXSettingBaseCell::dataSelectedUpdate(first);
}

QXSettingCheckBoxCell::QXSettingCheckBoxCell(pf::ui::TableViewCellStyle style, std::string identifier)
    : QXSettingCheckmarkCell(style, std::move(identifier)), checkbox_(std::make_shared<pf::ui::Button>()) {
    checkbox_->addStyleClass("checkboxBtn");
    contentView()->addSubview(checkbox_);
    // The button is the cell's own and goes with it.
    checkbox_->addAction(pf::ui::kControlEventTouchUpInside, [this](pf::ui::Control&) { checkboxAction(); });
    _updateChecking();
}

std::string QXSettingCheckBoxCell::checkboxImageAsset(bool selected) const {
    if (!selected) return "checkbox_circular_usel";
    const bool red = data() && data()->userInfo.contains("red");
    return red ? "checkbox_circular_redsel" : "checkbox_circular_sel";
}

void QXSettingCheckBoxCell::layoutSubviews() {
    QXSettingCheckmarkCell::layoutSubviews();
    pf::Size s = contentView()->bounds().size;
    checkbox_->setFrame({{s.width - 16 - 30, (s.height - 30) / 2}, {30, 30}});
}

void QXSettingCheckBoxCell::_updateUI() {
    QXSettingCheckmarkCell::_updateUI();
    _updateChecking();
}

void QXSettingCheckBoxCell::dataSelectedUpdate(bool first) {
    // The box shows the mark, not the tick or the accessory.
    QXSettingBaseCell::dataSelectedUpdate(first);
    accessoryType = pf::ui::TableViewCellAccessory::None;
    _updateChecking();
}

void QXSettingCheckBoxCell::_updateChecking() {
    markView()->setHidden(true);
    const bool marked = isDataSelected();
    checkbox_->setSelected(marked);
    checkbox_->setImageName(ThemeIcons::iconName(checkboxImageAsset(marked)));
    if (marked && checkboxImageAsset(true) == "checkbox_circular_redsel")
        checkbox_->addStyleClass("checkbox-red");
    else
        checkbox_->removeStyleClass("checkbox-red");
}

void QXSettingCheckBoxCell::checkboxAction() {
    const bool proposed = !isDataSelected();
    auto row = data();
    if (row && row->valueShouldChangedBlock && !row->valueShouldChangedBlock(vcObject(), *row, pf::Value(proposed))) return;
    setDataSelected(proposed);
}

}  // namespace lunvex::ui
