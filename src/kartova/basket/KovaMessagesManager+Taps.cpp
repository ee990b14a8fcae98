#include "kartova/basket/KovaMessagesManager.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/carts/DefaultActivationService.hpp"
#include "kartova/pricing/ProductOffersAnalizator.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/shelfparts/ShelfScreen.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/util/Utilities.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The two taps of the add-more banner.

namespace kartova {

namespace {

constexpr double kAddSpacing = 0.25;
constexpr double kHideAfter = 0.3;
constexpr double kScrollLead = 1.0;

std::int64_t positionOf(const std::vector<Product>& products, const std::string& productId) {
    for (std::size_t i = 0; i < products.size(); ++i)
        if (products[i].productId() == productId) return static_cast<std::int64_t>(i);
    return -1;
}

void hideBannerSoon() {
    Utilities::delay(kHideAfter, [] { ui::BannerPresenter::shared().hide(true); });
}

// A promotion banner's add-more tap acts only on a shelf that is not already adding for one, and
// only for a last message that names its promotion and product; otherwise it says why.
bool canActOnPromotionTap(const ShelfScreen* shelf, const std::optional<LastMessage>& last) {
    if (!shelf) return false;
    if (shelf->isPromoTriggered()) {
        Utilities::print("Already showing notification");
        return false;
    }
    if (!last || !last->promotion) {
        Utilities::print("Promotion is nil");
        return false;
    }
    if (!last->product) {
        Utilities::print("Product is nil");
        return false;
    }
    return true;
}

}  // namespace

std::vector<ProductVariant> KovaMessagesManager::promotionVariantsOnSale(const Promotion& promo) {
    std::vector<ProductVariant> onSale;
    if (promo.isNull() || !promo.isManaged() || promo.isInvalidated()) return onSale;
    for (const auto& variant : promo.promotionProductVariants()) {
        const auto rows = variant.inventory();
        const bool available = std::any_of(rows.begin(), rows.end(), [](const Inventory& row) {
            return row.inventoryIsAvailable().value_or(false);
        });
        const auto owner = variant.product().first();
        if (available && owner && owner->productIsActive()) onSale.push_back(variant);
    }
    return onSale;
}

std::optional<double> KovaMessagesManager::bringPromotionProductOnShelf(const Product& product) {
    auto* shelf = shelfViewController;
    auto& data = ShelfViewControllerDataManager::shared();
    if (data.productsContaince(product.productId())) return 0.0;
    const auto like = Manager::fetchProductsLikeProductID(product.productId(), false);
    if (!like.products || like.products->count() == 0) {
        Utilities::print("Products is nil");
        return std::nullopt;
    }
    std::vector<Product> products(like.products->begin(), like.products->end());
    const auto at = positionOf(products, product.productId());
    auto provider = shelf->createShelfProvider(ShelfProviderType::Promotion, ShelfProducts{products});
    if (const auto strip = shelf->shelfStrip())
        strip->makeTransitionToProductsWithScrollIndex(provider, at < 0 ? 1 : static_cast<int>(at),
                                                       ShelfScrollVector::fromLeftToRight, true, true);
    return 2 * Constants::animationDuration;
}

void KovaMessagesManager::onceShelfKnowsProduct(const std::string& productId, std::function<void()> then) {
    const auto tap = ++shelfProductTaps_;
    std::weak_ptr<int> alive = lifetime_;
    shelfData.indexOfProductWhenKnown(productId, [this, alive, tap, then = std::move(then)](std::int64_t) {
        if (!alive.expired() && tap == shelfProductTaps_) then();
    });
}

void KovaMessagesManager::didTapOnMorePromo() {
    const auto& last = lastMessage();
    if (!canActOnPromotionTap(shelfViewController, last)) return;
    onceShelfKnowsProduct(last->product->productId(), [this] { addMoreOfPromotionProduct(); });
}

void KovaMessagesManager::addMoreOfPromotionProduct() {
    auto* shelf = shelfViewController;
    const auto& last = lastMessage();
    if (!canActOnPromotionTap(shelf, last)) return;
    Promotion promo = *last->promotion;
    const Product product = *last->product;
    const auto basket = DefaultActivationService().findActive();
    if (!basket) {
        Utilities::print("Basket is nil");
        return;
    }
    auto lead = bringPromotionProductOnShelf(product);
    if (!lead) return;
    shelf->setPromoTriggered(true);
    const auto needed = ProductOffersAnalizator::resolveQuantity(promo, ProductOffersAnalizator::commonProducts(*basket, promo));
    if (const auto strip = shelf->shelfStrip())
        if (strip->scrollToProduct(product, true)) *lead += kScrollLead;
    const std::weak_ptr<ui::ViewController> weak = shelf->shelfScreenController().shared_from_this();
    for (std::int64_t k = 0; k < needed; ++k) {
        Utilities::delay(*lead + kAddSpacing * double(k), [weak] {
            const auto held = std::dynamic_pointer_cast<ShelfScreen>(weak.lock());
            if (!held) return;
            if (const auto events = KovaEventManager::current())
                events->addToCartSubject().sendLocation(CartEvent::Location::promo);
            held->addProduct(std::optional<CartEvent::Gesture>(CartEvent::Gesture::tapButton));
        });
    }
    hideBannerSoon();
    shelf->reportPromoMessagesEvent(PromoMessageEvent::EventAction::hide);
}

void KovaMessagesManager::didTapOnMoreMultiple() {
    auto* shelf = shelfViewController;
    const auto& last = lastMessage();
    if (!canActOnPromotionTap(shelf, last)) return;
    const std::string productId = last->product->productId();
    std::vector<Product> products;
    for (const auto& variant : promotionVariantsOnSale(*last->promotion)) {
        if (const auto owner = variant.product().first()) products.push_back(*owner);
    }
    const auto at = positionOf(products, productId);
    auto provider = shelf->createShelfProvider(ShelfProviderType::Promotion, ShelfProducts{products});
    if (const auto strip = shelf->shelfStrip())
        strip->makeTransitionToProductsWithScrollIndex(provider, at < 0 ? 1 : static_cast<int>(at),
                                                       ShelfScrollVector::fromLeftToRight, true, true);
    hideBannerSoon();
    shelf->reportPromoMessagesEvent(PromoMessageEvent::EventAction::hide);
}

// ---- A tapped promotion cell ----------------------------------------------------------------

std::optional<Product> KovaMessagesManager::findOrShowProduct(const std::string& productId) {
    const auto lookUp = [&]() -> std::optional<Product> {
        const auto index = shelfData.indexOfProductWithPrdID(productId);
        if (index < 0 || !shelfData.products || index >= static_cast<std::int64_t>(shelfData.products->size()))
            return std::nullopt;
        return (*shelfData.products)[static_cast<std::size_t>(index)];
    };
    if (auto found = lookUp()) return found;
    auto* shelf = shelfViewController;
    const auto like = Manager::fetchProductsLikeProductID(productId, false);
    if (!like.products || !shelf) return std::nullopt;
    auto provider = shelf->createShelfProvider(ShelfProviderType::Promotion, ShelfProducts{*like.products});
    if (const auto strip = shelf->shelfStrip())
        strip->makeTransitionToProductsWithScrollIndex(provider, 0, ShelfScrollVector::fromLeftToRight, true, true);
    shelfData.setProducts(provider, true);
    shelf->setShelfCategoryID(Manager::DBGetMainCategoryForProductID(shelf->getCentralProductID()));
    return lookUp();
}

void KovaMessagesManager::transitionToProduct(const Product& promoProduct) {
    const auto productId = promoProduct.productId();
    onceShelfKnowsProduct(productId, [this, productId] {
        const auto found = findOrShowProduct(productId);
        if (!found || !shelfViewController) return;
        if (const auto strip = shelfViewController->shelfStrip()) strip->scrollToProduct(*found, true);
        shelfViewController->setPromoTriggered(true);
    });
}

void KovaMessagesManager::wasTappedOnPromoCell(const std::any& object) {
    const auto* id = std::any_cast<std::string>(&object);
    if (!id) {
        Utilities::print("ProductId is nil");
        return;
    }
    onceShelfKnowsProduct(*id, [this, productId = *id] {
        const auto found = findOrShowProduct(productId);
        if (!shelfViewController || productId == shelfViewController->getCentralProductID()) return;
        if (found)
            if (const auto strip = shelfViewController->shelfStrip()) strip->scrollToProduct(*found, true);
    });
}

}  // namespace kartova
