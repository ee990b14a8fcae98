#include "ui/controls/DatePicker.hpp"

namespace kartova::ui {

DatePicker::DatePicker() : DatePicker(Rect{0, 0, kSize.width, kSize.height}) {}

DatePicker::DatePicker(const Rect& frame) : Control(frame), date_(foundation::Date::now()) {}

foundation::Date DatePicker::clamp(foundation::Date date) const {
    if (minimum_ && date < *minimum_) date = *minimum_;
    if (maximum_ && date > *maximum_) date = *maximum_;
    return date;
}

void DatePicker::setDate(foundation::Date date, bool /*animated*/) {
    date_ = clamp(date);
    setNeedsDisplay();
}

void DatePicker::setMinimumDate(std::optional<foundation::Date> date) {
    minimum_ = date;
    date_ = clamp(date_);
}

void DatePicker::setMaximumDate(std::optional<foundation::Date> date) {
    maximum_ = date;
    date_ = clamp(date_);
}

void DatePicker::selectDate(foundation::Date date) {
    setDate(date);
    sendActionsForControlEvents(valueChanged);
}

}  // namespace kartova::ui
