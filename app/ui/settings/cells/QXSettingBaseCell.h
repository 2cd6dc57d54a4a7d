#pragma once
// QXSettingBaseCell: the base of every settings-style cell. It binds a row
// (observing "get" and "changedSelectorStr" when the class asks for it),
// shows its title, keeps the selection mark and the grouped position, and
// answers row heights through class functions, so no cell is built to
// measure a row. Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/settings/screens/BSSettingData.h"
#include "ui/IndexPath.h"
#include "ui/TableViewCell.h"

namespace lunvex::ui {

class QXCornerView;

using settings::BSSettingData;
using settings::BSSettingDataPtr;

class QXSettingBaseCell : public pf::ui::TableViewCell {
public:
    explicit QXSettingBaseCell(pf::ui::TableViewCellStyle style = pf::ui::TableViewCellStyle::Default,
                               std::string identifier = {});
    ~QXSettingBaseCell() override;
    std::string className() const override { return "QXSettingBaseCell"; }

    static double DefaultHeight() { return 56; }
    static double RunHeightForData(const BSSettingData& row, double maxWidth) {
        (void)row, (void)maxWidth;
        return DefaultHeight();
    }
    // The height of a title row: DefaultHeight, grown by what a title longer
    // than 10 characters measures over 24 points (plus 8), at width.
    static double TitleHeight(const std::string& title, double width);
    static double HeightForMeasuredTitle(double measured);

    const BSSettingDataPtr& data() const { return data_; }
    void setData(const BSSettingDataPtr& row);
    bool dataBinded() const { return dataBinded_; }
    std::optional<pf::ui::IndexPath> indexPath;
    std::weak_ptr<pf::Object> vc;
    std::function<void(QXSettingBaseCell&)> needReloadCell;

    void updateUI() { _updateUI(); }
    void updateTitleLabel();
    virtual void willDisplayCell();
    virtual void endDisplayingCell();
    void updateEndCell(bool last);
    bool bottomLineHidden() const { return bottomLineHidden_; }
    double bottomLineLeading() const { return bottomLineLeading_; }
    void updateGroupStype(bool group, long position);
    bool isGroup() const { return isGroup_; }
    long groupPosition() const { return groupPosition_; }
    // Grouped rows sit on an inset card: 10 pt in from each side, corners of
    // radius 6 on the section's first and last rows.
    static constexpr double kGroupInset = 10;
    static constexpr double kGroupRadius = 6;
    static unsigned GroupCorners(long position);
    const std::shared_ptr<QXCornerView>& groupBackground() const { return groupBackground_; }
    void layoutSubviews() override;

    void setDataSelected(bool selected);
    bool isDataSelected() const { return dataSelected_.value_or(false); }
    virtual void selectedUpdate(bool changed) { (void)changed; }
    pf::Value handleCommand(long command);

    // Title text as shown (the label's text).
    std::string titleText() { return textLabel().text(); }

protected:
    pf::Object* vcObject() const { return vc.lock().get(); }
    virtual bool enableBindValue() const { return false; }
    virtual void bindGetValueChanged(const BSSettingData& row) { (void)row; }
    virtual void bindSelectorValueChanged(const std::string& name);
    virtual void changeBefore() {}
    virtual bool shouldReloadForChangeAfter() const { return true; }
    virtual void _updateUI();
    virtual void dataSelectedUpdate(bool first);
    virtual void subUpdateEndCell(bool last);

private:
    bool bindValue(BSSettingData& row);
    void unbindValue();
    void changeAfter();
    BSSettingDataPtr data_;
    bool dataBinded_ = false;
    std::vector<pf::Object::Token> tokens_;
    std::optional<bool> dataSelected_;
    bool isGroup_ = false;
    long groupPosition_ = -1;
    bool bottomLineHidden_ = false;
    double bottomLineLeading_ = 16;
    static constexpr double kLineLeadingConstant = 16;
    std::shared_ptr<QXCornerView> groupBackground_;
};

}  // namespace lunvex::ui
