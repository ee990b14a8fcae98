#pragma once

namespace kartova::ui {
class ScreenRegistry;
}

namespace kartova {

/// Registers the multi-shelf screen in the shelf's storyboard ("Shelf", "MultiShelfVC"), where
/// the shelf makes it.
void registerMultiShelfScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
