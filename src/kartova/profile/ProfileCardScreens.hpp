#pragma once

namespace kartova {

namespace ui {
class ScreenRegistry;
}

/// The profile's card views as the gallery draws them, with sample cards.
void registerProfileCardScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
