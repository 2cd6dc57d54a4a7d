#pragma once
// The simple settings cells: text, switch and check mark. Each serves one
// row type and answers its height as a class function.
#include <functional>
#include <memory>

#include "app/ui/settings/cells/QXSettingBaseCell.h"
#include "ui/Controls.h"

namespace lunvex::ui {

class QXSettingTextCell : public QXSettingBaseCell {
public:
    using QXSettingBaseCell::QXSettingBaseCell;
    std::string className() const override { return "QXSettingTextCell"; }
    static double RunHeightForData(const BSSettingData& row, double maxWidth) {
        return TitleHeight(row.name(), maxWidth - 16 - 16);
    }

protected:
    void _updateUI() override;
};

class QXSettingSwitchCell : public QXSettingBaseCell {
public:
    explicit QXSettingSwitchCell(pf::ui::TableViewCellStyle style = pf::ui::TableViewCellStyle::Default,
                                 std::string identifier = {});
    std::string className() const override { return "QXSettingSwitchCell"; }
    static double RunHeightForData(const BSSettingData& row, double maxWidth) {
        return TitleHeight(row.name(), maxWidth - 16 - 16 - 51 - 18);
    }
    pf::ui::Switch& ctrlValue() { return *switch_; }
    pf::ui::Label& ctrlDesValue() { return *desc_; }
    // Answers the state to keep; anything but a number flips the switch back.
    std::function<pf::Value(QXSettingSwitchCell&, pf::ui::Switch&)> actionBlock;
    // The switch's value-changed action.
    void switchAction();

protected:
    bool enableBindValue() const override { return true; }
    void bindGetValueChanged(const BSSettingData& row) override { switch_->setOn(row.get_bool()); }
    void _updateUI() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<pf::ui::Switch> switch_;
    std::shared_ptr<pf::ui::Label> desc_;
};

// The drawn tick of check-mark and check-box rows.
class QXCheckMarkView : public pf::ui::View {
public:
    using pf::ui::View::View;
    std::string className() const override { return "QXCheckMarkView"; }
    pf::graphics::Color color{0, 122.0 / 255, 1, 1};
    void draw(pf::graphics::GraphicsContext& context, pf::Rect rect) override;
};

class QXSettingCheckmarkCell : public QXSettingBaseCell {
public:
    explicit QXSettingCheckmarkCell(pf::ui::TableViewCellStyle style = pf::ui::TableViewCellStyle::Default,
                                    std::string identifier = {});
    std::string className() const override { return "QXSettingCheckmarkCell"; }
    void selectedUpdate(bool changed) override;
    const std::shared_ptr<QXCheckMarkView>& markView() const { return mark_; }

protected:
    void _updateUI() override;
    void dataSelectedUpdate(bool first) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<QXCheckMarkView> mark_;
};

// The check box: a round box button in place of the tick, selected exactly
// when the row is marked. A tap on the box proposes the other state; the
// row's valueShouldChangedBlock may refuse it, otherwise the mark follows
// (and from the second change on the row's selectedBlock runs). The row's
// value is not written here: the next render takes the mark from it.
class QXSettingCheckBoxCell : public QXSettingCheckmarkCell {
public:
    explicit QXSettingCheckBoxCell(pf::ui::TableViewCellStyle style = pf::ui::TableViewCellStyle::Default,
                                   std::string identifier = {});
    std::string className() const override { return "QXSettingCheckBoxCell"; }
    const std::shared_ptr<pf::ui::Button>& checkboxBtn() const { return checkbox_; }
    // The box's image for a state: "checkbox_circular_usel" unmarked,
    // "checkbox_circular_redsel" marked on rows asking for red, else "checkbox_circular_sel".
    std::string checkboxImageAsset(bool selected) const;
    void checkboxAction();

protected:
    void _updateUI() override;
    void dataSelectedUpdate(bool first) override;
    void layoutSubviews() override;

private:
    void _updateChecking();
    std::shared_ptr<pf::ui::Button> checkbox_;
};

}  // namespace lunvex::ui
