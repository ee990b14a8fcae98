#include "kartova/basket/KovaMessagesManager.hpp"

#include "dispatch/MainQueue.hpp"
#include "kartova/basket/BasketCartCell.hpp"
#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/pricing/KovaPromotion.hpp"
#include "kartova/pricing/OfflineCartCalculator.hpp"
#include "kartova/pricing/ProductOffersAnalizator.hpp"
#include "kartova/shelfparts/ShelfScreen.hpp"
#include "kartova/util/Utilities.hpp"

#include <algorithm>

namespace kartova {

namespace {

double selectionNow() { return dispatch::MainQueue::shared().now(); }

// Quantity kinds are candidates only while the basket has a realisation to complete.
bool stillToComplete(Promotion& promo, const Cart& cart, const std::vector<std::int64_t>& testedKinds) {
    if (std::find(testedKinds.begin(), testedKinds.end(), promo.promotionType()) == testedKinds.end()) return true;
    return ProductOffersAnalizator::resolveQuantity(promo, ProductOffersAnalizator::commonProducts(cart, promo)) != 0;
}

}  // namespace

bool KovaMessagesManager::checkIfProductAlreadyAnalized(const Product& product) const {
    const auto it = analizedProducts.find(product.productId());
    return it != analizedProducts.end() && selectionNow() - it->second < delayBeetweenPromo;
}

void KovaMessagesManager::showPromotions(const Product& product, ui::Float height, MessageTriggerType trigger) {
    auto* shelf = shelfViewController;
    if (!shelf) return;
    const auto panel = shelf->basketPanel();
    const auto page = panel && panel->basketEngineView ? panel->basketEngineView->getFocusedCell() : nullptr;
    if (!page || !page->basket()) return;
    showPromotions(product, height, trigger, *page->basket());
}

void KovaMessagesManager::showPromotions(const Product& product, ui::Float height, MessageTriggerType trigger,
                                         const Cart& cart) {
    if (ShelfScreen::isHalvessaRetailer()) return;
    if (shelfViewController && shelfViewController->promosHeldBack()) return;
    if (checkIfProductAlreadyAnalized(product)) return;
    if (!product.productInventoryAvailable() || !product.productIsActive()) return;
    // The product is skipped for a while once analysed.
    analizedProducts[product.productId()] = selectionNow();
    for (const auto& cancel : promoDelays_) cancel(true);
    promoDelays_.clear();
    const auto candidates = filterPromotions(product, cart);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // 2 s for the first, then 3 i + 6: 9, 12, 15 ...
        const double delay = i == 0 ? promoOfferShowAfter
                                    : promoOfferAppearenceTime * double(i) + 2 * promoOfferAppearenceTime;
        promoDelays_.push_back(Utilities::delay(delay, [this, alive = std::weak_ptr<int>(lifetime_),
                                                         promo = candidates[i], product, cart, height, trigger] {
            if (alive.expired()) return;
            handlePromotiom(promo, product, cart, height, trigger);
        }));
    }
}

std::vector<Promotion> KovaMessagesManager::filterPromotions(const Product& product, const Cart& cart) {
    std::vector<Promotion> candidates;
    for (auto promo : product.productPromotions().sorted({db::SortDescriptor{"promotionPriority", true}})) {
        if (stillToComplete(promo, cart, {2, 3, 4, 5, 8})) candidates.push_back(promo);
    }
    if (const auto inventory = product.getProductPromotions()) {
        for (auto promo : *inventory) {
            if (stillToComplete(promo, cart, {1, 2, 3, 4, 5, 8})) candidates.push_back(promo);
        }
    }
    return candidates;
}

void KovaMessagesManager::handlePromotiom(Promotion promo, const Product& product, const Cart& cart, ui::Float height,
                                          MessageTriggerType triggerType) {
    if (const auto converted = OfflineCartCalculator::convertPromotion(promo)) {
        if (triggerType != MessageTriggerType::addToCart) return;
        const auto type = converted->getDiscountType();
        if (type == KovaPromotion::DiscountType::fixedPrice || type == KovaPromotion::DiscountType::percent)
            showFixedPriceMessage(promo, product, cart, height);
        return;
    }
    const auto kind = promo.getPromotionType();
    if (kind == PromotionCatalogType::buyXGetYWithZDiscountOff) {
        showFixedPriceMessage(promo, product, cart, height);
    } else if (kind == PromotionCatalogType::popupProduct) {
        // The pop-up kinds always behave as after a scroll, whatever brought the product here.
        handlePopupPromoAppearance(product, promo, height, MessageTriggerType::didEndScrolling);
    }
}

}  // namespace kartova
