#pragma once

#include <string>

namespace kartova::ui {
class ScreenRegistry;
class ViewController;
}  // namespace kartova::ui

namespace kartova {

/// Registers the drawer's cell and header nibs and the screen "ProductInfo/ProductInfoView": the
/// drawer as the shelf raises it, showing one catalogue product.
void registerProductInfoScreens(ui::ScreenRegistry& registry);

/// Sets the product the drawer screen shows when it appears. False when the screen is not the
/// drawer screen.
bool showProductInProductInfoScreen(ui::ViewController& screen, const std::string& productId);

}  // namespace kartova
