#include "kartova/basket/BasketView.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/basket/BasketCartCell.hpp"
#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/BasketViewDelegate.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/carts/DefaultCartsService.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/pricing/BasicCartCalculatorEngine.hpp"
#include "kartova/shelfparts/ShelfScreen.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/ManagerStoreQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/Reachability.hpp"
#include "kartova/util/Utilities.hpp"
#include "dispatch/Clock.hpp"
#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "reactive/Disposable.hpp"
#include "reactive/Property.hpp"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>

namespace kartova {

namespace {

constexpr const char* kBasketContentsAddedCounter = "numberOfProductsAddedToShelf";

bool basketContentsFlag(std::string_view key) {
    return Manager::defaultsGetBool(key, DataStorageIdentificators::platform, false);
}

std::string basketContentsAmount(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

bool basketContentsValid(const std::optional<Cart>& cart) { return cart && !cart->isInvalidated(); }

}  // namespace

// ---- Buy button ----------------------------------------------------------------------------------------

void BasketView::setBuyButtonTouchable(bool touchable) {
    if (basketEngineView && basketEngineView->buyButtonView) {
        basketEngineView->buyButtonView->setUserInteractionEnabled(touchable);
    }
}

void BasketView::setBuyButtonInProgress(bool animated) {
    inProgressWithoutCarousel_ = true;
    if (basketEngineView && basketEngineView->buyButtonView) {
        basketEngineView->buyButtonView->changeState(BuyButtonViewState::inProgress, nullptr, animated);
    }
}

bool BasketView::buyButtonInProgress() const {
    if (basketEngineView && basketEngineView->buyButtonView) {
        return basketEngineView->buyButtonView->state == BuyButtonViewState::inProgress;
    }
    return inProgressWithoutCarousel_;
}

// ---- Price -----------------------------------------------------------------------------------------------

void BasketView::calculatePrice(bool checkDate, std::function<void()> completion) {
    ++priceCalculationCount_;
    inProgressWithoutCarousel_ = false;
    const auto button = basketEngineView ? basketEngineView->buyButtonView : nullptr;
    if (basketContentsFlag(Platform::Data::Maintenance::enabled) || basketContentsFlag(Platform::Data::Overload::enabled)) {
        if (button) button->changeState(BuyButtonViewState::maintenance, nullptr, false);
        setBuyButtonTouchable(true);
        return;
    }
    const auto page = basketEngineView ? basketEngineView->getFocusedCell() : nullptr;
    if (!page || !basketContentsValid(page->basket()) || !page->cartCalulator) {
        setBuyButtonTouchable(true);
        return;
    }
    // The button takes no taps until this request's price has set its state: a tap meanwhile
    // would act on the state of the basket as it was before.
    setBuyButtonTouchable(false);
    const std::int64_t request = ++priceRequest_;
    auto running = std::make_shared<bool>(false);
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<BasketCartCell> weakPage = page;
    page->cartCalulator->computePrice(
        checkDate,
        [this, alive, running, request](bool animating) {
            if (!alive.lock()) return;
            *running = animating;
            if (animating) {
                if (basketEngineView && basketEngineView->buyButtonView) {
                    basketEngineView->buyButtonView->changeState(BuyButtonViewState::inProgress, nullptr, true);
                }
                return;
            }
            updateBuyButtonState(0, false, DigitalTicketState::none);
            if (request == priceRequest_) setBuyButtonTouchable(true);
        },
        [this, alive, weakPage, request, completion](const KovaCartPrices& prices) {
            if (!alive.lock()) return;
            const auto shown = weakPage.lock();
            for (const auto& [source, price] : prices) {
                (void)source;
                const double sum = price.final > 0 ? price.final : price.total - price.discount;
                auto carts = CartsManager::current();
                const auto digital = shown && basketContentsValid(shown->basket()) && carts
                                         ? carts->digitalTicketState(*shown->basket())
                                         : DigitalTicketState::none;
                updateBuyButtonState(sum, price.canPurchase, digital);
            }
            if (request == priceRequest_) setBuyButtonTouchable(true);
            if (shown && shown->cartCalulator && shown->cartCalulator->pricedOnDevice()) watchForServer();
            if (completion) completion();
        });
    // Nothing was started (a fresh price is kept, or nothing to price): the button is free again.
    if (!*running && request == priceRequest_) setBuyButtonTouchable(true);
}

void BasketView::watchForServer() {
    if (serverWatch_) return;
    // Only a return of the server counts: while it answers but prices nothing, asking it again
    // at once would only repeat the device's price.
    auto wasReachable = std::make_shared<std::atomic<bool>>(Reachability::isReachable().value());
    std::weak_ptr<bool> alive = alive_;
    serverWatch_ = Reachability::isReachable().signal().observeValues([this, alive, wasReachable](const bool& reachable) {
        if (wasReachable->exchange(reachable) || !reachable) return;
        dispatch::DispatchQueue::main().async([this, alive] {
            if (alive.lock()) serverReachable();
        });
    });
}

void BasketView::serverReachable() {
    const auto page = basketEngineView ? basketEngineView->getFocusedCell() : nullptr;
    if (!page || !page->cartCalulator || !page->cartCalulator->pricedOnDevice() || buyButtonInProgress()) return;
    calculatePrice(false, nullptr);
}

void BasketView::updateBuyButtonState(double sum, bool priceBlockEnabled, DigitalTicketState digitalState) {
    const auto user = Manager::DBGetCurrentUser(false);
    if (!user) return;
    if (rootController) {
        if (const auto strip = rootController->shelfStrip()) {
            if (strip->needReload) {
                strip->reloadData(true);
                strip->needReload = false;
            } else {
                strip->reloadDataInVisibleViews();
            }
        }
        rootController->checkMinusButtonState(false);
    }
    // Prices are asked per basket, not per source: a catalogue of several sources (or none
    // recorded) is decided as one, so the button never keeps an earlier basket's state.
    const auto model = std::make_shared<DefaultBuyButtonViewDataModel>(basketContentsAmount(sum), std::nullopt,
                                                                        std::nullopt);
    const auto button = basketEngineView ? basketEngineView->buyButtonView : nullptr;
    const auto set = [&](BuyButtonViewState state, std::shared_ptr<DefaultBuyButtonViewDataModel> data, bool animation) {
        if (button) button->changeState(state, data, true);
        if (animation && basketEngineView) basketEngineView->startStopBuyButtonAnimation(sum > 0);
    };
    if (user->anonymous()) return set(BuyButtonViewState::userIsAnonymous, model, false);
    if (basketContentsFlag(Platform::Data::Maintenance::enabled)) return set(BuyButtonViewState::maintenance, nullptr, false);
    if (basketContentsFlag(Platform::Data::Overload::enabled)) return set(BuyButtonViewState::maintenance, nullptr, false);
    const auto page = basketEngineView ? basketEngineView->getFocusedCell() : nullptr;
    if (!page) return set(BuyButtonViewState::allowToPurchase, model, false);
    if (page->collectionView) page->collectionView->reloadData();
    if (!basketContentsValid(page->basket())) return set(BuyButtonViewState::allowToPurchase, model, false);
    const Cart cart = *page->basket();
    if (digitalState == DigitalTicketState::onlyDigital) return set(BuyButtonViewState::allowToPurchase, model, true);
    const double minimum = PlatformPriceBlockPrice();
    const double rounded = std::round(sum * 100) / 100;
    if (priceBlockEnabled && minimum > rounded) {
        model->diffrence = basketContentsAmount(minimum - sum);
        model->minPriceValue = basketContentsAmount(minimum);
        return set(BuyButtonViewState::notAllowToPurchase, model, true);
    }
    auto carts = CartsManager::current();
    if (!carts || carts->productsArray(cart).empty()) return set(BuyButtonViewState::emptyCart, model, true);
    DefaultCartsService service;
    const auto available = carts->fetchAvailabelProducts(cart);
    const bool allAvailable = !service.cartContainsNotInStockProducts(cart) && available &&
                              available->count() == cart.products().count();
    if (allAvailable) return set(BuyButtonViewState::allowToPurchase, model, true);
    if (basketContentsFlag(Platform::Modules::K_UNAVAILABLE_PRODUCTS_IN_PURCHASE)) {
        return set(BuyButtonViewState::allowToPurchase, model, true);
    }
    set(BuyButtonViewState::allowPartially, model, true);
}

// ---- Adding and removing -----------------------------------------------------------------------------------

int BasketView::addProduct(const std::string& productID, bool animatedAdd, bool /*withReload*/, std::int64_t quantity) {
    const auto page = basketEngineView ? basketEngineView->getFocusedCell() : nullptr;
    auto carts = CartsManager::current();
    if (!page || !basketContentsValid(page->basket()) || !carts) return -1;
    const Cart cart = *page->basket();
    Manager::defaultsAddOneToInt(kBasketContentsAddedCounter, DataStorageIdentificators::data);
    const auto existing = carts->fetchCartProduct(cart, productID, true);
    page->needHide = !existing && animatedAdd;
    carts->addCartProduct(productID, cart, quantity);
    const long row = getProductIndexPathInBasket(existing ? existing->productId() : std::string(emptyStringID)).item;
    if (!existing && page->collectionView) {
        const long shown = page->collectionView->numberOfItems(0);
        if (row < shown) {
            page->collectionView->reloadData();
        } else {
            auto grid = page->collectionView;
            grid->performBatchUpdates([&] { grid->insertItems({ui::IndexPath{row, 0}}); });
        }
    }
    basketEngineView->checkButtons();
    updateAddNewListOfProductsButtonStatus();
    return static_cast<int>(row);
}

void BasketView::removeProduct(const std::string& productID, bool needRemove) {
    const auto page = basketEngineView ? basketEngineView->getFocusedCell() : nullptr;
    if (!page) return;
    page->removeProduct(productID, needRemove);
    updateBasketLabel(std::nullopt);
    updateAddNewListOfProductsButtonStatus();
    Json data{{"product_id", productID}};
    if (delegate_) {
        const double now = dispatch::MainQueue::shared().clock().wallTime() * 1000;
        char stay[64];
        std::snprintf(stay, sizeof stay, "%.f", now - delegate_->startTimeStamp());
        data["stay_time"] = stay;
    }
    if (const auto events = KovaEventManager::current()) events->removeProduct(data);
    basketEngineView->checkButtons();
}

// ---- Renaming ------------------------------------------------------------------------------------------------

void BasketView::textFieldDidBeginEditing(ui::TextField& /*field*/) {
    isChangedNameOfCart = true;
    if (!basketEngineView) return;
    basketEngineView->scalledCollection->collectionView->setScrollEnabled(false);
    if (const auto page = basketEngineView->getFocusedCell()) {
        for (const auto& gesture : page->gestureRecognizers()) gesture->setEnabled(false);
    }
}

bool BasketView::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void BasketView::textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason /*reason*/) {
    isChangedNameOfCart = false;
    // An edit that ends after the drawer has left the screen (its window gone while the field
    // kept the focus, and another field now takes it) is no shopper's rename: its text would be
    // written over whatever basket the carts of that moment hold under this one's number.
    if (!window()) return;
    updateCartName(field.text());
    if (delegate_) delegate_->didEndChangingCartName();
    if (!basketEngineView) return;
    basketEngineView->scalledCollection->collectionView->setScrollEnabled(true);
    if (const auto page = basketEngineView->getFocusedCell()) {
        for (const auto& gesture : page->gestureRecognizers()) gesture->setEnabled(true);
    }
}

void BasketView::updateCartName(const std::string& withString) {
    const auto page = basketEngineView ? basketEngineView->getFocusedCell() : nullptr;
    if (!page) return;
    if (page->cartNameLabel) page->cartNameLabel->setText(withString);
    auto carts = CartsManager::current();
    if (basketContentsValid(page->basket()) && carts) carts->change(withString, *page->basket());
}

void BasketView::updateBasketFromSharedUsers(std::int64_t withID) {
    if (basketEngineView) basketEngineView->reloadBasket(withID);
    updateBasketLabel(std::nullopt);
    std::weak_ptr<bool> alive = alive_;
    Utilities::delay(0.02, [this, alive] {
        if (alive.lock()) calculatePrice(false, nullptr);
    });
    reloadCircleViews();
}

}  // namespace kartova
