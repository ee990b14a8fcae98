#include "kartova/shelf/DefaultShelfCustomizationLayer.hpp"

// Least bodies of the layer's bubble operations, so that the layer links before they land.
// Each block goes away in the commit that brings the real body.

namespace kartova {

// ---- 19.109-19.110 (bubbles of the centred product, labels) ----
// least: the bubbles of the centred product land with their own Part.
void DefaultShelfCustomizationLayer::showBubbles(const std::optional<Product>& /*product*/, bool /*ratingUpdate*/) {}
// least: lands with the bubbles Part.
void DefaultShelfCustomizationLayer::didSelectBubble(int /*index*/) {}
// least: lands with the bubbles Part.
std::optional<std::string> DefaultShelfCustomizationLayer::getNameForUserReactionBubbleImage(int /*rating*/) const {
    return std::nullopt;
}

}  // namespace kartova
