#pragma once

namespace kartova::ui {
class ScreenRegistry;
class ViewController;
}

namespace kartova::tools {

/// Sample products with pictures for the shelf tile and price view screens.
void registerShelfTileSamples(ui::ScreenRegistry& registry);

/// Installs the sample catalogue, with every product's picture ready under the address its tile
/// asks for (once per run), as a screen's fixture.
void installShelfTileSamples(ui::ViewController& screen);

}  // namespace kartova::tools
