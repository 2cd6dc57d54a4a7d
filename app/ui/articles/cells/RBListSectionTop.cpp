#include "app/ui/articles/cells/RBListSectionTop.h"

#include "app/sources/manager/RBSourceItem.h"
#include "app/ui/images/RBImageView.h"
#include "app/ui/sources/cells/RBCellStyle.h"
#include "app/ui/sources/cells/RBRssSourceAdapter.h"

namespace lunvex::ui {

RBListSectionTop::RBListSectionTop(pf::ui::TableViewCellStyle style, std::string reuseIdentifier)
    : pf::ui::TableViewCell(style, std::move(reuseIdentifier)),
      backgroundCornerView_(std::make_shared<QXCornerView>()),
      avatarImageView_(std::make_shared<RBRRAvatarImageView>()),
      avatarImageBackView_(std::make_shared<pf::ui::View>()),
      titleLabel_(std::make_shared<pf::ui::Label>()),
      dateLabel_(std::make_shared<pf::ui::Label>()),
      selectedBackground_(std::make_shared<pf::ui::View>()) {
    contentView()->addSubview(backgroundCornerView_);
    avatarImageBackView_->addSubview(avatarImageView_);
    for (const auto& v : {avatarImageBackView_, pf::ui::ViewPtr(titleLabel_), pf::ui::ViewPtr(dateLabel_)})
        backgroundCornerView_->addSubview(v);
    setBackgroundColor(pf::graphics::Color::clear());
    contentView()->setBackgroundColor(pf::graphics::Color::clear());
    updateCornerView();
}

RBListSectionTop::~RBListSectionTop() { innerAdpter_.reset(); }

void RBListSectionTop::setAdpter(const RBListModelPtr& item) {
    if (item != item_) {
        item_ = item;
        refresh();
        if (item_) updateAdpter();
    }
    updateCornerView();
}

void RBListSectionTop::updateCornerView() {
    backgroundCornerView_->setRoundingCorners(1 | 2);
    backgroundCornerView_->setDisableCorner(false);
}

void RBListSectionTop::refresh() {
    ++refreshes_;
    updateCas();
    const auto& feed = item_ ? item_->source() : nullptr;
    titleLabel_->setText(feed ? feed->title() : std::string());
    dateLabel_->setText(feed ? feed->dateDes() : std::string());
    loadAvatar();
    if (leading_ != 8) leading_ = 8;
    if (trailing_ != 8) trailing_ = 8;
    setNeedsLayout();
}

void RBListSectionTop::loadAvatar() {
    // The feed's picture when it has one, else the default avatar.
    const auto& feed = item_ ? item_->source() : nullptr;
    auto url = feed ? feed->headerImageUrl() : std::nullopt;
    avatarName_ = url.value_or(headerImageDefault());
}

void RBListSectionTop::updateAdpter() {
    const RBRssPtr feed = item_ ? item_->source() : nullptr;
    if (innerAdpter_) {
        innerAdpter_->setSource(feed);
        return;
    }
    innerAdpter_ = RBRssSourceAdapter::make();
    std::weak_ptr<pf::Object> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<RBListSectionTop>(weak.lock()); };
    innerAdpter_->setTitleChanged([self](RBRssSourceAdapter&, const RBRssPtr& changed) {
        auto cell = self();
        if (!cell || !cell->item_ || !changed || changed != RBRssPtr(cell->item_->source())) return;
        cell->titleLabel_->setText(changed->title());
    });
    innerAdpter_->setNextMoreChanged([self](RBRssSourceAdapter&, const RBRssPtr& changed) {
        auto cell = self();
        if (!cell || !cell->item_ || !changed || changed != RBRssPtr(cell->item_->source())) return;
        // The count only rises here; the block lowers it as it loads.
        if (cell->item_->nextMoreCount() < changed->badgeValue()) cell->item_->setNextMoreCount(changed->badgeValue());
    });
    innerAdpter_->setSource(feed);
}

void RBListSectionTop::updateCas() {
    setRowStyleClass(*avatarImageBackView_, "rulavatarimg");
    setRowStyleClass(*titleLabel_, "rultitle");
    setRowStyleClass(*dateLabel_, "ruldate");
    setRowStyleClass(*backgroundCornerView_, "lsm_bg");
    setRowStyleClass(*selectedBackground_, "ruvselect");
    selectedBackground_->setFrame(bounds());
}

void RBListSectionTop::willDisplayCell() {
    updateCas();
    contentView()->setBackgroundColor(pf::graphics::Color::clear());
    setBackgroundColor(pf::graphics::Color::clear());
}

void RBListSectionTop::layoutSubviews() {
    pf::ui::TableViewCell::layoutSubviews();
    const pf::Size size = bounds().size;
    const double w = std::max(0.0, size.width - leading_ - trailing_);
    backgroundCornerView_->setFrame(pf::makeRect(leading_, 0, w, size.height));
    const double avatar = 30;
    avatarImageBackView_->setFrame(pf::makeRect(12, (size.height - avatar) / 2, avatar, avatar));
    avatarImageView_->setFrame(pf::makeRect(0, 0, avatar, avatar));
    const double textX = 12 + avatar + 10;
    const double textW = std::max(0.0, w - textX - 12);
    titleLabel_->setFrame(pf::makeRect(textX, 8, textW, 22));
    dateLabel_->setFrame(pf::makeRect(textX, 30, textW, 18));
}

}  // namespace lunvex::ui
