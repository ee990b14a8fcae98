#pragma once

// The dynamic value passed wherever the system hands around "any" dictionaries and arrays.
// Headers include only the forward declaration; .cpp files that touch values include
// <nlohmann/json.hpp> (it is in every target's precompiled header).
#include <nlohmann/json_fwd.hpp>

namespace kartova {

using Json = nlohmann::json;

}  // namespace kartova
