#include "ui/DatePicker.h"

namespace pf::ui {

void DatePicker::setDate(Date date) {
    date_ = date;
    notifyPeer(ViewChange::Content);
}

void DatePicker::setMode(DatePickerMode mode) {
    mode_ = mode;
    notifyPeer(ViewChange::Content);
}

void DatePicker::userPicked(Date date) {
    if (date.secondsSince1970 == date_.secondsSince1970) return;
    date_ = date;
    sendActions(kControlEventValueChanged);
}

}  // namespace pf::ui
