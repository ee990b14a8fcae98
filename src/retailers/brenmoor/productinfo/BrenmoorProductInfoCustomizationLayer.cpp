#include "retailers/brenmoor/productinfo/BrenmoorProductInfoCustomizationLayer.hpp"

namespace kartova {

std::optional<std::string> BrenmoorProductInfoCustomizationLayer::textBeforePerMarker(std::string_view text) {
    const auto at = text.find(kPerMarker);
    if (at == std::string_view::npos) return std::nullopt;
    return std::string(text.substr(0, at));
}

std::string BrenmoorProductInfoCustomizationLayer::parseText(const std::string& nutritionalName) const {
    const auto before = textBeforePerMarker(nutritionalName);
    if (!before) return nutritionalName;
    // Only the ends: removing the first space anywhere merged two-word names ("Saturatedfat").
    const auto first = before->find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = before->find_last_not_of(" \t");
    return before->substr(first, last - first + 1);
}

}  // namespace kartova
