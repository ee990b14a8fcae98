#pragma once

namespace kartova::ui {
class ScreenRegistry;
}  // namespace kartova::ui

namespace kartova {

/// Registers the drawer's cell and header nibs and the panorama viewer by name
/// ("ProductInfo/ProductPanoramicViewController"). The drawer itself is part of the shelf, which
/// raises it over its strip.
void registerProductInfoScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
