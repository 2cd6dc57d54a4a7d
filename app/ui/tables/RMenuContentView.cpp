#include "app/ui/tables/RMenuContentView.h"

namespace lunvex::ui {

RRBUTTON::RRBUTTON(pf::Rect frame) : pf::ui::Button(frame) {
    auto l = layer();
    l.cornerRadius = frame.size.width / 2;
    l.borderWidth = 0;
    setLayer(l);
}

void RRBUTTON::setSelected(bool selected) {
    pf::ui::Button::setSelected(selected);
    auto l = layer();
    l.borderWidth = selected ? 1 : 0;
    l.borderColor = selected ? pf::graphics::Color::white() : pf::graphics::Color::clear();
    setLayer(l);
}

RLBUTTON::RLBUTTON(pf::Rect frame) : pf::ui::Button(frame) {
    auto l = layer();
    l.cornerRadius = 6;
    l.borderWidth = 1;
    l.borderColor = pf::graphics::Color::rgb(72 / 255.0, 72 / 255.0, 72 / 255.0);
    setLayer(l);
    setBackgroundColor(pf::graphics::Color::clear());
}

std::shared_ptr<RMenuContentView> RMenuContentView::create() {
    auto view = std::make_shared<RMenuContentView>();
    view->build();
    return view;
}

void RMenuContentView::build() {
    std::weak_ptr<RMenuContentView> weak = std::static_pointer_cast<RMenuContentView>(shared_from_this());
    auto wire = [weak](pf::ui::Button& button) {
        button.addAction(pf::ui::kControlEventTouchUpInside, [weak](pf::ui::Control& sender) {
            auto self = weak.lock();
            if (auto* b = dynamic_cast<pf::ui::Button*>(&sender); self && b) self->buttonAction(*b);
        });
    };
    // Row one: the four colours and the close button; row two: the commands.
    for (long i = 0; i < 4; ++i) {
        auto b = std::make_shared<RRBUTTON>(pf::makeRect(8 + i * 40, 8, 28, 28));
        b->setTag(i);
        wire(*b);
        addSubview(b);
        rbtns_.push_back(b);
    }
    btnClose_ = std::make_shared<pf::ui::Button>(pf::makeRect(kWidth - 36, 8, 28, 28));
    btnClose_->setImageName("delete");
    btnClose_->setTag(4);
    wire(*btnClose_);
    addSubview(btnClose_);
    for (long i = 0; i < 4; ++i) {
        auto b = std::make_shared<RLBUTTON>(pf::makeRect(8 + i * 58, 48, 54, 32));
        b->setTag(10 + i);
        wire(*b);
        addSubview(b);
        commands_.push_back(b);
    }
}

void RMenuContentView::setLineColors(const std::vector<pf::graphics::Color>& colors) {
    for (std::size_t i = 0; i < rbtns_.size(); ++i)
        rbtns_[i]->setBackgroundColor(i < colors.size() ? std::optional(colors[i]) : std::nullopt);
}

void RMenuContentView::setSelectedColorEvent(long event) {
    if (event < 0 || event > 3) return;
    for (std::size_t i = 0; i < rbtns_.size(); ++i) rbtns_[i]->setSelected(long(i) == event);
}

long RMenuContentView::eventFromBtnTag(long tag) {
    if (tag >= 0 && tag <= 3) return tag;
    if (tag == 4) return 8;
    if (tag >= 10 && tag <= 13) return tag - 6;
    return -1;
}

void RMenuContentView::buttonAction(pf::ui::Button& button) {
    if (delegate) delegate->RMenuContentView_didAction(*this, eventFromBtnTag(button.tag()));
}

}  // namespace lunvex::ui
