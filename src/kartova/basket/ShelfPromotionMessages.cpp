#include "kartova/basket/ShelfPromotionMessages.hpp"

#include "kartova/basket/KovaMessagesManager.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/shelfparts/ShelfScreen.hpp"
#include "kartova/storage/catalog/Promotion.hpp"

namespace kartova {

void shelfPromotionsAfterAdd(ShelfScreen& shelf, const Product& product,
                             const std::optional<CartProduct>& line) {
    const auto manager = shelf.promotionMessages();
    if (!manager) return;
    auto& last = lastMessage();
    if (last && last->promotion && last->product && last->product->productId() == product.productId()) {
        manager->updatePromoMoreLabel(manager->calculateAdditionalText(line, *last->promotion, false), line);
    }
    manager->showPromotions(product, shelf.calculateNotificationViewHeight(), MessageTriggerType::addToCart);
}

void shelfPromotionTextAfterTap(ShelfScreen& shelf, const std::optional<CartProduct>& line, bool isNew) {
    const auto manager = shelf.promotionMessages();
    const auto& last = lastMessage();
    if (!manager || !last || !last->promotion) return;
    const auto type = last->promotion->getPromotionType();
    if (type != PromotionCatalogType::buyXGetY && type != PromotionCatalogType::buyXForY) return;
    manager->updatePromoMoreLabel(manager->calculateAdditionalText(line, *last->promotion, isNew), line);
}

}  // namespace kartova
