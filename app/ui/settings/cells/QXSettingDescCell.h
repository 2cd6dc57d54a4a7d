#pragma once
// The description and detail cells: the title on the left, the value as a
// second text on the right, sharing one line when both fit and wrapping
// when they do not. The height rule leaves the title's trailing space in
// the row's layoutInfo ("titleTrailTC"); the render reads it back.
#include <functional>
#include <memory>

#include "app/ui/settings/cells/QXSettingBaseCell.h"
#include "ui/Label.h"

namespace lunvex::ui {

struct QXTwoColumnMetrics {
    double titleLeading, titleTrailing, descLeading, descTrailing;
    bool roundTrail;  // the description cell stores a whole-point trailing space
};

// Measures a text within a width (unbounded height): {width, height}.
using QXTextSizer = std::function<pf::Size(const std::string& text, double width, bool subFont)>;
// The two-column rule over measured sizes; changes the row's layoutInfo.
double QXTwoColumnHeight(BSSettingData& row, double maxWidth, const std::string& value,
                         const QXTwoColumnMetrics& metrics, const QXTextSizer& sizer);
// The value's alignment: "textAlignment" rows say center or left; otherwise
// right, or left in a right-to-left interface.
pf::ui::TextAlignment QXSettingValueAlignment(const BSSettingData& row);
// Sizes with the theme's main and sub-text fonts.
pf::Size QXThemeTextSize(const std::string& text, double width, bool subFont);

class QXSettingDescCell : public QXSettingBaseCell {
public:
    explicit QXSettingDescCell(pf::ui::TableViewCellStyle style = pf::ui::TableViewCellStyle::Default,
                               std::string identifier = {});
    std::string className() const override { return "QXSettingDescCell"; }
    static constexpr QXTwoColumnMetrics kMetrics{36, 16, 104, 18, true};
    static double RunHeightForData(BSSettingData& row, double maxWidth) {
        return QXTwoColumnHeight(row, maxWidth, row.get_string().value_or(std::string()), kMetrics, QXThemeTextSize);
    }
    pf::ui::Label& ctrlValue() { return *value_; }
    double titleTrailing() const { return titleTrailing_; }

protected:
    virtual std::string valueText() const;
    virtual double defaultTitleTrailing() const { return kMetrics.titleTrailing; }
    void _updateUI() override;
    void layoutSubviews() override;
    std::shared_ptr<pf::ui::Label> value_;
    double titleTrailing_ = 0;
};

class QXSettingDetailCell : public QXSettingDescCell {
public:
    using QXSettingDescCell::QXSettingDescCell;
    std::string className() const override { return "QXSettingDetailCell"; }
    bool isValueEnabled() const { return valueEnabled_; }
    static constexpr QXTwoColumnMetrics kMetrics{16, 36, 104, 36, false};
    static double RunHeightForData(BSSettingData& row, double maxWidth) {
        return QXTwoColumnHeight(row, maxWidth, row.get_ableString().value_or(std::string()), kMetrics,
                                 QXThemeTextSize);
    }

protected:
    std::string valueText() const override;
    double defaultTitleTrailing() const override { return kMetrics.titleTrailing; }
    bool enableBindValue() const override { return true; }
    void bindGetValueChanged(const BSSettingData& row) override;
    void bindSelectorValueChanged(const std::string& name) override;
    void _updateUI() override;

private:
    void setValueEnabled(bool enabled);
    bool valueEnabled_ = true;
};

}  // namespace lunvex::ui
