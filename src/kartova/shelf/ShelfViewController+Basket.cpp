#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/basket/ShelfPromotionMessages.hpp"

#include "foundation/Date.hpp"
#include "kartova/analytics/AddToCartEventSubject.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/basket/BasketCartCell.hpp"
#include "kartova/basket/BasketItemCollectionCell.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "dispatch/MainQueue.hpp"
#include "ui/views/CollectionView.hpp"
#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/extensions/LabelExtensions.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/productinfo/MetadataManager.hpp"
#include "kartova/productinfo/ProductMetaData.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"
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

constexpr double kShelfBasketFlyIn = Constants::animationDuration / 1.2;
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

// Drops what a drag or a caller queued for an add event that will not come.
void shelfBasketDiscardAddEvent() {
    if (const auto events = KovaEventManager::current()) events->addToCartSubject().discardPending();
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
        // The line must name this product's state, not keep the previous product's text.
        if (const auto label = productAvailabilityLabel.lock()) {
            ThemeBindings::set_text(*label, std::string(keys::text::OtherViews::outOfStockLabel));
        }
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
    if (count > 0 && index >= 0 && index < count) {
        // The grid shows the product's tile (or the empty place it will take) before the drop,
        // so the copy lands where the shopper sees it.
        const auto panel = cartView.lock();
        if (const auto page = panel && panel->basketEngineView ? panel->basketEngineView->getFocusedCell() : nullptr) {
            page->scrollToProduct(dataManager.getProduct(index).productId(), true);
        }
        shelfBasketSetTapEnabled(strip, false);
    }
}

void ShelfViewController::didMoveItemWithIndex(std::int64_t /*index*/, const std::shared_ptr<ui::View>& /*draggetView*/,
                                              double /*withProgress*/) {
    isItemMove = true;
}

void ShelfViewController::didEndMoveItemWithIndex(std::int64_t index, const std::shared_ptr<ui::View>& draggetView,
                                                 bool fromButton) {
    auto strip = shelfView.lock();
    ui::BannerPresenter::shared().hide(true);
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
    const auto refuse = [&] {
        // No add follows: what the drop queued for its add event goes with it.
        shelfBasketDiscardAddEvent();
        if (draggetView) draggetView->removeFromSuperview();
        shelfBasketSetTapEnabled(strip, true);
        if (countOfAnimatedProducts() <= 0) hideCartPreview();
    };
    if (!cart || !carts || product.productId().empty() || product.productId() == emptyStringID) {
        refuse();
        return;
    }
    if (shelfBasketIsPending(*cart)) {
        shelfBasketWarn(*this, "You can't add product to shared basket");
        refuse();
        return;
    }
    const auto panel = cartView.lock();
    const auto page = panel && panel->basketEngineView ? panel->basketEngineView->getFocusedCell() : nullptr;
    const auto before = shelfBasketLine(cart, product.productId());
    if (page) {
        panel->addProduct(product.productId(), true, true, 1);
        // The count shows the add at once; the tile shows when the copy has landed.
        panel->updateBasketLabel(std::nullopt);
    } else {
        // A panel not set up yet has no page: the line goes straight into the focused cart.
        carts->addCartProduct(product.productId(), *cart, 1);
    }
    const auto line = shelfBasketLine(cart, product.productId());
    handHintProductAdded(fromButton);
    shelfPromotionsAfterAdd(*this, product, line);
    const auto grid = page ? page->collectionView : nullptr;
    if (!grid) {
        // No grid to fly to: the copy goes at once, and the add still counts as running for the
        // fly-in's hold so a burst of adds sends once.
        if (draggetView) draggetView->removeFromSuperview();
        if (panel) panel->updateBasketLabel(std::nullopt);
        dragAndDropHandlerDelay = shelfBasketCountFor(*this, kShelfBasketFlyInHold);
        shelfBasketSetTapEnabled(strip, true);
        refreshShelfStripAfterBasketChange(strip);
        showPlusMinusButtons(true, false);
        checkMinusButtonState(false);
        reportAddToCartAnalyticsEvent(product.productId());
        return;
    }
    // A product new to the cart flies to the grid's last position, one already there to its tile.
    const ui::IndexPath position = page->getProductIndexPath(before);
    setCountOfAnimatedProducts(countOfAnimatedProducts() + 1);
    std::weak_ptr<ShelfViewController> weakSelf = sharedSelf();
    std::weak_ptr<BasketCartCell> weakPage = page;
    dispatch::MainQueue::shared().async([weakSelf, weakPage, draggetView, position] {
        const auto self = weakSelf.lock();
        const auto page = weakPage.lock();
        if (!self) return;
        if (!page || !page->collectionView) {
            if (draggetView) draggetView->removeFromSuperview();
            self->setCountOfAnimatedProducts(self->countOfAnimatedProducts() - 1);
            return;
        }
        self->flyDroppedCopy(page, draggetView, position);
    });
    reportAddToCartAnalyticsEvent(product.productId());
}

