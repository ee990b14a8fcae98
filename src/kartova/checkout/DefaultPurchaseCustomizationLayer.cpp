#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/NotificationCenter.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/carts/CartAPILayerProtocol.hpp"
#include "kartova/carts/OrderAPILayerProtocol.hpp"
#include "kartova/carts/ActivationUtility.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/carts/CartsServiceProtocol.hpp"
#include "kartova/carts/Order.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultCheckoutManager.hpp"
#include "kartova/checkout/DefaultSummuryViewCustomLayer.hpp"
#include "kartova/checkout/views/CheckoutSelections.hpp"
#include "kartova/checkout/views/DefaultPurchaseBottomPanel.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/checkout/views/PurchaseMainViewController.hpp"
#include "kartova/categories/CategoryController.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/profile/AddressViewController.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "reactive/Scheduler.hpp"

#include <algorithm>

namespace kartova {
namespace {

std::shared_ptr<APICustomizationLayerProtocol> purchaseApiLayer() {
    const auto layer = CustomizationLayer::current();
    return layer ? layer->apiCustomizationLayer() : nullptr;
}

// An address page inside the checkout without a host: the purchase screen's dimming goes once
// the checkout has an address to show, the checkout reloads for it and its bottom bar leaves the
// loading state.
void endCheckoutLoadingForAddressPage() {
    const auto purchase = DefaultPurchaseCustomizationLayer::current();
    if (!purchase || !purchase->loadingView) return;
    const auto model = purchase->checkoutModel();
    if (!model || !model->shippingDetails || !model->shippingDetails->activeAddress) return;
    if (const auto screen = purchase->controllVC.lock()) {
        if (const auto page = std::dynamic_pointer_cast<PurchaseCheckoutViewController>(screen->checkoutVC)) {
            if (page->selections) page->selections->addressDidLoad();
            if (page->bottomPanel) page->bottomPanel->setState(DefaultPurchaseBottomPanelStates::normal);
        }
    }
    purchase->hideLoadingView();
}

struct CartProductRepresentation {
    std::string id;
    std::int64_t quantity = 0;
    friend bool operator==(const CartProductRepresentation&, const CartProductRepresentation&) = default;
};

/// A product the checkout holds but does not list because it cannot be bought (and was not
/// replaced): the shopper never saw it, so its basket line is not the checkout's to change.
bool isUnlistedUnavailable(DefaultCheckoutDataModel& checkout, const std::string& productId) {
    if (checkout.allProducts && !checkout.allProducts->filter("productID == %@", productId).isEmpty()) return false;
    auto store = checkout.getCheckoutRealm();
    if (!store) return false;
    return !store->objects<DefaultCheckoutProduct>()
                .filter("productID == %@ AND isProblematic == true AND nextProduct == nil", productId)
                .isEmpty();
}

std::vector<CartProductRepresentation> checkoutLines(const DefaultCheckoutDataModel& checkout) {
    std::vector<CartProductRepresentation> lines;
    if (!checkout.allProducts) return lines;
    for (const auto& product : *checkout.allProducts) lines.push_back({product.productID(), product.orderedCount()});
    return lines;
}

}  // namespace

DefaultPurchaseCustomizationLayer::DefaultPurchaseCustomizationLayer()
    : checkoutLayer(std::make_shared<DefaultCheckoutViewCustomLayer>()),
      summuryLayer(std::make_shared<DefaultSummuryViewCustomLayer>()),
      headerCustomLayer(std::make_shared<DefaultPurchaseTableViewHeaderCustomizationLayer>()),
      headerSummuryViewCustomLayer(
          std::make_shared<DefaultPurchaseHeaderSummuryViewCustomLayer>("DefaultPurchaseSummuryPromoCell")) {
    AddressViewController::setCheckoutLoadingEnd(endCheckoutLoadingForAddressPage);
}

std::shared_ptr<DefaultPurchaseCustomizationLayer> DefaultPurchaseCustomizationLayer::current() {
    const auto root = CustomizationLayer::current();
    return root ? std::dynamic_pointer_cast<DefaultPurchaseCustomizationLayer>(root->purchaseCustomizationLayer()) : nullptr;
}

std::shared_ptr<DefaultCheckoutDataModel> DefaultPurchaseCustomizationLayer::checkoutModel() const {
    return DefaultCheckoutManager::manager().current();
}

std::optional<UserCreditCard> DefaultPurchaseCustomizationLayer::defaultCreditCard() const {
    return ActivationUtility::findActive<UserCreditCard>();
}

void DefaultPurchaseCustomizationLayer::createPurchaseObject() {
    auto catalogue = db::Database::open();
    if (!catalogue) {
        Utilities::print("Failed get Sources");
        return;
    }
    const auto retailer = catalogue->objects<Retailer>().first();
    if (!retailer) return;
    // The checkout store is shared: a checkout left without a reset must not lend the new one
    // its products.
    if (const auto previous = checkoutLayer->currentPurchase.lock()) previous->clearRealm();
    auto model = std::make_shared<DefaultCheckoutDataModel>();
    model->setData(retailer->retailerId(), defaultCreditCard());
    DefaultCheckoutManager::manager().purchaseArray = {model};
    checkoutLayer->currentPurchase = model;
}

void DefaultPurchaseCustomizationLayer::nextPage() {
    switch (page_.value()) {
        case Page::none:
        case Page::summary: page_.setValue(Page::checkout); break;
        case Page::checkout: page_.setValue(Page::summary); break;
    }
}

rx::SignalProducer<rx::Unit, KovaError> DefaultPurchaseCustomizationLayer::startOrder() {
    std::weak_ptr<DefaultPurchaseCustomizationLayer> weak = weak_from_this();
    return rx::SignalProducer<rx::Unit, KovaError>([weak](const rx::Observer<rx::Unit, KovaError>& out,
                                                          const rx::Lifetime& lifetime) {
        const auto self = weak.lock();
        const auto api = purchaseApiLayer();
        const auto orders = api ? api->orderAPILayer() : nullptr;
        if (!self || !orders) {
            out.sendFailed(KovaError{std::nullopt, "The order cannot be started", 404});
            return;
        }
        const auto model = self->checkoutModel();
        lifetime += orders->startOrder(model->orderBody())
                        .observeOn(rx::QueueScheduler::main())
                        .start(rx::Observer<std::optional<Order>, KovaError>({
                            .value =
                                [model](const std::optional<Order>& order) {
                                    if (order) model->applyStartedOrder(*order);
                                },
                            .failed =
                                [weak, out](const KovaError& error) {
                                    Utilities::print("orders/start failed:", error.message, error.code);
                                    if (const auto self = weak.lock()) self->messages_.input.sendValue(error.message);
                                    out.sendFailed(error);
                                },
                            .completed =
                                [out] {
                                    out.sendValue(rx::Unit{});
                                    out.sendCompleted();
                                },
                            .interrupted = [out] { out.sendInterrupted(); },
                        }));
    });
}

void DefaultPurchaseCustomizationLayer::placeOrder() {
    // A second tap while the first placement runs must not order twice.
    if (placing_.value()) return;
    const auto api = purchaseApiLayer();
    const auto orders = api ? api->orderAPILayer() : nullptr;
    if (!orders) return;
    // The body names the started order by its id and carries the checkout's basket ("cartId"
    // replaced by the checkout's own): a retry after a lost answer places the same order.
    Json body = checkoutModel()->orderBody();
    placing_.setValue(true);
    std::weak_ptr<DefaultPurchaseCustomizationLayer> weak = weak_from_this();
    const auto ended = [weak] {
        if (const auto self = weak.lock()) self->placing_.setValue(false);
    };
    orders->continueOrder(std::move(body))
        .observeOn(rx::QueueScheduler::main())
        .start(rx::Observer<rx::Unit, KovaError>({
            .failed =
                [weak, ended](const KovaError& error) {
                    Utilities::print("orders/continue failed:", error.message, error.code);
                    if (const auto self = weak.lock()) self->messages_.input.sendValue(error.message);
                    ended();
                },
            .completed =
                [weak, ended] {
                    // The placed order's aftermath is three turns of the main queue, so no frame
                    // waits on all of it; the placement ends (and a new one may start) after the last.
                    const auto self = weak.lock();
                    if (!self) return ended();
                    self->resetShelfStrip();
                    dispatch::MainQueue::shared().async([weak, ended] {
                        if (const auto self = weak.lock()) {
                            self->resetShelfSearchAndCategories();
                            self->initOrderProccessor();
                            self->showFinishView(FinishViewState::success);
                            self->updateCartSharing(Cart::ShareStatus::order);
                        }
                        dispatch::MainQueue::shared().async([weak, ended] {
                            if (weak.lock()) foundation::NotificationCenter::defaultCenter().post("PurchasedProductsInList");
                            ended();
                        });
                    });
                },
            .interrupted = ended,
        }));
}

namespace {

std::shared_ptr<ShelfViewController> purchaseShelfBehind() {
    const auto layer = ShelfCustomizationLayer::current();
    return layer ? layer->shelf() : nullptr;
}

}  // namespace

// The shopper comes back to the shelf's start, not to the search or category the order was
// gathered from.
void DefaultPurchaseCustomizationLayer::resetShelf() {
    resetShelfStrip();
    resetShelfSearchAndCategories();
}

void DefaultPurchaseCustomizationLayer::resetShelfStrip() {
    if (const auto shelf = purchaseShelfBehind()) shelf->scrollToRootShelf();
}

void DefaultPurchaseCustomizationLayer::resetShelfSearchAndCategories() {
    const auto shelf = purchaseShelfBehind();
    if (!shelf) return;
    shelf->clearSearchField();
    if (shelf->categoriesVC) shelf->categoriesVC->resetCategoryView();
}

void DefaultPurchaseCustomizationLayer::initOrderProccessor() {
    DefaultOrderProccessor processor;
    processor.orderID = checkoutModel()->orderId;
    orderProccessor = std::move(processor);
}

bool DefaultPurchaseCustomizationLayer::isCurrentOrderChanged() {
    const auto checkout = checkoutLayer->currentPurchase.lock();
    if (!checkout) return false;
    const auto carts = CartsManager::current();
    const auto basket = carts ? carts->fetchCart(checkout->basketID) : std::nullopt;
    if (!basket) return false;
    auto ordered = checkoutLines(*checkout);
    std::vector<CartProductRepresentation> held;
    for (const auto& line : basket->products()) {
        // A deleted line is no longer in the basket the shopper sees.
        if (line.deleted() || isUnlistedUnavailable(*checkout, line.productId())) continue;
        held.push_back({line.productId(), line.quantity()});
    }
    if (ordered.size() != held.size()) return true;
    const auto byId = [](const CartProductRepresentation& a, const CartProductRepresentation& b) { return a.id < b.id; };
    std::stable_sort(ordered.begin(), ordered.end(), byId);
    std::stable_sort(held.begin(), held.end(), byId);
    return ordered != held;
}

void DefaultPurchaseCustomizationLayer::saveChangedOrderInCart() {
    const auto checkout = checkoutLayer->currentPurchase.lock();
    if (!checkout) return;
    const auto carts = CartsManager::current();
    const auto basket = carts ? carts->fetchCart(checkout->basketID) : std::nullopt;
    if (!basket) return;
    auto pairs = checkoutLines(*checkout);
    for (const auto& line : basket->products()) {
        if (line.deleted()) continue;
        const auto& id = line.productId();
        const bool listed = std::any_of(pairs.begin(), pairs.end(), [&](const auto& p) { return p.id == id; });
        if (!listed && !isUnlistedUnavailable(*checkout, id)) pairs.push_back({id, 0});
    }
    for (const auto& pair : pairs) {
        const auto product = Manager::DBGetProductByID(pair.id);
        if (!product) continue;
        carts->changeProductCount(*basket, *product, pair.quantity);
    }
    if (const auto service = carts->service()) service->sendOfflineProducts().start();
}

void DefaultPurchaseCustomizationLayer::updateCartSharing(Cart::ShareStatus status) {
    if (!Manager::defaultsGetBool(Platform::Modules::K_Basket_Sharing_Support, DataStorageIdentificators::platform,
                                  false)) {
        return;
    }
    const auto api = purchaseApiLayer();
    const auto carts = api ? api->cartAPILayer() : nullptr;
    if (carts) carts->updateCart(status, checkoutModel()->basketID).start();
}

}  // namespace kartova
