#include "kartova/checkout/DefaultCheckoutViewCustomLayer.hpp"

#include "dispatch/MainQueue.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultCheckoutManager.hpp"
#include "kartova/checkout/views/CheckoutProductCell.hpp"
#include "kartova/checkout/views/CheckoutProductCellViewModel.hpp"
#include "kartova/checkout/views/DefaultPurchaseDataCell.hpp"
#include "kartova/checkout/views/DefaultPurchaseTableViewHeader.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/views/CollectionView.hpp"

#include <algorithm>

namespace kartova {

namespace {

using ui::IndexPath;

/// Product index `i` as a row of the two product sections: available products come first.
IndexPath productRow(std::size_t i, std::size_t available, bool anyUnavailable) {
    const auto index = static_cast<long>(i);
    if (!anyUnavailable || i < available) return IndexPath::forRow(index, DefaultCheckoutViewCustomLayer::productsSection);
    return IndexPath::forRow(index - static_cast<long>(available), DefaultCheckoutViewCustomLayer::unavailableSection);
}

bool touchesProducts(const std::vector<IndexPath>& rows) {
    return std::any_of(rows.begin(), rows.end(),
                       [](const IndexPath& row) { return row.section == DefaultCheckoutViewCustomLayer::productsSection; });
}

}  // namespace

DefaultCheckoutViewCustomLayer::~DefaultCheckoutViewCustomLayer() {
    *alive_ = false;
    notificationProdToken.invalidate();
    notificationSliderToken.invalidate();
    if (priceCalculationDisposable) priceCalculationDisposable->dispose();
}

// ---- Row mapping ----------------------------------------------------------------------------

std::vector<IndexPath> DefaultCheckoutViewCustomLayer::checkInsertions(const std::vector<std::size_t>& insertions,
                                                                       ui::TableView&) const {
    std::vector<IndexPath> rows;
    const auto checkout = currentPurchase.lock();
    if (!checkout || !checkout->allProducts) return rows;
    const auto available = checkout->availableProducts().count();
    const bool anyUnavailable = !checkout->unavailableProducts().isEmpty();
    for (const auto i : insertions) rows.push_back(productRow(i, available, anyUnavailable));
    return rows;
}

std::vector<IndexPath> DefaultCheckoutViewCustomLayer::checkDeletions(const std::vector<std::size_t>& deletions,
                                                                      ui::TableView& tableView) const {
    // The table still shows the list as it was: its rows in the products section split it.
    const auto shown = static_cast<std::size_t>(std::max(0L, tableView.numberOfRows(productsSection)));
    std::vector<IndexPath> rows;
    for (const auto i : deletions) rows.push_back(productRow(i, shown, true));
    return rows;
}

std::optional<std::map<std::string, std::vector<IndexPath>>> DefaultCheckoutViewCustomLayer::checkModification(
    const std::vector<std::size_t>& modifications, ui::TableView& tableView) const {
    if (modifications.empty()) return std::nullopt;
    const auto inserted = checkInsertions(modifications, tableView);
    const auto deleted = checkDeletions(modifications, tableView);
    if (inserted == deleted) return std::nullopt;
    return std::map<std::string, std::vector<IndexPath>>{{"delete", deleted}, {"insert", inserted}};
}

void DefaultCheckoutViewCustomLayer::checkProductPromoModifications(const std::vector<std::size_t>& modifications,
                                                                    ui::TableView& tableView) {
    if (modifications.empty()) return;
    tableView.reloadSections({productsSection}, ui::RowAnimation::automatic);
    tableView.reloadSections({unavailableSection}, ui::RowAnimation::automatic);
    const auto checkout = currentPurchase.lock();
    if (modifications.size() != 1 || !checkout || !checkout->allProducts) return;
    if (modifications.front() + 1 != checkout->allProducts->count()) return;
    // The last product changed (its promotion prompt grew): its row is brought into view.
    const auto visible = tableView.indexPathsForVisibleRows();
    if (visible.empty()) return;
    tableView.scrollToRow(*std::max_element(visible.begin(), visible.end()), ui::scrollPositionTop, false);
}

bool DefaultCheckoutViewCustomLayer::sliderUpdateApplies(long shownCount, std::size_t deletions, std::size_t insertions,
                                                         std::size_t newCount) {
    if (deletions == 0 && insertions == 0) return false;
    return shownCount - static_cast<long>(deletions) + static_cast<long>(insertions) == static_cast<long>(newCount);
}

// ---- Observations ---------------------------------------------------------------------------

void DefaultCheckoutViewCustomLayer::observerProducts() {
    notificationProdToken.invalidate();
    const auto checkout = currentPurchase.lock();
    if (!checkout || !checkout->allProducts) return;
    std::weak_ptr<DefaultCheckoutViewCustomLayer> weak = weak_from_this();
    notificationProdToken = checkout->allProducts->observe(
        [weak](const db::Results<DefaultCheckoutProduct>&, const db::CollectionChange& change) {
            if (const auto self = weak.lock()) self->applyProductChange(change);
        });
}

void DefaultCheckoutViewCustomLayer::applyProductChange(const db::CollectionChange& change) {
    const auto screen = controll.lock();
    if (!screen || !screen->tableView || !currentPurchase.lock()) return;
    auto& table = *screen->tableView;
    if (change.initial) {
        table.reloadData();
        return;
    }
    std::vector<IndexPath> changedRows;
    table.beginUpdates();
    if (const auto moved = checkModification(change.modifications, table)) {
        const auto& deleted = moved->at("delete");
        const auto& inserted = moved->at("insert");
        table.deleteRows(deleted, animationState);
        table.insertRows(inserted, animationState);
        changedRows.insert(changedRows.end(), deleted.begin(), deleted.end());
        changedRows.insert(changedRows.end(), inserted.begin(), inserted.end());
    }
    table.reloadSections({shippingSection}, ui::RowAnimation::automatic);
    const auto inserted = checkInsertions(change.insertions, table);
    table.insertRows(inserted, animationState);
    const auto deleted = checkDeletions(change.deletions, table);
    table.deleteRows(deleted, animationState);
    checkProductPromoModifications(change.modifications, table);
    table.endUpdates();
    table.layoutIfNeeded();
    changedRows.insert(changedRows.end(), inserted.begin(), inserted.end());
    changedRows.insert(changedRows.end(), deleted.begin(), deleted.end());
    // Only the products that are bought change the price; unavailable ones are not priced.
    if (touchesProducts(changedRows)) reloadPriceData();
}

void DefaultCheckoutViewCustomLayer::observeSliderProducts() {
    notificationSliderToken.invalidate();
    const auto checkout = currentPurchase.lock();
    if (!checkout || !checkout->sliderProducts) return;
    std::weak_ptr<DefaultCheckoutViewCustomLayer> weak = weak_from_this();
    notificationSliderToken = checkout->sliderProducts->observe(
        [weak](const db::Results<DefaultCheckoutProduct>& products, const db::CollectionChange& change) {
            if (const auto self = weak.lock()) self->applySliderChange(change, products.count());
        });
}

void DefaultCheckoutViewCustomLayer::invalidateSliderObserver() {
    notificationSliderToken.invalidate();
    notificationSliderToken = {};
}

ui::CollectionView* DefaultCheckoutViewCustomLayer::sliderCollectionView() const {
    const auto screen = controll.lock();
    if (!screen || !screen->tableView) return nullptr;
    auto* row = screen->tableView->cellForRow(IndexPath::forRow(0, sliderSection));
    if (!row) return nullptr;
    // The slider row holds one horizontal collection of suggestions.
    std::vector<ui::View*> pending{row};
    while (!pending.empty()) {
        auto* view = pending.back();
        pending.pop_back();
        if (auto* collection = dynamic_cast<ui::CollectionView*>(view)) return collection;
        for (const auto& child : view->subviews()) pending.push_back(child.get());
    }
    return nullptr;
}

void DefaultCheckoutViewCustomLayer::applySliderChange(const db::CollectionChange& change, std::size_t newCount) {
    auto* collection = sliderCollectionView();
    if (!collection) return;
    if (change.initial) {
        if (const auto& layout = collection->collectionViewLayout()) layout->invalidateLayout();
        collection->reloadData();
        return;
    }
    if (!sliderUpdateApplies(collection->numberOfItems(0), change.deletions.size(), change.insertions.size(),
                             newCount)) {
        return;
    }
    std::vector<IndexPath> deleted;
    std::vector<IndexPath> inserted;
    for (const auto i : change.deletions) deleted.push_back(IndexPath::forItem(static_cast<long>(i), 0));
    for (const auto i : change.insertions) inserted.push_back(IndexPath::forItem(static_cast<long>(i), 0));
    std::weak_ptr<DefaultCheckoutViewCustomLayer> weak = weak_from_this();
    // The slider takes its batch on the next turn of the main queue, after the table's.
    dispatch::MainQueue::shared().async([weak, deleted, inserted] {
        const auto self = weak.lock();
        auto* view = self ? self->sliderCollectionView() : nullptr;
        if (!view) return;
        view->performBatchUpdates(
            [&] {
                view->deleteItems(deleted);
                view->insertItems(inserted);
            },
            [weak](bool) {
                const auto owner = weak.lock();
                const auto checkout = owner ? owner->currentPurchase.lock() : nullptr;
                if (!checkout || !checkout->sliderProducts || !checkout->sliderProducts->isEmpty()) return;
                if (auto* emptied = owner->sliderCollectionView()) {
                    if (const auto& layout = emptied->collectionViewLayout()) layout->invalidateLayout();
                }
            });
    });
}

// ---- End of a checkout ----------------------------------------------------------------------

void DefaultCheckoutViewCustomLayer::reset() {
    isGiftCardSectionShowed = false;
    isLoyaltyCardSectionShowed = false;
    // The next checkout page builds its own header.
    header.reset();
    invalidateSliderObserver();
    notificationProdToken.invalidate();
    notificationProdToken = {};
    if (priceCalculationDisposable) priceCalculationDisposable->dispose();
    priceCalculationDisposable.reset();
    // No observation is left, so emptying the store changes no table.
    if (const auto purchase = currentPurchase.lock()) purchase->clearRealm();
    currentPurchase.reset();
    DefaultCheckoutManager::manager().purchaseArray.clear();
}

long DefaultCheckoutViewCustomLayer::numberOfSections() const { return currentPurchase.lock() ? 6 : 0; }

long DefaultCheckoutViewCustomLayer::numberOfRows(long section) const {
    const auto checkout = currentPurchase.lock();
    return checkout ? std::max<long>(0, static_cast<long>(checkout->numberOfRows(section))) : 0;
}

ui::Float DefaultCheckoutViewCustomLayer::heightForRow(const ui::IndexPath& indexPath) const {
    switch (indexPath.section) {
        // The entry rows take room only while they are open.
        case giftCardSection: return isGiftCardSectionShowed ? PurchaseCheckoutViewController::giftCardRowHeight : 0;
        case membershipSection: return isLoyaltyCardSectionShowed ? PurchaseCheckoutViewController::loyaltyCardRowHeight : 0;
        case shippingSection: return DefaultPurchaseDataCell::rowHeight;
        case sliderSection: return sliderCellHeight();
        case unavailableSection: return unavailableProductCellHeight(indexPath);
        case productsSection: return productCellHeight(indexPath);
        default: return 0;
    }
}

ui::Float DefaultCheckoutViewCustomLayer::sliderCellHeight() const {
    // No suggestions, no strip.
    const auto checkout = currentPurchase.lock();
    const bool any = checkout && checkout->sliderProducts && !checkout->sliderProducts->isEmpty();
    return any ? DefaultPurchaseSliderCell::rowHeight : 0;
}

ui::Float DefaultCheckoutViewCustomLayer::productCellHeight(const ui::IndexPath& indexPath) const {
    const auto checkout = currentPurchase.lock();
    const auto product = checkout ? checkout->getProduct(indexPath.row()) : std::nullopt;
    if (!product) return CheckoutProductCell::rowHeight;
    return CheckoutProductCell::height(CheckoutProductCellViewModel(*product, checkout));
}

ui::Float DefaultCheckoutViewCustomLayer::unavailableProductCellHeight(const ui::IndexPath& indexPath) const {
    const auto checkout = currentPurchase.lock();
    const auto product = checkout ? checkout->getUnavailableProduct(indexPath.row()) : std::nullopt;
    if (!product) return CheckoutProductCell::rowHeight;
    // A line that cannot be bought shows no promotion strip (the view model knows it).
    return CheckoutProductCell::height(CheckoutProductCellViewModel(*product, checkout));
}

}  // namespace kartova
