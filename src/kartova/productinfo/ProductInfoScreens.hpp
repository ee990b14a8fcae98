#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

/// Registers the drawer's cell and header nibs and the panorama viewer by name
/// ("ProductInfo/ProductPanoramicViewController"). The drawer itself is part of the shelf, which
/// raises it over its strip.
void registerProductInfoScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
