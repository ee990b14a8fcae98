#pragma once

namespace kartova::ui {
class ScreenRegistry;
}

namespace kartova::tools {

/// Sample products with pictures for the shelf tile and price view screens.
void registerShelfTileSamples(ui::ScreenRegistry& registry);

}  // namespace kartova::tools
