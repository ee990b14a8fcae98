#pragma once

#include "kartova/elements/reusable/bubbles/KovaBubble.hpp"
#include "ui/core/UiForward.hpp"

#include <vector>

namespace kartova {

/// Registers "Elements/BubbleView": a product's bubble strip with one bubble of each kind, so the
/// host and the render tool can draw it by name, and the nibs of the bubble collection-view cells.
void registerBubbleScreens(ui::ScreenRegistry& registry);

/// The sample strip of that screen: rating, comment, favourite, promotion, text and user
/// reaction, from the active theme. The promotion's icon is put into the picture cache, so it
/// shows without a network.
std::vector<KovaBubblePtr> sampleProductBubbles();

}  // namespace kartova
