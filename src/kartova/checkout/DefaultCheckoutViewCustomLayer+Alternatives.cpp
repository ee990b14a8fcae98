#include "kartova/checkout/DefaultCheckoutViewCustomLayer.hpp"

#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/views/CheckoutProductCell.hpp"
#include "kartova/checkout/views/PurchaseAltProductsViewController.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/elements/extensions/ViewAnimations.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

void DefaultCheckoutViewCustomLayer::tapProductCell(const ui::IndexPath& indexPath) {
    if (indexPath.section != unavailableSection && indexPath.section != productsSection) return;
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
    // The alternatives header carries the same id: the row grows into it. A row opened before
    // and closed unchanged may still carry it.
    clearRowTransitionIds();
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

void DefaultCheckoutViewCustomLayer::clearRowTransitionIds() {
    const auto page = controll.lock();
    if (!page || !page->tableView) return;
    for (auto* cell : page->tableView->visibleCells()) {
        if (cell) ui::setSharedElementId(*cell, "");
    }
}

}  // namespace kartova
