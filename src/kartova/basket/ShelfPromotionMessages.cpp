#include "kartova/basket/ShelfPromotionMessages.hpp"

#include "kartova/basket/KovaMessagesManager.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/shelf/ShelfViewController.hpp"

namespace kartova {

void shelfPromotionsAfterAdd(ShelfViewController& shelf, const Product& product,
                             const std::optional<CartProduct>& line) {
    const auto manager = shelf.messagesManager;
    if (!manager) return;
    auto& last = lastMessage();
    if (last && last->promotion && last->product && last->product->productId() == product.productId()) {
        manager->updatePromoMoreLabel(manager->calculateAdditionalText(line, *last->promotion, false), line);
    }
    manager->showPromotions(product, shelf.calculateNotificationViewHeight(), MessageTriggerType::addToCart);
}

}  // namespace kartova
