#pragma once

#include "kartova/analytics/SectionTypes.hpp"
#include "ui/core/UiForward.hpp"

#include <string>
#include <utility>
#include <vector>

namespace kartova::tools {

/// The home sections drawn as the cells they are ("Home/<Cell>"): the home page's own cell at
/// its section size, where the page shows its first section, alone on the page's ground, with
/// the caption each is drawn under.
const std::vector<std::pair<SectionTypes, std::string>>& homeCellSampleCaptions();

/// Registers a cell screen for each of them (replacing the whole page with the one section).
void registerHomeCellSamples(ui::ScreenRegistry& registry);

}  // namespace kartova::tools
