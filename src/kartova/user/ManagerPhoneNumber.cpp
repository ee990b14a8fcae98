#include "kartova/user/ManagerPhoneNumber.hpp"

#include "kartova/common/ExtractedLogic.hpp"

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include <cctype>

namespace kartova::Manager {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

std::string defaultPhoneRegion() {
    std::string digits;
    for (const char c : ExtractedLogic::loginCustomization().countryCode) {
        if (std::isdigit(static_cast<unsigned char>(c))) digits.push_back(c);
    }
    if (digits.empty() || digits.size() > 3) return "ZZ";
    std::string region;
    PhoneNumberUtil::GetInstance()->GetRegionCodeForCountryCode(std::stoi(digits), &region);
    return region.empty() ? "ZZ" : region;
}

std::optional<std::string> phoneNumberE164(std::string_view number, std::string_view defaultRegion) {
    const auto* util = PhoneNumberUtil::GetInstance();
    PhoneNumber parsed;
    if (util->Parse(std::string(number), std::string(defaultRegion), &parsed) != PhoneNumberUtil::NO_PARSING_ERROR) {
        return std::nullopt;
    }
    if (!util->IsPossibleNumber(parsed)) return std::nullopt;
    std::string formatted;
    util->Format(parsed, PhoneNumberUtil::E164, &formatted);
    return formatted;
}

bool isSamePhoneNumber(std::string_view first, std::string_view second) {
    const auto region = defaultPhoneRegion();
    const auto a = phoneNumberE164(first, region);
    const auto b = phoneNumberE164(second, region);
    if (a && b) return *a == *b;
    return first == second;
}

}  // namespace kartova::Manager
