#pragma once

#include <compare>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kartova::foundation {

/// A point in time: seconds since 1970-01-01T00:00:00Z.
struct Date {
    double secondsSince1970 = 0;

    /// The main queue's clock (a ManualClock in tests), not the machine's.
    static Date now();

    Date addingTimeInterval(double seconds) const { return Date{secondsSince1970 + seconds}; }
    double timeIntervalSince(Date other) const { return secondsSince1970 - other.secondsSince1970; }
    auto operator<=>(const Date&) const = default;
};

/// A time zone by identifier ("UTC", "Europe/Paris", "GMT+02:00").
class TimeZone {
public:
    static TimeZone utc();
    /// The device's zone: the one set with setCurrent(), else the system's ($TZ).
    static TimeZone current();
    /// Replaces the device's zone for this process (tests); none returns to the system's.
    static void setCurrent(std::optional<TimeZone> zone);
    /// none for an unknown identifier.
    static std::optional<TimeZone> named(std::string_view identifier);
    /// A fixed offset east of Greenwich, in whole minutes.
    static TimeZone fixed(int secondsFromGMT);

    const std::string& identifier() const { return identifier_; }
    /// The zone's offset at `date`, daylight saving included.
    int secondsFromGMT(Date date) const;

    bool operator==(const TimeZone&) const = default;

private:
    explicit TimeZone(std::string identifier) : identifier_(std::move(identifier)) {}
    std::string identifier_;
};

/// Fixed wire formats (date patterns in the usual y/M/d/H/m/s/S/Z/X letters).
namespace DateFormats {
inline constexpr const char* iso8601 = "yyyy-MM-dd'T'HH:mm:ssZZZZZ";               // 2026-01-02T03:04:05+02:00
inline constexpr const char* iso8601Milliseconds = "yyyy-MM-dd'T'HH:mm:ss.SSSXXXXX";  // ...05.678Z
inline constexpr const char* iso8601Basic = "yyyy-MM-dd'T'HH:mm:ssZ";              // ...05+0200
inline constexpr const char* dateOnly = "yyyy-MM-dd";
inline constexpr const char* dateTime = "yyyy-MM-dd HH:mm:ss";
inline constexpr const char* dayMonthYear = "dd/MM/yyyy";
inline constexpr const char* hourMinute = "HH:mm";
}  // namespace DateFormats

/// Parses and prints one pattern in one zone and locale (POSIX English unless told otherwise,
/// never the device's). Parsing is strict and must consume the whole text. Thread-safe.
class DateFormatter {
public:
    explicit DateFormatter(std::string pattern, TimeZone zone = TimeZone::utc(), std::string locale = "en_US_POSIX");
    ~DateFormatter();
    DateFormatter(DateFormatter&&) noexcept;
    DateFormatter& operator=(DateFormatter&&) noexcept;

    std::optional<Date> parse(std::string_view text) const;
    std::string format(Date date) const;

    const std::string& pattern() const;
    const TimeZone& timeZone() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// ISO 8601 date-times as servers send them: with or without fractional seconds (any number of
/// digits, kept to the millisecond), with "Z" or a "+hh:mm"/"+hhmm" offset.
std::optional<Date> parseISO8601(std::string_view text);
/// "2026-01-02T03:04:05Z", or "2026-01-02T03:04:05.678Z" with milliseconds; in UTC.
std::string formatISO8601(Date date, bool milliseconds = false);

/// Calendar fields of a date in a zone. month 1-12, weekday 1 = Sunday ... 7 = Saturday.
struct DateComponents {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int weekday = 0;  // ignored when building a date
    bool operator==(const DateComponents&) const = default;
};

/// Gregorian calendar arithmetic in a given zone. Weekday numbers are always Sunday = 1 to
/// Saturday = 7; the first weekday only decides where a week starts. Thread-safe.
class Calendar {
public:
    /// firstWeekday: 1 = Sunday, 2 = Monday ...
    explicit Calendar(TimeZone zone = TimeZone::current(), int firstWeekday = 1);

    const TimeZone& timeZone() const { return zone_; }
    int firstWeekday() const { return firstWeekday_; }

    DateComponents components(Date date) const;
    /// none when a field is out of range (month 13, 31 February...).
    std::optional<Date> date(const DateComponents& components) const;
    int weekday(Date date) const;
    Date startOfDay(Date date) const;
    /// The start of the day that begins the week holding `date`.
    Date startOfWeek(Date date) const;
    /// The same wall-clock time `days` days later (earlier when negative), across DST changes.
    Date addingDays(Date date, int days) const;

private:
    TimeZone zone_;
    int firstWeekday_;
};

}  // namespace kartova::foundation
