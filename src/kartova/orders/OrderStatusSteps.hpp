#pragma once

#include "kartova/carts/ProgressOrderStatus.hpp"
#include "kartova/common/PlatformId.hpp"

#include <optional>
#include <string>
#include <vector>

namespace kartova {

class Order;

/// How far the order screens draw an order: its status as a progress index and as a step of the
/// build's bar. Stateless.
namespace OrderStatusSteps {

/// The status of a status text; a missing or unknown text counts as "NEW".
ProgressOrderStatus status(const std::optional<std::string>& statusName);
/// 0 received, 1 packing, 2 on its way or waiting, 3 provided to the customer; 0 for a missing
/// or unknown status.
int progressIndex(const std::optional<std::string>& statusName);
/// The steps of an open order's bar on the platform: four on `halvessa`, else received and
/// complete.
std::vector<OrderStatusSteppedProgress> stepList(PlatformId platform);
/// Points of the order's bar: 1 for a cancelled order, else the platform's step count.
int numberOfSteps(const Order& order, PlatformId platform);

}  // namespace OrderStatusSteps

}  // namespace kartova
