#pragma once

#include "foundation/Json.hpp"

#include <string>

namespace kartova {

/// The device part of the phone sign-in and token requests: "udid" (the device id) when there is
/// one, and with `withPhoneNumber` "mobilePhone" (the stored number with its "+" prefix). Read
/// afresh at every call; never fails.
Json createParamsWithDeviceID(bool withPhoneNumber);

}  // namespace kartova

namespace kartova::Manager {

/// "+" followed by the digits of the phone number stored under
/// "PhoneNumberWithCodeAndWithoutFormat" in the "StaticData" store; "+" alone when none.
std::string getPhoneNumberWithoutFormatWithPrefix();

}  // namespace kartova::Manager
