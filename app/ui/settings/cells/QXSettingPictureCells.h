#pragma once
// The settings cells that show a row's picture or a drawn line: the text
// cell with an icon ("iconText"), the application description with its
// icon and two lines ("icon"), the detail row with a picture ("detailImg")
// and the connecting line between rows ("connectionline"). Each has a
// fixed height. Main thread.
#include <memory>

#include "app/ui/settings/cells/QXSettingCells.h"
#include "ui/Controls.h"
#include "ui/Label.h"

namespace lunvex::ui {

class QXSettingIconTextCell : public QXSettingTextCell {
public:
    explicit QXSettingIconTextCell(pf::ui::TableViewCellStyle style = pf::ui::TableViewCellStyle::Default,
                                   std::string identifier = {});
    std::string className() const override { return "QXSettingIconTextCell"; }
    static double RunHeightForData(const BSSettingData&, double) { return DefaultHeight(); }
    pf::ui::ImageView& hIconView() { return *icon_; }

protected:
    void _updateUI() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<pf::ui::ImageView> icon_;
};

class QXSettingAppDescCell : public QXSettingBaseCell {
public:
    explicit QXSettingAppDescCell(pf::ui::TableViewCellStyle style = pf::ui::TableViewCellStyle::Default,
                                  std::string identifier = {});
    std::string className() const override { return "QXSettingAppDescCell"; }
    static double DefaultHeight() { return 160; }
    pf::ui::ImageView& iconImageView() { return *icon_; }
    pf::ui::Label& ctrlDesValue() { return *desc_; }
    pf::ui::Label& ctrlDes1Value() { return *desc1_; }

protected:
    void _updateUI() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<pf::ui::ImageView> icon_;
    std::shared_ptr<pf::ui::Label> desc_, desc1_;
};

class QXSettingDetailImgCell : public QXSettingBaseCell {
public:
    explicit QXSettingDetailImgCell(pf::ui::TableViewCellStyle style = pf::ui::TableViewCellStyle::Default,
                                    std::string identifier = {});
    std::string className() const override { return "QXSettingDetailImgCell"; }
    static double RunHeightForData(const BSSettingData&, double) { return DefaultHeight(); }
    pf::ui::ImageView& detailImage() { return *detail_; }
    pf::ui::ImageView& imgIndicator() { return *indicator_; }

protected:
    void _updateUI() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<pf::ui::ImageView> detail_, indicator_;
};

class QXSettingConnectionCell : public QXSettingBaseCell {
public:
    explicit QXSettingConnectionCell(pf::ui::TableViewCellStyle style = pf::ui::TableViewCellStyle::Default,
                                     std::string identifier = {});
    std::string className() const override { return "QXSettingConnectionCell"; }
    static double DefaultHeight() { return 30; }
    const std::shared_ptr<pf::ui::View>& lineView() const { return line_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<pf::ui::View> line_;
};

}  // namespace lunvex::ui
