#include "ui/AlertController.h"

#include "ui/View.h"
#include "ui/Window.h"

namespace pf::ui {

std::shared_ptr<AlertController> AlertController::create(std::string title, std::string message, AlertStyle style) {
    return std::make_shared<AlertController>(std::move(title), std::move(message), style);
}

AlertController::AlertController(std::string title, std::string message, AlertStyle style)
    : message_(std::move(message)), style_(style) {
    setTitle(std::move(title));
}

void AlertController::addAction(AlertActionPtr action) {
    if (action) actions_.push_back(std::move(action));
}

Rect AlertController::anchorRect(Size windowSize) const {
    auto source = anchor_.sourceView.lock();
    if (source) {
        Rect r = anchor_.sourceRect.value_or(source->bounds());
        return source->convert(r, nullptr);
    }
    return makeRect(windowSize.width / 2 - 5, windowSize.height / 2 - 5, 10, 10);
}

bool AlertController::showsArrow() const { return anchor_.permitsArrow && !anchor_.sourceView.expired(); }

void AlertController::press(std::size_t index) {
    if (index >= actions_.size() || !actions_[index]->isEnabled()) return;
    AlertActionPtr action = actions_[index];
    pressed_ = action->title();
    auto self = std::static_pointer_cast<AlertController>(shared_from_this());
    dismiss(false, [action] { action->run(); });
}

void AlertController::dismissFromOutside() {
    if (!presentingViewController()) return;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (actions_[i]->style() == AlertActionStyle::Cancel && actions_[i]->isEnabled()) return press(i);
    }
    dismiss(false);
}

void AlertController::press(const std::string& title) {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (actions_[i]->title() == title) return press(i);
    }
}

}  // namespace pf::ui
