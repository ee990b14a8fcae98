#include "kartova/orders/DefaultOrderCustomizationLayer.hpp"

#include "kartova/common/ExtractedLogic.hpp"

#include <any>
#include <cmath>
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/keys/TextKeysOrderHistory.hpp"
#include "kartova/keys/ThemeKeysOrderHistory.hpp"
#include "kartova/orders/DefaultOrderHistoryCustomizationLayer.hpp"
#include "kartova/orders/DefaultOrderHistoryPopupCustomizationLayer.hpp"
#include "kartova/orders/OrderHistoryPopupView.hpp"
#include "kartova/orders/OrderStatusSteps.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/elements/extensions/WindowExtensions.hpp"
#include "kartova/elements/reusable/ReusebleScrollView.hpp"
#include "kartova/orders/OrderCardCells.hpp"
#include "kartova/orders/OrderHistoryViewController.hpp"
#include "kartova/orders/OrderViewController.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"

namespace kartova {

DefaultOrderCustomizationLayer::DefaultOrderCustomizationLayer()
    : orderHistoryCustomizationLayer(std::make_shared<DefaultOrderHistoryCustomizationLayer>()),
      orderPopupCustomizationLayer(std::make_shared<DefaultOrderHistoryPopupCustomizationLayer>()) {}

DefaultOrderCustomizationLayer::~DefaultOrderCustomizationLayer() {
    // The popup layer and its view hold each other.
    if (orderPopupCustomizationLayer) orderPopupCustomizationLayer->popupView.reset();
}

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
        case ProgressOrderStatus::waitingForTreatment: key = Keys::orderStatusWitingForTreatment; break;
        case ProgressOrderStatus::inProgress: key = Keys::orderStatusInProgress; break;
        case ProgressOrderStatus::waitingForDelivery: key = Keys::orderStatusWaitingForDelivery; break;
        case ProgressOrderStatus::inDelivery: key = Keys::orderStatusInDelivery; break;
        case ProgressOrderStatus::paymentError: key = Keys::orderStatusPaymentError; break;
        case ProgressOrderStatus::canceled: key = Keys::orderStatusCanceled; break;
        case ProgressOrderStatus::waitingForPickup: key = Keys::orderStatusWitingForPickup; break;
        case ProgressOrderStatus::collectionProcess: key = Keys::orderStatusCollectionProcess; break;
        case ProgressOrderStatus::providedToCustomer: key = Keys::orderStatusProvidedToCustomer; break;
    }
    return ResourceManager::shared().LocalizedStringBy(key);
}

std::string DefaultOrderCustomizationLayer::progressImageKey(int index, const Order& order) const {
    using Images = OrderHistoryThemes::HeaderCell::Images;
    if (OrderStatusSteps::status(order.orderStatusName()) == ProgressOrderStatus::canceled) return Images::orderCancelled;
    const auto steps = OrderStatusSteps::stepList(ExtractedLogic::platformID());
    if (index < 0 || static_cast<std::size_t>(index) >= steps.size()) return Images::orderReceived;
    switch (steps[static_cast<std::size_t>(index)]) {
        case OrderStatusSteppedProgress::inProccess: return Images::orderReceived;
        case OrderStatusSteppedProgress::inPackaging: return Images::orderPacked;
        case OrderStatusSteppedProgress::inDelivery:
            return order.deliveryMethod() == DeliveryMethods::homeDelivery ? Images::orderShipped : Images::orderWaitingAtStore;
        case OrderStatusSteppedProgress::complete: return steps.size() >= 3 ? Images::orderDelivered : Images::orderPacked;
        case OrderStatusSteppedProgress::canceled: return Images::orderCancelled;
    }
    return Images::orderReceived;
}

std::shared_ptr<const ui::Image> DefaultOrderCustomizationLayer::progressImage(int index, const Order& order) const {
    if (auto image = ResourceManager::shared().UIImageBy(progressImageKey(index, order), true)) return image;
    static const auto logo = Utilities::getImage("KartovaLogoImage");
    return logo;
}

void DefaultOrderCustomizationLayer::registerCells(OrderViewController& carousel) {
    auto& cards = *carousel.scalledCollection->collectionView;
    cards.registerCell<DefaultOrderViewEmptyFrameCell>(kOrderEmptyCellIdent);
    cards.registerCell<DefaultOrderViewFrameCell>(kOrderCellIdent);
}

void DefaultOrderCustomizationLayer::configureScalledCollection(OrderViewController& carousel) {
    const auto size = carousel.view().frame().size;
    const ui::Size card{size.width, std::round(size.height)};
    auto& configurator = carousel.scalledCollection->scalledLayout->configurator;
    configurator.itemSize = card;
    configurator.itemMegaSize = card;
    configurator.megaOffsetY = 0;
    carousel.scalledCollection->setAlpha(1);
}

std::shared_ptr<ReusebleCell> DefaultOrderCustomizationLayer::createEmptyCell(ReusebleScrollView& scalledCollection, int index) {
    return scalledCollection.dequeueReusableCell(kOrderEmptyCellIdent, index);
}

std::shared_ptr<ReusebleCell> DefaultOrderCustomizationLayer::createOrderCell(ReusebleScrollView& scalledCollection, int index,
                                                                             const Order& order) {
    auto cell = scalledCollection.dequeueReusableCell(kOrderCellIdent, index);
    if (auto* card = dynamic_cast<KovaOrderViewCell*>(cell.get())) card->setData(order);
    return cell;
}

void DefaultOrderCustomizationLayer::didSelectView(OrderViewController& carousel, int index) {
    if (!carousel.orderList || index < 0 || static_cast<std::size_t>(index) >= carousel.orderList->count()) return;
    carousel.selectedIndex = index;
    if (carousel.delegate) carousel.delegate->didSelectOrder(index);
    presentOrderHistoryModalController((*carousel.orderList)[static_cast<std::size_t>(index)]);
}

void DefaultOrderCustomizationLayer::presentOrderHistoryModalController(const Order& order) {
    auto shell = appDelegate();
    auto window = shell ? shell->window() : nullptr;
    auto* top = window ? topViewController(*window) : nullptr;
    // Only the profile screen opens the details; elsewhere the tap ends with the delegate.
    if (!top || std::string_view(top->typeName()) != "ProfileViewController") return;
    auto* navigation = top->navigationController();
    if (!navigation) return;
    orderHistoryCustomizationLayer->setData(order);
    // The details screen is the profile layer's to make: a retailer's layer may give its own.
    const auto root = CustomizationLayer::current();
    const auto profile = root ? root->profileCustomizationLayer() : nullptr;
    auto details = profile ? profile->getOrderHistoryViewController(std::any(order)) : nullptr;
    if (!details) return;
    const auto style = orderHistoryCustomizationLayer->orderHistoryModalPresentationStyle();
    if (auto* history = dynamic_cast<OrderHistoryViewController*>(details.get())) history->presentationStyleNumber = style;
    details->setModalPresentationStyle(OrderHistoryViewController::presentationStyle(style));
    navigation->present(details, true);
}

}  // namespace kartova
