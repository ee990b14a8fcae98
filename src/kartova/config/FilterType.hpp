#pragma once

#include <cstdint>

namespace kartova {

/// How a group of filters is shown.
enum class FilterType : std::int64_t { disabled = 0, twoLevels = 1, grouping = 2, simple = 3, scale = 4 };

}  // namespace kartova
