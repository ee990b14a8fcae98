#pragma once

#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>

namespace kartova::tools {

/// The profile's address page with the Brenmoor variant's cards (with and without a location, one
/// without delivery), on the tab `makeAddressesTab` opens, for the shopper `installShopper` signs in.
void registerBrenmoorCellSamples(ui::ScreenRegistry& registry, std::function<std::shared_ptr<ui::ViewController>()> makeAddressesTab,
                                 std::function<void()> installShopper);

}  // namespace kartova::tools
