#pragma once

namespace kartova::ui {
class ScreenRegistry;
}

namespace kartova::tools {

/// The profile's address page with the Brenmoor variant's cards (with and without a location, one
/// without delivery).
void registerBrenmoorCellSamples(ui::ScreenRegistry& registry);

}  // namespace kartova::tools
