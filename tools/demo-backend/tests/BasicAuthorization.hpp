#pragma once

#include "foundation/Base64.hpp"

#include <cstdint>
#include <string>

namespace kartova::demo {

/// The "Authorization" header of a signed-in demo client holding `token`.
inline std::string basic(const std::string& token) {
    const std::string credentials = "DEMO_CLIENT:" + token;
    return "Basic " +
           foundation::base64Encode(reinterpret_cast<const std::uint8_t*>(credentials.data()), credentials.size());
}

}  // namespace kartova::demo
