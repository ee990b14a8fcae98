#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova::tools {

/// The profile's address page with the Brenmoor variant's cards (with and without a location, one
/// without delivery).
void registerBrenmoorCellSamples(ui::ScreenRegistry& registry);

}  // namespace kartova::tools
