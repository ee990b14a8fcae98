#pragma once

#include "kartova/storage/catalog/Promotion.hpp"

#include <string>
#include <vector>

namespace kartova::ui {
class ScreenRegistry;
class ViewController;
}

namespace kartova {

/// Registers the Velmstad screens that are drawn on their own: "Velmstad/OrderHistoryViewController"
/// (an order's details under Velmstad's layer) and "Velmstad/VelmstadPurchaseProductPromoCell" (one
/// product's promotions, a cell each, in a collection that names the cell's interface file). Their
/// samples are installed by the caller: `showOrderDetails` for the first, `showVelmstadPromotions`
/// for the second.
void registerVelmstadScreens(ui::ScreenRegistry& registry);

/// Shows `promotions` of the product named `productName` (no heading when empty) on the promotion
/// sample page; nothing on another screen.
void showVelmstadPromotions(ui::ViewController& screen, const std::string& productName,
                            const std::vector<Promotion>& promotions);

}  // namespace kartova
