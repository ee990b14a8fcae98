#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/basket/BasketCartCell.hpp"
#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/carts/CartsServiceProtocol.hpp"
#include "kartova/categories/CategoryController.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/util/DeviceExtensions.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/shelfparts/tile/CenteredPriceViewWithPromotion.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "kartova/util/Utilities.hpp"

#include "ui/app/Application.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/app/Window.hpp"

#include <functional>
#include <memory>

// The basket drawer peeks up by one row of items while a tile is dragged off the shelf, so the
// tile can be dropped on it. Where it peeks from depends on what else is on screen, so each
// shelf state has its own show and hide. Constraint changes are made at once and animated by one
// layout pass of the root view.

namespace kartova {

namespace {

// Space the rich content page keeps between itself and the shelf, and the preview's extra lift
// over a rich content page.
constexpr double kCartPreviewRichGap = 12;
// The bottom bar's rise over the category browser when the phone has no home indicator.
constexpr double kCartPreviewCategoryBarGap = 12;
// The keyboard preview keeps the drawer this far above the keyboard.
constexpr double kCartPreviewKeyboardGap = 12;

void cartPreviewSet(const ShelfViewController::Outlet& constraint, double constant) {
    if (constraint) constraint->setConstant(constant);
}

void cartPreviewActivate(const ShelfViewController::Outlet& constraint, bool active) {
    if (constraint) constraint->setActive(active);
}

void cartPreviewDetails(const std::shared_ptr<BasketView>& drawer, double constant) {
    if (drawer && drawer->detailsToCartView) drawer->detailsToCartView->setConstant(constant);
}

void cartPreviewFrame(const std::shared_ptr<BasketView>& drawer, bool open) {
    if (drawer) drawer->setCollectionViewFrameForPreview(open);
}

void cartPreviewAlpha(const std::shared_ptr<ui::View>& view, double alpha) {
    if (view) view->setAlpha(alpha);
}

bool cartPreviewCategoriesFullyOpened(const ShelfViewController& shelf) {
    return shelf.categoriesVC && static_cast<CategoriesMode>(shelf.categoriesVC->categoriesMode) == CategoriesMode::fullyOpened;
}

double cartPreviewCategoriesHeight(bool fullyOpened) {
    return fullyOpened ? LayoutConstants::categoriesViewFullyOpenedHeight()
                       : LayoutConstants::categoriesViewPartiallyOpenedHeight();
}

}  // namespace

// ---- Measures ------------------------------------------------------------------------------------

double ShelfViewController::cartPreviewLift() const {
    const auto drawer = cartView.lock();
    const auto page = drawer && drawer->basketEngineView ? drawer->basketEngineView->getFocusedCell() : nullptr;
    if (!page) return 0;
    return page->itemSize + drawer->previewPadding;
}

double ShelfViewController::basketPreviewOffset() const {
    if (currentPreviewState == ShelfBasketPreviewState::previewClosed) return 0;
    return cartPreviewLift();
}

double ShelfViewController::cartPreviewSafeBottom() {
    const auto* window = ui::Application::shared().keyWindow();
    return window ? window->safeAreaInsets().bottom : 0;
}

double ShelfViewController::cartPreviewBarcodeFactor(DeviceTypes type) {
    return type == DeviceTypes::iphone6 || type == DeviceTypes::iphone5 ? 0.33 : 0.24;
}

double ShelfViewController::cartPreviewKeyboardSpacing(DeviceTypes type) {
    switch (type) {
        case DeviceTypes::iphone6: return 8;
        case DeviceTypes::iphone5: return 4;
        case DeviceTypes::iphoneX: return 16;
        case DeviceTypes::iphonePlus:
        case DeviceTypes::iphoneXSMAX: return 24;
    }
    return 24;
}

DeviceTypes ShelfViewController::cartPreviewDeviceClass() {
    return Utilities::checkIPhoneFromUIDevice(DeviceExtensions::modelName());
}

void ShelfViewController::animateCartPreview(unsigned options, std::function<void()> block,
                                             std::function<void()> completion) {
    const auto self = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    std::weak_ptr<ShelfViewController> weak = self;
    ui::View::animate(
        Constants::animationDuration, 0, options,
        [weak, block] {
            const auto shelf = weak.lock();
            if (!shelf) return;
            if (block) block();
            shelf->view().layoutIfNeeded();
        },
        [weak, completion](bool) {
            if (weak.lock() && completion) completion();
        });
}

// ---- Choosing by state ----------------------------------------------------------------------------

void ShelfViewController::showCartPreview() {
    using S = ShelfViewControllerState;
    using P = ShelfBasketPreviewState;
    // A screen whose views were never loaded has no drawer to move.
    if (!isViewLoaded()) return;
    switch (currentState()) {
        case S::normalState:
            currentPreviewState = P::previewForNormalState;
            showPreviewForNormalState();
            break;
        case S::categoryViewState:
            currentPreviewState = P::previewForCategories;
            showPreviewForCategoryState();
            break;
        case S::barcodeViewState:
            currentPreviewState = P::previewForBarcode;
            showPreviewForBarCodeState();
            break;
        case S::productInfoViewState:
            currentPreviewState = P::previewForProductInfo;
            showPreviewForProductInfoState();
            break;
        case S::keyboardState:
            currentPreviewState = P::previewKeyboard;
            showPreviewForKeyboardState();
            break;
        case S::richContentViewState:
            currentPreviewState = P::previewForRichContent;
            showPreviewForRichContentState();
            break;
        case S::productInfoRichContentState:
            currentPreviewState = P::previewForProductInfoWithRichContent;
            showPreviewForProductInfoRichContentState();
            break;
        case S::cartViewState:
            if (isCartPickerOpen()) {
                if (const auto drawer = cartView.lock()) drawer->showCartPicker(true, std::nullopt, true);
            }
            break;
        default: break;
    }
}

void ShelfViewController::hideCartPreview() {
    using S = ShelfViewControllerState;
    // The normal state's preview fades the side buttons and its own hide brings them back; a
    // preview that ends in another state (the drop opened the drawer) brings them back here.
    if (currentPreviewState == ShelfBasketPreviewState::previewForNormalState && currentState() != S::normalState) {
        cartPreviewAlpha(multiShelfButton, 1);
        cartPreviewAlpha(voiceButton, 1);
    }
    // A screen whose views were never loaded only forgets the preview.
    if (isViewLoaded()) {
        switch (currentState()) {
            case S::normalState: hidePreviewForNormalState(); break;
            case S::categoryViewState: hidePreviewForCategoryState(); break;
            case S::barcodeViewState: hidePreviewForBarCodeState(); break;
            case S::productInfoViewState: hidePreviewForProductInfoState(); break;
            case S::keyboardState: hidePreviewForKeyboardState(); break;
            case S::richContentViewState: hidePreviewForRichContentState(); break;
            case S::productInfoRichContentState: hidePreviewForProductInfoRichContentState(); break;
            case S::cartViewState: hidePreviewForCartViewState(); break;
            default: break;
        }
    }
    if (richContentPanGesture) richContentPanGesture->setEnabled(true);
    currentPreviewState = ShelfBasketPreviewState::previewClosed;
}

// ---- Show ------------------------------------------------------------------------------------------

namespace {
constexpr unsigned kCartPreviewOptions = ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState;
}  // namespace

void ShelfViewController::showPreviewForNormalState() {
    const auto drawer = cartView.lock();
    cartPreviewFrame(drawer, true);
    cartPreviewActivate(multiShelfButtonConnectionToBottomBar, true);
    cartPreviewActivate(cartToBubblesConnectionMinLimit, false);
    cartPreviewSet(cartViewToBottom, cartPreviewLift() + LayoutConstants::bottomBarHeight());
    hideOutOfStockLabel(true);
    // The raised drawer fills the band the voice and multi-shelf buttons stand in: they fade out
    // until the hide brings them back, instead of lying over its row of items.
    std::weak_ptr<ShelfViewController> weak = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    animateCartPreview(kCartPreviewOptions, [weak] {
        const auto self = weak.lock();
        if (!self) return;
        cartPreviewAlpha(self->multiShelfButton, 0);
        cartPreviewAlpha(self->voiceButton, 0);
    }, nullptr);
}

void ShelfViewController::showPreviewForBarCodeState() {
    const auto drawer = cartView.lock();
    cartPreviewFrame(drawer, true);
    cartPreviewActivate(multiShelfButtonConnectionToBottomBar, true);
    cartPreviewSet(bottomBarPosition, LayoutConstants::mainScreenHeight() * cartPreviewBarcodeFactor(cartPreviewDeviceClass()) +
                                          LayoutConstants::bottomBarHeight() - cartPreviewLift());
    animateCartPreview(kCartPreviewOptions, nullptr, nullptr);
}

void ShelfViewController::showPreviewForCategoryState() {
    const auto drawer = cartView.lock();
    const bool full = cartPreviewCategoriesFullyOpened(*this);
    const double k = cartPreviewCategoriesHeight(full) + LayoutConstants::bottomBarHeight() - cartPreviewLift();
    cartPreviewActivate(multiShelfButtonConnectionToBottomBar, !full);
    if (full) {
        cartPreviewDetails(drawer, -BasketView::basketViewHeight);
        cartPreviewSet(cartViewToBottom, k + cartPreviewSafeBottom() +
                                             (isIphoneX ? 0 : LayoutConstants::bottomBarBottomViewHeight()));
        if (const auto price = std::dynamic_pointer_cast<CenteredPriceViewWithPromotion>(productPriceView)) {
            price->setBottomDetailsMode(BottomDetailsMode::hidden());
            price->updateBottomDetailsLabel();
        }
        cartPreviewAlpha(drawer, 0);
        cartPreviewAlpha(multiShelfButton, 0);
        cartPreviewAlpha(voiceButton, 0);
    }
    cartPreviewSet(bottomBarPosition, k - (isIphoneX ? LayoutConstants::bottomBarBottomViewHeight() : kCartPreviewCategoryBarGap));
    cartPreviewFrame(drawer, true);
    animateCartPreview(ui::animationBeginFromCurrentState, nullptr, nullptr);
}

void ShelfViewController::showPreviewForProductInfoState() {
    cartPreviewActivate(multiShelfButtonConnectionToBottomBar, true);
    cartPreviewSet(cartViewToBottom, cartPreviewLift());
    cartPreviewFrame(cartView.lock(), true);
    animateCartPreview(kCartPreviewOptions, nullptr, nullptr);
}

void ShelfViewController::showPreviewForKeyboardState() {
    const auto drawer = cartView.lock();
    cartPreviewDetails(drawer, -BasketView::basketViewHeight);
    cartPreviewFrame(drawer, true);
    cartPreviewActivate(multiShelfButtonConnectionToBottomBar, true);
    cartPreviewActivate(cartToBubblesConnectionMinLimit, false);
    cartPreviewSet(cartViewToBottom,
                   cartPreviewLift() + lastKeyboardHeight() + kCartPreviewKeyboardGap + cartPreviewSafeBottom());
    cartPreviewAlpha(drawer, 0);
    cartPreviewAlpha(multiShelfButton, 0);
    cartPreviewAlpha(voiceButton, 0);
    cartPreviewSet(cartToShelfMin, 0);
    cartPreviewSet(shelfToPriceLayout, 1);
    cartPreviewSet(productNameToTopMin, 1);
    std::weak_ptr<ShelfViewController> weak = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    animateCartPreview(kCartPreviewOptions, nullptr, [weak] {
        const auto self = weak.lock();
        if (!self) return;
        // The drawer stays hidden under the keyboard until the preview ends.
        cartPreviewAlpha(self->multiShelfButton, 1);
        cartPreviewAlpha(self->voiceButton, 1);
    });
}

void ShelfViewController::showPreviewForRichContentState() {
    const auto drawer = cartView.lock();
    const double s = cartPreviewSafeBottom();
    const double minimal = richContentViewMinimalHeight();
    const double lift = cartPreviewLift() + kCartPreviewRichGap;
    if (richContentPanGesture) richContentPanGesture->setEnabled(false);
    cartPreviewFrame(drawer, true);
    cartPreviewSet(cartViewToBottom, minimal - LayoutConstants::bottomBarHeight() + 2 * s);
    cartPreviewDetails(drawer, -BasketView::basketViewHeight);
    cartPreviewActivate(multiShelfButtonConnectionToBottomBar, true);
    const double position = minimal - lift + s;
    cartPreviewSet(richContentPosition, position);
    cartPreviewSet(richContentToShelfConnection, minimal - position + kCartPreviewRichGap);
    animateCartPreview(kCartPreviewOptions, nullptr, nullptr);
}

void ShelfViewController::showPreviewForProductInfoRichContentState() {
    cartPreviewActivate(multiShelfButtonConnectionToBottomBar, true);
    cartPreviewSet(cartViewToBottom, cartPreviewLift() + cartPreviewSafeBottom());
    cartPreviewFrame(cartView.lock(), true);
    animateCartPreview(kCartPreviewOptions, nullptr, nullptr);
}

// ---- Hide ------------------------------------------------------------------------------------------
// Completions read the preview state when they run: a preview started again meanwhile keeps its
// constraints and its open collection frame.

void ShelfViewController::hidePreviewForNormalState() {
    cartPreviewSet(cartViewToBottom, LayoutConstants::bottomBarHeight());
    cartPreviewDetails(cartView.lock(), 0);
    std::weak_ptr<ShelfViewController> weak = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    animateCartPreview(
        kCartPreviewOptions,
        [weak] {
            const auto self = weak.lock();
            if (!self) return;
            cartPreviewAlpha(self->cartView.lock(), 1);
            cartPreviewAlpha(self->multiShelfButton, 1);
            cartPreviewAlpha(self->voiceButton, 1);
        },
        [weak] {
            const auto self = weak.lock();
            if (!self) return;
            const bool closed = self->currentPreviewState == ShelfBasketPreviewState::previewClosed;
            cartPreviewActivate(self->multiShelfButtonConnectionToBottomBar, !closed);
            if (self->isBubblesMagnitedToCart()) cartPreviewActivate(self->cartToBubblesConnectionMinLimit, closed);
            const auto drawer = self->cartView.lock();
            cartPreviewFrame(drawer, !closed);
            const auto product = self->getCentralProduct();
            const auto page = drawer && drawer->basketEngineView ? drawer->basketEngineView->getFocusedCell() : nullptr;
            const auto carts = CartsManager::current();
            const auto service = carts ? carts->service() : nullptr;
            if (!product || !page || !page->basket() || !service) return;
            if (const auto line = service->fetchCartProduct(*page->basket(), product->productId(), true)) {
                self->checkForOutOfStock(line, true);
            }
        });
}

void ShelfViewController::hidePreviewForBarCodeState() {
    cartPreviewSet(bottomBarPosition, LayoutConstants::mainScreenHeight() * cartPreviewBarcodeFactor(cartPreviewDeviceClass()) +
                                          LayoutConstants::bottomBarHeight());
    animateCartPreview(kCartPreviewOptions, nullptr, cartPreviewCompletion());
}

void ShelfViewController::hidePreviewForCategoryState() {
    const bool full = cartPreviewCategoriesFullyOpened(*this);
    cartPreviewSet(bottomBarPosition, cartPreviewCategoriesHeight(full) + LayoutConstants::bottomBarHeight() -
                                          LayoutConstants::bottomBarBottomViewHeight());
    // The partial height, even though the browser is fully opened.
    if (full) cartPreviewSet(cartViewToBottom, LayoutConstants::categoriesViewPartiallyOpenedHeight());
    std::weak_ptr<ShelfViewController> weak = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    animateCartPreview(ui::animationBeginFromCurrentState, nullptr, [weak, full] {
        const auto self = weak.lock();
        if (!self) return;
        const bool closed = self->currentPreviewState == ShelfBasketPreviewState::previewClosed;
        cartPreviewActivate(self->multiShelfButtonConnectionToBottomBar, !full && !closed);
    });
}

void ShelfViewController::hidePreviewForProductInfoState() {
    cartPreviewSet(cartViewToBottom, 0);
    std::weak_ptr<ShelfViewController> weak = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    animateCartPreview(
        kCartPreviewOptions,
        [weak] {
            if (const auto self = weak.lock()) cartPreviewFrame(self->cartView.lock(), false);
        },
        cartPreviewCompletion());
}

void ShelfViewController::hidePreviewForKeyboardState() {
    enableCartToShelfConstraints();
    cartPreviewSet(cartViewToBottom, LayoutConstants::bottomBarHeight());
    cartPreviewAlpha(multiShelfButton, 0);
    cartPreviewAlpha(voiceButton, 0);
    const double g = cartPreviewKeyboardSpacing(cartPreviewDeviceClass());
    cartPreviewSet(cartToShelfMin, g);
    cartPreviewSet(shelfToPriceLayout, g);
    cartPreviewSet(productNameToTopMin, g);
    std::weak_ptr<ShelfViewController> weak = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    animateCartPreview(kCartPreviewOptions, nullptr, [weak] {
        const auto self = weak.lock();
        if (!self) return;
        const bool closed = self->currentPreviewState == ShelfBasketPreviewState::previewClosed;
        cartPreviewActivate(self->multiShelfButtonConnectionToBottomBar, !closed);
        if (self->isBubblesMagnitedToCart()) cartPreviewActivate(self->cartToBubblesConnectionMinLimit, closed);
        self->view().layoutIfNeeded();
        const auto drawer = self->cartView.lock();
        cartPreviewFrame(drawer, !closed);
        cartPreviewAlpha(self->multiShelfButton, 1);
        cartPreviewAlpha(self->voiceButton, 1);
        cartPreviewAlpha(drawer, 1);
    });
}

void ShelfViewController::hidePreviewForRichContentState() {
    cartPreviewSet(richContentPosition, richContentViewMinimalHeight() + cartPreviewSafeBottom());
    cartPreviewSet(richContentToShelfConnection, kCartPreviewRichGap);
    std::weak_ptr<ShelfViewController> weak = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    animateCartPreview(kCartPreviewOptions, nullptr, [weak] {
        const auto self = weak.lock();
        if (!self) return;
        const bool closed = self->currentPreviewState == ShelfBasketPreviewState::previewClosed;
        cartPreviewActivate(self->multiShelfButtonConnectionToBottomBar,
                            self->currentState() == ShelfViewControllerState::richContentViewState);
        cartPreviewFrame(self->cartView.lock(), !closed);
        if (self->richContentPanGesture) self->richContentPanGesture->setEnabled(true);
    });
}

void ShelfViewController::hidePreviewForProductInfoRichContentState() {
    cartPreviewSet(cartViewToBottom, cartPreviewSafeBottom() - richContentTopViewHeight);
    std::weak_ptr<ShelfViewController> weak = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    animateCartPreview(
        kCartPreviewOptions,
        [weak] {
            if (const auto self = weak.lock()) cartPreviewFrame(self->cartView.lock(), false);
        },
        cartPreviewCompletion());
}

std::function<void()> ShelfViewController::cartPreviewCompletion() {
    std::weak_ptr<ShelfViewController> weak = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    return [weak] {
        const auto self = weak.lock();
        if (!self) return;
        const bool closed = self->currentPreviewState == ShelfBasketPreviewState::previewClosed;
        cartPreviewActivate(self->multiShelfButtonConnectionToBottomBar, !closed);
        cartPreviewFrame(self->cartView.lock(), !closed);
    };
}

}  // namespace kartova
