#pragma once

#include "foundation/Json.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace kartova {

/// One loaded theme or language document. The document is shared and never edited in place:
/// the link pass swaps in a new one, so a reader holding a copy of the list keeps a stable view.
struct ResourceList {
    std::string name;
    std::int64_t order = 0;
    std::shared_ptr<const Json> dict;
    bool isMandatory = false;
};

}  // namespace kartova
