#pragma once

#include "kartova/analytics/BrowsingEvents.hpp"
#include "kartova/analytics/CartEvent.hpp"
#include "kartova/common/ScreenStates.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace kartova {

class ShelfProvider;

// What the shelf's analytics events carry, built from shelf data. The shelf screen reports the
// events (ShelfViewController+Analytics.cpp); the payloads are built here so that each rule can
// be read and checked on its own. Main thread.
namespace ShelfAnalytics {

/// A new id, the time now and the smart-shelf screen (no screen for content actions).
KovaEventInfo eventInfo(bool withScreen = true);

/// Milliseconds since 1970 on the main queue's clock.
double nowMilliseconds();
/// Milliseconds since the shelf came to rest on its product.
double durationSince(double startTimeStamp);

/// The tool open over the shelf: categories, camera, keyboard search or rich content.
std::optional<CartEvent::OpenedTool> openedTool(ShelfViewControllerState state);

/// A category shelf reports its category, a search shelf its search text, any other neither.
struct ShelfOrigin {
    std::optional<std::string> categoryId;
    std::optional<std::string> searchTerm;
};
ShelfOrigin shelfOrigin(const ShelfProvider* provider);

/// The quantity of the product's line in the active basket (the last matching line); 0
/// without an active basket or line.
std::int64_t amountInActiveCart(const std::string& productId);

ShelfChangeEvent shelfChangeEvent(const std::string& contextID, ShelfChangeEvent::Context context,
                                  ShelfChangeEvent::Action action);
std::optional<CartEvent> removeFromCartEvent(const std::string& productID, CartEvent::Location location,
                                             CartEvent::Gesture gesture, double duration, std::int64_t amount);
ContentActionEvent contentActionEvent(ContentActionEvent::Action action);
StayOnProductsEvent stayOnProductsEvent(const std::string& centerProductID, const std::string& leftProductID,
                                        const std::string& rightProductID, double duration);

}  // namespace ShelfAnalytics

}  // namespace kartova
