#include "kartova/checkout/CheckoutCartEvents.hpp"

#include "kartova/analytics/AnalyticsEvent.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/storage/catalog/Promotion.hpp"

namespace kartova {

void reportCheckoutAddToCartEvent(const std::string& productID, std::int64_t amountOfUnits,
                                  CartEvent::Location location, std::optional<CartEvent::Gesture> gesture) {
    const auto product = Manager::DBGetProductByID(productID);
    if (!product) return;
    const auto events = KovaEventManager::current();
    if (!events) return;
    const auto promotion = Manager::firstVariantPromotion(*product);
    auto& subject = events->addToCartSubject();
    subject.sendEventInfo(KovaEventInfo::make(AnalyticsEvent::Screen::checkout));
    subject.sendLocation(location);
    subject.sendGesture(gesture);
    subject.sendProductID(product->productId());
    subject.sendPromoType(promotion ? promotion->getPromotionType() : std::nullopt);
    subject.sendInternalPromoID(promotion ? std::optional(promotion->promotionId()) : std::nullopt);
    subject.sendAmountOfUnits(amountOfUnits);
    subject.build();
}

}  // namespace kartova
