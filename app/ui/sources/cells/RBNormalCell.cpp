#include "app/ui/sources/cells/RBNormalCell.h"

#include "app/settings/Settings.h"
#include "app/ui/images/RBImageView.h"

namespace lunvex::ui {

RBNormalCell::RBNormalCell() : RBNormalCell(pf::ui::TableViewCellStyle::Default, ReuseIdentifier()) {}

RBNormalCell::RBNormalCell(pf::ui::TableViewCellStyle style, std::string reuseIdentifier)
    : pf::ui::TableViewCell(style, std::move(reuseIdentifier)),
      titleLabel_(std::make_shared<pf::ui::Label>()),
      headerImageView_(std::make_shared<RBImageView>()),
      headerImageBackView_(std::make_shared<pf::ui::View>()),
      selectedBackground_(std::make_shared<pf::ui::View>()) {
    line_.view = std::make_shared<pf::ui::View>();
    line_.constant = kDefaultLineInset;
    headerImageBackView_->addSubview(headerImageView_);
    contentView()->addSubview(headerImageBackView_);
    contentView()->addSubview(titleLabel_);
    contentView()->addSubview(line_.view);
    indicatorImageName_ = Settings::IsRTLLayout() ? "wr_forward_btn_normal_rtl" : "wr_forward_btn_normal_min";
    _upRunStyle();
}

RBNormalCell::~RBNormalCell() {
    adpterChangeBefore();
    item_ = nullptr;
}

void RBNormalCell::setAdpter(const Item& item) {
    if (item == item_) return;
    adpterChangeBefore();
    item_ = item;
    adpterChangeAfter();
    _updateUI();
}

void RBNormalCell::_updateUI() {
    _updateUIStyle();
    titleLabel_->setText(item_ ? item_->title() : std::string());
    _updateHeaderImage();
}

void RBNormalCell::_updateUIStyle() {
    setRowStyleClass(*headerImageBackView_, headerImageCas());
    setRowStyleClass(*titleLabel_, item_ && item_->isSubscribed() ? "rulDistitle" : "rultitle");
    setRowStyleClass(*line_.view, "ruvline");
    setRowStyleClass(*selectedBackground_, "ruvselect");
    _upRunStyle();
}

void RBNormalCell::_upRunStyle() { setRowStyleClass(*this, "ruvcell"); }

void RBNormalCell::_updateHeaderImage() {
    ++headerImageUpdates_;
    headerImageUrl_ = item_ ? item_->headerImageUrl() : std::nullopt;
}

void RBNormalCell::updateCas() {
    _upRunStyle();
    _updateUIStyle();
}

void RBNormalCell::willDisplay() {
    _upRunStyle();
    updateCas();
}

}  // namespace lunvex::ui
