#include "kartova/user/PhoneNumbers.hpp"

#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"

#include <nlohmann/json.hpp>
#include <phonenumbers/phonenumberutil.h>

#include <cctype>

namespace kartova {
namespace {

constexpr const char* kFormatFailureMessage = "func formattingPhoneNumber(:String) at class Utilities(GeneratorPhoneNumber)";

// Made once; the library's instance is itself a process-wide singleton, safe for concurrent use.
i18n::phonenumbers::PhoneNumberUtil& phoneUtil() {
    static i18n::phonenumbers::PhoneNumberUtil* util = i18n::phonenumbers::PhoneNumberUtil::GetInstance();
    return *util;
}

i18n::phonenumbers::PhoneNumberUtil::PhoneNumberFormat libraryFormat(PhoneNumberFormat format) {
    using Util = i18n::phonenumbers::PhoneNumberUtil;
    switch (format) {
        case PhoneNumberFormat::E164: return Util::E164;
        case PhoneNumberFormat::international: return Util::INTERNATIONAL;
        case PhoneNumberFormat::national: return Util::NATIONAL;
        case PhoneNumberFormat::RFC3966: return Util::RFC3966;
    }
    return Util::INTERNATIONAL;
}

}  // namespace

std::optional<std::string> formatPhoneNumber(std::string_view number, PhoneNumberFormat format) {
    if (number.empty()) return std::nullopt;
    i18n::phonenumbers::PhoneNumber parsed;
    const auto error = phoneUtil().Parse(std::string(number), std::string(kDefaultPhoneRegion), &parsed);
    std::string formatted;
    if (error == i18n::phonenumbers::PhoneNumberUtil::NO_PARSING_ERROR) {
        phoneUtil().Format(parsed, libraryFormat(format), &formatted);
    }
    if (formatted.empty()) {
        Utilities::printError("The phone number could not be parsed (error " + std::to_string(static_cast<int>(error)) + ")",
                              Json::object(), kFormatFailureMessage);
        return std::nullopt;
    }
    return formatted;
}

std::string formattingPhoneNumber(std::string_view number, PhoneNumberFormat format) {
    return formatPhoneNumber(number, format).value_or(std::string());
}

std::string maskedPhoneNumber(std::string_view number) {
    std::size_t digits = 0;
    for (const char c : number) digits += std::isdigit(static_cast<unsigned char>(c)) ? 1 : 0;
    std::string masked;
    masked.reserve(number.size());
    std::size_t seen = 0;
    for (const char c : number) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            ++seen;
            masked += seen + 2 > digits ? c : '*';
        } else {
            masked += c;
        }
    }
    return masked;
}

}  // namespace kartova

namespace kartova::Manager {

std::string saveNumber(std::string_view number, std::string_view countryCode,
                       std::optional<std::string_view> countryISO3) {
    const std::string local(!number.empty() && number.front() == '0' ? number.substr(1) : number);
    const std::string full = std::string(countryCode) + local;
    const std::string formatted = formattingPhoneNumber(full, PhoneNumberFormat::international);

    constexpr auto staticData = DataStorageIdentificators::staticData;
    if (countryISO3) defaultsSave(Json(std::string(*countryISO3)), "PhoneCountryNameISO3", staticData);
    defaultsSave(Json(local), "PhoneWithoutFormatAndCode", staticData);
    defaultsSave(Json(std::string(countryCode)), "PhoneCountryCode", staticData);
    defaultsSave(Json(full), "PhoneNumberWithCodeAndWithoutFormat", staticData);
    defaultsSave(Json(formatted), "PhoneNumberFormatted", staticData);
    saveNumberToICloud(local, countryCode, countryISO3);

    // The number is personal data: the log shows only its last digits.
    Utilities::print("PHONE_WITHOUT_FORMAT_AND_PREFIX: " + maskedPhoneNumber(local));
    Utilities::print("PHONE_COUNTRY_CODE: " + std::string(countryCode));
    Utilities::print("PHONE_NUMBER_WITH_CODE_WITHOUT_FORMAT: " + maskedPhoneNumber(full) + " ");
    Utilities::print("PHONE_NUMBER_FORMATTED: " + maskedPhoneNumber(formatted));
    return formatted;
}

std::string getPhoneNumberWithoutFormatWithPrefix() {
    const auto stored = defaultsGetString("PhoneNumberWithCodeAndWithoutFormat", DataStorageIdentificators::staticData, false);
    std::string digits = "+";
    for (const char c : stored) {
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    }
    return digits;
}

std::string getFormattedPhoneNumber() {
    return defaultsGetString("PhoneNumberFormatted", DataStorageIdentificators::staticData, false);
}

}  // namespace kartova::Manager
