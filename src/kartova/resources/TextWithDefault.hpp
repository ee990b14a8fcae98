#pragma once

#include "kartova/resources/ResourceManager.hpp"

#include <string>
#include <string_view>

namespace kartova {

/// The active language's text of a key, or the screen's own literal where no language file has
/// the key (a retailer's files that predate it).
inline std::string localizedTextOr(std::string_view keyPath, std::string_view literal) {
    auto text = ResourceManager::shared().LocalizedStringBy(keyPath);
    return text.empty() ? std::string(literal) : text;
}

}  // namespace kartova
