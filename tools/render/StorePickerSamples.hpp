#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova::tools {

/// The store picker over a generated catalogue of stores around a few towns, as the shopper
/// meets it (the list up), on the map with its clusters, and with a store's description open,
/// with the generic drawers; and the Brenmoor variant's picker with its own drawers, its list up
/// ("Brenmoor/BrenmoorStorePickerListView") and a store's description open
/// ("Brenmoor/BrenmoorStorePickerDescrView").
void registerStorePickerSamples(ui::ScreenRegistry& registry);

}  // namespace kartova::tools
