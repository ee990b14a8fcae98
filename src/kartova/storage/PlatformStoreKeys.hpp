#pragma once

#include <string_view>

namespace kartova {

/// Keys of the platform settings store that the catalogue records read themselves; the platform
/// configuration saves its values under these same keys (its Platform key names are checked
/// against them where it saves them).
namespace PlatformStoreKeys {

/// The address the catalogue's image paths are appended to.
inline constexpr std::string_view imagesBaseUrl = "images.base_image_url";

}  // namespace PlatformStoreKeys

}  // namespace kartova
