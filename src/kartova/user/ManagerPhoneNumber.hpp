#pragma once

#include "kartova/user/PhoneNumbers.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace kartova::Manager {

/// The region assumed for numbers written without a country prefix: the one of the build's
/// sign-in country prefix ("ZZ", i.e. none, when that prefix names no region).
std::string defaultPhoneRegion();

/// The number in E.164 form ("+972541234567"), read with `defaultRegion` when it has no
/// country prefix; none when it is not a possible phone number.
std::optional<std::string> phoneNumberE164(std::string_view number, std::string_view defaultRegion);

/// Whether two texts name the same phone number: equal E.164 forms when both read as numbers,
/// else equal texts (so unreadable values still match only themselves).
bool isSamePhoneNumber(std::string_view first, std::string_view second);

}  // namespace kartova::Manager
