#include "kartova/basket/BasketEngineView.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/carts/CartAPILayerProtocol.hpp"
#include "kartova/basket/BasketCartCell.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/basket/BasketViewDelegate.hpp"
#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/carts/CartsServiceProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/extensions/ThreadExtensions.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/util/Utilities.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/animation/Animation.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controls/Button.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <numbers>

namespace kartova {

namespace {

constexpr const char* kBasketCartsOwner = "owner";

bool basketCartsValid(const std::optional<Cart>& cart) { return cart && !cart->isInvalidated(); }

Json basketCartsPayload(const Cart& cart) { return Json{{"cart_name", cart.name().value_or("")}}; }

// Spins the add button while a new cart's page is on its way.
void basketCartsStartRotation(ui::View& view, double duration, float repeatCount) {
    view.setUserInteractionEnabled(false);
    ui::BasicAnimation spin("transform.rotation");
    spin.fromValue = ui::AnimValue(0.0);
    spin.toValue = ui::AnimValue(2 * std::numbers::pi);
    spin.duration = duration;
    spin.repeatCount = repeatCount;
    view.layer().addAnimation(spin, "rotation");
}

}  // namespace

void BasketEngineView::loadUserBaskets(bool withReload, bool createIfNeeded, bool animated, bool withScroll,
                                       std::function<void(bool)> completion) {
    ThreadExtensions::syncOnMain([&] {
        if (!scalledCollection) return;
        auto carts = CartsManager::current();
        const auto results = carts ? carts->fetchCarts(createIfNeeded) : std::nullopt;
        if (!results) return;
        listOfCarts.clear();
        for (std::size_t i = 0; i < results->count(); ++i) listOfCarts.push_back((*results)[i]);
        if (!withReload) {
            if (completion) completion(true);
            return;
        }
        auto& scroll = *scalledCollection->collectionView;
        scroll.isDecelerateWithAnimation = true;
        scalledCollection->reloadData(false, false, false);
        scalledCollection->setAlpha(1);
        std::weak_ptr<bool> alive = alive_;
        if (!withScroll) {
            Utilities::delay(0.001, [alive, completion] {
                if (alive.lock() && completion) completion(true);
            });
            return;
        }
        const auto active = ActivationService::current()->findActive();
        if (!active) {
            scroll.scrollToIndex(0, animated, false, false);
            return;
        }
        const auto found = std::find_if(listOfCarts.begin(), listOfCarts.end(), [&](const Cart& cart) {
            return cart.uniqLocalId() == active->uniqLocalId();
        });
        if (found == listOfCarts.end()) {
            scroll.scrollToIndex(0, animated, false, false);
            Utilities::print("self.listOfCarts.index(of: activeCart) == nil");
            return;
        }
        scroll.scrollToIndex(static_cast<int>(found - listOfCarts.begin()), animated, false, false);
        scalledCollection->scaledScrollProgressForButtons(0, animated, false);
        Utilities::delay(0.001, [alive, completion] {
            if (alive.lock() && completion) completion(true);
        });
    });
}

void BasketEngineView::addEmptyCartIfNeeded(bool animated) {
    auto carts = CartsManager::current();
    for (std::size_t i = 0; carts && i < listOfCarts.size(); ++i) {
        if (carts->productsArray(listOfCarts[i]).empty()) {
            // An empty basket is already there: show it instead of making another.
            scalledCollection->collectionView->scrollToIndex(static_cast<int>(i), true, false, false);
            return;
        }
    }
    addNewCart(animated);
    if (const auto events = KovaEventManager::current()) events->addNewCart();
}

void BasketEngineView::addNewCart(bool animated) {
    auto carts = CartsManager::current();
    if (!carts || !carts->service() || !scalledCollection) return;
    if (scalledCollection->rightButton) basketCartsStartRotation(*scalledCollection->rightButton, 0.3, 10000);
    insertWithScroll = true;
    const Cart made = carts->service()->createCartLocally();
    if (const auto api = carts->apiUtility()) api->create(made).start();
    loadUserBaskets(false, true, false, true, nullptr);
    // The new cart is usually the last, but a basket dated by a server clock ahead of this
    // device's sorts after it: the page goes where the cart stands, so the focus lands on it.
    const auto placed = std::find_if(listOfCarts.begin(), listOfCarts.end(),
                                     [&](const Cart& cart) { return cart.uniqLocalId() == made.uniqLocalId(); });
    const int at = placed != listOfCarts.end() ? static_cast<int>(placed - listOfCarts.begin())
                                               : static_cast<int>(listOfCarts.size()) - 1;
    scalledCollection->insertNewItem(std::max(at, 0), animated);
    std::weak_ptr<bool> alive = alive_;
    Utilities::delay(0.1, [this, alive] {
        if (!alive.lock() || !rootView) return;
        if (const auto page = getFocusedCell(); page && !page->delegate) page->delegate = rootView->delegate();
        rootView->updateBasketLabel(std::nullopt);
        rootView->updateShareButton();
    });
}

void BasketEngineView::didAddBasket() {
    const auto page = getFocusedCell();
    if (!page || !basketCartsValid(page->basket()) || !delegate) return;
    for (const auto& line : page->basket()->products()) {
        delegate->reportRemoveFromCartEvent(line.productId(), CartEvent::Location::list, CartEvent::Gesture::tapButton);
    }
}

void BasketEngineView::didRemoveBasket(const Cart& basket) {
    if (!delegate) return;
    const auto active = ActivationService::current()->findActive();
    if (!active || active->cartId() != basket.cartId()) return;
    for (const auto& line : basket.products()) {
        delegate->reportRemoveFromCartEvent(line.productId(), CartEvent::Location::list, CartEvent::Gesture::tapButton);
    }
}

void BasketEngineView::removeBasket(bool /*animated*/, const std::optional<Cart>& basket) {
    auto carts = CartsManager::current();
    if (basket) {
        if (const auto events = KovaEventManager::current()) events->deleteCart(basketCartsPayload(*basket));
        if (carts) carts->remove(*basket, false, true, {});
        loadUserBaskets(true, true, true, true, nullptr);
        return;
    }
    const int index = scalledCollection ? scalledCollection->collectionView->centerIndex : -1;
    if (index >= 0 && index < static_cast<int>(listOfCarts.size()) && carts) {
        const Cart cart = listOfCarts[static_cast<std::size_t>(index)];
        didRemoveBasket(cart);
        if (const auto events = KovaEventManager::current()) events->deleteCart(basketCartsPayload(cart));
        scalledCollection->collectionView->removeCell(index, true);
        carts->remove(cart, false, true, {});
        loadUserBaskets(false, true, false, true, nullptr);
    }
    std::weak_ptr<bool> alive = alive_;
    Utilities::delay(0.1, [this, alive] {
        if (!alive.lock() || !rootView) return;
        rootView->updateBasketLabel(std::nullopt);
        rootView->updateShareButton();
    });
}

void BasketEngineView::didLongPressDeleteBtn(ui::View& /*view*/) {
    using Text = LocalizeManagerKeys::BasketView;
    const auto& resources = ResourceManager::shared();
    auto alert = ui::AlertController::make(resources.LocalizedStringBy(Text::removeAllBasketsTitle),
                                           resources.LocalizedStringBy(Text::removeAllBasketsMessage),
                                           ui::AlertController::Style::alert);
    std::weak_ptr<bool> alive = alive_;
    alert->addAction(ui::AlertAction::make(resources.LocalizedStringBy(Text::removeAllBasketsCancelButton),
                                           ui::AlertAction::Style::cancel));
    alert->addAction(ui::AlertAction::make(
        resources.LocalizedStringBy(Text::removeAllBasketsConfirmButton), ui::AlertAction::Style::destructive,
        [this, alive](ui::AlertAction&) {
            if (!alive.lock()) return;
            removeAllBaskets(true);
            Utilities::delay(0.05, [this, alive] {
                if (alive.lock()) addNewCart(true);
            });
        }));
    Utilities::showAlert(alert);
}

void BasketEngineView::removeAllBaskets(bool /*animated*/) {
    auto carts = CartsManager::current();
    if (carts) {
        for (const auto& cart : std::vector<Cart>(listOfCarts)) {
            if (cart.isInvalidated()) continue;
            if (cart.permissionId() == kBasketCartsOwner) {
                carts->remove(cart, false, true, {});
                continue;
            }
            // A basket someone else owns is only left: it goes from this device and stays on the
            // server for its members, so it is not queued as a removal to send either.
            carts->remove(cart, false, false, {});
            if (!cart.isInvalidated()) {
                Cart left = cart;
                localRealmWriter([&] { left.set("needUpdate", false); });
            }
        }
    }
    loadUserBaskets(true, false, false, false, [](bool) { Utilities::print("Baskets Removed!"); });
    std::weak_ptr<bool> alive = alive_;
    Utilities::delay(0.1, [this, alive] {
        if (!alive.lock() || !rootView) return;
        rootView->updateBasketLabel(std::nullopt);
        rootView->updateShareButton();
    });
}

void BasketEngineView::reloadBasket(std::int64_t withId) {
    if (!scalledCollection) return;
    auto carts = CartsManager::current();
    const auto cart = carts && carts->service() ? carts->service()->fetchCart(withId, nullptr) : std::nullopt;
    if (!cart) return;
    for (std::size_t i = 0; i < listOfCarts.size(); ++i) {
        if (listOfCarts[i].uniqLocalId() != cart->uniqLocalId()) continue;
        if (auto page = scalledCollection->collectionView->cell(static_cast<int>(i))) page->reloadData();
        return;
    }
}

}  // namespace kartova
