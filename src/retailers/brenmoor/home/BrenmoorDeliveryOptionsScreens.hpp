#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

/// The delivery options cell's nibs, and the cell drawn on its own at the top of a page:
/// "Brenmoor/DeliveryOptionsCell" with the next days' slots, ".Loading" while they are asked
/// for and ".Error" when they cannot be had.
void registerBrenmoorDeliveryOptionsScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
