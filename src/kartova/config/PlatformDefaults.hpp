#pragma once

#include <string_view>

// Built-in addresses of the build, used when the platform configuration gives none.
namespace kartova::PlatformDefaults {

/// Base address of the retailer's product image server.
inline constexpr std::string_view productImageBaseUrl = "https://images.brenmoor.example/img/";

/// Base address of the product panorama videos: the catalogue's product media folder; a
/// product's video is this, the product id, "/" and "360.mp4".
inline constexpr std::string_view panoramaVideosUrlTemplate = "https://media.brenmoor.example/catalog/products/";

/// Theme list of a configuration that names none.
inline constexpr std::string_view themes = "Standart";

}  // namespace kartova::PlatformDefaults
