#include "kartova/basket/BasketEngineView.hpp"

#include "kartova/basket/BasketCartCell.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/basket/BasketViewDelegate.hpp"
#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/shelfparts/ShelfScreen.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controls/Button.hpp"
#include "ui/gestures/GestureRecognizer.hpp"

#include <cmath>
#include <string>

namespace kartova {

namespace {

constexpr const char* kBasketEnginePending = "pending";
constexpr const char* kBasketEngineOwner = "owner";

bool basketEngineValid(const std::optional<Cart>& cart) { return cart && !cart->isInvalidated(); }

bool basketEngineHasLines(const Cart& cart) {
    auto carts = CartsManager::current();
    return carts && carts->fetchCartProducts(cart).count() != 0;
}

std::string basketEngineTwoDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

}  // namespace

double BasketEngineView::basketDetailViewHeight() {
    return (LayoutConstants::mainScreenHeight() - LayoutConstants::navigationBarHeight()) * 0.38;
}

double BasketEngineView::buyButtonHeight() { return kBuyButtonHeightShare * LayoutConstants::mainScreenHeight(); }

BasketEngineView::BasketEngineView(const ui::Rect& frame, BasketsLoad load) : ui::View(frame) {
    setupCollectionView();
    if (load == BasketsLoad::later) return;
    loadBaskets();
    loadPages();
}

void BasketEngineView::loadPages() {
    loadData();
    auto carts = CartsManager::current();
    if (carts) cartsResults = carts->fetchCarts(true);
    if (cartsResults) {
        std::weak_ptr<bool> alive = alive_;
        // Only the first delivery counts: later changes reach the carousel through its callers.
        cartsToken = cartsResults->observe([this, alive](const db::Results<Cart>& results, const db::CollectionChange& change) {
            if (!alive.lock() || !change.initial) return;
            listOfCarts.clear();
            for (std::size_t i = 0; i < results.count(); ++i) listOfCarts.push_back(results[i]);
            loadUserBaskets(true, true, false, true, nullptr);
        });
    }
}

BasketEngineView::~BasketEngineView() {
    cartsToken.invalidate();
    if (scalledCollection) scalledCollection->delegate = nullptr;
    if (buyButtonView) buyButtonView->delegate = nullptr;
}

ui::Float BasketEngineView::bottomInset() const {
    const auto* key = ui::Application::shared().keyWindow();
    return key ? key->safeAreaInsets().bottom : 0;
}

void BasketEngineView::layoutSubviews() {
    ui::View::layoutSubviews();
    setupCollectionView();
}

void BasketEngineView::setupCollectionView() {
    const ui::Float b = bottomInset();
    const auto size = bounds().size;
    const ui::Float w = std::round(LayoutConstants::mainScreenWidth());
    const ui::Float h = std::round(size.height - b);
    if (scalledCollection) {
        auto& configurator = scalledCollection->scalledLayout->configurator;
        configurator.itemSize = {w, h + 25};
        // The focused page fills the carousel from its top: a taller page lifted above it would
        // hide the cart's name and status row behind the panel's clipped edge.
        configurator.itemMegaSize = {w + 2, h};
        configurator.megaOffsetY = 0;
        initBuyButtonView();
        scalledCollection->setFrame({0, 0, size.width, size.height - b});
        scalledCollection->setCenter({size.width / 2, scalledCollection->center().y});
        return;
    }
    scalledCollection = std::make_shared<ScalledView>(ui::Rect{0, 0, size.width, size.height - b}, true, true,
                                                      std::nullopt, true);
    addSubview(scalledCollection);
    scalledCollection->delegate = this;
    scalledCollection->setClipsToBounds(false);
    scalledCollection->collectionView->setClipsToBounds(false);
    scalledCollection->collectionView->setShowsHorizontalScrollIndicator(true);
    scalledCollection->setAlpha(0);
    scalledCollection->setBackgroundColor(ui::Color::clear());
    if (scalledCollection->collectionView->longPressGesture) scalledCollection->collectionView->longPressGesture->setEnabled(false);
    scalledCollection->collectionView->isAnimateAction = false;
    scalledCollection->collectionView->registerCell<BasketCartCell>(kBasketCellIdent);
}

void BasketEngineView::loadBaskets() {
    const ui::Float w = std::round(LayoutConstants::mainScreenWidth());
    const ui::Float h = std::round(bounds().size.height - bottomInset());
    std::weak_ptr<bool> alive = alive_;
    loadUserBaskets(true, true, false, true, [this, alive](bool) {
        if (!alive.lock()) return;
        closeCartPicker(false, true, false);
        if (rootView) {
            rootView->updateBasketLabel(std::nullopt);
            rootView->calculatePrice(false, nullptr);
        }
    });
    initBuyButtonView();
    scalledCollection->scalledLayout->configurator.itemSize = {w, h + 50};
    scalledCollection->scalledLayout->configurator.itemMegaSize = {w + 2, h};
    scalledCollection->scalledLayout->configurator.megaOffsetY = 0;
}

void BasketEngineView::loadData() {
    std::weak_ptr<bool> alive = alive_;
    loadUserBaskets(true, true, false, true, [this, alive](bool) {
        if (!alive.lock()) return;
        scalledCollection->collectionView->reloadData(false);
        closeCartPicker(false, true, false);
        if (rootView) rootView->updateBasketLabel(std::nullopt);
    });
}

std::shared_ptr<BasketCartCell> BasketEngineView::getFocusedCell() const {
    if (!scalledCollection) return nullptr;
    const auto& scroll = *scalledCollection->collectionView;
    return std::dynamic_pointer_cast<BasketCartCell>(scroll.cell(scroll.centerIndex));
}

void BasketEngineView::updateFocusedCellDelegate() {
    if (!rootView || !rootView->delegate()) return;
    if (const auto page = getFocusedCell()) {
        page->delegate = rootView->delegate();
        if (page->cartNameLabel) page->cartNameLabel->setDelegate(rootView);
    }
}

// ---- Pages -------------------------------------------------------------------------------------------

int BasketEngineView::numberOfItems() { return static_cast<int>(listOfCarts.size()); }

std::shared_ptr<ReusebleCell> BasketEngineView::cellForItemAt(ReusebleScrollView& scaleView, int index) {
    auto cell = scaleView.dequeueReusableCell(kBasketCellIdent, index);
    auto page = std::dynamic_pointer_cast<BasketCartCell>(cell);
    if (!page || index < 0 || index >= static_cast<int>(listOfCarts.size())) return cell;
    const Cart& cart = listOfCarts[static_cast<std::size_t>(index)];
    const auto& shown = page->basket();
    if (basketEngineValid(shown) && shown->cartId() == cart.cartId() && shown->uniqLocalId() == cart.uniqLocalId()) {
        return cell;
    }
    page->setBasket(cart);
    page->initCollectionView();
    page->initEmptyBasketView();
    page->initPendingShareView();
    page->loadDataFromDB(false);
    page->initTapGesure();
    page->initSwipeGesure();
    page->initCartNameLabel();
    page->initCartStatusLabel();
    page->setBackgroundColor(ui::Color::clear());
    page->containerView->setBackgroundColor(ui::Color::white());
    return cell;
}

// ---- Button rules --------------------------------------------------------------------------------

bool BasketEngineView::shouldDisableAddButton() {
    const auto page = getFocusedCell();
    const std::optional<Cart> cart = page ? page->basket() : std::optional<Cart>{};
    if (!basketEngineValid(cart)) return false;
    return cart->permissionId() == kBasketEngineOwner && !basketEngineHasLines(*cart);
}

bool BasketEngineView::shouldDisableDeleteButton() {
    const auto page = getFocusedCell();
    const std::optional<Cart> cart = page ? page->basket() : std::optional<Cart>{};
    if (!basketEngineValid(cart)) return false;
    return cart->permissionId() == kBasketEngineOwner && listOfCarts.size() == 1 && !basketEngineHasLines(*cart);
}

void BasketEngineView::checkButtons() {
    if (!scalledCollection) return;
    const bool disableAdd = shouldDisableAddButton();
    const bool disableDelete = shouldDisableDeleteButton();
    auto carousel = scalledCollection;
    const bool rtl = Utilities::isRTL();
    ui::View::animate(0.25, 0,
                      ui::animationLayoutSubviews | ui::animationAllowUserInteraction |
                          ui::animationBeginFromCurrentState,
                      [carousel, disableAdd, disableDelete, rtl] {
                          carousel->updateLeftButtonState(!(rtl ? disableDelete : disableAdd));
                          carousel->updateRightButtonState(!(rtl ? disableAdd : disableDelete));
                      });
    if (rootView) rootView->updateAddNewListOfProductsButtonStatus();
}

// ---- Carousel callbacks --------------------------------------------------------------------------

void BasketEngineView::scaledScrollDidScrollToViewAtIndex(int index) {
    if (!rootView || !scalledCollection) return;
    auto page = std::dynamic_pointer_cast<BasketCartCell>(scalledCollection->collectionView->cell(index));
    if (!page) return;
    checkButtons();
    page->delegate = rootView->delegate();
    if (page->cartNameLabel) page->cartNameLabel->setDelegate(rootView);
}

void BasketEngineView::scaledScrollDidSelectViewAtIndex(int /*index*/) {
    if (rootView && rootView->isChangedNameOfCart) return;
    closeCartPicker(false, true, false);
    auto carousel = scalledCollection;
    ui::View::animate(0.25, 0, ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState, [carousel] {
        for (const auto& button : {std::static_pointer_cast<ui::View>(carousel->leftButton),
                                   std::static_pointer_cast<ui::View>(carousel->rightButton)}) {
            if (!button) continue;
            auto frame = button->frame();
            frame.origin.y = carousel->frame().size.height;
            button->setFrame(frame);
            button->setAlpha(0);
        }
    });
}

void BasketEngineView::scaledScrollDidAddViewAtIndex(int index) {
    if (!scrollAfterAdding) {
        scrollAfterAdding = true;
        checkButtons();
        return;
    }
    stopAddSpin();
    insertWithScroll = false;
    scalledCollection->collectionView->scrollToIndex(index, true, false, false);
    checkButtons();
}

void BasketEngineView::stopAddSpin() {
    if (!scalledCollection || !scalledCollection->rightButton) return;
    auto& button = *scalledCollection->rightButton;
    button.layer().removeAllAnimations();
    button.setTransform(ui::AffineTransform::identity());
    button.setUserInteractionEnabled(true);
}

void BasketEngineView::scaledScrollDidRemoveViewAtIndex(int /*index*/) {
    if (listOfCarts.empty()) {
        std::weak_ptr<bool> alive = alive_;
        Utilities::delay(0.1, [this, alive] {
            if (alive.lock()) addNewCart(true);
        });
        return;
    }
    // Without a page after the removed last one, the new last page comes to the centre.
    auto& scroll = *scalledCollection->collectionView;
    if (scroll.centerIndex >= static_cast<int>(listOfCarts.size())) {
        scroll.scrollToIndex(static_cast<int>(listOfCarts.size()) - 1, false, false, false);
    }
    checkButtons();
    updateFocusedCellDelegate();
}

void BasketEngineView::didPressAddBtn(ui::Button& /*button*/) {
    addEmptyCartIfNeeded(true);
    didAddBasket();
}

void BasketEngineView::didPressDeleteBtn(ui::View& /*view*/) {
    removeBasket(true, std::nullopt);
    checkButtons();
}

void BasketEngineView::scrollViewDidScroll(ReusebleScrollView& /*view*/) {
    if (!scalledCollection || !scalledCollection->scalledLayout) return;
    const int target = scalledCollection->scalledLayout->targetIndex;
    if (target == previousIndex) return;
    previousIndex = target;
    if (rootView) rootView->reloadCircleViews();
}

void BasketEngineView::didChange(int /*center*/) {
    checkButtons();
    if (rootView) {
        rootView->updateBasketLabel(std::nullopt);
        rootView->updateShareButton();
    }
}

// ---- Picker ----------------------------------------------------------------------------------------

void BasketEngineView::openCartPicker(bool animated) {
    if (scalledCollection->collectionView->tapGesture) scalledCollection->collectionView->tapGesture->setEnabled(true);
    if (const auto page = getFocusedCell(); page && page->tapGesure) page->tapGesure->setEnabled(true);
    if (rootView) rootView->reloadCircleViews();
    // The plus and minus of the shelf's product belong to one basket; the picker shows them all.
    if (rootView && rootView->delegate() && rootView->rootController) {
        if (const auto layer = rootView->rootController->shelfLayer()) layer->hidePlusMinusButtons(true, false);
    }
    scalledCollection->setScale(true, animated, false);
    scalledCollection->showButtons(animated);
    isCartPickerOpen = true;
    showHideBuyButtonView(false);
}

void BasketEngineView::closeCartPicker(bool /*needUpdate*/, bool animated, bool /*ignoreScroll*/) {
    if (scalledCollection->collectionView->tapGesture) scalledCollection->collectionView->tapGesture->setEnabled(false);
    const auto page = getFocusedCell();
    if (page && basketEngineValid(page->basket())) {
        const Cart cart = *page->basket();
        // An invitation not yet accepted cannot become the active cart.
        if (cart.permissionId() == kBasketEnginePending) return;
        if (rootView) {
            page->delegate = rootView->delegate();
            if (page->cartNameLabel) page->cartNameLabel->setDelegate(rootView);
        }
        if (page->tapGesure) page->tapGesure->setEnabled(false);
        const auto activation = ActivationService::current();
        const auto previous = activation->findActive();
        activation->setActive(cart);
        if ((!previous || previous->cartId() != cart.cartId()) && delegate) {
            delegate->basketEngineWillChangeActiveBasket(cart);
        }
    }
    if (rootView) rootView->reloadCircleViews();
    isCartPickerOpen = false;
    if (rootView && rootView->delegate()) rootView->delegate()->basketDidClosePickerBasket();
    scalledCollection->setScale(false, animated, false);
    // The add and delete buttons belong to the picker; the buy button takes their place.
    scalledCollection->hideButtons(animated);
    showHideBuyButtonView(true);
}

void BasketEngineView::updateData(bool setMega, bool withScroll) {
    std::weak_ptr<bool> alive = alive_;
    loadUserBaskets(false, true, true, withScroll, [this, alive, setMega, withScroll](bool) {
        if (!alive.lock()) return;
        auto& scroll = *scalledCollection->collectionView;
        scroll.updateData(true);
        if (listOfCarts.empty()) return;
        const auto active = ActivationService::current()->findActive();
        if (!active) return;
        int index = -1;
        for (std::size_t i = 0; i < listOfCarts.size(); ++i) {
            if (listOfCarts[i].cartId() == active->cartId()) {
                index = static_cast<int>(i);
                break;
            }
        }
        if (index < 0) return;
        if (auto page = std::dynamic_pointer_cast<BasketCartCell>(scroll.cell(index))) page->loadDataFromDB(false);
        if (!isCartPickerOpen) scroll.makeMega(0.1, index);
        if (withScroll) scroll.scrollToIndex(index, true, false, false);
        Utilities::delay(0.5, [this, alive, setMega] {
            if (alive.lock() && setMega && rootView) rootView->showCartPicker(true, std::nullopt, true);
        });
        if (!isCartPickerOpen) {
            if (buyButtonView) buyButtonView->changeState(BuyButtonViewState::inProgress, nullptr, true);
            if (rootView) rootView->calculatePrice(false, nullptr);
        }
    });
}

// ---- Buy button --------------------------------------------------------------------------------------

void BasketEngineView::initBuyButtonView() {
    if (buyButtonView) return;
    const double height = buyButtonHeight();
    buyButtonView = ui::View::make<DefaultBuyButtonView>(
        ui::Rect{0, basketDetailViewHeight() - height, bounds().size.width, height});
    buyButtonView->delegate = this;
    addSubview(buyButtonView);
}

void BasketEngineView::showHideBuyButtonView(bool isShow) {
    if (!buyButtonView) return;
    const double y = isShow ? basketDetailViewHeight() - buyButtonHeight() : basketDetailViewHeight() + 5;
    auto button = buyButtonView;
    std::weak_ptr<bool> alive = alive_;
    ui::View::animate(
        0.3, 0, ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState,
        [button, y] {
            auto frame = button->frame();
            frame.origin.y = y;
            button->setFrame(frame);
        },
        [this, alive, isShow](bool) {
            if (!alive.lock()) return;
            if (rootView) rootView->updatePositions(0);
            startStopBuyButtonAnimation(isShow);
        });
}

void BasketEngineView::startStopBuyButtonAnimation(bool isStart) {
    if (!buyButtonView) return;
    if (isStart) {
        buyButtonView->startAnimation();
    } else {
        buyButtonView->stopAnimation();
    }
}

void BasketEngineView::buyProducts() {
    if (!buyButtonView) return;
    switch (buyButtonView->state) {
        case BuyButtonViewState::userIsAnonymous:
        case BuyButtonViewState::allowToPurchase:
        case BuyButtonViewState::allowPartially:
            if (rootView && rootView->delegate()) rootView->delegate()->buyProducts();
            return;
        case BuyButtonViewState::notAllowToPurchase:
            buyButtonView->changeState(
                BuyButtonViewState::notAllowToPurchase,
                std::make_shared<DefaultBuyButtonViewDataModel>(std::nullopt, std::nullopt,
                                                                basketEngineTwoDecimals(PlatformPriceBlockPrice())),
                false);
            return;
        case BuyButtonViewState::inProgress:
        case BuyButtonViewState::maintenance:
        case BuyButtonViewState::emptyCart: return;
    }
}

}  // namespace kartova
