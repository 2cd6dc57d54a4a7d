#include "app/ui/sources/add/RBNSAddCell.h"

#include <algorithm>

#include "app/settings/Settings.h"
#include "app/ui/framework/theme/ThemeIcons.h"
#include "app/ui/sources/add/RBAddOptionFactories.h"

namespace lunvex::ui {

RBNSAddCell::RBNSAddCell(pf::ui::TableViewCellStyle style, std::string reuseIdentifier)
    : pf::ui::TableViewCell(style, std::move(reuseIdentifier)),
      icon_(std::make_shared<pf::ui::ImageView>()),
      title_(std::make_shared<pf::ui::Label>()),
      subTitle_(std::make_shared<pf::ui::Label>()),
      add_(std::make_shared<pf::ui::Button>()),
      indicator_(std::make_shared<pf::ui::ImageView>()),
      line_(std::make_shared<pf::ui::View>()) {
    addStyleClass("ruvcell");
    title_->addStyleClass("rultitle");
    subTitle_->addStyleClass("rulstitle");
    add_->addStyleClass("imgbtnTint");
    line_->addStyleClass("ruvline");
    add_->setImageName(ThemeIcons::iconName("rbarbutton_add_yuan"));
    indicator_->setImage(ThemeIcons::image(indicatorImageName(Settings::IsRTLLayout())));
    add_->addAction(pf::ui::kControlEventTouchUpInside, [this](pf::ui::Control&) { addAction(); });
    for (const pf::ui::ViewPtr& v : std::initializer_list<pf::ui::ViewPtr>{icon_, title_, subTitle_, add_, indicator_, line_})
        contentView()->addSubview(v);
    _up_trail();
}

void RBNSAddCell::setAdpter(const RBAddOptionPtr& option) {
    if (option == option_) {
        mainUpRunStyle();
        return;
    }
    option_ = option;
    title_->setText(option ? option->title : std::string());
    const std::string sub = option ? option->subTitle : std::string();
    subTitle_->setText(sub);
    if (!headerImageCas().empty()) icon_->addStyleClass(headerImageCas());
    if (auto menu = std::dynamic_pointer_cast<RBAddSelectOption>(option)) {
        icon_->setImage(ThemeIcons::image(menu->headerImage));
    } else if (option && option->className() == "RBAddOptionInnerAppNews") {
        icon_->setImage(ThemeIcons::image(RBAddOptionInnerAppNews::headerImageDefault));
    } else {
        icon_->setImage(ThemeIcons::image("def_avater"));
    }
    if (movesTitles()) positions_ = autoSetTitlePostions(!sub.empty(), option && !option->title.empty());
    mainUpRunStyle();
    setNeedsLayout();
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

void RBNSAddCell::mainUpRunStyle() { _up_trail(); }

void RBNSAddCell::_up_trail() {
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
    icon_->setFrame(pf::makeRect(16, mid - 20, 40, 40));
    const double trailing = positions_.titleTrailing + 36;
    const double textWidth = std::max(0.0, w - 68 - trailing);
    const bool sub = !subTitle_->text().empty() && !subTitle_->isHidden();
    // Nib positions for the variants: title above centre, subtitle below.
    const double titleOffset = movesTitles() ? positions_.titleCenter : (sub ? 12 : 0);
    const double subOffset = movesTitles() ? positions_.subTitleCenter : -12;
    title_->setFrame(pf::makeRect(68, mid - titleOffset - 11, textWidth, 22));
    subTitle_->setFrame(pf::makeRect(68, mid - subOffset - 9, textWidth, 18));
    add_->setFrame(pf::makeRect(w - 52, mid - 18, 36, 36));
    indicator_->setFrame(pf::makeRect(w - 30, mid - 8, 16, 16));
    const double inset = endCell_ ? 0 : 68;
    line_->setFrame(pf::makeRect(inset, h - 1, std::max(0.0, w - inset), 1));
}

}  // namespace lunvex::ui
