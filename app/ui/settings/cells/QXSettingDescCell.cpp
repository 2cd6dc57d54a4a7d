#include "app/ui/settings/cells/QXSettingDescCell.h"

#include <algorithm>
#include <cmath>

#include "app/settings/Settings.h"
#include "app/ui/common/theme/CKUtils.h"
#include "corvik/QXDispatch.h"
#include "foundation/attributed/AttributedString.h"
#include "graphics/TextMeasurer.h"

namespace lunvex::ui {

pf::Size QXThemeTextSize(const std::string& text, double width, bool subFont) {
    if (text.empty()) return {0, 0};
    pf::Dictionary attributes;
    if (auto font = subFont ? CKUtils::AA_SubTextFont() : CKUtils::AA_MainTextFont())
        attributes.set(pf::kFontAttributeName, pf::Value(font));
    pf::graphics::TextMeasurer measurer(pf::AttributedString(text, attributes), std::max(1.0, width));
    return measurer.size();
}

double QXTwoColumnHeight(BSSettingData& row, double maxWidth, const std::string& value,
                         const QXTwoColumnMetrics& m, const QXTextSizer& sizer) {
    const double h0 = QXSettingBaseCell::DefaultHeight();
    const double space = maxWidth - m.titleLeading - m.titleTrailing;
    const std::string title = row.name();
    pf::Size t = title.empty() ? pf::Size{0, 0} : sizer(title, space, false);
    pf::Size d = value.empty() ? pf::Size{0, 0} : sizer(value, maxWidth - m.descLeading - m.descTrailing - 16, true);
    const double overflow = t.width + d.width - space;
    double height = h0;
    if (overflow > 0) {
        double trail = m.titleTrailing + d.width + overflow;
        if (m.roundTrail) trail = std::ceil(trail);
        row.layoutInfo = pf::Dictionary{{"titleTrailTC", trail}};
        double th2 = title.empty() ? 0 : sizer(title, t.width - overflow, false).height;
        double grow = std::max(d.height > 21 ? d.height - 21 + 8 : 0.0, th2 > 24 ? th2 - 24 + 8 : 0.0);
        height = h0 + grow;
    } else if (d.height > 21) {
        height = h0 + d.height - 21 + 8;
        row.layoutInfo.clear();
    } else if (t.height > 24) {
        height = h0 + t.height - 24 + 8;
    } else {
        row.layoutInfo.clear();
    }
    return std::ceil(height);
}

pf::ui::TextAlignment QXSettingValueAlignment(const BSSettingData& row) {
    if (row.isSubTypeTextAlignment()) {
        if (row.isSubTypeTextAlignmentValue_Center()) return pf::ui::TextAlignment::Center;
        if (row.isSubTypeTextAlignmentValue_Left()) return pf::ui::TextAlignment::Natural;
    }
    return Settings::IsRTLLayout() ? pf::ui::TextAlignment::Left : pf::ui::TextAlignment::Right;
}

QXSettingDescCell::QXSettingDescCell(pf::ui::TableViewCellStyle style, std::string identifier)
    : QXSettingBaseCell(style, std::move(identifier)), value_(std::make_shared<pf::ui::Label>()) {
    value_->setNumberOfLines(0);
    contentView()->addSubview(value_);
}

std::string QXSettingDescCell::valueText() const {
    return data() ? data()->get_string().value_or(std::string()) : std::string();
}

void QXSettingDescCell::_updateUI() {
    QXSettingBaseCell::_updateUI();
    value_->setText(valueText());
    if (data()) value_->setTextAlignment(QXSettingValueAlignment(*data()));
    const pf::Value* trail = data() ? data()->layoutInfo.find("titleTrailTC") : nullptr;
    titleTrailing_ = trail && trail->isNumber() ? trail->doubleValue() : defaultTitleTrailing();
    setNeedsLayout();
}

void QXSettingDescCell::layoutSubviews() {
    QXSettingBaseCell::layoutSubviews();
    pf::Rect b = contentView()->bounds();
    double w = b.size.width, h = b.size.height;
    value_->setFrame({{104, 0}, {std::max(0.0, w - 104 - 18), h}});
}

std::string QXSettingDetailCell::valueText() const {
    return data() ? data()->get_ableString().value_or(std::string()) : std::string();
}

void QXSettingDetailCell::_updateUI() {
    QXSettingDescCell::_updateUI();
    accessoryType = pf::ui::TableViewCellAccessory::DisclosureIndicator;
    setValueEnabled(!(data() && data()->disableValue()));
}

void QXSettingDetailCell::setValueEnabled(bool enabled) {
    valueEnabled_ = enabled;
    // A disabled value is drawn faded, as a disabled label is.
    value_->setAlpha(enabled ? 1.0 : 0.4);
}

void QXSettingDetailCell::bindGetValueChanged(const BSSettingData& row) {
    value_->setText(valueText());
    (void)row;
    // A value that outgrew the row asks for the row to be laid out again.
    double width = bounds().size.width;
    if (width > 0 && data() && RunHeightForData(*data(), width) > bounds().size.height + 8) {
        std::weak_ptr<pf::Object> weak = weak_from_this();
        corvik::QXDispatch::ASYN_MainForce([weak] {
            auto cell = std::static_pointer_cast<QXSettingDetailCell>(weak.lock());
            if (cell && cell->needReloadCell) cell->needReloadCell(*cell);
        });
    }
}

void QXSettingDetailCell::bindSelectorValueChanged(const std::string& name) {
    if (name == "disableValue")
        setValueEnabled(!(data() && data()->disableValue()));
    else
        QXSettingBaseCell::bindSelectorValueChanged(name);
}

}  // namespace lunvex::ui
