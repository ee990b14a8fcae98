#pragma once

namespace kartova::ui {
class ScreenRegistry;
}

namespace kartova {

/// Registers "Shelf/BottomBarStates": the shelf's bottom bar in each of its six states, one
/// under the other, as the default shelf layer sets them up.
void registerBottomBarStatesScreen(ui::ScreenRegistry& registry);

}  // namespace kartova
