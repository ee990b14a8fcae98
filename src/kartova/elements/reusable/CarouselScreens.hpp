#pragma once

namespace kartova::ui {
class ScreenRegistry;
}

namespace kartova {

/// Registers the carousels that can be shown on their own (storyboard "Elements"): the scaled
/// card carousel with sample product cards, so the host and the render tool can draw it.
void registerCarouselScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
