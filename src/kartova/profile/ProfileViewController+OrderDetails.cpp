#include "kartova/profile/ProfileViewController.hpp"

#include "kartova/carts/DeliveryMethods.hpp"
#include "kartova/carts/Order.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/keys/TextKeysOrderHistory.hpp"
#include "kartova/orders/DefaultOrderCustomizationLayer.hpp"
#include "kartova/orders/OrderViewController.hpp"
#include "kartova/profile/PageViewController.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "ui/core/AttributedString.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

namespace {

using OptionalOrder = std::optional<Order>;

// The delivery line for a method: home delivery has its own caption, every other method reads
// as a pick-up.
std::string getOrderDeliveryTitle(DeliveryMethods method) {
    return ResourceManager::shared().LocalizedStringBy(method == DeliveryMethods::homeDelivery
                                                           ? OrderHistoryLocalization::shippingDetailsHeader
                                                           : OrderHistoryLocalization::pickupStoreHeader);
}

// The caption directly followed by the status, each in its own font and colour, looked up for
// every order shown.
ui::AttributedString attributedOrderStatus(const std::string& status) {
    const auto& resources = ResourceManager::shared();
    ui::AttributedString text(resources.LocalizedStringBy(OrderHistoryLocalization::HeaderCell::statusText),
                              {.font = resources.UIFontBy("Profile.OrderStatusTitleLabelFont"),
                               .foregroundColor = resources.UIColorBy("Profile.OrderStatusTitleLabelColor")});
    text.append(ui::AttributedString(status, {.font = resources.UIFontBy("Profile.OrderStatusLabelFont"),
                                              .foregroundColor = resources.UIColorBy("Profile.OrderStatusLabelColor")}));
    return text;
}

std::string deliveryLine(const OptionalOrder& order) {
    const auto delivery = order ? order->deliveryInfo() : std::nullopt;
    const auto text = delivery ? delivery->method() : std::nullopt;
    const auto method = text ? deliveryMethodFromString(*text) : std::nullopt;
    return method ? getOrderDeliveryTitle(*method) : std::string();
}

std::string numberLine(const OptionalOrder& order) {
    const auto number = order ? order->externalOrderId() : std::nullopt;
    if (!number) return {};
    return ResourceManager::shared().LocalizedStringBy(OrderHistoryLocalization::HeaderCell::orderNumberTitle) + " " + *number;
}

}  // namespace

void ProfileViewController::setupShipmentMethodLabel() {
    const auto layer = DefaultOrderCustomizationLayer::active();
    if (!shipmentMethodLabel || !layer) return;
    shipmentMethodLabel->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_font(*shipmentMethodLabel, std::string("Profile.ShippingMethodLabelFont"));
    ThemeBindings::set_textColor(*shipmentMethodLabel, std::string("Profile.ShippingMethodLabelColor"));
    std::weak_ptr<ui::Label> label = shipmentMethodLabel;
    orderBindings_.push_back(layer->presentedOrder.producer().startWithValues([label](const OptionalOrder& order) {
        if (const auto shown = label.lock()) shown->setText(deliveryLine(order));
    }));
}

void ProfileViewController::setupOrderNumberLabel() {
    const auto layer = DefaultOrderCustomizationLayer::active();
    if (!orderNumberLabel || !layer) return;
    orderNumberLabel->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_font(*orderNumberLabel, std::string("Profile.OrderNumberLabelFont"));
    ThemeBindings::set_textColor(*orderNumberLabel, std::string("Profile.OrderNumberLabelColor"));
    std::weak_ptr<ui::Label> label = orderNumberLabel;
    orderBindings_.push_back(layer->presentedOrder.producer().startWithValues([label](const OptionalOrder& order) {
        if (const auto shown = label.lock()) shown->setText(numberLine(order));
    }));
}

void ProfileViewController::setupOrderStatusLabel() {
    const auto layer = DefaultOrderCustomizationLayer::active();
    if (!orderStatusLabel || !layer) return;
    std::weak_ptr<ui::Label> label = orderStatusLabel;
    std::weak_ptr<DefaultOrderCustomizationLayer> weakLayer = layer;
    orderBindings_.push_back(
        layer->presentedOrder.producer().startWithValues([label, weakLayer](const OptionalOrder& order) {
            const auto shown = label.lock();
            if (!shown) return;
            const auto orders = weakLayer.lock();
            if (!order || !orders) {
                shown->setAttributedText(ui::AttributedString());
                return;
            }
            shown->setAttributedText(attributedOrderStatus(orders->orderStatusText(*order)));
        }));
}

void ProfileViewController::setOrderDetailsStackViewHiddenIfNeeded() {
    if (!orderDetailsStackView) return;
    bool ordersShown = false;
    if (pageControll) {
        for (const auto& page : pageControll->viewControllers()) {
            if (dynamic_cast<OrderViewController*>(page.get())) ordersShown = true;
        }
    }
    // Only the last platform of the list shows the order in the header.
    const bool hidden = !ordersShown || ExtractedLogic::platformID() != PlatformId::halvessa;
    if (orderDetailsStackView->isHidden() == hidden) return;
    orderDetailsStackView->setHidden(hidden);
    view().setNeedsLayout();
}

}  // namespace kartova
