#pragma once

// The dynamic value passed wherever the system hands around "any" dictionaries and arrays.
// Many headers hold values by member, so the full definition comes with the alias (it is in
// every target's precompiled header anyway).
#include "foundation/JsonInstances.hpp"

namespace kartova {

using Json = nlohmann::json;

}  // namespace kartova
