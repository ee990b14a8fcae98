#pragma once

#include "maps/Geometry.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace kartova {

/// The map point of an address as it is stored and sent: "POINT(" latitude, one blank,
/// longitude ")", latitude first (the backend reads it in this order, not as well-known text's
/// longitude-first form), each number in its shortest form that reads back as the same double.
std::string locationText(const maps::LocationCoordinate2D& coordinate);
/// The coordinate of such a text; none for anything else.
std::optional<maps::LocationCoordinate2D> coordinateFromLocationText(std::string_view text);

}  // namespace kartova
