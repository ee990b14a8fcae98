#pragma once

#include <cstdint>
#include <string_view>

namespace kartova {

/// The answer codes the system reacts to.
enum class ServerErrorCode : std::int64_t {
    offline = -1009,
    forbidden = 403,
    maintenance = 503,
    overload = 531,
};

/// Posted (no object, no user info) when the maintenance or overload mode may have changed.
inline constexpr std::string_view maintenanceModeChanged = "MaintenanceModeChainged";

/// Text of the banner shown when the device is offline.
inline constexpr std::string_view offlineModeText = "Offline mode";

}  // namespace kartova
