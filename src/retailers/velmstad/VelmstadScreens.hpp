#pragma once

#include "kartova/storage/catalog/Promotion.hpp"
#include "ui/core/UiForward.hpp"

#include <string>
#include <vector>

namespace kartova {

/// Registers the Velmstad screens that are drawn on their own: "Velmstad/OrderHistoryViewController"
/// (an order's details under Velmstad's layer) and "Velmstad/VelmstadPurchaseProductPromoCell"
/// (product rows with their promotions, a cell each, in collections that name the cell's
/// interface file). Their samples are installed by the caller: `showOrderDetails` for the first,
/// `showVelmstadPromotions` for the second.
void registerVelmstadScreens(ui::ScreenRegistry& registry);

/// A catalogue product and the promotions its row shows.
struct VelmstadPromotionsRow {
    std::string productId;
    std::vector<Promotion> promotions;
};

/// Shows the rows on the promotion sample page, each with the product's picture, name and price
/// over its promotions; nothing on another screen.
void showVelmstadPromotions(ui::ViewController& screen, const std::vector<VelmstadPromotionsRow>& rows);

}  // namespace kartova
