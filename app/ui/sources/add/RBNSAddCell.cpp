#include "app/ui/sources/add/RBNSAddCell.h"

#include <algorithm>

#include "app/settings/Settings.h"
#include "app/ui/framework/theme/ThemeIcons.h"
#include "app/ui/images/RBImageView.h"
#include "app/ui/sources/add/RBAddOptionFactories.h"

namespace lunvex::ui {

RBNSAddCell::RBNSAddCell(pf::ui::TableViewCellStyle style, std::string reuseIdentifier)
    : RBNormalCell(style, std::move(reuseIdentifier)),
      subTitle_(std::make_shared<pf::ui::Label>()),
      add_(std::make_shared<pf::ui::Button>()),
      indicator_(std::make_shared<pf::ui::ImageView>()) {
    line_.constant = kLineInset;
    indicator_->setImage(ThemeIcons::image(indicatorImageName(Settings::IsRTLLayout())));
    add_->addAction(pf::ui::kControlEventTouchUpInside, [this](pf::ui::Control&) { addAction(); });
    for (const pf::ui::ViewPtr& v : std::initializer_list<pf::ui::ViewPtr>{subTitle_, add_, indicator_})
        contentView()->addSubview(v);
    // The variants' own styles (the icon plate's) apply once a row is bound.
    setRowStyleClass(*subTitle_, "rulstitle");
    setRowStyleClass(*add_, "imgbtnTint");
    _up_trail();
}

void RBNSAddCell::setAdpter(const RBAddOptionPtr& option) {
    if (option == option_) {
        mainUpRunStyle();
        return;
    }
    option_ = option;
    row_ = option ? std::make_shared<RBAddOptionRow>(option) : nullptr;
    RBNormalCell::setAdpter(row_);
    setNeedsLayout();
}

void RBNSAddCell::_updateUI() {
    RBNormalCell::_updateUI();
    add_->setImageName(ThemeIcons::iconName("rbarbutton_add_yuan"));
    const std::string sub = row_ ? row_->subTitle() : std::string();
    subTitle_->setText(sub);
    if (movesTitles()) positions_ = autoSetTitlePostions(!sub.empty(), row_ && !row_->title().empty());
    headerImageView_->setImage(ThemeIcons::image(headerImageAsset()));
}

std::string RBNSAddCell::headerImageAsset() const {
    // Menu entries and the in-app news candidate name their own picture.
    if (auto menu = std::dynamic_pointer_cast<RBAddSelectOption>(option_)) return menu->headerImage;
    if (option_ && option_->className() == "RBAddOptionInnerAppNews") return RBAddOptionInnerAppNews::headerImageDefault;
    return headerImageDefault();
}

void RBNSAddCell::_updateUIStyle() {
    RBNormalCell::_updateUIStyle();
    setRowStyleClass(*subTitle_, "rulstitle");
    setRowStyleClass(*add_, "imgbtnTint");
}

void RBNSAddCell::_upRunStyle() {
    RBNormalCell::_upRunStyle();
    _up_trail();
}

RBNSAddCell::TitlePositions RBNSAddCell::autoSetTitlePostions(bool hasSubTitle, bool hasTitle) {
    if (!hasSubTitle) return {0, -12, 40};
    return hasTitle ? TitlePositions{12, -12, 20} : TitlePositions{12, 0, 20};
}

void RBNSAddCell::addAction() {
    if (addActionBlock) addActionBlock(*this);
}

void RBNSAddCell::setEditing(bool editing) {
    editing_ = editing;
    if (hidesSubtitleWhileEditing()) subTitle_->setHidden(editing);
    _up_trail();
}

void RBNSAddCell::mainUpRunStyle() { _upRunStyle(); }

void RBNSAddCell::_up_trail() {
    // The add pieces are made after the base cell first styles itself.
    if (!add_ || !indicator_) return;
    const bool subscribed = option_ && option_->isSubscribed();
    if (subscribed || editing_) {
        add_->setHidden(true);
        indicator_->setHidden(true);
    } else if (hasAddButton()) {
        add_->setHidden(false);
        indicator_->setHidden(true);
    } else {
        add_->setHidden(true);
        indicator_->setHidden(false);
    }
}

void RBNSAddCell::prepareForReuse() {
    addActionBlock = nullptr;
    setEditing(false);
}

void RBNSAddCell::layoutSubviews() {
    pf::ui::TableViewCell::layoutSubviews();
    textLabel().setHidden(true);
    detailTextLabel().setHidden(true);
    const auto b = bounds();
    const double w = b.size.width, h = b.size.height, mid = h / 2;
    headerImageBackView_->setFrame(pf::makeRect(16, mid - 20, 40, 40));
    headerImageView_->setFrame(pf::makeRect(0, 0, 40, 40));
    const double trailing = positions_.titleTrailing + 36;
    const double textWidth = std::max(0.0, w - 68 - trailing);
    const bool sub = !subTitle_->text().empty() && !subTitle_->isHidden();
    // Nib positions for the variants: title above centre, subtitle below.
    const double titleOffset = movesTitles() ? positions_.titleCenter : (sub ? 12 : 0);
    const double subOffset = movesTitles() ? positions_.subTitleCenter : -12;
    titleLabel_->setFrame(pf::makeRect(68, mid - titleOffset - 11, textWidth, 22));
    subTitle_->setFrame(pf::makeRect(68, mid - subOffset - 9, textWidth, 18));
    add_->setFrame(pf::makeRect(w - 52, mid - 18, 36, 36));
    indicator_->setFrame(pf::makeRect(w - 30, mid - 8, 16, 16));
    const double inset = endCell_ ? 0 : line_.constant;
    line_.view->setFrame(pf::makeRect(inset, h - 1, std::max(0.0, w - inset), 1));
}

}  // namespace lunvex::ui
