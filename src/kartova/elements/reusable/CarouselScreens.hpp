#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

/// Registers the carousels that can be shown on their own (storyboard "Elements"): the scaled
/// card carousel with sample product cards, so the host and the render tool can draw it.
void registerCarouselScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
