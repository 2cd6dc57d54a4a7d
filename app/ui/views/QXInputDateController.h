#pragma once
// QXInputDateController: the input screen of a date field, a date-and-time
// picker filling its view; every pick reaches didChangeDate. Main thread.
#include <functional>
#include <memory>

#include "ui/DatePicker.h"
#include "ui/ViewController.h"

namespace lunvex::ui {

class QXInputDateController : public pf::ui::ViewController {
public:
    std::string className() const override { return "QXInputDateController"; }
    const std::shared_ptr<pf::ui::DatePicker>& datePicker() const { return datePicker_; }
    std::function<void(pf::Date)> didChangeDate;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void valueChanged(pf::ui::DatePicker& picker);

private:
    std::shared_ptr<pf::ui::DatePicker> datePicker_;
};

}  // namespace lunvex::ui
