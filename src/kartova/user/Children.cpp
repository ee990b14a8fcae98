#include "kartova/user/Children.hpp"

namespace kartova {

const db::ObjectSchema& Children::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("Children")
                                          .optionalString("name")
                                          .optionalString("yearOfBirth")
                                          .optionalString("dayOfBirth")
                                          .optionalString("monthOfBirth")
                                          .boolean("isABoy")
                                          .ignored("birthDate")
                                          .build();
    return s;
}

namespace {

// Reading and writing share the device's zone: the day written is the day read back. Reading
// takes one or two digits for month and day, as profiles store both "3" and "03".
foundation::DateFormatter birthDateFormatter() {
    return foundation::DateFormatter(foundation::DateFormats::dateOnly, foundation::TimeZone::current());
}
foundation::DateFormatter birthDateReader() {
    return foundation::DateFormatter("yyyy-M-d", foundation::TimeZone::current());
}

}  // namespace

std::optional<foundation::Date> Children::birthDate() const {
    const auto text = getBirthDateString();
    if (text.empty()) return std::nullopt;
    return birthDateReader().parse(text);
}

void Children::setBirthDate(const std::optional<foundation::Date>& date) {
    if (!date) return;
    const auto text = birthDateFormatter().format(*date);  // yyyy-MM-dd
    set("yearOfBirth", std::optional<std::string>(text.substr(0, 4)));
    set("monthOfBirth", std::optional<std::string>(text.substr(5, 2)));
    set("dayOfBirth", std::optional<std::string>(text.substr(8, 2)));
}

std::string Children::getBirthDateString() const {
    const auto year = yearOfBirth();
    const auto month = monthOfBirth();
    const auto day = dayOfBirth();
    if (!year || !month || !day) return "";
    return *year + "-" + *month + "-" + *day;
}

const db::ObjectSchema& Interests::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("Interests").optionalString("name").build();
    return s;
}

}  // namespace kartova
