#pragma once

#include "foundation/Date.hpp"
#include "ui/controls/PickerView.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova {

/// Two wheels, month names of the device's locale and 15 years from the current one; its own
/// data source and delegate. Every wheel change reports the chosen month (1-12) and year.
class MonthYearPickerView : public ui::PickerView, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    MonthYearPickerView();
    explicit MonthYearPickerView(const ui::Rect& frame);
    const char* typeName() const override { return "MonthYearPickerView"; }

    std::vector<std::string> months;
    std::vector<int> years;
    int month = 0;
    int year = 0;
    std::function<void(int month, int year)> onDateSelected;

    long numberOfComponents(ui::PickerView& picker) override;
    long numberOfRows(ui::PickerView& picker, long component) override;
    std::optional<std::string> titleForRow(ui::PickerView& picker, long row, long component) override;
    void didSelectRow(ui::PickerView& picker, long row, long component) override;

private:
    void commonSetup();
};

/// Date entry on text fields: a date picker (or a month and year picker) as the field's input
/// view with a Cancel / Done (or Next) toolbar. One entry at a time for the application; it ends
/// when the field it runs on ends editing. Main thread.
namespace TextFieldDatePicker {

using DateCompletion = std::function<void(std::optional<foundation::Date>)>;
using MonthYearCompletion = std::function<void(int month, int year)>;

/// The moment `years` calendar years from `now` (negative: back), counted in whole months of
/// the device's calendar: 29 February one year later is 28 February.
foundation::Date addingYears(foundation::Date now, double years);

/// A date-only picker limited to [now + min years, now + max years] (calendar years), starting
/// at the field's date, else `defaultDate`, the maximum, the minimum or now. Each wheel change
/// writes the date into the field with `format`; the entry's end calls `completion` with the
/// date read back from the text, when it holds one.
void showDatePicker(const std::shared_ptr<ui::TextField>& field, std::optional<double> agesFromNowMinLimit,
                    std::optional<double> agesFromNowMaxLimit, std::optional<foundation::Date> defaultDate,
                    std::string format, DateCompletion completion);
/// A month and year picker starting at the field's month and year; each change writes the first
/// of the month with `format` and calls `completion` with the month and the year.
void showCardExpiredDatePicker(const std::shared_ptr<ui::TextField>& field, std::string format,
                               MonthYearCompletion completion);
/// The date the field's text holds in `format` (device locale and zone).
std::optional<foundation::Date> getDate(const ui::TextField& field, std::string_view format);
/// Writes the date with `format` into the field; "" for none.
void setDate(ui::TextField& field, std::optional<foundation::Date> date, std::string_view format);

/// The Cancel and Done/Next buttons of the entry's toolbar (tests press them like a shopper).
void cancelPressed(ui::TextField& field);
void donePressed(ui::TextField& field);
/// Whether an entry is in progress.
bool isPicking();

}  // namespace TextFieldDatePicker

}  // namespace kartova
