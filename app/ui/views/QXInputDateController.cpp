#include "app/ui/views/QXInputDateController.h"

namespace lunvex::ui {

void QXInputDateController::viewDidLoad() {
    pf::ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(pf::graphics::Color::white());
    view()->addStyleClass("bgView");
    datePicker_ = std::make_shared<pf::ui::DatePicker>(view()->bounds());
    datePicker_->addStyleClass("invcdatepicker");
    datePicker_->setMode(pf::ui::DatePickerMode::DateAndTime);
    std::weak_ptr<pf::Object> weak = weak_from_this();
    datePicker_->addAction(pf::ui::kControlEventValueChanged, [weak](pf::ui::Control& sender) {
        auto self = std::static_pointer_cast<QXInputDateController>(weak.lock());
        if (self) self->valueChanged(static_cast<pf::ui::DatePicker&>(sender));
    });
    view()->addSubview(datePicker_);
}

void QXInputDateController::viewDidLayoutSubviews() {
    pf::ui::ViewController::viewDidLayoutSubviews();
    // Pinned to every edge of the view.
    if (datePicker_) datePicker_->setFrame(view()->bounds());
}

void QXInputDateController::valueChanged(pf::ui::DatePicker& picker) {
    if (didChangeDate) didChangeDate(picker.date());
}

}  // namespace lunvex::ui
