#pragma once

#include "foundation/Json.hpp"

#include <optional>
#include <string_view>

namespace kartova::Manager {

/// The JSON list of dictionaries <documents>/<name>.json. On first use the file is seeded from
/// the member "preferences" of the resource <name>.json of the application's bundle, else of
/// the SDK's own. None when neither gives an array of dictionaries.
std::optional<Json> loadFile(std::string_view name);

}  // namespace kartova::Manager
