#include "kartova/orders/OrderStatusSteps.hpp"

#include "kartova/carts/Order.hpp"


namespace kartova::OrderStatusSteps {

ProgressOrderStatus status(const std::optional<std::string>& statusName) {
    if (!statusName) return ProgressOrderStatus::newOrder;
    return progressOrderStatusFromString(*statusName).value_or(ProgressOrderStatus::newOrder);
}

int progressIndex(const std::optional<std::string>& statusName) {
    switch (status(statusName)) {
        case ProgressOrderStatus::collectionProcess: return 1;
        case ProgressOrderStatus::waitingForDelivery:
        case ProgressOrderStatus::inDelivery:
        case ProgressOrderStatus::waitingForPickup: return 2;
        case ProgressOrderStatus::providedToCustomer: return 3;
        default: return 0;
    }
}

std::vector<OrderStatusSteppedProgress> stepList(PlatformId platform) {
    using Step = OrderStatusSteppedProgress;
    if (platform == PlatformId::halvessa) return {Step::inProccess, Step::inPackaging, Step::inDelivery, Step::complete};
    return {Step::inProccess, Step::complete};
}

int numberOfSteps(const Order& order, PlatformId platform) {
    if (status(order.orderStatusName()) == ProgressOrderStatus::canceled) return 1;
    return static_cast<int>(stepList(platform).size());
}

}  // namespace kartova::OrderStatusSteps
