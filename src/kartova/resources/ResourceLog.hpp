#pragma once

#include <string_view>

namespace kartova {

/// Writes "[ResourceManager] <message>" while ResourceManager::debugEnabled() is true.
void resourceLog(std::string_view message);

}  // namespace kartova
