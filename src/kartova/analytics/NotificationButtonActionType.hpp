#pragma once

#include <optional>
#include <string_view>

namespace kartova {

/// What the button of a promotion banner on the shelf offers.
enum class NotificationButtonActionType { addToCart, goToShelf };

std::string_view toString(NotificationButtonActionType type);
/// "add_to_cart" or "go_to_shelf"; any other text gives no value.
std::optional<NotificationButtonActionType> notificationButtonActionTypeFromString(std::string_view text);

}  // namespace kartova
