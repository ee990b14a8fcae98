#pragma once

#include "foundation/Json.hpp"
#include "kartova/carts/Order.hpp"
#include "ui/core/UiForward.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace kartova {

/// The order screens the SDK opens by name: the order history "Orders/OrderHistoryViewController"
/// and the web page "Orders/SimpleWebViewController".
void registerOrderScreens(ui::ScreenRegistry& registry);

/// The gallery's order screens, on top of the above: "Orders/OrderHistoryViewController" (an
/// order on its way) and "Orders/OrderHistoryViewController.Canceled" (a cancelled one), the
/// terms page, and the order carousel
/// "Orders/OrderViewController" (with orders) and ".Empty" (none), the older orders page
/// "Orders/OrdersViewController" (these on the profile's page band, which sizes their cards),
/// the order detail popup
/// "Orders/OrderHistoryPopupView" and the two order cards "Orders/OrderHistoryDeliveryCell" and
/// "Orders/OrderHistorySummuryCell"; their samples are installed by the caller with the orders
/// below.
void registerOrderSampleScreens(ui::ScreenRegistry& registry);

/// Stores server order objects in the user database as the order history stores them, and
/// gives the stored order with `status` (the first one), if any.
std::optional<Order> installOrderHistorySample(const std::vector<Json>& orders, std::string_view status);
/// The same for several statuses: the first stored order of each that has one.
std::vector<Order> installOrderHistorySample(const std::vector<Json>& orders, const std::vector<std::string>& statuses);

/// What the carousel does before it presents the details: the details layer takes the order,
/// then the screen gets it and starts observing it. The popup and card screens show the orders
/// they are given (the delivery card one card per order).
void showOrderDetails(ui::ViewController& screen, const Order& order);
void showOrderDetails(ui::ViewController& screen, const std::vector<Order>& orders);

}  // namespace kartova
