#include "app/ui/framework/placeholder/RBNavLoadedResult.h"

namespace lunvex::ui {

std::shared_ptr<RBNavLoadedResult> RBNavLoadedResult::create(pf::Rect frame) {
    auto banner = std::make_shared<RBNavLoadedResult>(frame);
    banner->awakeFromNib();
    return banner;
}

void RBNavLoadedResult::awakeFromNib() {
    bgView = std::make_shared<pf::ui::View>();
    label = std::make_shared<pf::ui::Label>(pf::Rect{}, "");
    label->setTextAlignment(pf::ui::TextAlignment::Center);
    button = std::make_shared<pf::ui::Button>();
    button->addStyleClass("flat");
    addSubview(bgView);
    addSubview(label);
    addSubview(button);
    auto l = bgView->layer();
    l.borderWidth = 1;
    l.borderColor = pf::graphics::Color::white();
    l.cornerRadius = 12;
    bgView->setLayer(l);
    bgView->setBackgroundColor(pf::graphics::Color::white());
    setBackgroundColor(pf::graphics::Color::clear());
    label->setBackgroundColor(pf::graphics::Color::clear());
    addStyleClass("navLoadingResult");
    std::weak_ptr<RBNavLoadedResult> weak = std::static_pointer_cast<RBNavLoadedResult>(shared_from_this());
    button->addAction(pf::ui::kControlEventPrimaryActionTriggered, [weak](pf::ui::Control& sender) {
        if (auto self = weak.lock()) self->hitAction(sender);
    });
    layoutSubviews();
}

void RBNavLoadedResult::layoutSubviews() {
    auto b = bounds();
    if (bgView) bgView->setFrame(b);
    if (label) label->setFrame(pf::makeRect(8, 0, std::max(0.0, b.size.width - 16), b.size.height));
    if (button) button->setFrame(b);
}

}  // namespace lunvex::ui
