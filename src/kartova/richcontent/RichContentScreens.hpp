#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

/// Registers the rich content pages (storyboard "RichContent", identifier
/// "RichContentViewController"), the view the shelf's panel and other hosts embed.
void registerRichContentScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
