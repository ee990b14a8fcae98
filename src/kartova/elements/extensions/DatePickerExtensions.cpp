#include "kartova/elements/extensions/DatePickerExtensions.hpp"

#include "foundation/NotificationCenter.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/elements/extensions/DateExtensions.hpp"
#include "kartova/keys/TextKeysShared.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "ui/controls/BarButtonItem.hpp"
#include "ui/controls/DatePicker.hpp"
#include "ui/controls/Toolbar.hpp"
#include "ui/core/AttributedString.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/text/TextField.hpp"

#include <unicode/udat.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cmath>

namespace kartova {

namespace {

foundation::Calendar deviceCalendar() { return foundation::Calendar(foundation::TimeZone::current()); }

/// The month names of the device's locale, each word capitalised.
std::vector<std::string> monthNames() {
    std::vector<std::string> names;
    UErrorCode status = U_ZERO_ERROR;
    const auto locale = DateExtensions::deviceLocale();
    UDateFormat* format = udat_open(UDAT_PATTERN, UDAT_PATTERN, locale.c_str(), nullptr, 0, u"LLLL", -1, &status);
    for (int32_t i = 0; U_SUCCESS(status) && i < 12; ++i) {
        UChar buffer[64];
        UErrorCode itemStatus = U_ZERO_ERROR;
        const int32_t length =
            udat_getSymbols(format, UDAT_STANDALONE_MONTHS, i, buffer, static_cast<int32_t>(std::size(buffer)), &itemStatus);
        if (U_FAILURE(itemStatus)) break;
        UChar titled[64];
        UErrorCode titleStatus = U_ZERO_ERROR;
        const int32_t titledLength = u_strToTitle(titled, 64, buffer, length, nullptr, locale.c_str(), &titleStatus);
        char utf8[256];
        int32_t utf8Length = 0;
        UErrorCode convertStatus = U_ZERO_ERROR;
        u_strToUTF8(utf8, sizeof utf8, &utf8Length, U_SUCCESS(titleStatus) ? titled : buffer,
                    U_SUCCESS(titleStatus) ? titledLength : length, &convertStatus);
        names.emplace_back(U_SUCCESS(convertStatus) ? std::string(utf8, static_cast<std::size_t>(utf8Length)) : "");
    }
    if (format) udat_close(format);
    if (names.size() != 12) {
        names = {"January", "February", "March",     "April",   "May",      "June",
                 "July",    "August",   "September", "October", "November", "December"};
    }
    return names;
}

/// The entry in progress: one for the whole application.
struct Entry {
    std::optional<std::string> dateFormat;
    std::optional<foundation::Date> previousDate;
    TextFieldDatePicker::DateCompletion storedCompletion;
    std::optional<foundation::NotificationObserver> endObserver;
};

Entry& entry() {
    static Entry instance;
    return instance;
}

void endPicking(ui::TextField& field) {
    auto& state = entry();
    if (state.storedCompletion && state.dateFormat) {
        if (const auto date = TextFieldDatePicker::getDate(field, *state.dateFormat)) {
            const auto completion = state.storedCompletion;
            state = Entry{};
            completion(date);
            return;
        }
    }
    state = Entry{};
}

void addPickerToolbar(const std::shared_ptr<ui::TextField>& field) {
    const auto& resources = ResourceManager::shared();
    using Keys = keys::text::SupportingViews::DatePickerView;
    const bool next = field->returnKeyType() == ui::ReturnKeyType::next;
    std::weak_ptr<ui::TextField> weak = field;
    auto done = ui::BarButtonItem::withTitle(resources.LocalizedStringBy(next ? Keys::next : Keys::done));
    done->setAction([weak](ui::BarButtonItem&) {
        if (auto strong = weak.lock()) TextFieldDatePicker::donePressed(*strong);
    });
    auto cancel = ui::BarButtonItem::withTitle(resources.LocalizedStringBy(Keys::cancel));
    cancel->setAction([weak](ui::BarButtonItem&) {
        if (auto strong = weak.lock()) TextFieldDatePicker::cancelPressed(*strong);
    });
    done->setTintColor(ui::Color::black());
    cancel->setTintColor(ui::Color::black());
    done->setAccessibilityIdentifier("DatePicker_doneButton");
    cancel->setAccessibilityIdentifier("DatePicker_cancelButton");
    auto toolbar = ui::View::make<ui::Toolbar>();
    toolbar->setTranslucent(true);
    toolbar->setFrame({0, 0, ui::Screen::main().bounds().size.width, toolbar->sizeThatFits({}).height});
    toolbar->setUserInteractionEnabled(true);
    toolbar->setItems({cancel, ui::BarButtonItem::flexibleSpace(), done}, false);
    // Only this field's end of editing ends its entry; another field ending first must not.
    entry().endObserver = foundation::NotificationCenter::defaultCenter().addObserver(
        ui::TextField::textDidEndEditingNotification, field.get(), nullptr, [weak](const foundation::Notification&) {
            if (auto strong = weak.lock()) endPicking(*strong);
        });
    field->setInputAccessoryView(toolbar);
}

}  // namespace

MonthYearPickerView::MonthYearPickerView() { commonSetup(); }

MonthYearPickerView::MonthYearPickerView(const ui::Rect& frame) : ui::PickerView(frame) { commonSetup(); }

void MonthYearPickerView::commonSetup() {
    const auto now = deviceCalendar().components(foundation::Date::now());
    years.clear();
    for (int i = 0; i < 15; ++i) years.push_back(now.year + i);
    months = monthNames();
    setDelegate(this);
    setDataSource(this);
    selectRow(now.month - 1, 0, false);
}

long MonthYearPickerView::numberOfComponents(ui::PickerView&) { return 2; }

long MonthYearPickerView::numberOfRows(ui::PickerView&, long component) {
    if (component == 0) return 12;
    if (component == 1) return 15;
    return 0;
}

std::optional<std::string> MonthYearPickerView::titleForRow(ui::PickerView&, long row, long component) {
    if (component == 0 && row >= 0 && row < static_cast<long>(months.size())) return months[static_cast<std::size_t>(row)];
    if (component == 1 && row >= 0 && row < static_cast<long>(years.size())) {
        return std::to_string(years[static_cast<std::size_t>(row)]);
    }
    return std::nullopt;
}

void MonthYearPickerView::didSelectRow(ui::PickerView&, long, long) {
    const int chosenMonth = static_cast<int>(selectedRow(0)) + 1;
    const auto yearRow = static_cast<std::size_t>(std::max<long>(selectedRow(1), 0));
    const int chosenYear = yearRow < years.size() ? years[yearRow] : 0;
    if (onDateSelected) onDateSelected(chosenMonth, chosenYear);
    month = chosenMonth;
    selectRow(month - 1, 0, false);
    year = chosenYear;
    selectRow(static_cast<long>(yearRow), 1, true);
}

namespace TextFieldDatePicker {

foundation::Date addingYears(foundation::Date now, double years) {
    const auto calendar = deviceCalendar();
    auto parts = calendar.components(now);
    const long months = std::lround(years * 12);
    long total = static_cast<long>(parts.year) * 12 + (parts.month - 1) + months;
    parts.year = static_cast<int>(std::floor(static_cast<double>(total) / 12));
    parts.month = static_cast<int>(total - static_cast<long>(parts.year) * 12) + 1;
    // A day the target month lacks (29 February) falls back to its last day.
    for (; parts.day > 27; --parts.day) {
        if (const auto date = calendar.date(parts)) return *date;
    }
    return calendar.date(parts).value_or(now);
}

std::optional<foundation::Date> getDate(const ui::TextField& field, std::string_view format) {
    return DateExtensions::dateFromString(field.text(), format);
}

void setDate(ui::TextField& field, std::optional<foundation::Date> date, std::string_view format) {
    if (!date) {
        field.setText("");
        return;
    }
    const foundation::DateFormatter formatter(std::string(format), foundation::TimeZone::current(),
                                              DateExtensions::deviceLocale());
    field.setText(formatter.format(*date));
}

void showDatePicker(const std::shared_ptr<ui::TextField>& field, std::optional<double> agesFromNowMinLimit,
                    std::optional<double> agesFromNowMaxLimit, std::optional<foundation::Date> defaultDate,
                    std::string format, DateCompletion completion) {
    auto& state = entry();
    const auto current = getDate(*field, format);
    state.previousDate = current;
    state.dateFormat = format;
    state.storedCompletion = std::move(completion);

    auto picker = ui::View::make<ui::DatePicker>();
    picker->setDatePickerMode(ui::DatePicker::Mode::date);
    picker->setLocale(PlatformActiveUILanguageCode());
    const auto now = foundation::Date::now();
    if (agesFromNowMinLimit) picker->setMinimumDate(addingYears(now, *agesFromNowMinLimit));
    if (agesFromNowMaxLimit) picker->setMaximumDate(addingYears(now, *agesFromNowMaxLimit));
    const auto first = current     ? *current
                       : defaultDate ? *defaultDate
                       : picker->maximumDate() ? *picker->maximumDate()
                       : picker->minimumDate() ? *picker->minimumDate()
                                              : now;
    picker->setDate(first, true);
    std::weak_ptr<ui::TextField> weak = field;
    picker->addTarget(
        field.get(),
        [weak](ui::Control& control) {
            auto strong = weak.lock();
            auto* sender = dynamic_cast<ui::DatePicker*>(&control);
            const auto& format = entry().dateFormat;
            if (!strong || !sender || !format) return;
            const foundation::DateFormatter formatter(*format, foundation::TimeZone::current(),
                                                      DateExtensions::deviceLocale());
            const auto newText = formatter.format(sender->date());
            if (auto* delegate = strong->delegate()) {
                const ui::TextRange whole{0, ui::utf16Length(strong->text())};
                if (!delegate->shouldChangeCharacters(*strong, whole, newText)) return;
            }
            setDate(*strong, sender->date(), *format);
        },
        ui::valueChanged);
    field->setInputView(picker);
    addPickerToolbar(field);
}

void showCardExpiredDatePicker(const std::shared_ptr<ui::TextField>& field, std::string format,
                               MonthYearCompletion completion) {
    auto& state = entry();
    state.previousDate = getDate(*field, format);
    state.dateFormat = format;
    addPickerToolbar(field);

    auto picker = ui::View::make<MonthYearPickerView>();
    std::weak_ptr<ui::TextField> weak = field;
    picker->onDateSelected = [weak, format, completion](int month, int year) {
        auto strong = weak.lock();
        if (!strong) return;
        foundation::DateComponents parts;
        parts.year = year;
        parts.month = month;
        parts.day = 1;
        setDate(*strong, deviceCalendar().date(parts), format);
        if (completion) completion(month, year);
    };
    if (state.previousDate) {
        const auto parts = deviceCalendar().components(*state.previousDate);
        picker->year = parts.year;
        const auto row = std::find(picker->years.begin(), picker->years.end(), parts.year);
        // A year off the wheel (an expired card) leaves the wheel on the current year.
        if (row != picker->years.end()) picker->selectRow(row - picker->years.begin(), 1, true);
        picker->month = parts.month;
        picker->selectRow(parts.month - 1, 0, false);
    }
    field->setInputView(picker);
}

void cancelPressed(ui::TextField& field) {
    const auto& state = entry();
    setDate(field, state.previousDate, state.dateFormat.value_or(""));
    ui::endEditing(field, true);
}

void donePressed(ui::TextField& field) {
    if (field.returnKeyType() != ui::ReturnKeyType::next) {
        ui::endEditing(field, true);
        return;
    }
    if (auto* delegate = field.delegate()) delegate->textFieldShouldReturn(field);
}

bool isPicking() { return entry().dateFormat.has_value(); }

}  // namespace TextFieldDatePicker

}  // namespace kartova
