#include "foundation/Date.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/Log.hpp"
#include "foundation/SharedInstances.hpp"

#include <unicode/ucal.h>
#include <unicode/udat.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <vector>

namespace kartova::foundation {

namespace {

std::u16string toUtf16(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return {};
    std::u16string out(static_cast<std::size_t>(length), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF8(out.data(), length, nullptr, text.data(), static_cast<int32_t>(text.size()), &status);
    return U_SUCCESS(status) ? out : std::u16string{};
}

std::string toUtf8(const UChar* text, int32_t length) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t size = 0;
    u_strToUTF8(nullptr, 0, &size, text, length, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), size, nullptr, text, length, &status);
    return U_SUCCESS(status) ? out : std::string{};
}

// ICU renders unknown pattern letters as nothing and accepts an open quote; a pattern with
// either is a programming error we want to see as a failure instead.
bool isUsablePattern(std::string_view pattern) {
    constexpr std::string_view kLetters = "GyYuUrQqMLlwWdDFgEecaBbhHKkjJCmsSAzZOvVXx";
    bool quoted = false;
    for (char c : pattern) {
        if (c == '\'') {
            quoted = !quoted;  // '' toggles twice: a literal quote
        } else if (!quoted && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) &&
                   kLetters.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return !quoted;
}

UDate toUDate(Date date) { return date.secondsSince1970 * 1000.0; }
Date fromUDate(UDate millis) { return Date{millis / 1000.0}; }

struct CurrentZone {
    std::mutex mutex;
    std::optional<TimeZone> zone;
};

CurrentZone& currentZone() {
    static auto* state = [] {
        auto* made = new CurrentZone;  // never destroyed
        registerSharedInstanceReset("foundation.TimeZone", [made] {
            std::lock_guard lock(made->mutex);
            made->zone.reset();
        });
        return made;
    }();
    return *state;
}

struct CalendarCloser {
    void operator()(UCalendar* calendar) const { ucal_close(calendar); }
};
using CalendarPtr = std::unique_ptr<UCalendar, CalendarCloser>;

CalendarPtr openCalendar(const TimeZone& zone, bool lenient = true, int firstWeekday = UCAL_SUNDAY) {
    const std::u16string id = toUtf16(zone.identifier());
    UErrorCode status = U_ZERO_ERROR;
    CalendarPtr calendar(ucal_open(reinterpret_cast<const UChar*>(id.data()), static_cast<int32_t>(id.size()),
                                   "en_US_POSIX", UCAL_GREGORIAN, &status));
    if (U_FAILURE(status)) return nullptr;
    ucal_setAttribute(calendar.get(), UCAL_LENIENT, lenient ? 1 : 0);
    ucal_setAttribute(calendar.get(), UCAL_FIRST_DAY_OF_WEEK, firstWeekday);
    // Pure Gregorian for every date, as wire formats expect.
    ucal_setGregorianChange(calendar.get(), -1e300, &status);
    return calendar;
}

int field(const UCalendar* calendar, UCalendarDateFields which) {
    UErrorCode status = U_ZERO_ERROR;
    return ucal_get(calendar, which, &status);
}

}  // namespace

// --- Date ---------------------------------------------------------------------------------

Date Date::now() { return Date{dispatch::DispatchQueue::main().clock().wallTime()}; }

// --- TimeZone -----------------------------------------------------------------------------

TimeZone TimeZone::utc() { return TimeZone("UTC"); }

TimeZone TimeZone::current() {
    {
        auto& state = currentZone();
        std::lock_guard lock(state.mutex);
        if (state.zone) return *state.zone;
    }
    UChar buffer[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucal_getDefaultTimeZone(buffer, 128, &status);
    if (U_FAILURE(status)) return utc();
    return TimeZone(toUtf8(buffer, length));
}

void TimeZone::setCurrent(std::optional<TimeZone> zone) {
    auto& state = currentZone();
    std::lock_guard lock(state.mutex);
    state.zone = std::move(zone);
}

std::optional<TimeZone> TimeZone::named(std::string_view identifier) {
    const std::u16string id = toUtf16(identifier);
    if (id.empty()) return std::nullopt;
    UChar canonical[128];
    UBool isSystem = false;
    UErrorCode status = U_ZERO_ERROR;
    ucal_getCanonicalTimeZoneID(reinterpret_cast<const UChar*>(id.data()), static_cast<int32_t>(id.size()), canonical,
                                128, &isSystem, &status);
    if (U_FAILURE(status)) return std::nullopt;
    return TimeZone(std::string(identifier));
}

TimeZone TimeZone::fixed(int secondsFromGMT) {
    if (secondsFromGMT == 0) return utc();
    const int minutes = std::abs(secondsFromGMT) / 60;
    char id[32];
    std::snprintf(id, sizeof id, "GMT%c%02d:%02d", secondsFromGMT < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return TimeZone(id);
}

int TimeZone::secondsFromGMT(Date date) const {
    auto calendar = openCalendar(*this);
    if (!calendar) return 0;
    UErrorCode status = U_ZERO_ERROR;
    ucal_setMillis(calendar.get(), toUDate(date), &status);
    const int offset = field(calendar.get(), UCAL_ZONE_OFFSET) + field(calendar.get(), UCAL_DST_OFFSET);
    return offset / 1000;
}

// --- DateFormatter ------------------------------------------------------------------------

struct DateFormatter::Impl {
    std::string pattern;
    TimeZone zone;
    std::mutex mutex;  // a UDateFormat is not safe to use from two threads at once
    UDateFormat* format = nullptr;

    Impl(std::string pattern_, TimeZone zone_) : pattern(std::move(pattern_)), zone(std::move(zone_)) {}
    ~Impl() {
        if (format) udat_close(format);
    }
};

DateFormatter::DateFormatter(std::string pattern, TimeZone zone, std::string locale)
    : impl_(std::make_unique<Impl>(std::move(pattern), std::move(zone))) {
    if (!isUsablePattern(impl_->pattern)) {
        log(LogLevel::error, "DateFormatter: unusable pattern \"" + impl_->pattern + "\"");
        return;
    }
    const std::u16string zoneId = toUtf16(impl_->zone.identifier());
    const std::u16string patternText = toUtf16(impl_->pattern);
    UErrorCode status = U_ZERO_ERROR;
    impl_->format = udat_open(UDAT_PATTERN, UDAT_PATTERN, locale.c_str(),
                              reinterpret_cast<const UChar*>(zoneId.data()), static_cast<int32_t>(zoneId.size()),
                              reinterpret_cast<const UChar*>(patternText.data()),
                              static_cast<int32_t>(patternText.size()), &status);
    if (U_FAILURE(status)) {
        impl_->format = nullptr;
        return;
    }
    // The calendar is copied in; strictness is set after, as the copy carries its own.
    if (auto calendar = openCalendar(impl_->zone)) udat_setCalendar(impl_->format, calendar.get());
    udat_setLenient(impl_->format, false);
}

DateFormatter::~DateFormatter() = default;
DateFormatter::DateFormatter(DateFormatter&&) noexcept = default;
DateFormatter& DateFormatter::operator=(DateFormatter&&) noexcept = default;

const std::string& DateFormatter::pattern() const { return impl_->pattern; }
const TimeZone& DateFormatter::timeZone() const { return impl_->zone; }

std::optional<Date> DateFormatter::parse(std::string_view text) const {
    if (!impl_->format || text.empty()) return std::nullopt;
    const std::u16string input = toUtf16(text);
    if (input.empty()) return std::nullopt;
    std::lock_guard lock(impl_->mutex);
    int32_t position = 0;
    UErrorCode status = U_ZERO_ERROR;
    const UDate millis = udat_parse(impl_->format, reinterpret_cast<const UChar*>(input.data()),
                                    static_cast<int32_t>(input.size()), &position, &status);
    if (U_FAILURE(status) || position != static_cast<int32_t>(input.size())) return std::nullopt;
    return fromUDate(millis);
}

std::string DateFormatter::format(Date date) const {
    if (!impl_->format) return {};
    std::lock_guard lock(impl_->mutex);
    UChar buffer[128];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = udat_format(impl_->format, toUDate(date), buffer, 128, nullptr, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        std::vector<UChar> large(static_cast<std::size_t>(length) + 1);
        status = U_ZERO_ERROR;
        length = udat_format(impl_->format, toUDate(date), large.data(), length + 1, nullptr, &status);
        return U_SUCCESS(status) ? toUtf8(large.data(), length) : std::string{};
    }
    return U_SUCCESS(status) ? toUtf8(buffer, length) : std::string{};
}

// --- ISO 8601 -----------------------------------------------------------------------------

std::optional<Date> parseISO8601(std::string_view text) {
    // The fraction is cut to milliseconds before parsing: strict parsing wants exactly the
    // pattern's digits.
    static const DateFormatter whole("yyyy-MM-dd'T'HH:mm:ssXXX");
    static const DateFormatter fractional("yyyy-MM-dd'T'HH:mm:ss.SSSXXX");
    static const DateFormatter wholeBasic("yyyy-MM-dd'T'HH:mm:ssXX");
    static const DateFormatter fractionalBasic("yyyy-MM-dd'T'HH:mm:ss.SSSXX");

    const auto dot = text.find('.');
    if (dot == std::string_view::npos) {
        if (auto date = whole.parse(text)) return date;
        return wholeBasic.parse(text);
    }
    std::size_t end = dot + 1;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    const std::string_view digits = text.substr(dot + 1, end - dot - 1);
    if (digits.empty()) return std::nullopt;
    std::string normalised(text.substr(0, dot + 1));
    normalised.append(digits.substr(0, 3));
    normalised.append(3 - std::min<std::size_t>(3, digits.size()), '0');
    normalised.append(text.substr(end));
    if (auto date = fractional.parse(normalised)) return date;
    return fractionalBasic.parse(normalised);
}

std::string formatISO8601(Date date, bool milliseconds) {
    static const DateFormatter whole("yyyy-MM-dd'T'HH:mm:ssXXXXX");
    static const DateFormatter fractional(DateFormats::iso8601Milliseconds);
    return milliseconds ? fractional.format(date) : whole.format(date);
}

// --- Calendar -----------------------------------------------------------------------------

Calendar::Calendar(TimeZone zone, int firstWeekday)
    : zone_(std::move(zone)), firstWeekday_(firstWeekday >= 1 && firstWeekday <= 7 ? firstWeekday : 1) {}

DateComponents Calendar::components(Date date) const {
    auto calendar = openCalendar(zone_, true, firstWeekday_);
    if (!calendar) return {};
    UErrorCode status = U_ZERO_ERROR;
    ucal_setMillis(calendar.get(), toUDate(date), &status);
    DateComponents out;
    out.year = field(calendar.get(), UCAL_EXTENDED_YEAR);
    out.month = field(calendar.get(), UCAL_MONTH) + 1;
    out.day = field(calendar.get(), UCAL_DATE);
    out.hour = field(calendar.get(), UCAL_HOUR_OF_DAY);
    out.minute = field(calendar.get(), UCAL_MINUTE);
    out.second = field(calendar.get(), UCAL_SECOND);
    out.millisecond = field(calendar.get(), UCAL_MILLISECOND);
    out.weekday = field(calendar.get(), UCAL_DAY_OF_WEEK);  // ICU numbers Sunday 1 to Saturday 7
    return out;
}

std::optional<Date> Calendar::date(const DateComponents& c) const {
    auto calendar = openCalendar(zone_, /*lenient=*/false, firstWeekday_);
    if (!calendar) return std::nullopt;
    ucal_clear(calendar.get());
    ucal_set(calendar.get(), UCAL_EXTENDED_YEAR, c.year);
    ucal_set(calendar.get(), UCAL_MONTH, c.month - 1);
    ucal_set(calendar.get(), UCAL_DATE, c.day);
    ucal_set(calendar.get(), UCAL_HOUR_OF_DAY, c.hour);
    ucal_set(calendar.get(), UCAL_MINUTE, c.minute);
    ucal_set(calendar.get(), UCAL_SECOND, c.second);
    ucal_set(calendar.get(), UCAL_MILLISECOND, c.millisecond);
    UErrorCode status = U_ZERO_ERROR;
    const UDate millis = ucal_getMillis(calendar.get(), &status);
    if (U_FAILURE(status)) return std::nullopt;
    return fromUDate(millis);
}

int Calendar::weekday(Date date) const { return components(date).weekday; }

Date Calendar::startOfDay(Date date) const {
    auto calendar = openCalendar(zone_, true, firstWeekday_);
    if (!calendar) return date;
    UErrorCode status = U_ZERO_ERROR;
    ucal_setMillis(calendar.get(), toUDate(date), &status);
    ucal_set(calendar.get(), UCAL_HOUR_OF_DAY, 0);
    ucal_set(calendar.get(), UCAL_MINUTE, 0);
    ucal_set(calendar.get(), UCAL_SECOND, 0);
    ucal_set(calendar.get(), UCAL_MILLISECOND, 0);
    const UDate millis = ucal_getMillis(calendar.get(), &status);
    return U_SUCCESS(status) ? fromUDate(millis) : date;
}

Date Calendar::startOfWeek(Date date) const {
    const int back = (weekday(date) - firstWeekday_ + 7) % 7;
    return startOfDay(addingDays(date, -back));
}

Date Calendar::addingDays(Date date, int days) const {
    auto calendar = openCalendar(zone_, true, firstWeekday_);
    if (!calendar) return date.addingTimeInterval(days * 86400.0);
    UErrorCode status = U_ZERO_ERROR;
    ucal_setMillis(calendar.get(), toUDate(date), &status);
    ucal_add(calendar.get(), UCAL_DATE, days, &status);
    const UDate millis = ucal_getMillis(calendar.get(), &status);
    return U_SUCCESS(status) ? fromUDate(millis) : date;
}

}  // namespace kartova::foundation
