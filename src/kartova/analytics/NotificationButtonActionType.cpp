#include "kartova/analytics/NotificationButtonActionType.hpp"

namespace kartova {

std::string_view toString(NotificationButtonActionType type) {
    return type == NotificationButtonActionType::addToCart ? "add_to_cart" : "go_to_shelf";
}

std::optional<NotificationButtonActionType> notificationButtonActionTypeFromString(std::string_view text) {
    if (text == "add_to_cart") return NotificationButtonActionType::addToCart;
    if (text == "go_to_shelf") return NotificationButtonActionType::goToShelf;
    return std::nullopt;
}

}  // namespace kartova
