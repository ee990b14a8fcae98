#pragma once

namespace kartova::ui {
class ScreenRegistry;
}

namespace kartova::tools {

/// The Brenmoor home page's store cell over a generated catalogue (asking for the location, a
/// store open, closed until the morning and closed for the night) and the profile's address page
/// with the variant's cards (with and without a location, one without delivery).
void registerBrenmoorCellSamples(ui::ScreenRegistry& registry);

}  // namespace kartova::tools
