#include "kartova/basket/KovaMessagesManager.hpp"

#include "kartova/carts/Cart.hpp"
#include "kartova/carts/DefaultActivationService.hpp"
#include "kartova/carts/DefaultCartsService.hpp"
#include "kartova/shelfparts/ShelfScreen.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/util/Utilities.hpp"

#include <algorithm>
#include <cctype>

// The pop-up road of kind-9 promotions: a second product brought onto the shelf and announced.

namespace kartova {

namespace {

constexpr double kPopupAppearanceDelay = 0.5;

// At most one pop-up appearance waits in the whole process.
Utilities::CancelCallback& appearanceDelay() {
    static Utilities::CancelCallback pending;
    return pending;
}

bool popupIdIsBlank(const std::string& id) {
    return std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Whether the active basket already holds the promoted product (logged when it does).
bool promotedProductInBasket(const Product& promoted) {
    const auto active = DefaultActivationService().findActive();
    if (!active) return false;
    if (!DefaultCartsService().fetchCartProduct(*active, promoted.productId(), true)) return false;
    Utilities::print("Promo product is already in basket");
    return true;
}

bool lineIsInBasket(const std::optional<CartProduct>& line) {
    return line && !line->isNull() && !line->isInvalidated();
}

}  // namespace

KovaMessagesManager::PopupPlan KovaMessagesManager::planPopup(PromotionPopupSubtype kind, bool promotedInBasket,
                                                              bool centredHasLine, bool inRichContent) {
    using Banner = PopupPlan::Banner;
    // Every kind but the product recommendation stays silent once the basket has the product.
    if (kind != PromotionPopupSubtype::productRecommendation && promotedInBasket) return {};
    switch (kind) {
        case PromotionPopupSubtype::competitive:
            return {true, centredHasLine ? Banner::replace : Banner::standard};
        case PromotionPopupSubtype::crossSale:
            if (centredHasLine) return {};
            return {true, Banner::standard};
        case PromotionPopupSubtype::upSale:
        case PromotionPopupSubtype::lead:
            if (!centredHasLine) return {};
            return {true, Banner::standard};
        case PromotionPopupSubtype::productRecommendation:
            if (inRichContent || centredHasLine) return {};
            return {false, Banner::standard};
        case PromotionPopupSubtype::alternativeRecommendation: return {true, Banner::standard};
    }
    return {};
}

void KovaMessagesManager::handlePopupPromoAppearance(const Product& product, Promotion promo, ui::Float height,
                                                     MessageTriggerType /*triggerType*/) {
    if (ShelfScreen::isHalvessaRetailer()) return;
    promo.parseAttributes();
    const std::string promotedId = promo.promotedProduct();
    if (popupIdIsBlank(promotedId)) return;
    const auto promoted = Manager::DBGetProductByID(promotedId);
    if (!promoted) return;
    auto& pending = appearanceDelay();
    if (pending) pending(true);
    pending = Utilities::delay(kPopupAppearanceDelay, [this, alive = std::weak_ptr<int>(lifetime_), product, promo,
                                                       promoted = *promoted, height] {
        if (alive.expired()) return;
        if (ShelfViewControllerDataManager::shared().productsContaince(promoted.productId())) return;
        const auto kind = promotionPopupSubtypeFromRaw(promo.messageType());
        if (!kind) return;
        showPopupKind(*kind, promo, product, promoted, height);
    });
}

void KovaMessagesManager::showPopupKind(PromotionPopupSubtype kind, const Promotion& promo, const Product& product,
                                        const Product& promoted, ui::Float height) {
    auto* shelf = shelfViewController;
    if (!shelf) return;
    const bool inBasket = kind != PromotionPopupSubtype::productRecommendation && promotedProductInBasket(promoted);
    const auto centre = shelf->getCenterShelfView();
    const bool centredHasLine = centre && lineIsInBasket(centre->cartProduct);
    const bool inRichContent = shelf->currentState() == ShelfViewControllerState::richContentViewState;
    const auto plan = planPopup(kind, inBasket, centredHasLine, inRichContent);
    if (plan.banner == PopupPlan::Banner::none) return;
    if (plan.insert) {
        const auto strip = shelf->shelfStrip();
        if (!strip) return;
        strip->insertProduct(promoted.productId(), ShelfInsertPosition::right);
    }
    if (plan.banner == PopupPlan::Banner::replace)
        shelf->showPromoReplaceNotification(promo, product, promoted, height);
    else
        shelf->showPromoDefaultNotification(promo, promoted, height, kind);
}

}  // namespace kartova
