#include "kartova/checkout/DefaultCheckoutViewCustomLayer.hpp"

#include "foundation/Date.hpp"
#include "kartova/analytics/CartEvent.hpp"
#include "kartova/analytics/AnalyticsEvent.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/views/CheckoutProductCell.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/util/Utilities.hpp"

namespace kartova {

namespace {

std::optional<DefaultCheckoutProduct> checkoutProductOfRow(const DefaultCheckoutDataModel& checkout,
                                                           const CheckoutProductCell& cell) {
    if (!cell.viewModel || !checkout.allProducts) return std::nullopt;
    return checkout.allProducts->filter("productID == %@", cell.viewModel->productId).first();
}

}  // namespace

void DefaultCheckoutViewCustomLayer::removeCell(const ui::IndexPath& indexPath) {
    const auto screen = controll.lock();
    const auto checkout = currentPurchase.lock();
    if (!screen || !screen->tableView || !checkout) return;
    auto* row = dynamic_cast<CheckoutProductCell*>(screen->tableView->cellForRow(indexPath));
    if (!row) return;
    const auto product = checkoutProductOfRow(*checkout, *row);
    if (!product) return;
    screen->reportRemoveFromCartEvent(product->productID(), product->orderedCount(), CartEvent::Location::checkout,
                                      CartEvent::Gesture::tapButton);
    screen->view().setUserInteractionEnabled(false);
    // The row slides out towards the side it was swiped from.
    animationState = Utilities::isRTL() ? ui::RowAnimation::right : ui::RowAnimation::left;
    checkout->deleteProduct(*product);
    if (checkout->allProducts && checkout->allProducts->isEmpty()) {
        std::weak_ptr<PurchaseCheckoutViewController> weak = screen;
        Utilities::delay(closeDelay, [weak] {
            const auto page = weak.lock();
            if (!page) return;
            page->dissmissMe();
            page->view().setUserInteractionEnabled(true);
        });
        return;
    }
    screen->view().setUserInteractionEnabled(true);
}

void DefaultCheckoutViewCustomLayer::changeQuantityOfProduct(const std::string& productId, std::int64_t quantity) {
    // The delay holds the layer: a row's edit is applied even if the row is gone by then.
    auto self = shared_from_this();
    Utilities::delay(editDelay, [self, productId, quantity] {
        self->animationState = ui::RowAnimation::none;
        const auto checkout = self->currentPurchase.lock();
        if (!checkout) return;
        checkout->changeProductQty(productId, quantity);
        self->reloadPriceData();
        self->clearRowTransitionIds();
    });
}

void DefaultCheckoutViewCustomLayer::changeProduct(const Product& toProduct, const DefaultCheckoutProduct& oldProduct,
                                                   std::int64_t quantity) {
    auto self = shared_from_this();
    Utilities::delay(editDelay, [self, toProduct, oldProduct, quantity] {
        self->animationState = ui::RowAnimation::left;
        const auto checkout = self->currentPurchase.lock();
        if (!checkout || oldProduct.isInvalidated() || toProduct.isInvalidated()) return;
        // The product list's observation shows the replacement and asks for the prices.
        checkout->replace(oldProduct, toProduct, quantity);
        self->clearRowTransitionIds();
    });
}

void DefaultCheckoutViewCustomLayer::swipeHandler(CheckoutProductCell& cell) {
    const auto checkout = currentPurchase.lock();
    if (!checkout) return;
    auto replacement = checkoutProductOfRow(*checkout, cell);
    if (!replacement) return;
    auto replaced = replacement->prevProduct();
    if (!replaced) return;
    if (const auto screen = controll.lock()) {
        screen->reportRemoveFromCartEvent(replacement->productID(), replacement->orderedCount(),
                                          CartEvent::Location::checkoutReplaceUndo, std::nullopt);
    }
    if (const auto screen = controll.lock()) {
        screen->reportAddToCartEvent(replaced->productID(), replaced->orderedCount(), CartEvent::Location::checkout,
                                     std::nullopt);
    }
    animationState = Utilities::isRTL() ? ui::RowAnimation::left : ui::RowAnimation::right;
    if (const auto store = checkout->getCheckoutRealm()) {
        const double now = foundation::Date::now().secondsSince1970;
        store->write([&] {
            if (auto slider = replacement->sliderObject()) {
                // A suggestion that replaced the product goes back to the suggestions.
                slider->set("timeStamp", now);
                if (slider->stateRaw() != 0) {
                    slider->set("stateRaw", std::int64_t{0});
                    slider->set("timeStamp", now);
                }
            } else {
                store->remove(*replacement);
            }
        });
        store->write([&] {
            replaced->addNextProduct(std::nullopt);
            if (auto slider = replaced->sliderObject()) {
                slider->set("timeStamp", now);
                if (slider->stateRaw() != 1) slider->set("stateRaw", std::int64_t{1});
            }
        });
    }
    reloadPriceData();
}

void DefaultCheckoutViewCustomLayer::add(const DefaultCheckoutProduct& added) {
    auto product = added;
    const auto checkout = currentPurchase.lock();
    if (!checkout || product.isInvalidated()) return;
    const auto store = checkout->getCheckoutRealm();
    if (!store) return;
    store->write([&] {
        if (auto slider = product.sliderObject()) slider->moveToOrder();
        // The product leaves the replacement chain it sits in; its neighbours join up.
        const auto previous = product.prevProduct();
        const auto next = product.nextProduct();
        if (previous) {
            auto before = *previous;
            before.addNextProduct(next);
        }
        if (next) {
            auto after = *next;
            after.addPrevProduct(previous);
        }
        product.addNextProduct(std::nullopt);
        product.addPrevProduct(std::nullopt);
        const auto lowest = store->objects<DefaultCheckoutProduct>().min("order");
        product.set("order", (lowest ? lowest->asInt().value_or(0) : 0) - 1);
    });
}

void DefaultCheckoutViewCustomLayer::didTapAddProduct(const std::string& productID, std::int64_t amountOfUnits) {
    if (const auto screen = controll.lock()) {
        screen->reportAddToCartEvent(productID, amountOfUnits, CartEvent::Location::checkout, CartEvent::Gesture::tapButton);
    }
}

std::int64_t DefaultCheckoutViewCustomLayer::quantityOfProduct(const std::string& productID) const {
    const auto checkout = currentPurchase.lock();
    if (!checkout || !checkout->allProducts) return 0;
    const auto matches = checkout->allProducts->filter("productID == %@", productID);
    return matches.count() == 1 ? matches[0].orderedCount() : 0;
}

void DefaultCheckoutViewCustomLayer::enterDeleteMode(const std::string& productId) {
    const auto checkout = currentPurchase.lock();
    const auto screen = controll.lock();
    if (!checkout || !screen || !screen->tableView) return;
    // The row is looked up in the section that lists the product, so an unavailable line
    // opens its own row and not the one at its place among the available lines.
    for (const long section : {productsSection, unavailableSection}) {
        const auto rows = checkout->numberOfRows(section);
        for (std::int64_t position = 0; position < rows; ++position) {
            const auto product =
                section == productsSection ? checkout->getProduct(position) : checkout->getUnavailableProduct(position);
            if (!product || product->productID() != productId) continue;
            const auto row = ui::IndexPath::forRow(position, section);
            if (dynamic_cast<CheckoutProductCell*>(screen->tableView->cellForRow(row))) {
                screen->tableView->showSwipeActions(row, ui::SwipeEdge::trailing, true);
            }
            return;
        }
    }
}

std::shared_ptr<ui::SwipeActionsConfiguration> DefaultCheckoutViewCustomLayer::editActionsForRowAt(
    ui::TableView& tableView, const ui::IndexPath& indexPath, SwipeSide side) {
    const auto trailing = Utilities::isRTL() ? SwipeSide::left : SwipeSide::right;
    if (side != trailing) {
        if (auto* row = dynamic_cast<CheckoutProductCell*>(tableView.cellForRow(indexPath))) swipeHandler(*row);
        return nullptr;
    }
    std::weak_ptr<DefaultCheckoutViewCustomLayer> weak = weak_from_this();
    auto remove = ui::ContextualAction::make(
        ui::ContextualAction::Style::destructive, std::nullopt,
        [weak, indexPath](ui::ContextualAction&, ui::View&, std::function<void(bool)> completion) {
            if (const auto self = weak.lock()) self->removeCell(indexPath);
            if (completion) completion(true);
        });
    using Keys = PurchaseTheme::ProductCell;
    remove->image = ResourceManager::shared().UIImageBy(Keys::swipeDeleteIcon, true);
    remove->backgroundColor = ResourceManager::shared().UIColorBy(Keys::swipeDeleteBackground);
    auto configuration = std::make_shared<ui::SwipeActionsConfiguration>();
    configuration->actions.push_back(std::move(remove));
    return configuration;
}

void DefaultCheckoutViewCustomLayer::changeComment() {
    if (!selectedProductIndexPath) return;
    const auto row = *selectedProductIndexPath;
    std::weak_ptr<DefaultCheckoutViewCustomLayer> weak = weak_from_this();
    Utilities::delay(editDelay, [weak, row] {
        const auto self = weak.lock();
        const auto screen = self ? self->controll.lock() : nullptr;
        if (!screen || !screen->tableView) return;
        if (row.section >= screen->tableView->numberOfSections()) return;
        if (row.row() >= screen->tableView->numberOfRows(row.section)) return;
        screen->tableView->reloadRows({row}, ui::RowAnimation::fade);
        self->clearRowTransitionIds();
    });
}

std::string DefaultCheckoutViewCustomLayer::setHeaderName(long section) {
    const char* key = nullptr;
    switch (section) {
        case giftCardSection: key = PurchaseLocalized::addGiftCardHeader; break;
        case membershipSection: key = PurchaseLocalized::attachMembershipHeader; break;
        case sliderSection: key = PurchaseLocalized::SliderCell::sliderSectionHeader; break;
        case shippingSection: key = PurchaseLocalized::shippingDetailsHeader; break;
        case unavailableSection: key = PurchaseLocalized::unavailableHeader; break;
        case productsSection: key = PurchaseLocalized::itemsInCartHeader; break;
        default: return "";
    }
    return ResourceManager::shared().LocalizedStringBy(key);
}

}  // namespace kartova
