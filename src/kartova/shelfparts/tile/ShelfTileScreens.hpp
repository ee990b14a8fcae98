#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

/// "Shelf/ProductView": a row of tiles in their states (promotion, basket quantity, the
/// magnified centre, a product that cannot be bought). "Shelf/PriceViews": each price view kind
/// showing a product. Both take their products from the catalogue database.
void registerShelfTileScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
