#include "kartova/orders/DefaultOrderCustomizationLayer.hpp"

#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/customization/CustomizationLayer.hpp"
#include "kartova/keys/TextKeysOrderHistory.hpp"
#include "kartova/keys/ThemeKeysOrderHistory.hpp"
#include "kartova/orders/DefaultOrderHistoryCustomizationLayer.hpp"
#include "kartova/orders/OrderStatusSteps.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/util/Utilities.hpp"

namespace kartova {

DefaultOrderCustomizationLayer::DefaultOrderCustomizationLayer()
    : orderHistoryCustomizationLayer(std::make_shared<DefaultOrderHistoryCustomizationLayer>()) {}

DefaultOrderCustomizationLayer::~DefaultOrderCustomizationLayer() = default;

std::shared_ptr<DefaultOrderCustomizationLayer> DefaultOrderCustomizationLayer::active() {
    return std::dynamic_pointer_cast<DefaultOrderCustomizationLayer>(CustomizationLayer::current()->orderCustomizationLayer());
}

int DefaultOrderCustomizationLayer::numberOfOrderSteps(const Order& order) const {
    return OrderStatusSteps::numberOfSteps(order, ExtractedLogic::platformID());
}

std::string DefaultOrderCustomizationLayer::orderStatusText(const Order& order) const {
    using Keys = OrderHistoryLocalization::HeaderCell;
    const char* key = Keys::orderStatusNew;
    switch (OrderStatusSteps::status(order.orderStatusName())) {
        case ProgressOrderStatus::undefined: key = Keys::orderStatusUndefined; break;
        case ProgressOrderStatus::newOrder: key = Keys::orderStatusNew; break;
        case ProgressOrderStatus::waitingForProcessing: key = Keys::orderStatusWaitingForProcessing; break;
        case ProgressOrderStatus::waitingForTreatment: key = Keys::orderStatusWaitingForTreatment; break;
        case ProgressOrderStatus::inProgress: key = Keys::orderStatusInProgress; break;
        case ProgressOrderStatus::waitingForDelivery: key = Keys::orderStatusWaitingForDelivery; break;
        case ProgressOrderStatus::inDelivery: key = Keys::orderStatusInDelivery; break;
        case ProgressOrderStatus::paymentError: key = Keys::orderStatusPaymentError; break;
        case ProgressOrderStatus::canceled: key = Keys::orderStatusCanceled; break;
        case ProgressOrderStatus::waitingForPickup: key = Keys::orderStatusWaitingForPickup; break;
        case ProgressOrderStatus::collectionProcess: key = Keys::orderStatusCollectionProcess; break;
        case ProgressOrderStatus::providedToCustomer: key = Keys::orderStatusProvidedToCustomer; break;
    }
    return ResourceManager::shared().LocalizedStringBy(key);
}

std::string DefaultOrderCustomizationLayer::progressImageKey(int index, const Order& order) const {
    using Images = OrderHistoryThemes::HeaderCell::Images;
    if (OrderStatusSteps::status(order.orderStatusName()) == ProgressOrderStatus::canceled) return Images::cancelOrder;
    const auto steps = OrderStatusSteps::stepList(ExtractedLogic::platformID());
    if (index < 0 || static_cast<std::size_t>(index) >= steps.size()) return Images::orderReceived;
    switch (steps[static_cast<std::size_t>(index)]) {
        case OrderStatusSteppedProgress::inProccess: return Images::orderReceived;
        case OrderStatusSteppedProgress::inPackaging: return Images::orderPacked;
        case OrderStatusSteppedProgress::inDelivery:
            return order.deliveryMethod() == DeliveryMethods::homeDelivery ? Images::orderShipped : Images::orderWaitingAtStore;
        case OrderStatusSteppedProgress::complete: return steps.size() >= 3 ? Images::orderDelivered : Images::orderPacked;
        case OrderStatusSteppedProgress::canceled: return Images::cancelOrder;
    }
    return Images::orderReceived;
}

std::shared_ptr<const ui::Image> DefaultOrderCustomizationLayer::progressImage(int index, const Order& order) const {
    if (auto image = ResourceManager::shared().UIImageBy(progressImageKey(index, order), true)) return image;
    static const auto logo = Utilities::getImage("KartovaLogoImage");
    return logo;
}

}  // namespace kartova
