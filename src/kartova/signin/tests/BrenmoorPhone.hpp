#pragma once

#include "foundation/Device.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"

#include <string>

namespace kartova::test {

/// The sign-in tests' phone: the Brenmoor platform on a device of a fixed vendor id, talking to
/// the backend at `apiURL`.
inline void useBrenmoorPhone(const std::string& apiURL) {
    ExtractedLogic::setPlatformID(PlatformId::brenmoor);
    foundation::Device::setIdentifierForVendor("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    Constants::setURL_API(apiURL);
}

}  // namespace kartova::test
