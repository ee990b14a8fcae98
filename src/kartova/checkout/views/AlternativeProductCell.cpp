#include "kartova/checkout/views/AlternativeProductCell.hpp"

#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/productinfo/MetadataManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "ui/controls/ImageView.hpp"

namespace kartova {

void AlternativeProductCell::setupCell(std::shared_ptr<BaseProductCellViewModel> model) {
    if (!model) return;
    loadData(*model);
    viewModel = std::move(model);
    currentWidthRatio = alternativeWidthRatio;
    setNeedsLayout();
    loadData(*viewModel);
    showDigitalProductDesignIfNeeded();
}

void AlternativeProductCell::showDigitalProductDesignIfNeeded() {
    const auto& product = viewModel->product;
    const bool ticket = !product.isNull() && product.isManaged() && MetadataManager::isDigitalTicket(product);
    if (!ticket) {
        // A reused row keeps no border of the ticket it showed before.
        mainView->layer().setBorderWidth(0);
        return;
    }
    digitalTicketImageView->setAlpha(1);
    mainView->layer().setBorderWidth(2);
    mainView->layer().setBorderColor(ResourceManager::shared().UIColorBy(PurchaseTheme::ProductCell::digitalTicketBorderColor));
}

}  // namespace kartova
