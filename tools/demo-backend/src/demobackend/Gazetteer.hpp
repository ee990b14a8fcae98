#pragma once
// The places the backend's address suggestions know, for a phone that should find them too.

#include "location/Location.hpp"

#include <vector>

namespace kartova::demo {

/// Every house of every street the backend suggests, in English and Hebrew, where the backend
/// places it on the map, as a device's geocoder table: each is found by the text the address
/// forms look up ("50 Dizengoff, Tel Aviv, Israel 6433201", also without the country and zip).
std::vector<location::GeocoderPlace> gazetteerPlaces();

}  // namespace kartova::demo
