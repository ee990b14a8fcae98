#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/analytics/AddToCartEventSubject.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/basket/KovaMessagesManager.hpp"
#include "kartova/basket/NotificationDelegateProtocol.hpp"
#include "kartova/shelf/ShelfAnalytics.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/storage/catalog/Promotion.hpp"

namespace kartova {
namespace {

void shelfAnalyticsReport(const AnalyticsEventProtocol& event) {
    if (const auto events = KovaEventManager::current()) events->reportEvent(event);
}

}  // namespace

void ShelfViewController::reportPromoMessagesEvent(PromoMessageEvent::EventAction action) {
    // Only a promotion banner that tells what it offered, for a promotion and a product.
    const auto& last = lastMessage();
    if (!last || !last->promotion || !last->product) return;
    const auto* data = dynamic_cast<const PromotionNotificationEventData*>(last->view.get());
    if (!data) return;
    const auto button = data->actionButtonType();
    const auto text = data->promotionMessage();
    const auto kind = last->promotion->getPromotionType();
    if (!button || !text || !kind) return;
    PromoMessageEvent::PromoMessageEventParams params(*kind, last->promotion->promotionId(), *text, *button,
                                                      getCentralProductID(), last->product->productId());
    shelfAnalyticsReport(PromoMessageEvent(action, std::move(params), ShelfAnalytics::eventInfo()));
}

void ShelfViewController::reportAddToCartAnalyticsEvent(const std::string& productID) {
    const auto product = Manager::DBGetProductByID(productID);
    if (!product) return;
    const auto events = KovaEventManager::current();
    if (!events) return;
    const auto promotion = Manager::firstVariantPromotion(*product);
    const auto origin = ShelfAnalytics::shelfOrigin(dataManager.shelfProvider().get());
    auto& subject = events->addToCartSubject();
    subject.sendEventInfo(ShelfAnalytics::eventInfo());
    subject.sendProductID(product->productId());
    subject.sendDuration(ShelfAnalytics::durationSince(startTimeStamp));
    subject.sendOpenedTool(ShelfAnalytics::openedTool(currentState()));
    subject.sendPromoType(promotion ? promotion->getPromotionType() : std::nullopt);
    subject.sendInternalPromoID(promotion ? std::optional(promotion->promotionId()) : std::nullopt);
    subject.sendCategotyID(origin.categoryId);
    subject.sendSearchTermShelf(origin.searchTerm);
    subject.sendAmountOfUnits(ShelfAnalytics::amountInActiveCart(product->productId()));
    subject.build();
}

void ShelfViewController::reportRemoveFromCartEvent(const std::string& productID, CartEvent::Location location,
                                                    CartEvent::Gesture gesture) {
    const auto event = ShelfAnalytics::removeFromCartEvent(productID, location, gesture,
                                                           ShelfAnalytics::durationSince(startTimeStamp),
                                                           ShelfAnalytics::amountInActiveCart(productID));
    if (event) shelfAnalyticsReport(*event);
}

void ShelfViewController::reportShelfChangeEvent(const std::string& contextID, ShelfChangeEvent::Context context,
                                                 ShelfChangeEvent::Action action) {
    shelfAnalyticsReport(ShelfAnalytics::shelfChangeEvent(contextID, context, action));
}

void ShelfViewController::reportContentActionEvent(const ContentActionEvent::Action& action) {
    shelfAnalyticsReport(ShelfAnalytics::contentActionEvent(action));
}

void ShelfViewController::reportStayOnProductEvent(const std::string& centerProductID, const std::string& leftProductID,
                                                   const std::string& rightProductID, double duration) {
    shelfAnalyticsReport(ShelfAnalytics::stayOnProductsEvent(centerProductID, leftProductID, rightProductID, duration));
}

}  // namespace kartova
