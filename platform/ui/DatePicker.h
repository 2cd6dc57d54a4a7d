#pragma once
// pf::ui::DatePicker: a date, a time of day, or both, in local time (a
// calendar and hour and minute spin buttons on GTK). A pick by the user
// sends the value-changed actions. Main thread only.
#include "foundation/value/Date.h"
#include "ui/Control.h"

namespace pf::ui {

enum class DatePickerMode { Time, Date, DateAndTime };

class DatePicker : public Control {
public:
    using Control::Control;
    std::string className() const override { return "UIDatePicker"; }
    Date date() const { return date_; }
    void setDate(Date date);
    DatePickerMode mode() const { return mode_; }
    void setMode(DatePickerMode mode);
    // From the peer (or a test): the user picked a date.
    void userPicked(Date date);

protected:
    std::unique_ptr<ViewPeer> makePeer() override;

private:
    Date date_ = Date::now();
    DatePickerMode mode_ = DatePickerMode::DateAndTime;
};

}  // namespace pf::ui