void ShelfViewController::flyDroppedCopy(const std::shared_ptr<BasketCartCell>& page,
                                         const std::shared_ptr<ui::View>& draggetView, ui::IndexPath position) {
    const auto grid = page->collectionView;
    const auto strip = shelfView.lock();
    std::weak_ptr<ShelfViewController> weakSelf = sharedSelf();
    ui::View* screen = &view();
    const unsigned options = ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState;
    ui::View::animate(
        kShelfBasketFlyIn, 0, options,
        [grid, draggetView, position, screen, strip] {
            if (!grid->cellForItem(position)) grid->reloadData();
            const auto attributes = grid->layoutAttributesForItem(position);
            const ui::Rect target = attributes ? grid->convertRectTo(attributes->frame, screen) : ui::Rect{};
            if (draggetView) draggetView->setFrame(target);
            refreshShelfStripAfterBasketChange(strip);
        },
        [weakSelf, page, draggetView, position](bool) {
            const auto self = weakSelf.lock();
            if (draggetView) draggetView->removeFromSuperview();
            if (!self) return;
            if (const auto panel = self->cartView.lock()) panel->updateBasketLabel(std::nullopt);
            page->reloadItem(position.item);
            if (auto* tile = dynamic_cast<BasketItemCollectionCell*>(page->collectionView->cellForItem(position))) {
                tile->setHidden(false);
            }
            self->showPlusMinusButtons(true, false);
            self->checkMinusButtonState(false);
            ShelfViewController* raw = self.get();
            std::weak_ptr<ShelfViewController> weak = self;
            self->dragAndDropHandlerDelay = Utilities::delay(kShelfBasketFlyInHold, [raw, weak] {
                if (weak.expired()) return;
                raw->setCountOfAnimatedProducts(raw->countOfAnimatedProducts() - 1);
            });
        });
    shelfBasketSetTapEnabled(strip, true);
    checkMinusButtonState(false);
}

void ShelfViewController::didCancellMoveItemIndex(std::int64_t /*index*/, const std::shared_ptr<ui::View>& /*draggetView*/) {
    isItemMove = false;
    shelfBasketDiscardAddEvent();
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
    reportRemoveFromCartEvent(product.productId(), CartEvent::Location::shelf, CartEvent::Gesture::tapMinus);
    shelfBasketCountFor(*this, kShelfBasketMinusHold);
    const auto panel = cartView.lock();
    if (panel && panel->basketEngineView && panel->basketEngineView->getFocusedCell()) {
        panel->removeProduct(product.productId(), false);
    } else {
        carts->removeCartProduct(product.productId(), *cart, 1);
    }
    refreshShelfStripAfterBasketChange(strip);
    if (auto tile = getCenterShelfView()) {
        shelfPromotionTextAfterTap(*this, tile->cartProduct, false);
        tile->canRemove = tile->configureProduct(cart);
    }
    if (const auto layer = shelfLayer()) layer->minusButtonTapAnimation();
    checkMinusButtonState(false);
}

}  // namespace kartova
