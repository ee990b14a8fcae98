#include "kartova/user/DeviceParameters.hpp"

#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"

#include <nlohmann/json.hpp>

namespace kartova {
namespace {

bool hasVisibleCharacters(const std::string& text) {
    return text.find_first_not_of(" \t\r\n\v\f") != std::string::npos;
}

}  // namespace

Json createParamsWithDeviceID(bool withPhoneNumber) {
    Json params = Json::object();
    if (const auto udid = Utilities::getDeviceID(); hasVisibleCharacters(udid)) params["udid"] = udid;
    if (withPhoneNumber) {
        if (const auto phone = Manager::getPhoneNumberWithoutFormatWithPrefix(); hasVisibleCharacters(phone)) {
            params["mobilePhone"] = phone;
        }
    }
    return params;
}

}  // namespace kartova

namespace kartova::Manager {

std::string getPhoneNumberWithoutFormatWithPrefix() {
    const auto stored =
        defaultsGetString("PhoneNumberWithCodeAndWithoutFormat", DataStorageIdentificators::staticData, false);
    std::string number = "+";
    for (const char c : stored) {
        if (c >= '0' && c <= '9') number += c;
    }
    return number;
}

}  // namespace kartova::Manager
