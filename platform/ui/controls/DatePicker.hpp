#pragma once

#include "foundation/Date.hpp"
#include "ui/controls/Control.hpp"

#include <optional>
#include <string>

namespace kartova::ui {

/// Picks a date. Dates are kept within the minimum and maximum; setting one from code sends
/// nothing, a shopper's pick (selectDate) sends value-changed.
class DatePicker : public Control {
public:
    enum class Mode { time, date, dateAndTime, countDownTimer };
    static constexpr Size kSize{320, 216};

    DatePicker();
    explicit DatePicker(const Rect& frame);

    const char* typeName() const override { return "DatePicker"; }

    Mode datePickerMode() const { return mode_; }
    void setDatePickerMode(Mode mode) { mode_ = mode; }
    /// A locale identifier ("en_GB"); empty: the device's.
    const std::string& locale() const { return locale_; }
    void setLocale(std::string locale) { locale_ = std::move(locale); }
    foundation::Date date() const { return date_; }
    void setDate(foundation::Date date, bool animated = false);
    const std::optional<foundation::Date>& minimumDate() const { return minimum_; }
    void setMinimumDate(std::optional<foundation::Date> date);
    const std::optional<foundation::Date>& maximumDate() const { return maximum_; }
    void setMaximumDate(std::optional<foundation::Date> date);
    /// Minutes between choices (1...30).
    int minuteInterval() const { return minuteInterval_; }
    void setMinuteInterval(int minutes) { minuteInterval_ = minutes < 1 ? 1 : minutes > 30 ? 30 : minutes; }

    /// What a shopper's pick does: the date (clamped) and value-changed.
    void selectDate(foundation::Date date);

    Size intrinsicContentSize() const override { return kSize; }

private:
    foundation::Date clamp(foundation::Date date) const;

    Mode mode_ = Mode::dateAndTime;
    std::string locale_;
    foundation::Date date_;
    std::optional<foundation::Date> minimum_;
    std::optional<foundation::Date> maximum_;
    int minuteInterval_ = 1;
};

}  // namespace kartova::ui
