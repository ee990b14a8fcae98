#include "kartova/checkout/views/AlternativeProductCell.hpp"

#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/productinfo/MetadataManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "ui/controls/ImageView.hpp"

#include <algorithm>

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

void AlternativeProductCell::layoutSubviews() {
    CheckoutProductCell::layoutSubviews();
    // These rows carry no comment or prompt strips: the card keeps its own height, centred in
    // the taller row the list gives it.
    const auto height = contentView()->bounds().size.height;
    auto card = mainView->frame();
    const ui::Float cardHeight = std::min<ui::Float>(card.size.height, rowHeight - 8);
    card.origin.y = (height - cardHeight) / 2;
    card.size.height = cardHeight;
    mainView->setFrame(card);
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
