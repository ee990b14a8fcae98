#pragma once

#include <string_view>

namespace kartova {

/// The shopper's gender as the profile keeps it and the analytics user block sends it.
enum class GenderType { male, female, unknown };
std::string_view toString(GenderType gender);

}  // namespace kartova
