#include "kartova/shelf/ShelfAnalytics.hpp"

#include "kartova/carts/Cart.hpp"
#include "kartova/carts/DefaultActivationService.hpp"
#include "kartova/shelfparts/ShelfProvider.hpp"

#include "foundation/Date.hpp"

namespace kartova::ShelfAnalytics {

KovaEventInfo eventInfo(bool withScreen) {
    return KovaEventInfo::make(withScreen ? std::optional(AnalyticsEvent::Screen::smartShelf) : std::nullopt);
}

double nowMilliseconds() { return foundation::Date::now().secondsSince1970 * 1000.0; }

double durationSince(double startTimeStamp) { return nowMilliseconds() - startTimeStamp; }

std::optional<CartEvent::OpenedTool> openedTool(ShelfViewControllerState state) {
    switch (state) {
        case ShelfViewControllerState::categoryViewState: return CartEvent::OpenedTool::categories;
        case ShelfViewControllerState::barcodeViewState: return CartEvent::OpenedTool::scan;
        case ShelfViewControllerState::keyboardState: return CartEvent::OpenedTool::textSearch;
        case ShelfViewControllerState::richContentViewState:
        case ShelfViewControllerState::richContentFullViewState:
        case ShelfViewControllerState::productInfoRichContentState: return CartEvent::OpenedTool::content;
        default: return std::nullopt;
    }
}

ShelfOrigin shelfOrigin(const ShelfProvider* provider) {
    if (!provider) return {};
    if (provider->type == ShelfProviderType::Category) return {provider->categoryId, std::nullopt};
    if (provider->type == ShelfProviderType::Search) return {std::nullopt, provider->searchText};
    return {};
}

std::int64_t amountInActiveCart(const std::string& productId) {
    const auto cart = DefaultActivationService().findActive();
    if (!cart) return 0;
    std::int64_t amount = 0;
    for (const auto& line : cart->products()) {
        if (line.productId() == productId) amount = line.quantity();
    }
    return amount;
}

ShelfChangeEvent shelfChangeEvent(const std::string& contextID, ShelfChangeEvent::Context context,
                                  ShelfChangeEvent::Action action) {
    return ShelfChangeEvent(ShelfChangeEvent::EventParams(contextID, action, context), eventInfo());
}

std::optional<CartEvent> removeFromCartEvent(const std::string& productID, CartEvent::Location location,
                                             CartEvent::Gesture gesture, double duration, std::int64_t amount) {
    CartEvent::RemoveEventParams params;
    params.productID = productID;
    params.duration = duration;
    params.location = location;
    params.gesture = gesture;
    params.amountOfUnits = amount;
    return CartEvent::make(CartEvent::RemoveFromCart{params}, eventInfo());
}

ContentActionEvent contentActionEvent(ContentActionEvent::Action action) {
    return ContentActionEvent(std::move(action), eventInfo(false));
}

StayOnProductsEvent stayOnProductsEvent(const std::string& centerProductID, const std::string& leftProductID,
                                        const std::string& rightProductID, double duration) {
    return StayOnProductsEvent(StayOnProductsEvent::EventParams(centerProductID, leftProductID, rightProductID, duration),
                               eventInfo());
}

}  // namespace kartova::ShelfAnalytics
