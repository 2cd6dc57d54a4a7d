#include "app/ui/settings/cells/QXSettingPictureCells.h"

#include <algorithm>

#include "app/settings/Settings.h"
#include "app/ui/images/UIImageViewWebImage.h"
#include "app/ui/settings/cells/QXSettingImageCells.h"

namespace lunvex::ui {

QXSettingIconTextCell::QXSettingIconTextCell(pf::ui::TableViewCellStyle style, std::string identifier)
    : QXSettingTextCell(style, std::move(identifier)), icon_(std::make_shared<pf::ui::ImageView>()) {
    contentView()->addSubview(icon_);
}

void QXSettingIconTextCell::_updateUI() {
    QXSettingTextCell::_updateUI();
    icon_->setImage(data() ? QXSettingImageFromValue(data()->get_image()) : pf::graphics::Image());
}

void QXSettingIconTextCell::layoutSubviews() {
    QXSettingTextCell::layoutSubviews();
    pf::Size s = contentView()->bounds().size;
    icon_->setFrame({{s.width - 16 - 24, (s.height - 24) / 2}, {24, 24}});
}

QXSettingAppDescCell::QXSettingAppDescCell(pf::ui::TableViewCellStyle style, std::string identifier)
    : QXSettingBaseCell(style, std::move(identifier)),
      icon_(std::make_shared<pf::ui::ImageView>()),
      desc_(std::make_shared<pf::ui::Label>()),
      desc1_(std::make_shared<pf::ui::Label>()) {
    pf::ui::Layer l = icon_->layer();
    l.cornerRadius = 16;
    l.masksToBounds = true;
    icon_->setLayer(l);
    for (auto& label : {desc_, desc1_}) {
        label->addStyleClass("rultitle");
        label->setTextAlignment(pf::ui::TextAlignment::Center);
    }
    contentView()->addSubview(icon_);
    contentView()->addSubview(desc_);
    contentView()->addSubview(desc1_);
}

void QXSettingAppDescCell::_updateUI() {
    QXSettingBaseCell::_updateUI();
    const auto& row = data();
    icon_->setImage(row ? QXSettingImageFromValue(row->get_image()) : pf::graphics::Image());
    desc_->setText(row ? row->getDesc_string().value_or(std::string()) : std::string());
    desc1_->setText(row ? row->getDesc1_string().value_or(std::string()) : std::string());
}

void QXSettingAppDescCell::layoutSubviews() {
    QXSettingBaseCell::layoutSubviews();
    pf::Size s = contentView()->bounds().size;
    icon_->setFrame({{(s.width - 80) / 2, 16}, {80, 80}});
    desc_->setFrame({{16, 104}, {std::max(0.0, s.width - 32), 22}});
    desc1_->setFrame({{16, 128}, {std::max(0.0, s.width - 32), 22}});
}

QXSettingDetailImgCell::QXSettingDetailImgCell(pf::ui::TableViewCellStyle style, std::string identifier)
    : QXSettingBaseCell(style, std::move(identifier)),
      detail_(std::make_shared<pf::ui::ImageView>()),
      indicator_(std::make_shared<pf::ui::ImageView>()) {
    // The disclosure image is chosen once, by the interface's direction.
    indicator_->setImage(QXAssetImage(Settings::IsRTLLayout() ? "wr_forward_btn_normal_rtl" : "wr_forward_btn_normal"));
    contentView()->addSubview(detail_);
    contentView()->addSubview(indicator_);
}

void QXSettingDetailImgCell::_updateUI() {
    QXSettingBaseCell::_updateUI();
    detail_->setImage(data() ? QXSettingImageFromValue(data()->get_image()) : pf::graphics::Image());
}

void QXSettingDetailImgCell::layoutSubviews() {
    QXSettingBaseCell::layoutSubviews();
    pf::Size s = contentView()->bounds().size;
    indicator_->setFrame({{s.width - 16 - 12, (s.height - 16) / 2}, {12, 16}});
    detail_->setFrame({{s.width - 16 - 12 - 8 - 36, (s.height - 36) / 2}, {36, 36}});
}

QXSettingConnectionCell::QXSettingConnectionCell(pf::ui::TableViewCellStyle style, std::string identifier)
    : QXSettingBaseCell(style, std::move(identifier)), line_(std::make_shared<pf::ui::View>()) {
    line_->addStyleClass("ruvclvbg");
    line_->setUserInteractionEnabled(false);
    contentView()->addSubview(line_);
}

void QXSettingConnectionCell::layoutSubviews() {
    QXSettingBaseCell::layoutSubviews();
    // A short vertical line joining the rows above and below.
    pf::Size s = contentView()->bounds().size;
    line_->setFrame({{36, 0}, {2, s.height}});
}

}  // namespace lunvex::ui
