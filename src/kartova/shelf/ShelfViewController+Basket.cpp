#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/basket/ShelfPromotionMessages.hpp"

#include "foundation/Date.hpp"
#include "kartova/basket/BasketCartCell.hpp"
#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/customization/CustomizationLayer.hpp"
#include "kartova/elements/extensions/LabelExtensions.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/productinfo/MetadataManager.hpp"
#include "kartova/productinfo/ProductMetaData.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelf/strip/ShelfScrollView.hpp"
#include "kartova/shelf/tile/ProductView.hpp"
#include "kartova/shelf/ShelfStripRefresh.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/gestures/GestureRecognizer.hpp"

// Adding to and removing from the basket on the shelf: the strip's drag-and-drop reports, the
// minus zone and the editability check of the centred product.

namespace kartova {

namespace {

constexpr double kShelfBasketFlyInHold = 3 * Constants::animationDuration;
constexpr double kShelfBasketMinusHold = 2 * Constants::animationDuration;
constexpr std::string_view kShelfBasketPendingPermission = "pending";

bool shelfBasketIsPending(const Cart& cart) { return cart.permissionId() == kShelfBasketPendingPermission; }

std::optional<CartProduct> shelfBasketLine(const std::optional<Cart>& cart, const std::string& productId) {
    if (!cart) return std::nullopt;
    auto carts = CartsManager::current();
    return carts ? carts->fetchCartProduct(cart, productId, true) : std::nullopt;
}

// Switching the drag recogniser off and on ends the drag the strip began.
void shelfBasketCancelDrag(const std::shared_ptr<ShelfScrollView>& strip) {
    if (!strip || !strip->dragPanGesture()) return;
    strip->dragPanGesture()->setEnabled(false);
    strip->dragPanGesture()->setEnabled(true);
}

void shelfBasketSetTapEnabled(const std::shared_ptr<ShelfScrollView>& strip, bool enabled) {
    if (strip && strip->tapGesture()) strip->tapGesture()->setEnabled(enabled);
}

// The cart of the basket panel's focused page, if any.
std::optional<Cart> shelfBasketFocused(const ShelfViewController& shelf) {
    auto basket = shelf.cartView.lock();
    return basket ? basket->focusedBasket() : std::nullopt;
}

// A warning banner in its own window at status-bar level.
void shelfBasketWarn(ShelfViewController& shelf, const std::string& text) {
    shelf.showMessage(nullptr, text, ui::MessageView::Theme::warning, ui::BannerPresenter::Context::window(1000),
                      ui::BannerPresenter::Duration::automatic(), false);
}

// Every add or removal raises the count now and lowers it after its hold; the last one to come
// down makes the one offline send and price calculation of the burst.
Utilities::CancelCallback shelfBasketCountFor(ShelfViewController& shelf, double hold) {
    shelf.setCountOfAnimatedProducts(shelf.countOfAnimatedProducts() + 1);
    std::weak_ptr<ui::ViewController> weak = shelf.weak_from_this();
    ShelfViewController* raw = &shelf;
    return Utilities::delay(hold, [raw, weak] {
        if (weak.expired()) return;
        raw->setCountOfAnimatedProducts(raw->countOfAnimatedProducts() - 1);
    });
}

}  // namespace

void refreshShelfStripAfterBasketChange(const std::shared_ptr<ShelfScrollView>& strip) {
    if (!strip) return;
    if (strip->needReload) {
        strip->reloadData(true);
        strip->needReload = false;
        return;
    }
    strip->setContentSize(strip->contentSizeForStripScrollView());
    strip->reloadDataInVisibleViews();
}

// ---- Editability ------------------------------------------------------------------------------

void ShelfViewController::canEditProduct(const std::optional<Product>& product) {
    auto strip = shelfView.lock();
    const bool availableAndActive = product && product->productInventoryAvailable() && product->productIsActive();
    bool canEdit = availableAndActive;
    const auto user = Manager::DBGetCurrentUser(false);
    if (!user) {
        canEdit = false;
    } else if (product && user->ageLimitations(product->productAgeRestriction())) {
        canEdit = false;
    }
    const auto apply = [&] {
        if (strip) strip->canEditItem = canEdit;
    };
    if (!availableAndActive) {
        apply();
        showOutOfStockLabel(true);
        return;
    }
    const auto line = shelfBasketLine(shelfBasketFocused(*this), product->productId());
    const auto maximum = product->productMaxQuantity();
    refreshMaxQuantityLabelVisibility();
    // No maximum (or one below 1) means no limit; the basket line's stock still counts.
    const bool limited = maximum && *maximum >= 1;
    if (!limited) {
        hideOutOfStockLabel(true);
    } else {
        bool homeDeliveryOnly = false;
        for (const auto& entry : MetadataManager::matchedEntries(*product, Manager::metaData())) {
            if (entry && entry->headTitle == "homeDeliveryOnly") homeDeliveryOnly = true;
        }
        auto label = productAvailabilityLabel.lock();
        if (homeDeliveryOnly) {
            if (label) ThemeBindings::set_text(*label, std::string(keys::text::OtherViews::homeDeliveryOnly));
            showOutOfStockLabel(true);
        } else if (const auto expiry = product->priceExpirationDate()) {
            const foundation::DateFormatter format("dd.MM.yy", foundation::TimeZone::current());
            if (label) {
                ThemeBindings::set_text(*label, std::nullopt);
                label->setText(ResourceManager::shared().LocalizedStringBy(keys::text::OtherViews::priceExpirationLabel) +
                               format.format(foundation::Date{expiry->secondsSince1970}));
            }
            showOutOfStockLabel(true);
        } else {
            hideOutOfStockLabel(true);
        }
    }
    if (line) {
        checkForOutOfStock(line, true);
        canEdit = canEdit && line->productInStock() && (!limited || line->quantity() < *maximum);
    }
    apply();
}

bool ShelfViewController::shelfCanDragItem(std::int64_t index) {
    canEditProduct(dataManager.getProduct(index));
    auto strip = shelfView.lock();
    return strip && strip->canEditItem;
}

// ---- Drag to the basket -------------------------------------------------------------------------

void ShelfViewController::didBeginMoveItemWithIndex(std::int64_t index, const std::shared_ptr<ui::View>& /*draggetView*/) {
    auto strip = shelfView.lock();
    const auto cart = shelfBasketFocused(*this);
    if (!cart || cart->isInvalidated()) {
        shelfBasketWarn(*this, "Can't get basket");
        shelfBasketCancelDrag(strip);
        return;
    }
    if (shelfBasketIsPending(*cart)) {
        shelfBasketWarn(*this, "You can't add product to shared basket");
        shelfBasketCancelDrag(strip);
        return;
    }
    showCartPreview();
    const std::int64_t count = dataManager.itemsCount();
    if (count > 0 && index >= 0 && index < count) shelfBasketSetTapEnabled(strip, false);
}

void ShelfViewController::didMoveItemWithIndex(std::int64_t /*index*/, const std::shared_ptr<ui::View>& /*draggetView*/,
                                              double /*withProgress*/) {
    isItemMove = true;
}

void ShelfViewController::didEndMoveItemWithIndex(std::int64_t index, const std::shared_ptr<ui::View>& draggetView,
                                                 bool fromButton) {
    auto strip = shelfView.lock();
    if (promoIsShowing) {
        reportPromoMessagesEvent(PromoMessageEvent::EventAction::hide);
        promoIsShowing = false;
    }
    // The drag is over whatever happens next.
    isItemMove = false;
    const std::int64_t count = dataManager.itemsCount();
    if (count > 0 && index >= count) index = count - 1;
    const Product product = dataManager.getProduct(index);
    const auto cart = shelfBasketFocused(*this);
    auto carts = CartsManager::current();
    if (!cart || !carts || product.productId().empty() || product.productId() == emptyStringID) {
        if (draggetView) draggetView->removeFromSuperview();
        shelfBasketSetTapEnabled(strip, true);
        if (countOfAnimatedProducts() <= 0) hideCartPreview();
        return;
    }
    const auto line = carts->addCartProduct(product.productId(), *cart, 1);
    // The panel's count and the product's tile in its grid show the new line.
    if (const auto panel = cartView.lock()) {
        panel->updateBasketLabel(std::nullopt);
        const auto page = panel->basketEngineView ? panel->basketEngineView->getFocusedCell() : nullptr;
        if (page) page->reloadItem(panel->getProductIndexPathInBasket(product.productId()).item);
    }
    shelfPromotionsAfterAdd(*this, product, line);
    handHintProductAdded(fromButton);
    // The basket panel has no grid to fly to yet: the copy goes at once, and the add still
    // counts as running for the fly-in's hold so a burst of adds sends once.
    if (draggetView) draggetView->removeFromSuperview();
    dragAndDropHandlerDelay = shelfBasketCountFor(*this, kShelfBasketFlyInHold);
    shelfBasketSetTapEnabled(strip, true);
    refreshShelfStripAfterBasketChange(strip);
    showPlusMinusButtons(true, false);
    checkMinusButtonState(false);
}

void ShelfViewController::didCancellMoveItemIndex(std::int64_t /*index*/, const std::shared_ptr<ui::View>& /*draggetView*/) {
    isItemMove = false;
    if (countOfAnimatedProducts() <= 0) hideCartPreview();
    auto strip = shelfView.lock();
    shelfBasketSetTapEnabled(strip, true);
    refreshShelfStripAfterBasketChange(strip);
}

// ---- Minus zone -------------------------------------------------------------------------------

void ShelfViewController::didTapToRemoveButton() {
    auto strip = shelfView.lock();
    const auto cart = shelfBasketFocused(*this);
    if (cart && shelfBasketIsPending(*cart)) {
        shelfBasketWarn(*this, "You can't remove product from invited basket");
        shelfBasketCancelDrag(strip);
        return;
    }
    const std::int64_t centre = strip ? strip->centerProductIndex : stripCenterIndex();
    const Product product = dataManager.getProduct(centre);
    const auto line = shelfBasketLine(cart, product.productId());
    auto carts = CartsManager::current();
    // Only a unit that is really there is taken out, reported and counted.
    if (!cart || !line || line->quantity() <= 0 || !carts) {
        checkMinusButtonState(false);
        return;
    }
    carts->removeCartProduct(product.productId(), *cart, 1);
    shelfBasketCountFor(*this, kShelfBasketMinusHold);
    refreshShelfStripAfterBasketChange(strip);
    if (auto tile = getCenterShelfView()) tile->canRemove = tile->configureProduct(cart);
    checkMinusButtonState(false);
}

}  // namespace kartova
