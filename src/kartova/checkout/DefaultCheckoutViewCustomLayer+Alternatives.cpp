#include "kartova/checkout/DefaultCheckoutViewCustomLayer.hpp"

#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/views/CheckoutProductCell.hpp"
#include "kartova/checkout/views/PurchaseAltProductsViewController.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

namespace {

constexpr long alternativesUnavailableSection = 4;
constexpr long alternativesAvailableSection = 5;
constexpr double alternativesEditDelay = 0.5;

// Rows lose the transition id once the alternatives screen has done its work, so the next
// transition pairs only the row it starts from.
void alternativesClearTransitionIds(PurchaseCheckoutViewController& screen) {
    if (!screen.tableView) return;
    for (auto* cell : screen.tableView->visibleCells()) {
        if (cell) ui::setSharedElementId(*cell, "");
    }
}

}  // namespace

void DefaultCheckoutViewCustomLayer::tapProductCell(const ui::IndexPath& indexPath) {
    if (indexPath.section != alternativesUnavailableSection && indexPath.section != alternativesAvailableSection) return;
    const auto page = controll.lock();
    const auto checkout = currentPurchase.lock();
    if (!page || !checkout || !page->tableView) return;
    auto* row = page->tableView->cellForRow(indexPath);
    auto parameters = checkout->getDataAlternativeVC(indexPath.section, indexPath.row());
    if (parameters.empty() || parameters.alternativeProducts.empty()) {
        if (row) ViewAnimations::shakeFor(*row, 4);
        return;
    }
    auto* productRow = dynamic_cast<CheckoutProductCell*>(row);
    if (!productRow) return;
    auto alternatives = altProductsViewController();
    if (!alternatives) return;
    alternatives->setData(std::move(parameters));
    selectedProductIndexPath = indexPath;
    // The alternatives header carries the same id: the row grows into it.
    ui::setSharedElementId(*productRow, "header");
    page->currentTransitionState = VelmstadPurchaseCardControllerTransitionState::alternativeProducts;
    if (auto* navigation = page->navigationController()) navigation->pushViewController(alternatives, true);
}

std::shared_ptr<PurchaseAltProductsViewController> DefaultCheckoutViewCustomLayer::altProductsViewController() {
    auto& registry = ui::ScreenRegistry::shared();
    if (!registry.hasScreen(PurchaseAltProductsViewController::storyboardName, PurchaseAltProductsViewController::identifier)) {
        return nullptr;
    }
    return registry.instantiate<PurchaseAltProductsViewController>(PurchaseAltProductsViewController::storyboardName,
                                                                   PurchaseAltProductsViewController::identifier);
}

void DefaultCheckoutViewCustomLayer::changeProduct(const Product& toProduct, const DefaultCheckoutProduct& oldProduct,
                                                   std::int64_t quantity) {
    std::weak_ptr<DefaultCheckoutDataModel> weakCheckout = currentPurchase;
    std::weak_ptr<PurchaseCheckoutViewController> weakScreen = controll;
    Utilities::delay(alternativesEditDelay, [weakCheckout, weakScreen, toProduct, oldProduct, quantity] {
        const auto checkout = weakCheckout.lock();
        if (!checkout || oldProduct.isInvalidated() || toProduct.isInvalidated()) return;
        checkout->replace(oldProduct, toProduct, quantity);
        if (const auto page = weakScreen.lock()) {
            alternativesClearTransitionIds(*page);
            // The replacement is priced by the server like any other line.
            page->reloadPriceData();
        }
    });
}

void DefaultCheckoutViewCustomLayer::changeQuantityOfProduct(const std::string& productId, std::int64_t quantity) {
    const auto page = controll.lock();
    if (!page) return;
    // The page waits its half second, changes the line and asks for prices again.
    page->changeQuantityOfProduct(productId, quantity);
    std::weak_ptr<PurchaseCheckoutViewController> weakScreen = controll;
    Utilities::delay(alternativesEditDelay, [weakScreen] {
        if (const auto later = weakScreen.lock()) alternativesClearTransitionIds(*later);
    });
}

std::int64_t DefaultCheckoutViewCustomLayer::quantityOfProduct(const std::string& productId) const {
    const auto checkout = currentPurchase.lock();
    if (!checkout || !checkout->allProducts) return 0;
    const auto matches = checkout->allProducts->filter("productID == %@", productId);
    if (matches.count() != 1) return 0;
    return matches[0].orderedCount();
}

void DefaultCheckoutViewCustomLayer::changeComment() {
    if (!selectedProductIndexPath) return;
    const auto indexPath = *selectedProductIndexPath;
    std::weak_ptr<PurchaseCheckoutViewController> weakScreen = controll;
    Utilities::delay(alternativesEditDelay, [weakScreen, indexPath] {
        const auto page = weakScreen.lock();
        if (!page || !page->tableView) return;
        const auto section = static_cast<long>(indexPath.section);
        if (section >= page->tableView->numberOfSections() || indexPath.row() >= page->tableView->numberOfRows(section)) {
            return;
        }
        page->tableView->reloadRows({indexPath}, ui::RowAnimation::fade);
        alternativesClearTransitionIds(*page);
    });
}

void DefaultCheckoutViewCustomLayer::enterDeleteMode(const std::string& productId) {
    const auto page = controll.lock();
    const auto checkout = currentPurchase.lock();
    if (!page || !checkout || !page->tableView) return;
    // The row is looked up in the section that lists it, so an unavailable line is found too.
    for (const long section : {alternativesAvailableSection, alternativesUnavailableSection}) {
        const auto rows = checkout->numberOfRows(section);
        for (std::int64_t row = 0; row < rows; ++row) {
            const auto product = section == alternativesAvailableSection ? checkout->getProduct(row)
                                                                         : checkout->getUnavailableProduct(row);
            if (!product || product->productID() != productId) continue;
            const auto indexPath = ui::IndexPath::forRow(row, section);
            if (dynamic_cast<CheckoutProductCell*>(page->tableView->cellForRow(indexPath))) {
                page->tableView->showSwipeActions(indexPath, ui::SwipeEdge::trailing, true);
            }
            return;
        }
    }
}

}  // namespace kartova
