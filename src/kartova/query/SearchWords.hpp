#pragma once

#include <string>
#include <string_view>

namespace kartova {

/// Lower-cased with the locale-independent Unicode rules, as search words are.
std::string searchLowercased(std::string_view text);

}  // namespace kartova
