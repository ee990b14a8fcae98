#include "kartova/orders/OrderScreens.hpp"

#include "kartova/api/DefaultOrdersAPILayer.hpp"
#include "kartova/customization/CustomizationLayer.hpp"
#include "kartova/customization/DefaultDataCustomizationLayer.hpp"
#include "kartova/orders/DefaultOrderHistoryCustomizationLayer.hpp"
#include "kartova/orders/OrderHistoryViewController.hpp"
#include "kartova/orders/OrderViewController.hpp"
#include "objectdb/Database.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

void registerOrderScreens(ui::ScreenRegistry& registry) {
    for (const char* identifier : {"OrderHistoryViewController", "OrderHistoryViewController.Canceled"}) {
        registry.registerScreen("Orders", identifier, ui::ScreenRegistry::factoryOf<OrderHistoryViewController>());
    }
    for (const char* identifier : {"OrderViewController", "OrderViewController.Empty"}) {
        registry.registerScreen("Orders", identifier, ui::ScreenRegistry::factoryOf<OrderViewController>());
    }
}

std::optional<Order> installOrderHistorySample(const std::vector<Json>& orders, std::string_view status) {
    DefaultOrdersAPILayer::saveOrders(orders).start();
    // The user database of the active data layer, where the history stores its orders.
    const auto layer = CustomizationLayer::current();
    const auto data = layer ? layer->data() : nullptr;
    const auto configuration = data ? data->getRealmConfig(false) : std::nullopt;
    auto database = configuration ? db::Database::open(*configuration) : nullptr;
    if (!database) return std::nullopt;
    auto stored = database->objects<Order>().filter("orderStatusName == %@", std::string(status));
    if (stored.count() == 0) return std::nullopt;
    return stored[0];
}

void showOrderDetails(ui::ViewController& screen, const Order& order) {
    auto* details = dynamic_cast<OrderHistoryViewController*>(&screen);
    if (!details) return;
    details->customizationLayer->setData(order);
    details->set(order);
}

}  // namespace kartova
