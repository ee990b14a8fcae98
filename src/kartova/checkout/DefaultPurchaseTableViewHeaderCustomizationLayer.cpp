#include "kartova/checkout/DefaultPurchaseTableViewHeaderCustomizationLayer.hpp"

#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/views/CheckoutAmountsView.hpp"
#include "kartova/checkout/views/DefaultPurchaseHeaderTopView.hpp"
#include "kartova/checkout/views/DefaultPurchaseTableViewHeader.hpp"

namespace kartova {

std::shared_ptr<DefaultPurchaseHeaderTopView> DefaultPurchaseTableViewHeaderCustomizationLayer::getTopView() const {
    const auto header = controll.lock();
    return header ? header->topView : nullptr;
}

std::shared_ptr<CheckoutAmountsView> DefaultPurchaseTableViewHeaderCustomizationLayer::getSummuryView() const {
    const auto header = controll.lock();
    return header ? header->summuryView : nullptr;
}

std::shared_ptr<CheckoutAmountsView> DefaultPurchaseTableViewHeaderCustomizationLayer::makeSummuryView() const {
    return CheckoutAmountsView::loadFromNib();
}

void DefaultPurchaseTableViewHeaderCustomizationLayer::setData(const DefaultCheckoutDataModel& purchase, bool /*isSummury*/) {
    const auto header = controll.lock();
    if (!header) return;
    if (header->topView) header->topView->setImageRetailer(purchase.logoURL, false);
    if (header->summuryView) header->summuryView->setData();
}

}  // namespace kartova
