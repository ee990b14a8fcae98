#pragma once

namespace kartova {

namespace ui {
class ScreenRegistry;
}

/// Registers the basket panel for drawing on its own ("Basket"/"BasketView"): the panel open at
/// the foot of an empty screen, on the shopper's baskets filled from the installed catalogue.
void registerBasketScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
