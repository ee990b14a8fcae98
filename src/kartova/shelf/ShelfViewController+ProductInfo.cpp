
#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/basket/DefaultBuyButtonView.hpp"
#include "kartova/richcontent/RichContentViewController.hpp"
#include "kartova/categories/CategoryController.hpp"
#include "kartova/categories/FavoritesCategory.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/productinfo/KovaProductInfoView.hpp"
#include "kartova/productinfo/ProductInfoPriceCells.hpp"
#include "kartova/productinfo/ProductInfoView.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/shelfparts/ShelfProvider.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"
#include "kartova/util/ManagerFeedback.hpp"

#include "foundation/Date.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/views/ScrollView.hpp"

#include <cmath>

namespace kartova {
namespace {

constexpr double kShelfProductInfoMoveDuration = 0.35;
constexpr double kShelfProductInfoFlickSpeed = 800;  // points per second, downwards
// Between an open basket preview's row and the drawer.
constexpr double kShelfProductInfoPreviewGap = 12;

double shelfProductInfoNow() { return foundation::Date::now().secondsSince1970; }

void shelfProductInfoSet(const ShelfViewController::Outlet& constraint, double value) {
    if (constraint) constraint->setConstant(value);
}

/// Forwards the drawer's calls to the shelf that owns both.
class ShelfProductInfoBridge : public ProductInfoDelegate {
public:
    explicit ShelfProductInfoBridge(ShelfViewController& shelf) : shelf_(shelf) {}
    void productInfoWillBeginDragging() override { shelf_.productInfoWillBeginDragging(); }
    void productInfoDidScrollByUser(ui::ScrollView& scrollView) override { shelf_.productInfoDidScrollByUser(scrollView); }
    void updateProductInfoAppearanceAfterScrolling() override { shelf_.updateProductInfoAppearanceAfterScrolling(); }
    void showRangeProducts(int startIndex, const RangeProducts& products) override {
        shelf_.showRangeProducts(startIndex, products);
    }
    void addProduct(std::optional<CartEvent::Gesture> gesture) override { shelf_.addProduct(gesture); }
    std::shared_ptr<ProductView> getCenterShelfView() override { return shelf_.getCenterShelfView(); }
    void refreshFavoritesCategory() override { shelf_.refreshFavoritesCategory(); }

private:
    ShelfViewController& shelf_;
};

// The side buttons just below the basket (the drawer is up) or, in their resting order, just
// above the bubbles' container; the multi-shelf button first, then the microphone.
void shelfProductInfoMoveSideButtons(ShelfViewController& shelf, ui::View& sibling, bool above) {
    auto& root = shelf.view();
    if (sibling.superview() != &root) return;
    for (const auto& button : {shelf.multiShelfButton, shelf.voiceButton}) {
        if (!button || button->superview() != &root) continue;
        if (above) {
            root.insertSubviewAbove(button, &sibling);
        } else {
            root.insertSubviewBelow(button, &sibling);
        }
    }
}

// The page's fake view follows the drawer: up under the page's top bar while the drawer is
// open over the page, below the page when it closes back to it.
void shelfProductInfoAnimateFakeView(ShelfViewController& shelf, bool show) {
    const auto page = shelf.richContentVC;
    if (!page) return;
    ui::View::animate(kShelfProductInfoMoveDuration, 0, ui::animationBeginFromCurrentState | ui::animationCurveEaseOut,
                      [page, show] {
                          if (show) {
                              page->showFakeView();
                          } else {
                              page->hideFakeView();
                          }
                      });
}

void shelfProductInfoMoveSideButtonsAboveBubbles(ShelfViewController& shelf) {
    if (const auto bubbles = shelf.bubblesViewContainer.lock()) shelfProductInfoMoveSideButtons(shelf, *bubbles, true);
}

}  // namespace

// ---- Building ------------------------------------------------------------------------------------

void ShelfViewController::configureProductInfoViewContainer() {
    const auto container = productInfoViewContainer.lock();
    if (!container) return;
    container->setHidden(false);
    ThemeBindings::setT_backgroundColor(*container, std::string(keys::theme::ProductInfoViewContainer::backgroundColor));
    productInfoPanGesture_ = std::make_shared<ui::PanGestureRecognizer>(
        [this](ui::GestureRecognizer& gesture) { handleProductInfoViewContainerPanGesture(gesture); });
    container->addGestureRecognizer(productInfoPanGesture_);

    productInfoDrawerSignView_ = ui::View::make<ui::View>();
    ThemeBindings::setT_backgroundColor(*productInfoDrawerSignView_,
                                        std::string(keys::theme::ProductInfoViewContainer::drawerSignViewColor));
    productInfoDrawerSignView_->setClipsToBounds(true);
    productInfoDrawerSignView_->layer().setCornerRadius(2);
    productInfoDrawerSignView_->setUserInteractionEnabled(false);
    container->addSubview(productInfoDrawerSignView_);
    productInfoDrawerSignView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate({
        productInfoDrawerSignView_->heightAnchor().constraintEqualToConstant(4),
        productInfoDrawerSignView_->widthAnchor().constraintEqualToConstant(50),
        productInfoDrawerSignView_->topAnchor().constraintEqualTo(container->topAnchor(), 11),
        productInfoDrawerSignView_->centerXAnchor().constraintEqualTo(container->centerXAnchor()),
    });
}

void ShelfViewController::setupProductInfoView() {
    const auto container = productInfoViewContainer.lock();
    const auto layer = ShelfCustomizationLayer::current();
    if (!container || !layer) return;
    productInfoView = layer->getCustomProductInfoView();
    if (!productInfoView) return;
    productInfoDelegate_ = std::make_shared<ShelfProductInfoBridge>(*this);
    container->addSubview(productInfoView);
    productInfoView->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate({
        productInfoView->leadingAnchor().constraintEqualTo(container->leadingAnchor()),
        productInfoView->trailingAnchor().constraintEqualTo(container->trailingAnchor()),
        productInfoView->topAnchor().constraintEqualTo(container->topAnchor(), 26),
        productInfoView->bottomAnchor().constraintEqualTo(container->bottomAnchor()),
    });
}

// ---- Opening and closing -------------------------------------------------------------------------

double ShelfViewController::productInfoRaise() const { return productInfoViewPosition ? productInfoViewPosition->constant() : 0; }

void ShelfViewController::setProductInfoRaise(double raise) { shelfProductInfoSet(productInfoViewPosition, raise); }

void ShelfViewController::openProductInfo(const Product& product) {
    openProductInfo(product, std::nullopt, std::nullopt, false, false);
}

void ShelfViewController::openProductInfo(const Product& product, std::optional<ProductInfoSections> section,
                                          const std::optional<std::string>& attributeAliasName, bool medical,
                                          bool isCartViewOpen) {
    using S = ShelfViewControllerState;
    if (productInfoView) productInfoView->state = ProductInfoStates::normal;
    double delay = 0;
    switch (currentState_) {
        case S::normalState:
        case S::richContentViewState: prepareProductInfo(); break;
        case S::productInfoViewState:
            showProductPriceLabelBy(product.productId(), product);
            checkShowPromoSignView(true, std::nullopt);
            break;
        case S::productInfoRichContentState:
            showProductPriceLabelBy(getCentralProductID(), std::nullopt);
            checkShowPromoSignView(true, std::nullopt);
            if (const auto strip = shelfView.lock()) strip->showPromoContainer();
            break;
        case S::cartViewState:
            prepareProductInfo();
            returnToNormalState();
            delay = 0.01;
            break;
        case S::keyboardState:
            prepareProductInfo();
            returnToNormalState();
            delay = 2 * Constants::animationDuration;
            break;
        default:
            prepareProductInfo();
            returnToNormalState();
            delay = 1.5 * Constants::animationDuration;
            break;
    }
    showHideProductInfoView(false, delay, product, section, attributeAliasName, medical, isCartViewOpen);
}

void ShelfViewController::prepareProductInfo() {
    if (bubblesDelay_) bubblesDelay_(true);
    if (productPriceView) productPriceView->hideProductPriceLabel(Constants::animationDuration);
    if (const auto strip = shelfView.lock()) strip->hidePromoContainer();
    if (promotionSignView) hidePromotionSignView(true);
}

void ShelfViewController::hideProductInfo() {
    showHideProductInfoView(true, 0, std::nullopt, std::nullopt, std::nullopt, false, false);
}

void ShelfViewController::showHideProductInfoView(bool hide, double delay) {
    showHideProductInfoView(hide, delay, std::nullopt, std::nullopt, std::nullopt, false, false);
}

void ShelfViewController::showHideProductInfoView(bool hide, double delay, std::optional<Product> product,
                                                  std::optional<ProductInfoSections> section,
                                                  std::optional<std::string> attributeAliasName, bool medical,
                                                  bool isCartViewOpen) {
    if (productInfoDelayClosure_) productInfoDelayClosure_(true);
    const std::weak_ptr<ui::ViewController> weakSelf = shared_from_this();
    productInfoDelayClosure_ = Utilities::delay(
        delay, [weakSelf, hide, product = std::move(product), section, attributeAliasName = std::move(attributeAliasName), medical,
                isCartViewOpen]() mutable {
            if (const auto self = std::static_pointer_cast<ShelfViewController>(weakSelf.lock())) {
                self->runProductInfoStep(hide, std::move(product), section, std::move(attributeAliasName), medical, isCartViewOpen);
            }
        });
}

void ShelfViewController::runProductInfoStep(bool hide, std::optional<Product> product, std::optional<ProductInfoSections> section,
                                             std::optional<std::string> attributeAliasName, bool medical, bool isCartViewOpen) {
    using S = ShelfViewControllerState;
    stopRecognizing();
    const bool closing = hide || currentState_ == S::productInfoViewState || currentState_ == S::productInfoRichContentState;
    // An open basket preview keeps its row (the focused page's tiles) above the drawer.
    const double previewOffset =
        currentPreviewState == ShelfBasketPreviewState::previewClosed ? 0 : cartPreviewLift() + kShelfProductInfoPreviewGap;
    const double bottomBar = LayoutConstants::bottomBarHeight();
    const double openHeight = LayoutConstants::productInfoViewHeight();
    const auto drawer = cartView.lock();
    if (productInfoView) productInfoView->delegate = productInfoDelegate_;

    switch (currentState_) {
        case S::productInfoViewState:
            shelfProductInfoSet(cartViewToBottom, bottomBar);
            shelfProductInfoSet(bottomBarPosition, isCartViewOpen ? 0 : bottomBar);
            setProductInfoRaise(0);
            setCurrentState(S::normalState);
            if (productInfoView) productInfoView->state = ProductInfoStates::normal;
            if (const auto centred = getCentralProduct()) showProductPriceLabelBy(centred->productId(), centred);
            break;
        case S::productInfoRichContentState:
            // Back to the rich content page at its partial height.
            shelfProductInfoSet(cartViewToBottom, richContentViewMinimalHeight() - (richContentHidesBottomBar() ? bottomBar : 0));
            shelfProductInfoSet(richContentPosition, richContentViewMinimalHeight() - previewOffset + cartPreviewSafeBottom());
            setProductInfoRaise(0);
            shelfProductInfoSet(bottomBarPosition, 0);
            setCurrentState(S::richContentViewState);
            if (const auto centred = getCentralProduct()) showProductPriceLabelBy(centred->productId(), centred);
            if (productInfoView) productInfoView->state = ProductInfoStates::normal;
            shelfProductInfoAnimateFakeView(*this, false);
            break;
        case S::richContentViewState:
            // Over the page: the page shrinks to its top bar and the basket's carousel goes up
            // behind its top panel.
            if (productInfoView) productInfoView->state = ProductInfoStates::normal;
            shelfProductInfoSet(richContentPosition, richContentTopViewHeight + cartPreviewSafeBottom());
            setProductInfoRaise(openHeight);
            shelfProductInfoSet(cartViewToBottom, 0);
            if (drawer) shelfProductInfoSet(drawer->detailsToCartView, -BasketView::basketViewHeight);
            setCurrentState(S::productInfoRichContentState);
            shelfProductInfoAnimateFakeView(*this, true);
            break;
        default:
            shelfProductInfoSet(cartViewToBottom, previewOffset);
            shelfProductInfoSet(bottomBarPosition, 0);
            setProductInfoRaise(closing ? 0 : openHeight);
            setCurrentState(closing ? S::normalState : S::productInfoViewState);
            if (productInfoView) productInfoView->state = ProductInfoStates::normal;
            // The side buttons go under the basket while the drawer is up.
            if (!closing && drawer) shelfProductInfoMoveSideButtons(*this, *drawer, false);
            break;
    }
    hideOutOfStockLabel(true);
    refreshMaxQuantityLabelVisibility();
    if (drawer && drawer->basketEngineView && drawer->basketEngineView->buyButtonView) {
        if (const auto state = drawer->basketEngineView->buyButtonView->currentView) state->stopAnimation();
    }

    const auto events = KovaEventManager::current();
    if (!closing) {
        if (!product) return;
        if (productInfoView) productInfoView->show(*product, 0, section, attributeAliasName, medical);
        // The report names the product the drawer shows, which is not always the centred one
        // (a basket tile opens its own product).
        productInfoShownProductId_ = product->productId();
        if (!getCentralProduct()) return;
        if (events) events->openProductInfo(Json{{"product_id", productInfoShownProductId_}});
    } else {
        if (productInfoView) productInfoView->willHide();
        showBubbles(std::nullopt, false);
        const auto centred = getCentralProduct();
        if (!centred) return;
        const auto shown = productInfoShownProductId_.empty() ? centred->productId() : productInfoShownProductId_;
        if (events) events->closeProductInfo(Json{{"product_id", shown}});
        productInfoShownProductId_.clear();
    }
    Manager::generateFeedback(FeedbackType::medium);
    if (shelfToPriceLayout) shelfToPriceLayout->setActive(closing);
    const std::weak_ptr<ui::ViewController> weakSelf = shared_from_this();
    ui::View::animate(
        kShelfProductInfoMoveDuration, 0,
        ui::animationBeginFromCurrentState | ui::animationAllowUserInteraction | ui::animationCurveEaseOut,
        [weakSelf] {
            if (const auto self = weakSelf.lock()) self->view().layoutIfNeeded();
        },
        [weakSelf, closing, product](bool) {
            const auto self = std::static_pointer_cast<ShelfViewController>(weakSelf.lock());
            if (!self || !closing) return;
            shelfProductInfoMoveSideButtonsAboveBubbles(*self);
            if (product) self->canEditProduct(product);
        });
}

void ShelfViewController::hideProductInfoWithRichContent() {
    setCurrentState(ShelfViewControllerState::normalState);
    const double bottomBar = LayoutConstants::bottomBarHeight();
    const double previewOffset = currentPreviewState == ShelfBasketPreviewState::previewClosed ? 0 : cartPreviewLift();
    shelfProductInfoSet(cartViewToBottom, previewOffset + bottomBar);
    shelfProductInfoSet(bottomBarPosition, bottomBar);
    shelfProductInfoSet(richContentPosition, 0);
    setProductInfoRaise(0);
    if (shelfToPriceLayout) shelfToPriceLayout->setActive(true);
    if (const auto drawer = cartView.lock()) shelfProductInfoSet(drawer->detailsToCartView, 0);
    if (multiShelfButtonConnectionToBottomBar) multiShelfButtonConnectionToBottomBar->setActive(true);
    setCurrentBottomBarState(BottomBarState::normalState);
    changeBottomBarState();
    const std::weak_ptr<ui::ViewController> weakSelf = shared_from_this();
    ui::View::animate(
        0.3, 0, ui::animationBeginFromCurrentState | ui::animationAllowUserInteraction | ui::animationCurveEaseIn,
        [weakSelf] {
            if (const auto self = std::static_pointer_cast<ShelfViewController>(weakSelf.lock())) {
                self->view().layoutIfNeeded();
                if (self->multiShelfButton) self->multiShelfButton->setAlpha(1);
                if (self->voiceButton) self->voiceButton->setAlpha(1);
                if (const auto bubbles = self->bubblesView.lock()) bubbles->setAlpha(1);
            }
        },
        [weakSelf](bool) {
            if (const auto self = std::static_pointer_cast<ShelfViewController>(weakSelf.lock())) {
                shelfProductInfoMoveSideButtonsAboveBubbles(*self);
            }
        });
}

// ---- Following the finger ------------------------------------------------------------------------

void ShelfViewController::handleProductInfoViewContainerPanGesture(ui::GestureRecognizer& gesture) {
    const double raise = view().bounds().size.height - gesture.locationIn(&view()).y;
    switch (gesture.state()) {
        case ui::GestureRecognizer::State::began:
            productInfoLastPositionOffset = raise;
            productInfoLastPositionCapture = shelfProductInfoNow();
            break;
        case ui::GestureRecognizer::State::changed:
            if (raise < LayoutConstants::productInfoViewHeight()) {
                setProductInfoRaise(raise);
                view().setNeedsLayout();
            }
            break;
        case ui::GestureRecognizer::State::ended: updateProductInfoAppearanceAfterScrolling(); break;
        default: break;
    }
}

void ShelfViewController::productInfoWillBeginDragging() {
    productInfoLastPositionOffset = productInfoRaise();
    productInfoLastPositionCapture = shelfProductInfoNow();
}

void ShelfViewController::productInfoDidScrollByUser(ui::ScrollView& scrollView) {
    const double y = scrollView.contentOffset().y;
    if ((y > 0 && productInfoRaise() < LayoutConstants::productInfoViewHeight()) || y < 0) {
        setProductInfoRaise(productInfoRaise() + y);
        scrollView.setContentOffset({scrollView.contentOffset().x, 0});
    }
}

void ShelfViewController::updateProductInfoAppearanceAfterScrolling() {
    using S = ShelfViewControllerState;
    if (currentState_ != S::productInfoViewState && currentState_ != S::productInfoRichContentState) return;
    const double raise = productInfoRaise();
    const double moved = raise - productInfoLastPositionOffset;
    const double elapsed = shelfProductInfoNow() - productInfoLastPositionCapture;
    const bool flickedDown = moved < 0 && (elapsed <= 0 || std::abs(moved) / elapsed > kShelfProductInfoFlickSpeed);
    if (raise < LayoutConstants::productInfoViewMinimumHeight() || flickedDown) {
        hideProductInfo();
        return;
    }
    if (raise == LayoutConstants::productInfoViewHeight()) return;
    setProductInfoRaise(LayoutConstants::productInfoViewHeight());
    const std::weak_ptr<ui::ViewController> weakSelf = shared_from_this();
    ui::View::animate(Constants::animationDuration, 0,
                      ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState | ui::animationCurveEaseOut,
                      [weakSelf] {
                          if (const auto self = weakSelf.lock()) self->view().layoutIfNeeded();
                      });
}

// ---- The drawer's other calls --------------------------------------------------------------------

void ShelfViewController::showRangeProducts(int startIndex, const RangeProducts& products) {
    const auto strip = shelfView.lock();
    if (!strip) return;
    ShelfProducts shelfProducts;
    if (const auto* result = std::get_if<db::Results<Product>>(&products)) shelfProducts = *result;
    if (const auto* ids = std::get_if<std::vector<std::string>>(&products)) shelfProducts = *ids;
    auto provider = createShelfProvider(ShelfProviderType::AlternativeProducts, std::move(shelfProducts));
    strip->makeTransitionToProductsWithScrollIndex(provider, startIndex, ShelfScrollVector::fromLeftToRight, true, true);
}

void ShelfViewController::refreshFavoritesCategory() {
    if (!categoriesVC) return;
    const auto isFavorites = [](const CategoryViewProtocol& node) {
        return dynamic_cast<const FavoritesCategory*>(&node) != nullptr;
    };
    // The root's list first, then the pages from the last down until one takes the change; the
    // root page (index 0) always does.
    categoriesVC->refreshRootCategory();
    for (auto index = static_cast<long>(categoriesVC->views.size()) - 1;; --index) {
        if (categoriesVC->canRefreshView(index, isFavorites)) break;
    }
}

void ShelfViewController::showProductInProductInfo(const Product& product) {
    if (currentState_ != ShelfViewControllerState::productInfoViewState || !productInfoView) return;
    productInfoShownProductId_ = product.productId();
    productInfoView->show(product, 0.25, std::nullopt, std::nullopt, false);
}

void ShelfViewController::hideProductInfoSections() {
    if (productInfoView && productInfoView->isProductCollectionViewHidden()) productInfoView->hideCollectionView();
}

void ShelfViewController::checkRefreshProductInfo() {
    if (currentState_ != ShelfViewControllerState::productInfoViewState || !productInfoView) return;
    const auto centred = getCentralProduct();
    if (!centred || centred->isInvalidated()) return;
    productInfoShownProductId_ = centred->productId();
    productInfoView->show(*centred, 0, std::nullopt, std::nullopt, false);
}

void ShelfViewController::updateAddButtonState() {
    if (productInfoView && productInfoView->addButtonDelegate) productInfoView->addButtonDelegate->refreshAddButton();
}

std::shared_ptr<KovaProductInfoView> ShelfCustomizationLayer::getCustomProductInfoView() {
    return ui::View::make<ProductInfoView>();
}

std::shared_ptr<DefaultPriceCellCustomizationLayer> ShelfCustomizationLayer::getCustomPriceCellCustomizationLayer(
    const std::shared_ptr<CustomPriceCell>& forCell) {
    return std::make_shared<DefaultPriceCellCustomizationLayer>(forCell);
}

}  // namespace kartova
